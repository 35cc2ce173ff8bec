#pragma once
// The temporary file a whole-file replacement writes before renaming it over
// its target. A writer holds an exclusive flock on its temporary file for as
// long as it lives; the kernel drops that lock when the writer ends, however
// it ends, so a temporary file whose lock is free belongs to nobody any more
// and the next write removes it. A kill at any moment thus leaves at most the
// killed writer's file, and only until the next write.
//
// Names: "." + target's file name + ".tmp." + pid + "." + counter, hidden
// beside the target:  "/c/manovo2.ini" -> "/c/.manovo2.ini.tmp.4711.0"

#include <sys/types.h>

#include <string>

namespace manovo2::file_io {

class TemporaryFile {
 public:
  // Creates the file in target's folder with `mode` (less the umask) from
  // the start. Where the file system allows it, the file has no name at all
  // until Publish(), so a writer killed while writing leaves nothing.
  // Valid() is false when no file could be made.
  TemporaryFile(const std::string& target, mode_t mode);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Removes the file's name unless Publish() succeeded, then closes it.
  ~TemporaryFile();

  bool Valid() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // Puts the written file in the target's place with one rename. The
  // descriptor stays open (and locked) until destruction.
  bool Publish();

 private:
  bool GiveName();

  std::string target_;
  std::string name_;  // empty while the file has no name
  int fd_ = -1;
  bool published_ = false;
};

// Removes the temporary files of `target` whose writers are gone: only
// regular files of this user whose lock can be taken. Files of live writers
// and anything else in the folder are left alone.
void RemoveAbandonedTemporaryFiles(const std::string& target);

// The name prefix every temporary file of `target` starts with:
//   "/c/manovo2.ini" -> ".manovo2.ini.tmp."
std::string TemporaryNamePrefix(const std::string& target);

}  // namespace manovo2::file_io

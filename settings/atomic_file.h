#pragma once
// Whole-file reads with a size limit, and whole-file replacement that a
// crash or a full disk cannot leave half done.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace manovo2::file_io {

enum class ReadOutcome {
  kRead,     // bytes hold the whole file
  kMissing,  // no such file (or a parent is missing or not a folder)
  kFailed,   // exists but is unreadable, not a regular file, or too large
};

// Why a file was not read, for a message.
enum class ReadFailure {
  kNone,            // it was read
  kSystemError,     // see `error` (a folder is EISDIR)
  kNotRegularFile,  // a FIFO, a device or a socket
  kTooLarge,        // more than the caller's maxBytes
};

struct FileContents {
  ReadOutcome outcome = ReadOutcome::kMissing;
  std::string bytes;
  mode_t permissions = 0;  // kRead only
  uid_t owner = 0;         // kRead only
  ReadFailure failure = ReadFailure::kNone;
  int error = 0;  // the errno of kSystemError
};

// Whether a read goes through a symbolic link at the path itself
// (kRefuse: such a path reads as kFailed).
enum class Links { kFollow, kRefuse };

// Reads a regular file of at most maxBytes bytes. Never blocks on a FIFO or
// a device and never holds more than maxBytes (plus one read chunk). The
// path is a plain string: the start reads its settings with no path object.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links = Links::kFollow);

// Replaces `target` with `bytes`: missing parent folders are created, a
// temporary file in the target's folder (temporary_file.h) is written,
// flushed to disk and renamed over the target. `permissions` are given to the
// new file (else it gets 0666 less the umask), and the temporary file never
// has more. Temporary files that killed writers left are removed first. On
// any failure returns false, removes the temporary file and leaves the target
// as it was.
bool ReplaceFileAtomically(const std::string& target, std::string_view bytes,
                           std::optional<mode_t> permissions);

}  // namespace manovo2::file_io

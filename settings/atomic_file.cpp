#include "settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/path_names.h"
#include "settings/file_descriptor.h"
#include "settings/temporary_file.h"

namespace manovo2::file_io {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void SyncFolder(const std::string& folder) {
  const FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

FileContents NotRead(ReadOutcome outcome, ReadFailure failure, int error = 0) {
  FileContents contents;
  contents.outcome = outcome;
  contents.failure = failure;
  contents.error = error;
  return contents;
}

}  // namespace

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links) {
  const int noFollow = links == Links::kRefuse ? O_NOFOLLOW : 0;
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
  if (!fd.Valid()) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return NotRead(missing ? ReadOutcome::kMissing : ReadOutcome::kFailed, ReadFailure::kSystemError, errno);
  }
  constexpr ReadOutcome kFailed = ReadOutcome::kFailed;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return NotRead(kFailed, ReadFailure::kSystemError, errno);
  if (S_ISDIR(info.st_mode)) return NotRead(kFailed, ReadFailure::kSystemError, EISDIR);
  if (!S_ISREG(info.st_mode)) return NotRead(kFailed, ReadFailure::kNotRegularFile);
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return NotRead(kFailed, ReadFailure::kTooLarge);
  }

  FileContents contents;
  std::array<char, kReadChunkBytes> chunk;
  for (;;) {
    const ssize_t got = ::read(fd.Get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return NotRead(kFailed, ReadFailure::kSystemError, errno);
    }
    if (got == 0) break;
    contents.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    // The file may have grown since fstat.
    if (contents.bytes.size() > maxBytes) return NotRead(kFailed, ReadFailure::kTooLarge);
  }
  contents.outcome = ReadOutcome::kRead;
  contents.permissions = info.st_mode & 07777;
  contents.owner = info.st_uid;
  return contents;
}

bool ReplaceFileAtomically(const std::string& target, std::string_view bytes, std::optional<mode_t> permissions) {
  if (FileNameOf(target).empty()) return false;
  const std::string folder(ParentPath(target));
  if (!folder.empty() && !MakeFolders(folder, 0777)) return false;

  // A writer killed earlier may have left its file; nobody else will.
  RemoveAbandonedTemporaryFiles(target);
  // Never more open than the file it replaces, not even for a moment.
  TemporaryFile temp(target, permissions ? (*permissions & 0777) : 0666);
  if (!temp.Valid()) return false;

  const bool ok = WriteAll(temp.Descriptor(), bytes) &&
                  (!permissions || ::fchmod(temp.Descriptor(), *permissions) == 0) && ::fsync(temp.Descriptor()) == 0 &&
                  temp.Publish();
  if (!ok) return false;
  SyncFolder(folder);
  return true;
}

}  // namespace manovo2::file_io

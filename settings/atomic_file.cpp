#include "settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace manovo2::file_io {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kTempNameAttempts = 100;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded: for a written file
  // a failed close can mean lost data.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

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

struct TempFile {
  std::filesystem::path path;
  int fd = -1;
};

// A hidden name beside the target that no other writer uses, so two
// programs saving at once never share a temporary file.
TempFile CreateTempBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = "." + target.filename().string() + ".tmp." +
                           std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    TempFile temp;
    temp.path = target.parent_path() / (stem + std::to_string(counter++));
    temp.fd = ::open(temp.path.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (temp.fd >= 0 || errno != EEXIST) return temp;
  }
  return {};
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  const FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

FileContents ReadRegularFile(const std::filesystem::path& path,
                             std::size_t maxBytes) {
  FileContents contents;
  const FileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    contents.outcome = missing ? ReadOutcome::kMissing : ReadOutcome::kFailed;
    return contents;
  }
  contents.outcome = ReadOutcome::kFailed;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return contents;
  }

  std::array<char, kReadChunkBytes> chunk;
  for (;;) {
    const ssize_t got = ::read(fd.Get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      contents.bytes.clear();
      return contents;
    }
    if (got == 0) break;
    contents.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    // The file may have grown since fstat.
    if (contents.bytes.size() > maxBytes) {
      contents.bytes.clear();
      return contents;
    }
  }
  contents.outcome = ReadOutcome::kRead;
  contents.permissions = info.st_mode & 07777;
  return contents;
}

bool ReplaceFileAtomically(const std::filesystem::path& target,
                           std::string_view bytes,
                           std::optional<mode_t> permissions) {
  if (target.filename().empty()) return false;
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return false;

  const TempFile temp = CreateTempBeside(target);
  if (temp.fd < 0) return false;
  FileDescriptor fd(temp.fd);

  bool ok = WriteAll(fd.Get(), bytes);
  if (ok && permissions) ok = ::fchmod(fd.Get(), *permissions) == 0;
  ok = ok && ::fsync(fd.Get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.path.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.path.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace manovo2::file_io

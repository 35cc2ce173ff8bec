#include "settings/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>

#include "platform/path_names.h"
#include "settings/file_descriptor.h"

namespace manovo2::file_io {
namespace {

constexpr int kNameAttempts = 100;
// Where a descriptor's file can be reached by name, to give an unnamed file
// a name with linkat().
constexpr std::string_view kOwnDescriptors = "/proc/self/fd/";

// Plain strings throughout: the path library's code would be mapped for the
// window's first write alone.
std::string FolderOf(const std::string& target) {
  const std::string_view folder = ParentPath(target);
  return folder.empty() ? std::string(".") : std::string(folder);
}

std::string NextName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return JoinPath(FolderOf(target),
                  TemporaryNamePrefix(target) + std::to_string(::getpid()) + "." + std::to_string(counter++));
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` still names the file open as `fd`: a cleaner may have
// removed the name between our open and our lock.
bool StillNamed(int fd, const std::string& name) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(opened, named);
}

// A file with no name in the folder, or -1 where the file system (or a
// missing /proc) does not allow one to be named later.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  if (::access(kOwnDescriptors.data(), X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// The lock is ours before anyone can see the file, or before we trust its
// name. A file system without flock leaves it unlocked; cleaners cannot lock
// such files either, so they never remove them.
void Lock(int fd) { ::flock(fd, LOCK_EX | LOCK_NB); }

void RemoveIfAbandoned(int folder, const char* name) {
  const FileDescriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) return;
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
    return;
  }
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return;  // a live writer
  struct stat named {};
  if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(opened, named)) {
    return;
  }
  ::unlinkat(folder, name, 0);
}

}  // namespace

std::string TemporaryNamePrefix(const std::string& target) {
  return "." + std::string(FileNameOf(target)) + ".tmp.";
}

TemporaryFile::TemporaryFile(const std::string& target, mode_t mode) : target_(target) {
  fd_ = OpenUnnamed(FolderOf(target), mode);
  if (fd_ >= 0) {
    Lock(fd_);
    return;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NextName(target);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    Lock(fd);
    if (StillNamed(fd, name)) {
      fd_ = fd;
      name_ = name;
      return;
    }
    ::close(fd);
  }
}

TemporaryFile::~TemporaryFile() {
  if (!published_ && !name_.empty()) ::unlink(name_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

bool TemporaryFile::GiveName() {
  const std::string self = std::string(kOwnDescriptors) + std::to_string(fd_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NextName(target_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TemporaryFile::Publish() {
  if (fd_ < 0 || published_) return false;
  if (name_.empty() && !GiveName()) return false;
  published_ = ::rename(name_.c_str(), target_.c_str()) == 0;
  return published_;
}

void RemoveAbandonedTemporaryFiles(const std::string& target) {
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  const std::string prefix = TemporaryNamePrefix(target);
  while (const dirent* entry = ::readdir(folder)) {
    if (std::string_view(entry->d_name).starts_with(prefix)) {
      RemoveIfAbandoned(::dirfd(folder), entry->d_name);
    }
  }
  ::closedir(folder);
}

}  // namespace manovo2::file_io

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The file layer's system calls on POSIX systems.
#include "engine/platform.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::platform {
namespace {

// The process's umask, without changing it: umask() can only be read by
// setting it, which would race with any other thread creating a file (the
// window program's own). Linux tells it in /proc/self/status; elsewhere it
// is read once, at start-up, before any thread of ours runs.
mode_t umask_at_start() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
const mode_t kUmaskAtStart = umask_at_start();

mode_t current_umask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  return kUmaskAtStart;
}

// The permissions a new file gets from open(): 0666 less the umask.
mode_t usual_file_mode() { return 0666 & ~current_umask(); }

FileIdentity identity_from(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

ErrorCode path_kind(const std::string& path, PathKind& kind) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return errno;
    kind = PathKind::Missing;
    return 0;
  }
  kind = S_ISREG(st.st_mode) ? PathKind::Regular : S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
  return 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool identity_of(const std::string& path, FileIdentity& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out = identity_from(st);
  return true;
}

ErrorCode open_source(const std::string& path, OpenedSource& out) {
  // Not blocking, so that a pipe put in the file's place cannot stall the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  out.file = fd;
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.identity = identity_from(st);
  out.regular = S_ISREG(st.st_mode);
  return 0;
}

std::int64_t read_at(FileHandle file, unsigned char* into, std::size_t size, std::uint64_t position,
                     ErrorCode& error) {
  ssize_t got;
  do {
    got = ::pread(static_cast<int>(file), into, size, static_cast<off_t>(position));
  } while (got < 0 && errno == EINTR);
  error = got < 0 ? errno : 0;
  return got;
}

ErrorCode create_unique(const std::string& start, std::string& path, FileHandle& file) {
  std::string name = start + "XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  if (::fchmod(fd, usual_file_mode()) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return error;
  }
  path = name;
  file = fd;
  return 0;
}

ErrorCode write_all(FileHandle file, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(static_cast<int>(file), data + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

ErrorCode sync_data(FileHandle file) { return ::fdatasync(static_cast<int>(file)) == 0 ? 0 : errno; }

ErrorCode make_empty(FileHandle file) {
  const int fd = static_cast<int>(file);
  return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno;
}

ErrorCode close_file(FileHandle file) {
  // After EINTR the descriptor is gone all the same (Linux): nothing was lost.
  return ::close(static_cast<int>(file)) == 0 || errno == EINTR ? 0 : errno;
}

ErrorCode replace_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

ErrorCode sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  ErrorCode error = ::fsync(fd) == 0 ? 0 : errno;
  if (error == EINVAL || error == ENOTSUP) error = 0;  // a filesystem that cannot sync a folder
  ::close(fd);
  return error;
}

int current_processor() noexcept {
#if defined(__linux__)
  return ::sched_getcpu();
#else
  return -1;
#endif
}

void keep_off_processor(int processor) noexcept {
#if defined(__linux__)
  // The processors the thread was allowed at first.
  thread_local cpu_set_t allowed;
  thread_local bool known = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0;
  if (!known || processor < 0 || processor >= CPU_SETSIZE || !CPU_ISSET(processor, &allowed) ||
      CPU_COUNT(&allowed) < 2)
    return;
  cpu_set_t others = allowed;
  CPU_CLR(processor, &others);
  ::sched_setaffinity(0, sizeof others, &others);  // a refusal leaves it where it may run
#else
  (void)processor;
#endif
}

void prepare_memory(void* data, std::size_t size) noexcept {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14 and later; older ones refuse it, which is no harm
#endif
  // Whole pages only: the first and the last may hold other data.
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}

void remove_file(const std::string& path) noexcept { ::unlink(path.c_str()); }

SystemReason reason_of(ErrorCode error) {
  const auto kind = [](SystemError k) { return SystemReason{k, {}, false, 0}; };
  switch (error) {
    case ENOENT: return kind(SystemError::NoSuchFile);
    case EACCES:
    case EPERM: return kind(SystemError::AccessDenied);
    case ENOSPC: return kind(SystemError::DiskFull);
    case EDQUOT: return kind(SystemError::QuotaExceeded);
    case EFBIG: return kind(SystemError::FileTooLarge);
    case EROFS: return kind(SystemError::ReadOnlyDisk);
    case EIO: return kind(SystemError::IoDevice);
    case ENAMETOOLONG: return kind(SystemError::NameTooLong);
    case ENOTDIR: return kind(SystemError::NotAFolder);
    case EISDIR: return kind(SystemError::IsAFolder);
    case ELOOP: return kind(SystemError::TooManyLinks);
    case EMFILE:
    case ENFILE: return kind(SystemError::TooManyOpenFiles);
    case ENOMEM: return kind(SystemError::OutOfMemory);
    case EBUSY: return kind(SystemError::Busy);
    case ETXTBSY: return kind(SystemError::InUse);
    case EXDEV: return kind(SystemError::CrossDevice);
    case EINTR: return kind(SystemError::Interrupted);
    case ENXIO:
    case ENODEV: return kind(SystemError::NoDevice);
    case ESTALE: return kind(SystemError::Stale);
    default: break;
  }
  return SystemReason{SystemError::Other, std::strerror(error), false, 0};
}

}  // namespace engine::platform

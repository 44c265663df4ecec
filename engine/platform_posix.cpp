// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The file layer's system calls on POSIX systems.
#include "engine/os_files.h"
#include "engine/os_network.h"
#include "engine/os_threads.h"
#include "engine/os_waiting.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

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

namespace {

void state_from(const struct stat& st, FileState& out) {
  out.exists = true;
  out.identity = identity_from(st);
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.links = static_cast<std::uint64_t>(st.st_nlink);
}

}  // namespace

ErrorCode state_of(const std::string& path, FileState& out) {
  out = FileState{};
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  state_from(st, out);
  return 0;
}

ErrorCode state_of(FileHandle file, FileState& out) {
  out = FileState{};
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) return errno;
  state_from(st, out);
  return 0;
}

std::string resolved_path(const std::string& path) {
  if (char* full = ::realpath(path.c_str(), nullptr)) {
    std::string resolved = full;
    std::free(full);
    return resolved;
  }
  // Not there yet: its folder resolved, its name as it is.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                         : path.substr(0, slash);
  char* full = ::realpath(folder.c_str(), nullptr);
  if (full == nullptr) return path;
  std::string resolved = full;
  std::free(full);
  if (resolved.back() != '/') resolved += '/';
  return resolved + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

ErrorCode open_lock(const std::string& path, FileHandle& out, bool& again) {
  again = false;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  out = fd;
  return 0;
}

ErrorCode try_lock(FileHandle lock, bool& taken) {
  taken = false;
  for (;;) {
    if (::flock(static_cast<int>(lock), LOCK_EX | LOCK_NB) == 0) {
      taken = true;
      return 0;
    }
    if (errno == EWOULDBLOCK) return 0;
    if (errno != EINTR) return errno;
  }
}

bool lock_still_named(FileHandle lock, const std::string& path) {
  struct stat held, named;
  if (::fstat(static_cast<int>(lock), &held) != 0) return true;  // nothing to tell by: taken as it is
  if (::lstat(path.c_str(), &named) != 0) return errno != ENOENT && errno != ENOTDIR;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void release_lock(FileHandle lock, const std::string& path) noexcept {
  // Removed while still held: a run that opened the name before it went
  // finds, once it has the lock, that the name no longer reaches its file.
  ::unlink(path.c_str());
  ::close(static_cast<int>(lock));
}

ErrorCode copy_permissions(FileHandle like, FileHandle file) {
  struct stat st;
  if (::fstat(static_cast<int>(like), &st) != 0) return errno;
  // The owner first: changing it may clear the set-user and set-group bits.
  // Only a privileged process may give a file away; the group, to one of its own.
  if (::fchown(static_cast<int>(file), st.st_uid, st.st_gid) != 0) {
    if (errno != EPERM) return errno;
    if (::fchown(static_cast<int>(file), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) return errno;
  }
  return ::fchmod(static_cast<int>(file), st.st_mode & 07777) == 0 ? 0 : errno;
}

namespace {

// `fd`, open for reading, as a source: its size, identity and kind; closed
// when they cannot be had.
ErrorCode opened_from(int fd, OpenedSource& out) {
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

}  // namespace

ErrorCode open_source(const std::string& path, OpenedSource& out, Sharing /*every program may write it here*/) {
  // Not blocking, so that a pipe put in the file's place cannot stall the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  return opened_from(fd, out);
}

ErrorCode open_bytes(const std::string& bytes, OpenedSource& out) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  if (fd < 0) {
    std::string name = std::string(folder) + "/torvane-text-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::unlink(name.c_str());
  }
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (put < 0) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    at += static_cast<std::size_t>(put);
  }
  return opened_from(fd, out);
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

namespace {

// The folder `start` holds (up to its last "/"), and the file names' start.
std::string folder_of_start(const std::string& start) {
  const std::size_t slash = start.rfind('/');
  return slash == std::string::npos ? std::string(".") : start.substr(0, slash + 1);
}

// A new file's descriptor, locked: a run that finds it knows it is being written.
ErrorCode hold(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

ErrorCode create_temporary(const std::string& start, std::string& path, FileHandle& file) {
#ifdef O_TMPFILE
  // Unnamed until it is complete; it is named through /proc, so only where that is there.
  if (::access("/proc/self/fd", X_OK) == 0) {
    const int fd = ::open(folder_of_start(start).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (const ErrorCode error = ::fchmod(fd, usual_file_mode()) != 0 ? errno : hold(fd); error != 0) {
        ::close(fd);
        return error;
      }
      path.clear();
      file = fd;
      return 0;
    }
    // A filesystem without unnamed files: a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return errno;
  }
#endif
  std::string name = start + std::string(kTemporarySuffix, 'X');  // as mkostemp() wants them
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  if (const ErrorCode error = ::fchmod(fd, usual_file_mode()) != 0 ? errno : hold(fd); error != 0) {
    ::close(fd);
    ::unlink(name.c_str());
    return error;
  }
  path = name;
  file = fd;
  return 0;
}

ErrorCode name_temporary(const std::string& start, FileHandle file, std::string& path) {
  if (!path.empty()) return 0;
  const std::string handle = "/proc/self/fd/" + std::to_string(static_cast<int>(file));
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::string name = start;
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) name += kTemporaryLetters[random() % kTemporaryLetters.size()];
    // Linked exclusively: a name another file has is not taken.
    if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      path = name;
      return 0;
    }
    if (errno != EEXIST || attempt == 100) return errno;
  }
}

void remove_leftovers(const std::string& start) noexcept {
  const std::string folder = folder_of_start(start);
  const std::string prefix = start.substr(start.rfind('/') == std::string::npos ? 0 : start.rfind('/') + 1);
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int folder_fd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) continue;
    const int fd = ::openat(folder_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status;
    // Held by no run: a run that is writing it holds its lock until it is renamed.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(folder_fd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(listing);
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

namespace {

// The signals that ask a follower to stop.
sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

bool stop_asked_flag = false;

}  // namespace

ChangeWaiter::ChangeWaiter() {
  const sigset_t set = stop_signals();
  // Held back from now on, in this thread and every thread it starts: they
  // come only through signals_, which wait() looks at.
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signals_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

ChangeWaiter::~ChangeWaiter() {
  if (notices_ >= 0) ::close(notices_);
  if (signals_ >= 0) ::close(signals_);
  const sigset_t set = stop_signals();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void ChangeWaiter::watch(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  if (std::find(folders_.begin(), folders_.end(), name) != folders_.end()) return;
  folders_.push_back(name);
  watches_.push_back(-1);
  try_watch();
}

void ChangeWaiter::try_watch() {
  if (notices_ < 0) return;
  for (std::size_t i = 0; i < folders_.size(); ++i)
    if (watches_[i] < 0)
      watches_[i] = ::inotify_add_watch(notices_, folders_[i].c_str(),
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                            IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
}

void ChangeWaiter::watch(const DatagramSocket& socket) { socket_ = static_cast<int>(socket.handle()); }

ChangeWaiter::Wake ChangeWaiter::wait(int milliseconds) {
  if (stop_asked_flag) return Wake::Stop;
  try_watch();
  pollfd fds[3] = {{signals_, POLLIN, 0}, {socket_, POLLIN, 0}, {notices_, POLLIN, 0}};
  const int ready = ::poll(fds, 3, std::max(milliseconds, 0));
  if (ready <= 0) return Wake::Time;
  if (fds[0].revents != 0) {
    signalfd_siginfo info;
    while (::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) stop_asked_flag = true;
    if (stop_asked_flag) return Wake::Stop;
  }
  if (fds[1].revents != 0) return Wake::Datagram;  // the folder's notices wait: they are looked at anyway
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = ::read(notices_, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0)  // the folder went
        for (int& watch : watches_)
          if (watch == event->wd) {
            if ((event->mask & IN_IGNORED) == 0) (void)::inotify_rm_watch(notices_, watch);
            watch = -1;
          }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return Wake::Notice;
}

bool ChangeWaiter::stop_asked() const {
  // A signal held back since: taken now (the descriptor does not block).
  signalfd_siginfo info;
  while (!stop_asked_flag && signals_ >= 0 && ::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
    stop_asked_flag = true;
  return stop_asked_flag;
}

DatagramSocket::~DatagramSocket() {
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

ErrorCode DatagramSocket::listen(std::uint32_t address, std::uint16_t port, bool lan, int& joined) {
  joined = 0;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  const bool multicast = (address >> 28) == 0xe;
  const int on = 1;
  // Room for a burst while it is taken (the system gives what it allows).
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
  if (multicast) {
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#ifdef SO_REUSEPORT
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
#endif
  }
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(address);  // a group's own address: only its datagrams
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (multicast) {
    const auto join = [&](in_addr interface_address) {
      ip_mreq request{};
      request.imr_multiaddr.s_addr = htonl(address);
      request.imr_interface = interface_address;
      if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0) ++joined;
    };
    join(in_addr{htonl(INADDR_LOOPBACK)});
    ifaddrs* interfaces = nullptr;
    if (lan && ::getifaddrs(&interfaces) == 0) {
      for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next)
        if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP) != 0 &&
            (i->ifa_flags & IFF_LOOPBACK) == 0)
          join(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr);
      ::freeifaddrs(interfaces);
    }
  }
  socket_ = fd;
  return 0;
}

std::int64_t DatagramSocket::receive(unsigned char* into, std::size_t size) {
  if (socket_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::recv(static_cast<int>(socket_), into, size, MSG_TRUNC);
    if (got >= 0) return std::min<std::int64_t>(got, static_cast<std::int64_t>(size));
    if (errno != EINTR) return -1;
  }
}

bool DatagramSocket::wait_for_datagram(int milliseconds) const {
  if (socket_ < 0) return false;
  pollfd fd{static_cast<int>(socket_), POLLIN, 0};
  return ::poll(&fd, 1, std::max(milliseconds, 0)) > 0 && (fd.revents & POLLIN) != 0;
}

int DatagramSocket::receive_buffer() const {
  int size = 0;
  socklen_t length = sizeof size;
  if (socket_ < 0 || ::getsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_RCVBUF, &size, &length) != 0) return 0;
  return size;
}

bool address_in_use(ErrorCode error) { return error == EADDRINUSE; }

Wakeup::Wakeup() : handle_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
Wakeup::~Wakeup() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}
void Wakeup::notify() {
  const std::uint64_t one = 1;
  if (handle_ >= 0) (void)!::write(static_cast<int>(handle_), &one, sizeof one);
}
void Wakeup::clear() {
  std::uint64_t count = 0;
  if (handle_ >= 0) (void)!::read(static_cast<int>(handle_), &count, sizeof count);
}

void ChangeWaiter::watch(const Wakeup& wakeup) { socket_ = static_cast<int>(wakeup.handle()); }

}  // namespace engine::platform

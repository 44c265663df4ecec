// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_PLATFORM_H
#define TORVANE_ENGINE_PLATFORM_H

// The operating system's part of the engine: the file layer's calls, and the
// few that place a worker thread and give a buffer its pages. One
// implementation over POSIX (platform_posix.cpp), one over Win32
// (platform_win32.cpp). Paths are UTF-8 here; the Win32 side turns them into
// UTF-16 at every call. What is built on these calls lives once beside them:
// reading ahead (input_file), the atomic output (atomic_output), the log's
// lock (log_lock); the content check (content_check) uses no system call,
// only the blocks these read. The words for a failure are front/failure's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/io_error.h"

namespace engine {

/// What identifies a file on this system, whatever name reaches it: the
/// device and inode on POSIX, the volume serial number and file index on
/// Windows.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

namespace platform {

/// A system error: errno on POSIX, GetLastError()'s code on Windows; 0 is none.
using ErrorCode = int;

/// An open file: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

/// True for a character that ends a folder's name in a path.
constexpr bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

/// Where a drive at the start of `path` ends: on Windows after the colon of
/// "C:" (also after "\\\\?\\"; "C:moj.adi" is moj.adi in C:'s current folder),
/// and 0 for a path without one and everywhere else.
constexpr std::size_t drive_end(std::string_view path) {
#ifdef _WIN32
  const std::size_t at = path.starts_with("\\\\?\\") || path.starts_with("//?/") ? 4 : 0;
  if (path.size() >= at + 2 && path[at + 1] == ':' &&
      ((path[at] >= 'A' && path[at] <= 'Z') || (path[at] >= 'a' && path[at] <= 'z')))
    return at + 2;
#else
  (void)path;
#endif
  return 0;
}

/// True when `path` holds a colon that is not a drive's: on Windows such a
/// name ("moj.adi:x") is a stream of another file, not a file of its own.
constexpr bool names_a_stream(std::string_view path) {
#ifdef _WIN32
  return path.find(':', drive_end(path)) != std::string_view::npos;
#else
  (void)path;
  return false;
#endif
}

/// What a path reaches, a link followed.
enum class PathKind { Missing, Regular, Directory, Other };

/// What `path` reaches. Missing also when a folder on the way does not exist
/// or is no folder; any other failure of the look is returned.
ErrorCode path_kind(const std::string& path, PathKind& kind);

/// True when `path` itself (not what a link at it points to) is a folder.
bool is_directory(const std::string& path);

/// The identity of the file that `path` reaches, or false when nothing does.
bool identity_of(const std::string& path, FileIdentity& out);

/// What a file is at one moment: which file, how long, when last written,
/// under how many names.
struct FileState {
  bool exists = false;
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  ///< in the system's own units (nanoseconds, or 100 ns on Windows)
  std::uint64_t links = 1;    ///< the names it has (hard links)
  bool operator==(const FileState&) const = default;
};

/// The state of the file that `path` reaches (a link followed); `exists`
/// false when nothing is there. Any other failure of the look is returned.
ErrorCode state_of(const std::string& path, FileState& out);
/// The state of an open file.
ErrorCode state_of(FileHandle file, FileState& out);

/// The name that `path` reaches with every link on the way followed, made
/// absolute; for a file that does not exist, its folder's so, with its name.
/// On Windows the file itself is never opened (one open for a moment could
/// not be replaced): its folder is resolved, its name takes the case it has
/// on the disk, and a link at the file's own name is not followed. `path`
/// itself where the system cannot tell.
std::string resolved_path(const std::string& path);

/// Opens (creating it when missing) the lock file at `path`: a run holds it
/// while it writes the file the lock is named for, and removes it before it
/// lets go (release_lock). `again` is set when the name is a lock file that
/// its holder is removing (Windows: "delete pending", which no open reaches):
/// to be tried again in a moment.
ErrorCode open_lock(const std::string& path, FileHandle& out, bool& again);
/// Takes the lock of a file open_lock() gave, without waiting: `taken`
/// false while another holder (another run, in this process or another) has
/// it. It is the holder's until the file is closed, or the holder ends.
ErrorCode try_lock(FileHandle lock, bool& taken);
/// Whether the lock just taken on `lock` is the one named `path`: the file
/// is not being removed and the name still reaches it (the same device and
/// inode; on Windows the same volume and file index). False after the holder
/// before removed it: the lock is then tried again on a new file.
bool lock_still_named(FileHandle lock, const std::string& path);
/// Lets the lock go, its file removed first (on POSIX the name unlinked, on
/// Windows the file deleted through the handle before it is closed), so that
/// nothing stays beside the log.
void release_lock(FileHandle lock, const std::string& path) noexcept;

/// Gives `file` (a new one) the permissions, and where the process may set
/// them the owner and group, of the open file `like`. Nothing where the
/// system keeps these otherwise (Windows: the folder's rights are inherited).
ErrorCode copy_permissions(FileHandle like, FileHandle file);

/// A source opened for reading. While it is open, other programs may read
/// it, and on Windows not write it, unless it is opened to be shared: then
/// they may also write, rename and remove it (a log that its logging program
/// goes on writing).
struct OpenedSource {
  FileHandle file = kNoFile;
  std::uint64_t size = 0;
  FileIdentity identity;
  bool regular = false;  // not a folder, a device or a pipe
};
/// Opens `path` for reading without waiting for anything (a pipe put in its
/// place cannot stall it).
enum class Sharing { Readers, Everyone };
ErrorCode open_source(const std::string& path, OpenedSource& out, Sharing sharing = Sharing::Readers);

/// A file that holds `bytes` and has no name (POSIX: made in the temporary
/// folder, unnamed; Windows: a temporary file removed when it is closed),
/// open for reading: a text in memory read as a source is.
ErrorCode open_bytes(const std::string& bytes, OpenedSource& out);

/// Reads up to `size` bytes at `position` into `into`: the number read, 0 at
/// the end, or -1 with `error` set. Safe beside another read of the file.
std::int64_t read_at(FileHandle file, unsigned char* into, std::size_t size, std::uint64_t position,
                     ErrorCode& error);

/// A temporary file's name: the output's folder, kTemporaryStart, then
/// kTemporarySuffix characters of kTemporaryLetters (".torvane-" and six).
inline constexpr std::string_view kTemporaryStart = ".torvane-";
inline constexpr std::size_t kTemporarySuffix = 6;
inline constexpr std::string_view kTemporaryLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// Creates the temporary file of an output in the folder that `start` holds,
/// opened for writing, that no other program has open, with the usual
/// permissions of a new file. Where the system can (Linux's O_TMPFILE) it has
/// no name yet, and `path` is left empty: a run that is killed leaves
/// nothing. Elsewhere it is named `start` + six random characters at once
/// (`path` receives the name), created exclusively and held so that
/// remove_leftovers() of another run leaves it alone: locked (POSIX) or
/// opened without sharing (Windows).
ErrorCode create_temporary(const std::string& start, std::string& path, FileHandle& file);

/// Gives a temporary file without a name (`path` empty) the name `start` +
/// six random characters, right before it takes the output's place; it stays
/// held as a named one is. A named one keeps its name.
ErrorCode name_temporary(const std::string& start, FileHandle file, std::string& path);

/// Removes the files named `start` + six characters that runs killed in the
/// middle (a crash, a power cut) left in the folder: those that no run holds.
void remove_leftovers(const std::string& start) noexcept;

/// Whether a file may be renamed while it is open. Where it may (POSIX), the
/// temporary file stays open, and held, until it has taken the output's place.
#ifdef _WIN32
inline constexpr bool kRenameWhileOpen = false;
#else
inline constexpr bool kRenameWhileOpen = true;
#endif

/// Writes all `size` bytes at the file's current position.
ErrorCode write_all(FileHandle file, const char* data, std::size_t size);

/// Puts what was written on the disk.
ErrorCode sync_data(FileHandle file);

/// Makes the file empty, its position at 0.
ErrorCode make_empty(FileHandle file);

ErrorCode close_file(FileHandle file);

/// The processor the calling thread runs on now, or -1 where the system does
/// not tell.
int current_processor() noexcept;

/// Moves the calling thread off `processor` (from current_processor()) and
/// keeps it off, onto any other it could run on when this was first called
/// in it; nothing happens when there is no other, or where the system has no
/// such call. Called again with another processor, it may go back.
void keep_off_processor(int processor) noexcept;

/// Has the system give the pages of `size` bytes at `data` (new memory,
/// about to be written) at once, instead of one page fault at a time as they
/// are first written, which on some machines costs more than the writing. A
/// hint: where the system has no such call, nothing happens.
void prepare_memory(void* data, std::size_t size) noexcept;

/// An open file, closed when this goes, however that happens.
class OwnedFile {
 public:
  OwnedFile() = default;
  explicit OwnedFile(FileHandle file) : file_(file) {}
  ~OwnedFile() { reset(); }
  OwnedFile(OwnedFile&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}
  OwnedFile& operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
      reset();
      file_ = std::exchange(other.file_, kNoFile);
    }
    return *this;
  }
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;

  FileHandle get() const { return file_; }
  explicit operator bool() const { return file_ != kNoFile; }
  /// Closes the file now and says how that went; afterwards it is no file.
  ErrorCode close() { return file_ == kNoFile ? 0 : close_file(std::exchange(file_, kNoFile)); }
  /// Gives the file up to the caller, which closes it; afterwards this is no file.
  FileHandle release() noexcept { return std::exchange(file_, kNoFile); }
  /// Closes the file, its outcome unasked (a file read from, or one given up).
  void reset() noexcept {
    if (file_ != kNoFile) close_file(std::exchange(file_, kNoFile));
  }

 private:
  FileHandle file_ = kNoFile;
};

/// Puts the file at `from` in the place of `to` in one step, an earlier file
/// at `to` replaced (a link there replaced, not written through); until it
/// succeeds, `to` stays as it was.
ErrorCode replace_file(const std::string& from, const std::string& to);

/// Puts the folder's own entries on the disk (after a rename in it), so that
/// a power cut leaves the new name or the earlier one; 0 where the system
/// keeps them by itself (Windows' MoveFileEx with MOVEFILE_WRITE_THROUGH) or
/// a filesystem cannot sync a folder.
ErrorCode sync_folder(const std::string& folder);

/// Removes the file at `path`, if it can.
void remove_file(const std::string& path) noexcept;

/// The reason for `error`: a kind of ours, or the system's own words.
SystemReason reason_of(ErrorCode error);

/// A UDP socket that takes the datagrams sent to an IPv4 address and port.
class DatagramSocket {
 public:
  DatagramSocket() = default;
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;
  DatagramSocket(DatagramSocket&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}
  /// (The socket this held goes with `other`.)
  DatagramSocket& operator=(DatagramSocket&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
  }

  /// Listens on `address` (host order) and `port`. A multicast group
  /// (224.0.0.0/4) is joined on the loopback and, with `lan`, on the other
  /// interfaces (POSIX: every IPv4 one that is up; Windows: the system's
  /// default), the port shared with other programs that listen to it
  /// (SO_REUSEADDR, and SO_REUSEPORT where it exists); `joined` tells on how
  /// many interfaces. Any other address is bound alone (SO_EXCLUSIVEADDRUSE
  /// on Windows): a port another program holds is an error.
  ErrorCode listen(std::uint32_t address, std::uint16_t port, bool lan, int& joined);
  /// The next datagram waiting, into `into`: its size (cut to `size`), or
  /// -1 when none waits.
  std::int64_t receive(unsigned char* into, std::size_t size);
  /// Waits up to `milliseconds` for a datagram: whether one waits now.
  bool wait_for_datagram(int milliseconds) const;
  /// The size of the system's buffer for datagrams not yet taken (listen()
  /// asks for kReceiveBuffer; Linux caps it at net.core.rmem_max).
  int receive_buffer() const;
  static constexpr int kReceiveBuffer = 8 * 1024 * 1024;
  std::intptr_t handle() const { return socket_; }
  bool open() const { return socket_ != -1; }

 private:
  std::intptr_t socket_ = -1;
};

/// Whether `error` says an address is in use by another program.
bool address_in_use(ErrorCode error);

/// What one thread gives another's ChangeWaiter to wake it (as a datagram
/// does): notify() from any thread; the waiter's wait() then returns
/// Wake::Datagram, and clear() makes it quiet again.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;
  void notify();
  void clear();
  std::intptr_t handle() const { return handle_; }

 private:
  std::intptr_t handle_ = -1;
};

/// What a run that follows a file waits on between two changes: a notice
/// that something in the file's folder changed, the time, or a request to
/// stop (Ctrl+C, SIGTERM and SIGHUP; on Windows Ctrl+C, Ctrl+Break, the
/// console closed, a logoff or a shutdown). A request never breaks off what
/// runs between two waits: on POSIX the signals are held back until the
/// next wait (make this before any thread, which takes that over); on
/// Windows the console's handler waits, for the time the system gives it,
/// until the change under way has ended. One at a time in a process.
class ChangeWaiter {
 public:
  ChangeWaiter();
  ~ChangeWaiter();
  ChangeWaiter(const ChangeWaiter&) = delete;
  ChangeWaiter& operator=(const ChangeWaiter&) = delete;

  /// Watches `folder` from now on, when it can (a folder that does not exist
  /// yet is tried again at each wait); without notices, only the time wakes.
  void watch(const std::string& folder);
  /// Wakes too when a datagram reaches `socket`.
  void watch(const DatagramSocket& socket);
  /// Wakes too when `wakeup` is notified (in place of a socket).
  void watch(const Wakeup& wakeup);
  enum class Wake { Notice, Time, Stop, Datagram };
  /// Waits up to `milliseconds` (from the first notice, the notices that
  /// follow at once taken with it).
  Wake wait(int milliseconds);
  /// Whether a stop has been asked for, without waiting: also between two
  /// waits (a run waiting for another writer's lock looks at it).
  bool stop_asked() const;

 private:
  void try_watch();
  std::string folder_;
#ifdef _WIN32
  void* change_ = nullptr;  // a change notification's handle
  void* datagrams_ = nullptr;  // the socket's event, or a Wakeup's
  bool owns_datagrams_ = true;
#else
  int notices_ = -1, signals_ = -1, socket_ = -1;
  bool watching_ = false;
#endif
};

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_PLATFORM_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_OS_FILES_H
#define TORVANE_ENGINE_OS_FILES_H

// The operating system's file calls for the engine: paths, a file's state,
// the log's lock, sources opened for reading, temporary files written,
// synced and renamed. One implementation over Linux (platform_posix.cpp:
// POSIX calls, with Linux's own where it has them), one over Win32
// (platform_win32.cpp); each implements the other seams of the system too
// (os_network, os_waiting, os_threads). Paths are UTF-8 here; the Win32 side
// turns them into UTF-16 at every call. Only the engine's file types use
// these (input_file, atomic_output, log_lock, file_hash, follow); the words
// for a failure are front/failure's.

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

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_OS_FILES_H

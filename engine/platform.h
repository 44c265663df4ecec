// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_PLATFORM_H
#define TORVANE_ENGINE_PLATFORM_H

// The operating system's part of the file layer, and nothing else: one
// implementation over POSIX (platform_posix.cpp), one over Win32
// (platform_win32.cpp). Paths are UTF-8 here; the Win32 side turns them into
// UTF-16 at every call. What is built on these calls (reading ahead,
// checking, the atomic output, the messages) lives in file.cpp, once.

#include <cstddef>
#include <cstdint>
#include <string>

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
  return c == '/' || c == '\\' || c == ':';  // "C:moj.adi" is moj.adi in C:'s current folder
#else
  return c == '/';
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

/// A source opened for reading. While it is open, other programs may read
/// it, and on Windows not write it.
struct OpenedSource {
  FileHandle file = kNoFile;
  std::uint64_t size = 0;
  FileIdentity identity;
  bool regular = false;  // not a folder, a device or a pipe
};
/// Opens `path` for reading without waiting for anything (a pipe put in its
/// place cannot stall it).
ErrorCode open_source(const std::string& path, OpenedSource& out);

/// Reads up to `size` bytes at `position` into `into`: the number read, 0 at
/// the end, or -1 with `error` set. Safe beside another read of the file.
std::int64_t read_at(FileHandle file, unsigned char* into, std::size_t size, std::uint64_t position,
                     ErrorCode& error);

/// Creates a new file named `start` + six random characters (`start` holds
/// the folder), opened for writing and created exclusively, so that no other
/// program has it open; it gets the usual permissions of a new file. `path`
/// receives its name.
ErrorCode create_unique(const std::string& start, std::string& path, FileHandle& file);

/// Writes all `size` bytes at the file's current position.
ErrorCode write_all(FileHandle file, const char* data, std::size_t size);

/// Puts what was written on the disk.
ErrorCode sync_data(FileHandle file);

/// Makes the file empty, its position at 0.
ErrorCode make_empty(FileHandle file);

ErrorCode close_file(FileHandle file);

/// Puts the file at `from` in the place of `to` in one step, an earlier file
/// at `to` replaced (a link there replaced, not written through); until it
/// succeeds, `to` stays as it was.
ErrorCode replace_file(const std::string& from, const std::string& to);

/// Removes the file at `path`, if it can.
void remove_file(const std::string& path) noexcept;

/// The reason for `error` in Polish words ("brak miejsca na dysku"); the
/// system's own text for one without Polish words of ours.
std::string reason_text(ErrorCode error);

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_PLATFORM_H

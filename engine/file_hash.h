// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FILE_HASH_H
#define TORVANE_ENGINE_FILE_HASH_H

// What tells a file written over in place, its size and time kept: hashes
// of its bytes, and a log's state as a run saw it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/os_files.h"

namespace engine {

/// A hash of the last 64 KiB of the file open as `file`, `size` long
/// (FNV-1a). A failure throws IoError naming `path`.
inline constexpr std::uint64_t kTailBytes = 64 * 1024;
std::uint64_t tail_hash(platform::FileHandle file, std::uint64_t size, const std::string& path);

/// A wide, fast hash of a file's bytes, taken in pieces in their order:
/// what tells that anything in the part of a source already taken changed.
class WideHash {
 public:
  void add(const unsigned char* bytes, std::size_t size);
  /// Adds the bytes of `file` from `from` to `to`; false when the file
  /// holds fewer.
  bool add_file(platform::FileHandle file, std::uint64_t from, std::uint64_t to, const std::string& path);
  std::uint64_t value() const;
  std::uint64_t size() const { return size_; }
  bool operator==(const WideHash& other) const { return size_ == other.size_ && value() == other.value(); }

 private:
  std::uint64_t lanes_[4] = {0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL,
                             0x27d4eb2f165667c5ULL};
  unsigned char pending_[32] = {};
  std::size_t pending_size_ = 0;
  std::uint64_t size_ = 0;
};

/// What stood at a log's name when a run read it: nothing, or a file of this
/// state and last 64 KiB.
struct LogSeen {
  platform::FileState state;
  std::uint64_t tail = 0;
  bool operator==(const LogSeen&) const = default;
};

/// What the file at `path` is now, its last 64 KiB hashed.
LogSeen seen_now(const std::string& path);
/// Whether the file at `path` is still what `seen` says.
bool still_as_seen(const std::string& path, const LogSeen& seen);

}  // namespace engine

#endif  // TORVANE_ENGINE_FILE_HASH_H

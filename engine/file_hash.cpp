// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/file_hash.h"

#include <algorithm>
#include <cstring>

#include "engine/io_error.h"

namespace engine {

// Fingerprints file content so that a change can be noticed even where size and time stayed the
// same. One path hashes a file's last 64 KiB and joins it to the file's state: seen_now() records
// the pair and still_as_seen() compares a later look with it. The other, WideHash, takes bytes in
// order through add() or add_file() and can give its value at any point. Failed reads throw, while
// a file that ends too early is reported through the result.
std::uint64_t tail_hash(platform::FileHandle file, std::uint64_t size, const std::string& path) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  unsigned char bytes[8192];
  // A file of 100,000 bytes is hashed from 34,464 on; one of 64 KiB or less from 0. An empty file
  // skips the loop and gives the starting value.
  for (std::uint64_t at = size > kTailBytes ? size - kTailBytes : 0; at < size;) {
    platform::ErrorCode error = 0;
    const std::int64_t got = platform::read_at(file, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                                sizeof bytes, size - at)),
                                               at, error);
    if (got < 0) throw_io_error(FileStep::Read, path, error);
    if (got == 0) return ~hash;  // shorter than it said: no hash of what was read
    for (std::int64_t i = 0; i < got; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    at += static_cast<std::uint64_t>(got);
  }
  return hash;
}

namespace {

constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ULL, kPrime2 = 0xc2b2ae3d27d4eb4fULL;

// `by` must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
inline std::uint64_t rotate(std::uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }
inline std::uint64_t round_of(std::uint64_t lane, std::uint64_t word) {
  return rotate(lane + word * kPrime2, 31) * kPrime1;
}
inline std::uint64_t word_at(const unsigned char* p) {
  // Copied because `p` may be unaligned. The word has the machine's byte order, so values compare
  // only between machines of the same order.
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

// Four lanes of 8 bytes each, as xxHash64 takes a stripe of 32: a few
// gigabytes a second.
void WideHash::add(const unsigned char* bytes, std::size_t size) {
  // How the input is split does not alter the value: 20 bytes, then 50, fill the pending stripe
  // with 12, mix one whole stripe from the other 38 and keep 6.
  size_ += size;
  if (pending_size_ > 0) {
    const std::size_t n = std::min(size, sizeof pending_ - pending_size_);
    std::memcpy(pending_ + pending_size_, bytes, n);
    pending_size_ += n;
    bytes += n;
    size -= n;
    // Still short of a stripe: going on would overwrite the pending bytes from their start.
    if (pending_size_ < sizeof pending_) return;
    for (int i = 0; i < 4; ++i) lanes_[i] = round_of(lanes_[i], word_at(pending_ + 8 * i));
    pending_size_ = 0;
  }
  for (; size >= 32; bytes += 32, size -= 32)
    for (int i = 0; i < 4; ++i) lanes_[i] = round_of(lanes_[i], word_at(bytes + 8 * i));
  std::memcpy(pending_, bytes, size);
  pending_size_ = size;
}

bool WideHash::add_file(platform::FileHandle file, std::uint64_t from, std::uint64_t to, const std::string& path) {
  unsigned char bytes[64 * 1024];
  for (std::uint64_t at = from; at < to;) {
    platform::ErrorCode error = 0;
    const std::int64_t got = platform::read_at(
        file, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof bytes, to - at)), at, error);
    if (got < 0) throw_io_error(FileStep::Read, path, error);
    // What was read before this has already been added, so after false the hash no longer stands
    // for the range asked for.
    if (got == 0) return false;
    add(bytes, static_cast<std::size_t>(got));
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

std::uint64_t WideHash::value() const {
  // Works on a copy of the lanes, so more bytes may be added afterwards.
  std::uint64_t hash = rotate(lanes_[0], 1) + rotate(lanes_[1], 7) + rotate(lanes_[2], 12) + rotate(lanes_[3], 18);
  hash ^= size_ * kPrime1;
  for (std::size_t i = 0; i < pending_size_; ++i) hash = rotate(hash ^ (pending_[i] * kPrime2), 11) * kPrime1;
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  return hash;
}

LogSeen seen_now(const std::string& path) {
  LogSeen seen;
  if (const platform::ErrorCode error = platform::state_of(path, seen.state); error != 0)
    throw_io_error(FileStep::Check, path, error);
  // The tail stays 0 for a missing file, and still_as_seen() then never looks at it.
  if (!seen.state.exists) return seen;
  platform::OpenedSource opened;
  if (const platform::ErrorCode error = platform::open_source(path, opened); error != 0)
    throw_io_error(FileStep::Open, path, error);
  const platform::OwnedFile file(opened.file);
  seen.tail = tail_hash(file.get(), seen.state.size, path);
  return seen;
}

bool still_as_seen(const std::string& path, const LogSeen& seen) {
  platform::FileState now;
  // The cheap test comes first, so that content is read only when the state matches. A state that
  // cannot be had counts as changed, whereas a failure to open below throws.
  if (platform::state_of(path, now) != 0 || !(now == seen.state)) return false;
  if (!now.exists) return true;
  platform::OpenedSource opened;
  if (const platform::ErrorCode error = platform::open_source(path, opened); error != 0)
    throw_io_error(FileStep::Open, path, error);
  const platform::OwnedFile file(opened.file);
  // The identity is that of the opened file, since the name may have come to stand for another one
  // after its state was taken.
  return opened.identity == seen.state.identity && tail_hash(file.get(), now.size, path) == seen.tail;
}

}  // namespace engine

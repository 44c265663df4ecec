// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_ATOMIC_OUTPUT_H
#define TORVANE_ENGINE_ATOMIC_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/block16.h"
#include "engine/os_files.h"
#include "engine/worker.h"

namespace engine {

/// A new file that takes the place of `path` only once it is complete: the
/// bytes go to a uniquely named temporary file in the same folder, which
/// commit() renames over `path`. Until then an earlier file at `path` stays as
/// it was; a file that is not committed is removed. A link at `path` is
/// replaced, not written through. Every failure throws IoError naming `path`.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(const std::string& path, std::size_t buffer_size = 192 * 1024);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  /// Room for `n` bytes at the end of the buffer, written out first when
  /// needed, and for the kBlockRoom bytes after them, which the caller may
  /// write over (what follows takes their place); `n + kBlockRoom` is at most
  /// the buffer's size. The caller fills all `n`.
  RoomyBytes reserve(std::size_t n) {
    if (capacity_ - used_ < n + kBlockRoom) flush_buffer();
    char* at = buffer_.get() + used_;
    used_ += n;
    return RoomyBytes(at, n);
  }
  void write(const char* data, std::size_t n);

  /// Gives the new file the permissions (and where it may, the owner and
  /// group) of the open file `like`: the file it is to replace.
  void copy_permissions_from(platform::FileHandle like);

  /// Drops everything written so far.
  void rewind();

  /// Writes out and syncs the temporary file, then renames it over the output
  /// name: closed first where the system renames no open file (Windows),
  /// after the rename elsewhere.
  void commit();

 private:
  void flush_buffer();
  void finish_writing();
  void discard() noexcept;

  std::string path_;
  std::string start_;  // the temporary file's name but for its last six characters
  // The temporary file's name, removed when it was not renamed over the
  // output, however this ends; the file is closed before that.
  struct Temporary {
    std::string path;
    ~Temporary() {
      if (!path.empty()) platform::remove_file(path);
    }
  };
  Temporary temporary_;
  platform::OwnedFile file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;  // bytes handed to the worker
  std::unique_ptr<char[]> spare_;  // the block the worker writes out
  platform::ErrorCode write_error_ = 0;  // what the worker's last write left
  /// Written out this far, the file is synced beside the conversion.
  static constexpr std::uint64_t kSyncEvery = 1 << 20;
  std::uint64_t synced_ = 0;  // bytes a sync has been started for
  platform::ErrorCode sync_error_ = 0;  // what the first failed sync left
  // The workers last: they end before what their jobs use. They stay where
  // the system wakes them, even on the converting thread's processor: a
  // write or a sync is short, and while another program keeps the other
  // processor busy a wake there costs the hypervisor's call to it.
  Worker worker_{false};
  Worker syncer_{false};
};

}  // namespace engine

#endif  // TORVANE_ENGINE_ATOMIC_OUTPUT_H

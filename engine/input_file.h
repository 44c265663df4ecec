// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_INPUT_FILE_H
#define TORVANE_ENGINE_INPUT_FILE_H

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/block16.h"
#include "engine/content_check.h"
#include "engine/os_files.h"
#include "engine/worker.h"

namespace engine {

/// True when `path` names an existing regular file (a link is followed).
/// A folder, a device or a pipe counts as missing, and so does a path whose
/// file or folder does not exist. Any other failure of the test (no right to
/// look into a folder, a name that is too long) throws IoError.
bool regular_file_exists(const std::string& path);

/// A regular file opened for reading, read through a buffer at any position.
/// Its content ends at the first Ctrl-Z (byte 26), or at its end: no byte
/// after that is ever given out. Every byte given out has also been checked
/// for the encoding: whether all of the content is valid UTF-8 and holds a
/// byte of 128 or more is known once it has all been checked (check_all()).
/// The kBlockRoom bytes after any chunk it gives may be read (their values
/// mean nothing). Every failure throws IoError naming the file.
class InputFile {
 public:
  /// A buffer holds at least this much, so that any character fits whole.
  static constexpr std::size_t kSmallestBuffer = 16;
  /// Through a buffer of at least this size, the next block is read (and
  /// checked) ahead on a worker thread while the one before is used.
  static constexpr std::size_t kReadAheadFrom = 4096;
  /// A block read ahead starts this far before the one before ends, so that
  /// a look back over a few bytes finds them there too.
  static constexpr std::size_t kLookBack = 4096;

  /// A run of bytes held in the buffer; `size` is 0 only at the end.
  struct Chunk {
    const unsigned char* data;
    std::size_t size;
  };

  /// A part of the file, from a place where reading stopped before: the
  /// bytes before `from` are taken as checked already, with what their check
  /// found; nothing past `to` is given out.
  struct Part {
    std::uint64_t from = 0;
    std::uint64_t to = ~std::uint64_t{0};
    std::uint64_t line_ends = 0;  // before `from`
    bool utf8 = true;             // no malformed UTF-8 before `from`
    bool high_byte = false;       // and a byte of 128 or more
    platform::Sharing sharing = platform::Sharing::Readers;
  };

  /// How long the converting thread waits for a block the worker has begun
  /// before it reads the block itself: a block takes the worker some 100 µs,
  /// unless it has lost its processor to another program.
  static constexpr std::chrono::microseconds kPatience{200};

  /// Opens `path`; a file that is not a regular one is refused.
  explicit InputFile(const std::string& path, std::size_t buffer_size = 192 * 1024);
  /// `patience`: how long a block begun by the worker is waited for before
  /// it is read here (kPatience; a test takes none).
  InputFile(const std::string& path, const Part& part, std::size_t buffer_size = 192 * 1024,
            std::chrono::microseconds patience = kPatience);
  /// Reads a file opened already (`opened`, which this now owns), named
  /// `name` in failures.
  InputFile(const std::string& name, platform::OpenedSource opened, std::size_t buffer_size = 192 * 1024);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  /// The size the file had when it was opened (its part's end, where that
  /// comes first).
  std::uint64_t size() const { return size_; }
  FileIdentity identity() const { return identity_; }

  /// Where the content ends, as far as it has been checked: the first Ctrl-Z
  /// found so far, or the size. Only ever moves back.
  std::uint64_t end() const { return end_; }

  /// The bytes from `position` to the end of the buffer (but not past the
  /// content's end), reading them in when fewer than `wanted` of them are
  /// there; fewer come only at the end, none past it. A file that ends before
  /// the size it had when opened (another program shortened it) throws IoError.
  Chunk at(std::uint64_t position, std::size_t wanted = 1) {
    if (position >= start_ && position - start_ < length_) {
      const std::size_t offset = static_cast<std::size_t>(position - start_);
      if (length_ - offset >= wanted) return {buffer_.get() + offset, length_ - offset};
    }
    return load(position, wanted);
  }

  /// Checks the content up to `position` (or its end), reading what was not
  /// read yet.
  void check_through(std::uint64_t position);
  /// Checks all of it.
  void check_all() { check_through(size_); }
  /// No malformed UTF-8 among the bytes checked so far.
  bool utf8_so_far() const { return checked_.utf8; }
  /// And a byte of 128 or more among them, while they were still UTF-8.
  bool high_byte_so_far() const { return high_byte_; }
  /// After check_all(): the content is valid UTF-8 with at least one byte of
  /// 128 or more.
  bool is_utf8() const { return checked_.utf8 && high_byte_ && checked_.position >= end_; }

  /// The line (from 1) on which the byte at `position` stands: a line ends at
  /// LF, at CR LF and at a lone CR. Checking counts the line ends as it goes,
  /// mostly beside the conversion, so that this reads at most a block.
  std::uint64_t line_of(std::uint64_t position);

  /// The bytes at `position` and after it up to `size` of them, as the file
  /// holds them now: whether or not a Ctrl-Z ended the content before them
  /// (what follows a log's Ctrl-Z is kept as it is), and past the size it had
  /// when opened (what another program added since). Returns how many were
  /// read (0 at the file's end).
  std::size_t read_raw_bytes(std::uint64_t position, unsigned char* into, std::size_t size);

  /// What the open file is now (another program may have added to it).
  platform::FileState state() const;
  /// The open file, while it is open.
  platform::FileHandle handle() const { return file_.get(); }

  /// Releases the file; a failure throws IoError.
  void close();

 private:
  void take(const platform::OpenedSource& opened, const Part& part);
  Chunk load(std::uint64_t position, std::size_t wanted);
  /// Reads a block that holds `position` and, unless the file ends first,
  /// the `wanted` bytes from it.
  void read_raw(std::uint64_t position, std::size_t wanted);
  std::int64_t read_block(unsigned char* into, std::uint64_t position, platform::ErrorCode& error) const;
  void check_buffer();

  void read_ahead();

  // A block read beside the conversion: where it starts, what reading gave,
  // the error it left, its check, and the worker's number for the job.
  // `overtaken`: the job had begun when the block was read here instead
  // (read_raw()); what it gives is not used, and the block's buffer is free
  // for another job only once it is done.
  struct ReadAhead {
    std::unique_ptr<unsigned char[]> data;
    std::uint64_t position = ~std::uint64_t{0};
    std::int64_t bytes = 0;
    platform::ErrorCode error = 0;
    BlockCheck check;
    std::uint64_t ticket = 0;
    bool started = false;
    bool overtaken = false;
  };
  /// How many blocks are read ahead at most.
  static constexpr std::size_t kAhead = 2;
  // The worker's progress through the blocks it reads ahead.
  struct WorkerCheck {
    CheckProgress progress;
    bool ended = false;  // a Ctrl-Z ended the content
    bool known = false;  // false: the caller checks what follows
  };
  WorkerCheck callers_check();

  // The line ends before a position that checking reached.
  struct LineMark {
    std::uint64_t position;
    std::uint64_t line_ends;
    bool cr_before;
  };

  std::string path_;
  platform::OwnedFile file_;  // owned before anything is allocated
  std::uint64_t size_ = 0;
  FileIdentity identity_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_;
  std::chrono::microseconds patience_ = kPatience;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
  std::uint64_t end_ = 0;
  CheckProgress checked_;
  std::uint64_t line_ends_ = 0;  // before checked_
  /// At most this many marks are kept (a few kilobytes).
  static constexpr std::size_t kLineMarks = 256;
  std::vector<LineMark> line_marks_{{0, 0, false}};  // in order of position, the first at 0
  bool high_byte_ = false;  // a byte of 128 or more while the content was still UTF-8
  std::array<ReadAhead, kAhead> ahead_;
  std::size_t next_ahead_ = 0;  // the one that follows buffer_
  WorkerCheck worker_check_;    // the worker's alone
  // Where checking stood after the last block checked here, not by the
  // worker: the worker goes on from it after a block read here.
  WorkerCheck callers_check_;
  std::mutex callers_check_mutex_;
  BlockCheck ready_check_;  // the check of the block in buffer_, when it was read ahead
  Worker worker_;  // last: it ends before what its jobs use
};

}  // namespace engine

#endif  // TORVANE_ENGINE_INPUT_FILE_H

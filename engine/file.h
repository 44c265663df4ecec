// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FILE_H
#define TORVANE_ENGINE_FILE_H

#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/encoding.h"
#include "engine/platform.h"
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
/// The kReadAhead bytes after any chunk it gives may be read (their values
/// mean nothing). Every failure throws IoError naming the file.
class InputFile {
 public:
  static constexpr std::size_t kReadAhead = 16;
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

  /// Opens `path`; a file that is not a regular one is refused.
  explicit InputFile(const std::string& path, std::size_t buffer_size = 256 * 1024);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  /// The size the file had when it was opened.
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
  /// After check_all(): the content is valid UTF-8 with at least one byte of
  /// 128 or more.
  bool is_utf8() const { return checked_.utf8 && high_byte_ && checked_.position >= end_; }

  /// The line (from 1) on which the byte at `position` stands: a line ends at
  /// LF, at CR LF and at a lone CR. Checking counts the line ends as it goes,
  /// mostly beside the conversion, so that this reads at most a block.
  std::uint64_t line_of(std::uint64_t position);

  /// Releases the file; a failure throws IoError.
  void close();

 private:
  Chunk load(std::uint64_t position, std::size_t wanted);
  /// Reads a block that holds `position` and, unless the file ends first,
  /// the `wanted` bytes from it.
  void read_raw(std::uint64_t position, std::size_t wanted);
  std::int64_t read_block(unsigned char* into, std::uint64_t position, platform::ErrorCode& error) const;
  void check_buffer();

  void read_ahead();

  // What checking a block from `from` on finds: where a Ctrl-Z stands, and
  // what the UTF-8 check (when still wanted) says.
  static constexpr std::size_t kNone = ~std::size_t{0};
  struct BlockCheck {
    bool done = false;
    std::size_t from = 0;
    std::size_t ctrl_z = kNone;
    Utf8Check utf8{0, true, false};
    std::uint64_t line_ends = 0;  // in what was checked
    bool ends_with_cr = false;    // the last byte checked is a CR
  };
  /// `cr_before`: the byte before `from` is a CR (an LF at `from` ends no
  /// line of its own).
  static BlockCheck check_block(const unsigned char* data, std::size_t from, std::size_t length, bool utf8,
                                bool ends_file, bool cr_before);
  /// The line ends among `size` bytes at `data` (which hold no Ctrl-Z).
  static std::uint64_t count_line_ends(const unsigned char* data, std::size_t size, bool cr_before);
  // What one look over bytes finds: where the first Ctrl-Z stands (kNone
  // when none does), and before it, whether a byte of 128 or more and how
  // many line ends.
  struct ByteScan {
    std::size_t ctrl_z = kNone;
    bool high = false;
    std::uint64_t line_ends = 0;
  };
  /// `cr_before`: the byte before `data` is a CR.
  static ByteScan scan_bytes(const unsigned char* data, std::size_t size, bool cr_before);
  /// How far into a block of `length` bytes checking gets with `check` (made
  /// while the content was still UTF-8 when `utf8`): to a Ctrl-Z, to a
  /// character cut by the block's end, or to its end.
  static std::size_t checked_to(const BlockCheck& check, std::size_t length, bool utf8);

  // A block read beside the conversion: where it starts, what reading gave,
  // the error it left, its check, and the worker's number for the job.
  struct ReadAhead {
    std::unique_ptr<unsigned char[]> data;
    std::uint64_t position = ~std::uint64_t{0};
    std::int64_t bytes = 0;
    platform::ErrorCode error = 0;
    BlockCheck check;
    std::uint64_t ticket = 0;
    bool started = false;
  };
  /// How many blocks are read ahead at most.
  static constexpr std::size_t kAhead = 2;
  // How far checking has got and what it found before there: what a
  // block's check starts from, and what it leaves. This keeps one (checked_);
  // the worker carries it on through the blocks it reads ahead.
  struct CheckProgress {
    std::uint64_t position = 0;  // every byte before it has been checked
    bool utf8 = true;            // and none of them is malformed UTF-8
    bool cr = false;             // the byte before it is a CR
    // Takes in `check`, made of the block of `length` bytes at `start`.
    void advance(const BlockCheck& check, std::uint64_t start, std::size_t length) {
      position = start + checked_to(check, length, utf8);
      cr = check.ends_with_cr;
      utf8 = utf8 && check.utf8.valid;
    }
  };
  // The worker's progress through the blocks it reads ahead.
  struct WorkerCheck {
    CheckProgress progress;
    bool ended = false;  // a Ctrl-Z ended the content
    bool known = false;  // false: the caller checks what follows
  };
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
  BlockCheck ready_check_;  // the check of the block in buffer_, when it was read ahead
  Worker worker_;  // last: it ends before what its jobs use
};

/// A new file that takes the place of `path` only once it is complete: the
/// bytes go to a uniquely named temporary file in the same folder, which
/// commit() renames over `path`. Until then an earlier file at `path` stays as
/// it was; a file that is not committed is removed. A link at `path` is
/// replaced, not written through. Every failure throws IoError naming `path`.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(const std::string& path, std::size_t buffer_size = 256 * 1024);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  /// Room for `n` bytes at the end of the buffer, written out first when
  /// needed, and for `slack` bytes after them, which the caller may write
  /// over (what follows takes their place); `n + slack` is at most the
  /// buffer's size. The caller fills all `n`.
  char* reserve(std::size_t n, std::size_t slack = 0) {
    if (capacity_ - used_ < n + slack) flush_buffer();
    char* at = buffer_.get() + used_;
    used_ += n;
    return at;
  }
  void write(const char* data, std::size_t n);

  /// Drops everything written so far.
  void rewind();

  /// Writes out, flushes and closes the temporary file, then renames it over
  /// the output name.
  void commit();

 private:
  void flush_buffer();
  void finish_writing();
  void discard() noexcept;

  std::string path_;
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
  Worker worker_;             // the workers last: they end before what their jobs use
  Worker syncer_;
};

/// Where the file name in `path` begins: after its last "/" (on Windows also "\\").
std::size_t file_name_start(const std::string& path);

/// The folder part of `path`, its separator included; "." when it has none.
std::string folder_of(const std::string& path);

}  // namespace engine

#endif  // TORVANE_ENGINE_FILE_H

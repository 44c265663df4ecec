// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/input_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/buffers.h"
#include "engine/io_error.h"

namespace engine {

bool regular_file_exists(const std::string& path) {
  platform::PathKind kind;
  if (const platform::ErrorCode error = platform::path_kind(path, kind); error != 0)
    throw_io_error(FileStep::Check, path, error);
  return kind == platform::PathKind::Regular;
}

InputFile::InputFile(const std::string& path, std::size_t buffer_size) : InputFile(path, Part{}, buffer_size) {}

InputFile::InputFile(const std::string& path, const Part& part, std::size_t buffer_size,
                     std::chrono::microseconds patience)
    : path_(path), capacity_(std::max(buffer_size, kSmallestBuffer)), patience_(patience) {
  platform::OpenedSource opened;
  if (const platform::ErrorCode error = platform::open_source(path, opened, part.sharing); error != 0)
    throw_io_error(FileStep::Open, path, error);
  take(opened, part);
}

InputFile::InputFile(const std::string& name, platform::OpenedSource opened, std::size_t buffer_size)
    : path_(name), capacity_(std::max(buffer_size, kSmallestBuffer)) {
  take(opened, Part{});
}

void InputFile::take(const platform::OpenedSource& opened, const Part& part) {
  file_ = platform::OwnedFile(opened.file);
  if (!opened.regular) throw_io_error(FileStep::NotRegular, path_);
  size_ = std::min(opened.size, part.to);
  end_ = size_;
  if (part.from > 0) {
    if (part.from > size_) throw_io_error(FileStep::Shortened, path_);
    start_ = checked_.position = part.from;
    checked_.utf8 = part.utf8;
    high_byte_ = part.high_byte;
    line_ends_ = part.line_ends;
    line_marks_ = {{part.from, part.line_ends, false}};
  }
  identity_ = opened.identity;
  // The kBlockRoom bytes past the end, so that tags and values can be looked
  // at sixteen bytes at a time (read_block() fills them); the rest is read
  // into before it is used.
  buffer_ = new_buffer<unsigned char>(capacity_ + kBlockRoom);
  std::memset(buffer_.get(), 0, kBlockRoom);  // what an empty chunk at the start lets be read
}

InputFile::~InputFile() {
  worker_.wait();  // before the blocks it reads into go, and the file
}

void InputFile::read_raw(std::uint64_t position, std::size_t wanted) {
  length_ = 0;
  ReadAhead got;
  bool read_ahead_holds_it = false;  // the next block read ahead starts at or before `position` and holds it
  std::uint64_t read_at = position;  // where a block is read here, when none read ahead holds it
  if (ReadAhead& next = ahead_[next_ahead_]; next.started) {
    // Whether the next block, read up to `end`, holds what is wanted.
    const auto holds_it = [&](std::uint64_t end) {
      return position >= next.position && position < end && (position + wanted <= end || end >= size_);
    };
    // Reading goes on in the order of the blocks read ahead where the next
    // one, as far as a whole block reaches, holds what is wanted.
    const bool in_order = holds_it(next.position + capacity_);
    if (in_order && worker_.cancel(next.ticket)) {
      // The worker has not begun it (it has had no processor since, or its
      // thread is still starting): it is read here at once, and the blocks
      // after it stay the worker's.
      next.started = false;
      read_at = next.position;
      next_ahead_ = (next_ahead_ + 1) % kAhead;
    } else if (in_order && !worker_.wait_for(next.ticket, patience_)) {
      // Begun, and not done in the time a block takes: the worker has lost
      // its processor (another program holds it). The block is read here;
      // the job runs on, what it reads unused.
      next.started = false;
      next.overtaken = true;
      read_at = next.position;
      next_ahead_ = (next_ahead_ + 1) % kAhead;
    } else if (!in_order && worker_.take_back(next.ticket)) {
      for (ReadAhead& ahead : ahead_) ahead.started = false;  // the order is left: read here
    } else {
      worker_.wait_for(next.ticket);
      next.started = false;
      if (holds_it(next.position + static_cast<std::uint64_t>(std::max<std::int64_t>(next.bytes, 0)))) {
        std::swap(buffer_, next.data);  // what is wanted has been read already
        got.position = next.position;
        got.bytes = next.bytes;
        got.check = next.check;
        got.error = next.error;
        read_ahead_holds_it = next.bytes > 0;
        next_ahead_ = (next_ahead_ + 1) % kAhead;
      } else {  // reading has left the order of the blocks read ahead: they are dropped
        worker_.wait();
        for (ReadAhead& ahead : ahead_) ahead.started = ahead.overtaken = false;
      }
    }
  }
  if (!read_ahead_holds_it) {  // not read ahead (or that read failed: it is tried again here)
    got.position = read_at;
    got.bytes = read_block(buffer_.get(), read_at, got.error);
  }
  if (got.bytes < 0) throw_io_error(FileStep::Read, path_, got.error);
  if (got.bytes == 0)
    throw_io_error(FileStep::Shortened, path_);
  start_ = got.position;
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(got.bytes), size_ - start_));
  ready_check_ = got.check;
}

// Reads the next blocks beside the conversion, when the buffer is large
// enough for that to pay, and checks them from where checking has got. Each
// starts a little before the one before it ends, so that a look back over a
// few bytes finds them there too.
void InputFile::read_ahead() {
  if (capacity_ < kReadAheadFrom) return;
  const std::size_t step = capacity_ - std::min(capacity_ / 4, kLookBack);  // from one block to the next
  std::uint64_t at = start_ + length_ - std::min({length_, capacity_ / 4, kLookBack});
  bool after_job = false;  // a block before this one is read ahead too
  for (std::size_t k = 0; k < kAhead; ++k) {
    ReadAhead& ahead = ahead_[(next_ahead_ + k) % kAhead];
    if (ahead.overtaken) {  // its buffer is the worker's until its job is done
      if (!worker_.finished(ahead.ticket)) return;
      ahead.overtaken = false;
    }
    if (ahead.started) {
      at = ahead.position + step;  // it is read whole, unless the file ends in it
      after_job = true;
      continue;
    }
    if (at >= end_) return;
    if (!ahead.data) ahead.data = new_buffer<unsigned char>(capacity_ + kBlockRoom);
    ahead.position = at;
    ahead.bytes = 0;
    ahead.error = 0;
    ahead.check = BlockCheck{};
    ahead.started = true;
    // Checking goes on from where the block before left it: the caller's
    // state for the first block, the worker's own after that, or, where the
    // caller read the block before itself, from where the caller's own
    // checking got.
    const WorkerCheck base{checked_, checked_.position >= end_, true};
    ahead.ticket = worker_.start([this, &ahead, after_job, base] {
      if (!after_job) worker_check_ = base;
      const std::uint64_t block = ahead.position;
      ahead.bytes = read_block(ahead.data.get(), block, ahead.error);
      WorkerCheck& state = worker_check_;
      const auto goes_on_here = [&](const WorkerCheck& from) {
        return from.known && !from.ended && ahead.bytes > 0 && from.progress.position >= block &&
               from.progress.position - block < static_cast<std::uint64_t>(ahead.bytes);
      };
      if (state.known && state.ended) return;
      if (!goes_on_here(state)) {
        const WorkerCheck caller = callers_check();
        if (!goes_on_here(caller)) {
          state.known = caller.known && caller.ended;  // else the caller checks this block
          state.ended = state.known;
          return;
        }
        state = caller;
      }
      CheckProgress& progress = state.progress;
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(ahead.bytes), size_ - block));
      const auto from = static_cast<std::size_t>(progress.position - block);
      ahead.check = check_block(ahead.data.get(), from, length, progress.utf8, block + length >= size_, progress.cr);
      progress.advance(ahead.check, block, length);
      state.ended = ahead.check.ctrl_z != kNone;
    });
    at += step;
    after_job = true;
  }
}

std::uint64_t InputFile::line_of(std::uint64_t position) {
  position = std::max(std::min(position, end_), line_marks_.front().position);
  check_through(position);
  const auto mark = std::prev(std::upper_bound(line_marks_.begin(), line_marks_.end(), position,
                                               [](std::uint64_t p, const LineMark& m) { return p < m.position; }));
  std::uint64_t ends = mark->line_ends;
  bool cr_before = mark->cr_before;
  for (std::uint64_t at = mark->position; at < position;) {
    const Chunk chunk = this->at(at);
    if (chunk.size == 0) break;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, position - at));
    ends += count_line_ends(chunk.data, n, cr_before);
    cr_before = chunk.data[n - 1] == '\r';
    at += n;
  }
  return ends + 1;
}

std::size_t InputFile::read_raw_bytes(std::uint64_t position, unsigned char* into, std::size_t size) {
  platform::ErrorCode error = 0;
  const std::int64_t bytes = platform::read_at(file_.get(), into, size, position, error);
  if (bytes < 0) throw_io_error(FileStep::Read, path_, error);
  return static_cast<std::size_t>(bytes);
}

// The kBlockRoom bytes after what was read are made zero: they may be read,
// and so they hold something defined.
std::int64_t InputFile::read_block(unsigned char* into, std::uint64_t position, platform::ErrorCode& error) const {
  const std::int64_t bytes = platform::read_at(file_.get(), into, capacity_, position, error);
  std::memset(into + std::max<std::int64_t>(bytes, 0), 0, kBlockRoom);
  return bytes;
}

void InputFile::check_buffer() {
  const BlockCheck ready = ready_check_;
  ready_check_ = BlockCheck{};
  const std::uint64_t at = checked_.position;
  if (at < start_ || at >= start_ + length_ || at >= end_) return;
  const auto i = static_cast<std::size_t>(at - start_);
  // Mostly the block was checked as it was read ahead, and that check may be
  // taken over: the worker checks the blocks read ahead in the order they are
  // used, each from where the one before left off, starting from the state
  // this had when it sent the first of them off (read_ahead()). A check
  // that starts where checking stands here (`from`) was made from the same
  // state over the same bytes, so it is the one this would make.
  const bool check_taken = ready.done && ready.from == i;
  const BlockCheck check = check_taken
                               ? ready
                               : check_block(buffer_.get(), i, length_, checked_.utf8, start_ + length_ >= size_,
                                             checked_.cr);
  if (checked_.utf8 && check.utf8.high) high_byte_ = true;
  checked_.advance(check, start_, length_);
  line_ends_ += check.line_ends;
  if (line_marks_.size() == kLineMarks) {
    // Every second mark goes: memory stays the same at any size of file, and
    // line_of() counts from marks twice as far apart.
    std::size_t kept = 1;
    for (std::size_t k = 2; k < line_marks_.size(); k += 2) line_marks_[kept++] = line_marks_[k];
    line_marks_.resize(kept);
  }
  line_marks_.push_back({checked_.position, line_ends_, checked_.cr});
  if (check.ctrl_z != kNone) {
    end_ = start_ + check.ctrl_z;
    length_ = check.ctrl_z;  // nothing from the Ctrl-Z on is ever given out
  }
  if (!check_taken) {  // where the worker reads on from here, it checks on from here
    std::lock_guard lock(callers_check_mutex_);
    callers_check_ = WorkerCheck{checked_, checked_.position >= end_, true};
  }
}

InputFile::WorkerCheck InputFile::callers_check() {
  std::lock_guard lock(callers_check_mutex_);
  return callers_check_;
}

void InputFile::check_through(std::uint64_t position) {
  position = std::min(position, size_);
  while (checked_.position < position && checked_.position < end_) {
    read_raw(checked_.position, 1);
    check_buffer();
    read_ahead();
  }
}

InputFile::Chunk InputFile::load(std::uint64_t position, std::size_t wanted) {
  if (position > checked_.position) check_through(position);
  if (position >= end_) return {buffer_.get(), 0};
  if (position >= start_ && position - start_ < length_ && length_ - (position - start_) >= wanted) {
    // Checking on read it in already.
    const std::size_t offset = static_cast<std::size_t>(position - start_);
    length_ = static_cast<std::size_t>(std::min<std::uint64_t>(length_, end_ - start_));
    return {buffer_.get() + offset, length_ - offset};
  }
  read_raw(position, wanted);
  check_buffer();
  read_ahead();
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(length_, end_ - start_));
  const std::size_t offset = static_cast<std::size_t>(position - start_);
  return {buffer_.get() + offset, length_ - offset};
}

platform::FileState InputFile::state() const {
  platform::FileState state;
  if (const platform::ErrorCode error = platform::state_of(file_.get(), state); error != 0)
    throw_io_error(FileStep::Check, path_, error);
  return state;
}

void InputFile::close() {
  if (!file_) return;
  worker_.wait();
  if (const platform::ErrorCode error = file_.close(); error != 0)
    throw_io_error(FileStep::Close, path_, error);
}

}  // namespace engine

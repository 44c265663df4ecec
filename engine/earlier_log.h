// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_EARLIER_LOG_H
#define TORVANE_ENGINE_EARLIER_LOG_H

// The log a run appends to: read before anything is written, copied into
// the new log around the lines added, and what another program added to it
// meanwhile.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/atomic_output.h"
#include "engine/conversion.h"
#include "engine/file_hash.h"
#include "engine/held_qsos.h"
#include "engine/input_file.h"

namespace engine {

// The log that a run appends to: the QSOs it holds, and its bytes, copied
// into the new log before what is added and after it.
class EarlierLog {
 public:
  explicit EarlierLog(const std::string& path);

  // Reads every line: each QSO line is held. A file that is no log (an
  // ADIF named .lxt, a picture, a note) is refused: what makes it none is
  // returned, before anything is written.
  std::optional<Outcome::NotALog> read();
  // The QSOs and the number of lines of this log as an earlier run read
  // and wrote it, in place of reading it.
  void take_over(HeldQsos&& held, std::uint64_t lines) {
    held_ = std::move(held);
    lines_ = lines;
  }
  // Leaves out the `size` bytes of lines at `from` (read() then holds the
  // QSOs of the lines before and after them): lines that a run wrote for a
  // record that was not whole yet, which the record as it is now replaces.
  // New lines go where they were, before the lines after them.
  void drop(std::uint64_t from, std::uint64_t size) {
    dropped_from_ = from;
    dropped_size_ = size;
  }
  bool dropping() const { return dropped_size_ > 0; }
  // The size of what copy_rest() copies.
  std::uint64_t rest_size() const { return input_.size() - rest_from(); }
  HeldQsos& held() { return held_; }
  // Its lines, however they end (before the lines dropped, if any), and
  // those after the lines dropped.
  std::uint64_t lines() const { return lines_; }
  std::uint64_t rest_lines() const { return rest_lines_; }
  const LogSeen& seen() const { return seen_; }
  platform::FileHandle handle() const { return input_.handle(); }

  // Its content as it is, up to a Ctrl-Z; a last line without its end gets
  // CR LF.
  void copy_content(AtomicOutputFile& output);

  // The Ctrl-Z that ended its content and whatever followed it (or the
  // lines after those dropped), after the content if no line was written
  // before it: lines dropped and none new keep every other line.
  void copy_rest(AtomicOutputFile& output) {
    if (!content_copied_) copy_content(output);
    copy_raw(input_, rest_from(), input_.size(), output);
  }

  // What another program added to it after it was read (it has been
  // replaced since: the bytes are those of the file still open here).
  std::uint64_t added_since() const {
    const platform::FileState now = input_.state();
    return now.size > seen_.state.size ? now.size - seen_.state.size : 0;
  }
  void copy_added(AtomicOutputFile& output) {
    copy_raw(input_, seen_.state.size, seen_.state.size + added_since(), output);
  }

  void close() { input_.close(); }

  // The bytes of `input` from `from` to `to`, as they are.
  static void copy_raw(InputFile& input, std::uint64_t from, std::uint64_t to, AtomicOutputFile& output);

 private:
  std::uint64_t rest_from() const {
    return dropping() ? std::min(dropped_from_ + dropped_size_, input_.size()) : input_.end();
  }

  InputFile input_;
  LogSeen seen_;
  HeldQsos held_;
  std::uint64_t lines_ = 0, rest_lines_ = 0;
  bool content_copied_ = false;
  std::uint64_t dropped_from_ = ~std::uint64_t{0}, dropped_size_ = 0;
};

// Lines that another program added to the earlier log between the last look
// and the rename went to the file that was replaced: they are added to the
// new log by a second pass (POSIX, where the earlier file is still open).
// Whether there were any.
bool catch_up(EarlierLog& earlier, const std::string& target);

}  // namespace engine

#endif  // TORVANE_ENGINE_EARLIER_LOG_H

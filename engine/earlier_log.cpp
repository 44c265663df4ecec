// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/earlier_log.h"

#include <algorithm>

#include "engine/log_line.h"
#include "engine/lxt_reader.h"

namespace engine {
namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

EarlierLog::EarlierLog(const std::string& path) : input_(path) {
  // What is read is what the file held when it was opened: a line added
  // since is not, and the size seen says so.
  seen_.state = input_.state();
  seen_.state.size = input_.size();
  seen_.tail = tail_hash(input_.handle(), seen_.state.size, path);
}

std::optional<Outcome::NotALog> EarlierLog::read() {
  held_.clear();
  lines_ = rest_lines_ = 0;
  LxtReader reader(input_, /*looks_at_content=*/true);
  LogLine line;
  bool layout = false, other = false, dated = false, marks = false, full = true;
  while (reader.next(line)) {
    // The lines dropped are left out; those after them (another source's,
    // written since) stay in the log, and their QSOs are held as the rest.
    if (reader.position() > dropped_from_) {
      if (reader.position() <= dropped_from_ + dropped_size_) continue;
      ++rest_lines_;
    } else {
      lines_ = line.number;
    }
    if (line.control) return Outcome::NotALog::ControlBytes;
    if (line.kind == LogLine::Kind::Qso) {
      held_.add(line.view());
      layout = true;
      marks = marks || line.adif_mark;
      full = full && line.full;
      if (!dated) dated = dated_qso_line(line.view());
    } else if (line.kind == LogLine::Kind::NoLayout) {
      if (line.adif_mark) return Outcome::NotALog::AdifMarks;
      other = true;
    }
  }
  HeldQsos::Answer none;
  (void)held_.settle(none);  // adds only: nothing is answered
  if (!layout && other) return Outcome::NotALog::NoLayout;
  // Short lines of an ADIF file ("<EOR>") have the layout, but no date. A
  // file of whole lines of the layout alone (and blank ones) is a log,
  // dated or not: Torvane writes such lines for QSOs without a real date.
  if (layout && !dated) {
    if (marks) return Outcome::NotALog::AdifMarks;
    if (other || !full) return Outcome::NotALog::NoDatedQso;
  }
  return std::nullopt;
}

void EarlierLog::copy_content(AtomicOutputFile& output) {
  content_copied_ = true;
  const std::uint64_t end = std::min(input_.end(), dropped_from_);
  unsigned char last = '\n';
  for (std::uint64_t at = 0; at < end;) {
    const InputFile::Chunk chunk = input_.at(at);
    if (chunk.size == 0) break;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, end - at));
    output.write(reinterpret_cast<const char*>(chunk.data), size);
    last = chunk.data[size - 1];
    at += size;
  }
  if (last != '\n' && last != '\r') output.write(kLineEnd, 2);
}

void EarlierLog::copy_raw(InputFile& input, std::uint64_t from, std::uint64_t to, AtomicOutputFile& output) {
  unsigned char bytes[64 * 1024];
  for (std::uint64_t at = from; at < to;) {
    const std::size_t n =
        input.read_raw_bytes(at, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof bytes, to - at)));
    if (n == 0) break;
    output.write(reinterpret_cast<const char*>(bytes), n);
    at += n;
  }
}

bool catch_up(EarlierLog& earlier, const std::string& target) {
  if (earlier.added_since() == 0) return false;
  InputFile written(target);
  AtomicOutputFile output(target);
  output.copy_permissions_from(earlier.handle());
  EarlierLog::copy_raw(written, 0, written.size(), output);
  earlier.copy_added(output);
  written.close();
  output.commit();
  return true;
}

}  // namespace engine

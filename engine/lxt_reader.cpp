// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/lxt_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/block16.h"
#include "engine/encoding.h"
#include "engine/input_file.h"

namespace engine {
LogLine::Kind line_kind(std::string_view line, bool more) {
  if (!more && line.find_first_not_of(' ') == std::string_view::npos) return LogLine::Kind::Blank;
  if (more) return LogLine::Kind::NoLayout;
  for (const std::size_t column : kSeparators)
    if (line[column] != ' ') return LogLine::Kind::NoLayout;
  return LogLine::Kind::Qso;
}

bool utf8_columns(std::string_view columns, bool& high) {
  const auto* p = reinterpret_cast<const unsigned char*>(columns.data());
  for (std::size_t i = 0; i < columns.size();) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    high = true;
    const Utf8Step step = decode_utf8(p + i, columns.size() - i);
    const std::size_t after = i + step.length;
    // A start of a character whose column ends before its last bytes.
    const bool cut = !step.valid && (p[i] & 0xC0) == 0xC0 && (after == columns.size() || p[after] == ' ');
    if (!step.valid && !cut) return false;
    i = after;
  }
  return true;
}

bool LxtReader::next(LogLine& line) {
  std::size_t kept = 0;
  bool more = false;  // something but spaces past the kept columns
  bool any = false;   // the line has a byte, or an end of its own
  for (;;) {
    const InputFile::Chunk chunk = input_.at(position_);
    if (chunk.size == 0) break;  // the text's end: a last line without an end
    const unsigned char* const data = chunk.data;
    // The bytes up to the line's end, sixteen at a time (as many may be read
    // past a chunk): the first ones kept, the rest only looked at.
    std::size_t i = 0;
    while (i < chunk.size) {
      const Block16 bytes(data + i);
      if (const unsigned ends = bytes.where('\n') | bytes.where('\r'); ends != 0) {
        i += lowest_bit(ends);
        break;
      }
      i += 16;
    }
    i = std::min(i, chunk.size);
    any = true;
    const std::size_t keep = std::min(i, kLineLength - kept);
    std::memcpy(line.columns + kept, data, keep);
    kept += keep;
    for (std::size_t k = keep; k < i && !more; ++k) more = data[k] != ' ';
    position_ += i;
    if (i == chunk.size) continue;  // the line goes on in the next chunk
    position_ += 1;
    if (data[i] == '\r') {
      const InputFile::Chunk next = input_.at(position_);
      if (next.size > 0 && next.data[0] == '\n') position_ += 1;
    }
    break;
  }
  if (!any) return false;
  std::memset(line.columns + kept, ' ', kLineLength - kept);
  line.number = ++number_;
  line.kind = line_kind(line.view(), more);
  return true;
}

}  // namespace engine

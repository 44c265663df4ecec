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

namespace {

// Whether the five bytes at `p` are an ADIF end mark, "<EOR>" or "<EOH>", of any case.
bool adif_mark_at(const unsigned char* p) {
  const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  return p[0] == '<' && upper(p[1]) == 'E' && upper(p[2]) == 'O' && (upper(p[3]) == 'R' || upper(p[3]) == 'H') &&
         p[4] == '>';
}

}  // namespace

bool LxtReader::next(LogLine& line) {
  std::size_t kept = 0;
  bool more = false;  // something but spaces past the kept columns
  bool any = false;   // the line has a byte, or an end of its own
  bool longer = false;  // bytes past the kept columns, spaces or not
  line.control = line.adif_mark = false;
  // The last bytes of a chunk that may begin an ADIF mark the next one ends.
  unsigned char carried[8];
  std::size_t carry = 0;
  for (;;) {
    const InputFile::Chunk chunk = input_.at(position_);
    if (chunk.size == 0) break;  // the text's end: a last line without an end
    const unsigned char* const data = chunk.data;
    // The bytes up to the line's end, sixteen at a time (as many may be read
    // past a chunk): the first ones kept, the rest only looked at; on the
    // way, the control bytes and the marks' starts.
    if (carry > 0) {  // a mark begun at the last chunk's end, finished by this one's first bytes
      std::size_t rest = 0;
      for (; carry + rest < 5 && rest < chunk.size && data[rest] != '\n' && data[rest] != '\r'; ++rest)
        carried[carry + rest] = data[rest];
      if (carry + rest == 5 && adif_mark_at(carried)) line.adif_mark = true;
      carry = 0;
    }
    std::size_t i = 0;
    while (i < chunk.size) {
      const Block16 bytes(data + i);
      if (!looks_at_content_) {
        // (An end among the bytes past the chunk means nothing: `i` is held to
        // the chunk below.)
        if (const unsigned ends = bytes.where('\n') | bytes.where('\r'); ends != 0) {
          i += lowest_bit(ends);
          break;
        }
        i += 16;
        continue;
      }
      const unsigned in_chunk = chunk.size - i >= 16 ? 0xFFFF : Block16::first(chunk.size - i);
      const unsigned ends = (bytes.where('\n') | bytes.where('\r')) & in_chunk;
      // Mostly sixteen bytes of text: no line end, no control byte, no mark.
      if (((bytes.between(0, 0x1F) | bytes.where('<')) & in_chunk) == 0) {
        i += 16;
        continue;
      }
      const unsigned inside = ends != 0 ? in_chunk & Block16::first(lowest_bit(ends)) : in_chunk;
      if ((bytes.between(0, 0x1F) & ~(bytes.where('\t') | bytes.where('\f')) & inside) != 0) line.control = true;
      for (unsigned left = bytes.where('<') & inside; left != 0; left &= left - 1) {
        const std::size_t at = i + lowest_bit(left);
        if (at + 5 <= chunk.size) {
          if (adif_mark_at(data + at)) line.adif_mark = true;
        } else if (ends == 0) {  // the line goes on past the chunk: the mark may too
          carry = chunk.size - at;
          std::memcpy(carried, data + at, carry);
        }
      }
      if (ends != 0) {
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
    longer = longer || i > keep;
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
  line.full = kept == kLineLength && !longer;
  line.number = ++number_;
  line.kind = line_kind(line.view(), more);
  return true;
}

}  // namespace engine

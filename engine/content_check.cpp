// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/content_check.h"

#include "engine/block16.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

BlockCheck check_block(const unsigned char* data, std::size_t from, std::size_t length, bool utf8,
                                             bool ends_file, bool cr_before) {
  BlockCheck check;
  check.done = true;
  check.from = from;
  // One look at every byte finds the Ctrl-Z, tells whether the UTF-8 check
  // has anything to do, and counts the line ends.
  const ByteScan scan = scan_bytes(data + from, length - from, cr_before, utf8);
  std::size_t n = length;
  if (scan.ctrl_z != kNone) {
    check.ctrl_z = from + scan.ctrl_z;
    n = check.ctrl_z;
  }
  if (utf8 && scan.high) {
    // What the look found whole is UTF-8 already: the check goes on after it.
    const std::size_t whole = scan.utf8_to;
    check.utf8 = check_utf8(data + from + whole, n - from - whole, /*more_follows=*/check.ctrl_z == kNone && !ends_file);
    check.utf8.checked += whole;
    check.utf8.high = true;
  } else if (utf8) {
    check.utf8 = Utf8Check{n - from, true, false};
  }
  const std::size_t to = checked_to(check, length, utf8);
  check.line_ends = scan.line_ends;
  if (to < n)  // a character cut by the block's end: the next block counts from it
    check.line_ends -= count_line_ends(data + to, n - to, to > from ? data[to - 1] == '\r' : cr_before);
  check.ends_with_cr = to > from ? data[to - 1] == '\r' : cr_before;
  return check;
}

std::uint64_t count_line_ends(const unsigned char* data, std::size_t size, bool cr_before) {
  return scan_bytes(data, size, cr_before).line_ends;  // the content holds no Ctrl-Z
}

ByteScan scan_bytes(const unsigned char* data, std::size_t size, bool cr_before, bool utf8) {
  // A CR ends a line, and so does an LF that no CR stands right before: the
  // CRs, the LFs, less the LFs right after a CR.
  ByteScan scan;
  if (size == 0) return scan;
  const auto one = [&](std::size_t k, bool cr) {  // false at a Ctrl-Z
    const unsigned char b = data[k];
    if (b == kCtrlZ) {
      scan.ctrl_z = k;
      return false;
    }
    scan.line_ends += b == '\r' || (b == '\n' && !cr);
    scan.high |= b >= 0x80;
    return true;
  };
  if (!one(0, cr_before)) return scan;
  std::size_t k = 1;
  // How far the bytes are whole UTF-8 characters of one or two bytes, while
  // they are: byte 0 first, then each round of 64 whose every byte beyond
  // ASCII is a lead from 0xC2 to 0xDF right before one from 0x80 to 0xBF (a
  // lead in a round's last place waits for the next round's first byte).
  scan.utf8_to = data[0] < 0x80 ? 1 : 0;
#ifdef __SSE2__
  bool whole = utf8 && data[0] < 0x80;
  std::uint64_t lead_before = 0;  // bit 0: a lead ended the round before
  // Bytes from 1 on, 64 at a time, each against the byte before it; the
  // line ends counted per byte place, summed every 63 rounds (at most 4 a
  // round in each place). A Ctrl-Z is looked for byte by byte where a round
  // has one.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), ctrl_z = _mm_set1_epi8(kCtrlZ);
  const __m128i zero = _mm_setzero_si128();
  __m128i high = zero;
  bool stopped = false;
  while (!stopped && k + 64 <= size) {
    __m128i counts = zero;
    for (int round = 0; round < 63 && k + 64 <= size; ++round, k += 64) {
      __m128i here[4], marks = zero;
      for (int i = 0; i < 4; ++i) {
        here[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k + 16 * i));
        marks = _mm_or_si128(marks, _mm_cmpeq_epi8(here[i], ctrl_z));
      }
      if (_mm_movemask_epi8(marks) != 0) {
        stopped = true;
        break;
      }
      __m128i round_high = zero;
      for (int i = 0; i < 4; ++i) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k + 16 * i - 1));
        const __m128i lone_lf = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here[i], lf));
        counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(here[i], cr), lone_lf));  // one or the other
        round_high = _mm_or_si128(round_high, here[i]);
      }
      high = _mm_or_si128(high, round_high);
      if (!whole) continue;
      if (_mm_movemask_epi8(round_high) == 0 && lead_before == 0) {
        scan.utf8_to = k + 64;
        continue;
      }
      std::uint64_t highs = 0, leads = 0, follows = 0;
      for (int i = 0; i < 4; ++i) {
        const Block16 block(data + k + 16 * i);
        highs |= std::uint64_t{block.high_bytes()} << (16 * i);
        leads |= std::uint64_t{block.between_high(0xC2, 0xDF)} << (16 * i);
        follows |= std::uint64_t{block.between_high(0x80, 0xBF)} << (16 * i);
      }
      if ((leads | follows) != highs || follows != ((leads << 1) | lead_before)) {
        whole = false;  // something else: the UTF-8 check looks from the last whole character on
        continue;
      }
      lead_before = leads >> 63;
      scan.utf8_to = k + 64 - lead_before;
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    scan.line_ends += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
                      static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  scan.high |= _mm_movemask_epi8(high) != 0;
#else
  (void)utf8;
#endif
  for (; k < size; ++k)
    if (!one(k, data[k - 1] == '\r')) break;
  return scan;
}

std::size_t checked_to(const BlockCheck& check, std::size_t length, bool utf8) {
  if (check.ctrl_z != kNone) return check.ctrl_z;
  // A character cut by the block's end waits for the next block.
  if (utf8 && check.utf8.valid) return check.from + check.utf8.checked;
  return length;
}

}  // namespace engine

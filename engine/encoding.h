// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_ENCODING_H
#define TORVANE_ENGINE_ENCODING_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/block16.h"

namespace engine {

/// One step of UTF-8 decoding at `p`, where `available` (at least 1) bytes
/// can be read. A valid character gives its code and length. A malformed
/// sequence gives valid = false and the length of its longest start that could
/// still have become a character (at least 1), so that a character cut off at
/// the end of a text is one malformed piece.
struct Utf8Step {
  char32_t code;
  unsigned length;
  bool valid;
};

inline Utf8Step decode_utf8(const unsigned char* p, std::size_t available) {
  const unsigned char lead = p[0];
  if (lead < 0x80) return {lead, 1, true};
  unsigned need;
  char32_t code;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {0, 1, false};
  }
  for (unsigned k = 1; k <= need; ++k) {
    if (k >= available || p[k] < low || p[k] > high) return {0, k, false};
    low = 0x80;
    high = 0xBF;
    code = (code << 6) | (p[k] & 0x3F);
  }
  return {code, need + 1, true};
}

/// What checking a run of bytes for UTF-8 finds.
struct Utf8Check {
  std::size_t checked;  // the bytes checked: all, or up to a character the run cuts
  bool valid;           // no malformed sequence among them
  bool high;            // a byte of 128 or more among them
};

/// No mask of leads: see two_byte_leads().
inline constexpr unsigned kNotTwoByteLetters = ~0u;
/// Of the bytes of `block` that `wanted` marks (Block16::first()), when each
/// one of 0x80 or more belongs to a whole two-byte letter (a lead from 0xC2
/// to 0xDF, then one byte from 0x80 to 0xBF), or is a lead in the last place
/// whose second byte would follow them: the mask of the leads. Otherwise
/// kNotTwoByteLetters.
inline unsigned two_byte_leads(const Block16& block, unsigned wanted) {
  const unsigned high = block.high_bytes() & wanted;
  const unsigned leads = block.between_high(0xC2, 0xDF) & wanted;
  const unsigned follows = block.between_high(0x80, 0xBF) & wanted;
  return (leads | follows) == high && follows == ((leads << 1) & wanted) ? leads : kNotTwoByteLetters;
}

/// True when none of the `n` bytes at `p` is 128 or more.
bool all_ascii(const unsigned char* p, std::size_t n);
inline bool all_ascii(std::string_view text) {
  return all_ascii(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

/// Checks `size` bytes at `data` for UTF-8. When `more_follows`, a
/// character cut off by the end is left unchecked for the next run, which
/// starts with it; otherwise it is malformed.
Utf8Check check_utf8(const unsigned char* data, std::size_t size, bool more_follows);

/// The Windows-1250 byte for `code`, or 0 when the code page lacks it.
unsigned char windows1250_byte(char32_t code);

/// The character that Windows-1250 byte `byte` stands for, or 0 for one of
/// the five bytes the code page leaves undefined.
char32_t windows1250_code(unsigned char byte);

/// Appends `code` to `out` in UTF-8.
void append_utf8(char32_t code, std::string& out);

/// Replaces the UTF-8 text in `text` by its Windows-1250 form: a character
/// the code page lacks, and every malformed piece, becomes "?". Returns
/// whether any did.
bool utf8_to_windows1250(std::string& text);

}  // namespace engine

#endif  // TORVANE_ENGINE_ENCODING_H

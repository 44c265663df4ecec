// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/utf16.h"

#include "engine/encoding.h"

namespace engine {
namespace {

// Converts text between UTF-8 and UTF-16, reading one character at a time and refusing no input.
// Malformed UTF-8 becomes the replacement character below, while surrogates standing alone pass
// through unchecked. The Windows wide-string functions only wrap the two converters.
constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

std::u16string to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    unsigned need = 0;
    char32_t code = lead;
    // The smallest code that needs this many bytes: E0 80 80 decodes to 0, below 0x800, so it
    // counts as overlong.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3, code = lead & 0x07, least = 0x10000;
    } else if (lead >= 0x80) {
      out += kReplacement;
      ++i;
      continue;
    }
    unsigned k = 1;
    for (; k <= need && i + k < text.size(); ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) break;
      code = (code << 6) | (next & 0x3F);
    }
    // Skips only the k bytes accepted, so the byte that broke the sequence is read again as a
    // lead: E2 82 41 gives U+FFFD, then "A".
    if (k <= need || code < least || code > 0x10FFFF) {  // cut short, overlong or too large
      out += kReplacement;
      i += k;
      continue;
    }
    i += need + 1;
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      // U+1F600 leaves 0xF600 here: its upper bits, 0x3D, give D83D and its low ten, 0x200, give
      // DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  return out;
}

std::string to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    append_utf8(code, out);
  }
  return out;
}

#ifdef _WIN32
std::wstring to_wide(std::string_view text) {
  const std::u16string utf16 = to_utf16(text);
  // wchar_t has 16 bits on Windows, so units copy one for one.
  return std::wstring(utf16.begin(), utf16.end());
}

std::string from_wide(std::wstring_view text) { return to_utf8(std::u16string(text.begin(), text.end())); }
#endif

}  // namespace engine

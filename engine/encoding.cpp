// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/encoding.h"

#include "engine/block16.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

// Bytes 128 to 255 of Windows-1250; 0 marks the five unassigned ones.
constexpr char16_t kUpperHalf[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Codes below U+0300 looked up directly; the few above it searched.
struct LowTable {
  std::array<unsigned char, 0x300> bytes{};
  constexpr LowTable() {
    for (unsigned i = 0; i < 128; ++i) bytes[i] = static_cast<unsigned char>(i);
    for (unsigned i = 0; i < 128; ++i)
      if (kUpperHalf[i] != 0 && kUpperHalf[i] < 0x300) bytes[kUpperHalf[i]] = static_cast<unsigned char>(0x80 + i);
  }
};
constexpr LowTable kLow;

}  // namespace

bool all_ascii(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + i, 32);
    if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

char32_t windows1250_code(unsigned char byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

unsigned char windows1250_byte(char32_t code) {
  if (code < kLow.bytes.size()) return code == 0 ? 0 : kLow.bytes[code];
  for (unsigned i = 0; i < 128; ++i)
    if (kUpperHalf[i] == code) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

bool utf8_to_windows1250(std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t in = 0, out = 0;
  bool replaced = false;
  while (in < n) {  // the result is never longer, so it is written in place
    if (p[in] < 0x80) {  // ASCII stays as it is
      text[out++] = static_cast<char>(p[in++]);
      continue;
    }
    const Utf8Step step = decode_utf8(p + in, n - in);
    unsigned char byte = '?';
    if (step.valid) {
      byte = step.code == 0 ? 0 : windows1250_byte(step.code);
      if (byte == 0 && step.code != 0) byte = '?';
    }
    replaced |= byte == '?' && !(step.valid && step.code == '?');
    text[out++] = static_cast<char>(byte);
    in += step.length;
  }
  text.resize(out);
  return replaced;
}

Utf8Check check_utf8(const unsigned char* data, std::size_t size, bool more_follows) {
  Utf8Check check{0, true, false};
  std::size_t i = 0;
  while (i < size) {
    // Plain ASCII is passed over sixteen bytes at a time, to the next byte
    // of 0x80 or more.
    if (i + 16 <= size) {
      const Block16 block(data + i);
      const unsigned high = block.high_bytes();
      if (high == 0) {
        i += 16;
        continue;
      }
      check.high = true;
      // Mostly letters of two bytes, each whole among the sixteen: passed
      // over at once; a lead in the last place is left to the next sixteen.
      if (const unsigned leads = two_byte_leads(block, 0xFFFFu); leads != kNotTwoByteLetters) {
        i += (leads & 0x8000u) != 0 ? 15 : 16;
        continue;
      }
      i += lowest_bit(high);
    } else {
      while (i < size && data[i] < 0x80) ++i;
      if (i >= size) break;
    }
    check.high = true;
    const Utf8Step step = decode_utf8(data + i, size - i);
    if (!step.valid) {
      if (more_follows && i + step.length == size) break;  // cut off, not broken: the next run has it whole
      check.valid = false;
      check.checked = i;
      return check;
    }
    i += step.length;
  }
  check.checked = i;
  return check;
}

}  // namespace engine

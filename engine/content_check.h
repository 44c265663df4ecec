// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_CONTENT_CHECK_H
#define TORVANE_ENGINE_CONTENT_CHECK_H

// Checking a source's content block by block: where a Ctrl-Z ends it,
// whether it is UTF-8, how many line ends it holds. Functions over bytes in
// memory; InputFile runs them on what it reads.

#include <cstddef>
#include <cstdint>

#include "engine/encoding.h"

namespace engine {

/// The byte that ends a text file's content where it stands (Ctrl-Z).
inline constexpr unsigned char kCtrlZ = 26;

/// No place: where no Ctrl-Z was found.
inline constexpr std::size_t kNone = ~std::size_t{0};

/// What checking a block from `from` on finds: where a Ctrl-Z stands, and
/// what the UTF-8 check (when still wanted) says.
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
BlockCheck check_block(const unsigned char* data, std::size_t from, std::size_t length, bool utf8, bool ends_file,
                       bool cr_before);
/// The line ends among `size` bytes at `data` (which hold no Ctrl-Z).
std::uint64_t count_line_ends(const unsigned char* data, std::size_t size, bool cr_before);
/// What one look over bytes finds: where the first Ctrl-Z stands (kNone
/// when none does), and before it, whether a byte of 128 or more and how
/// many line ends.
struct ByteScan {
  std::size_t ctrl_z = kNone;
  bool high = false;
  std::uint64_t line_ends = 0;
  /// With `utf8` asked for: the bytes before it are whole characters of
  /// UTF-8, none beyond two bytes (what is left to check begins there).
  std::size_t utf8_to = 0;
};
/// `cr_before`: the byte before `data` is a CR. `utf8`: also tells how far
/// the bytes are plainly UTF-8 (`utf8_to`), in the same look.
ByteScan scan_bytes(const unsigned char* data, std::size_t size, bool cr_before, bool utf8 = false);
/// How far into a block of `length` bytes checking gets with `check` (made
/// while the content was still UTF-8 when `utf8`): to a Ctrl-Z, to a
/// character cut by the block's end, or to its end.
std::size_t checked_to(const BlockCheck& check, std::size_t length, bool utf8);

/// How far checking has got and what it found before there: what a
/// block's check starts from, and what it leaves. InputFile keeps one; its
/// worker carries another on through the blocks it reads ahead.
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

}  // namespace engine

#endif  // TORVANE_ENGINE_CONTENT_CHECK_H

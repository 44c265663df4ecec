// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FREQUENCY_H
#define TORVANE_ENGINE_FREQUENCY_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/block16.h"

namespace engine {

/// A frequency in MHz written out as text, with room after it to be read
/// sixteen bytes at a time.
struct MhzText {
  /// The longest text: twenty digits, the point and three decimals.
  static constexpr std::size_t kLongest = 24;
  char bytes[kLongest + kBlockRoom];
  std::size_t size = 0;
  PaddedView view() const { return PaddedView::vouched({bytes, size}); }
};

/// Some programs write FREQ in kHz or in Hz. When `freq` (a value's first
/// word, sixteen bytes readable from it, as a record's are) is a plain decimal number ("," read as ".") that lies outside the band
/// that `band` (what precedes its first blank; as readable) names, but inside it once divided by 1,000
/// (kHz) or else by 1,000,000 (Hz), edges included, `out` gets the value in
/// MHz with at most three decimals (cut, not rounded) and this returns true.
/// Otherwise (in its band, no band, a band we do not know, a number that no
/// unit puts into the band, not a plain number) it returns false. The point
/// is moved in the digits themselves: no floating-point number is used.
bool frequency_from_other_unit(PaddedView freq, PaddedView band, MhzText& out);

/// A plain decimal number in MHz read once: in Hz (digits past the sixth
/// decimal cut), and the name of ADIF's band that holds it (ADIF 3.1.4's
/// table, edges included; empty when no band does).
struct MhzReading {
  std::uint64_t hz = 0;
  std::string_view band;
};

/// Reads `mhz`, a plain decimal number in MHz ("." its only point); false for
/// any other text and for a number beyond every band in every unit.
bool read_mhz(std::string_view mhz, MhzReading& out);

/// The place in ADIF's band table (from 0, lowest band first) of the band
/// that holds `hz`, edges included; -1 when none does.
int adif_band_index(std::uint64_t hz);

/// The place in ADIF's band table of the band named `name` (upper case,
/// "60M"); -1 for any other text.
int adif_band_index_of_name(std::string_view name);

}  // namespace engine

#endif  // TORVANE_ENGINE_FREQUENCY_H

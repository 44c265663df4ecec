// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_BAND_PLAN_H
#define TORVANE_ENGINE_BAND_PLAN_H

// What a log's S (every mode without a letter of its own) stood for, as far
// as its frequency and date tell: the digital modes' calling windows, the
// band plan's phone segments and the satellite sub-bands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// A data mode that an S may have stood for.
enum class DataMode : std::uint8_t {
  Ft8,
  Ft4,
  Jt65,
  Jt9,
  Unnamed,  ///< outside every phone segment and calling window: data of a kind the log does not tell
  Count,    ///< not a mode: how many there are
};
inline constexpr std::size_t kDataModeCount = static_cast<std::size_t>(DataMode::Count);

/// How ADIF writes a data mode: MODE, and SUBMODE where it has one.
struct AdifMode {
  std::string_view mode;
  std::string_view submode;
};

/// In the order of DataMode. An unnamed data QSO is written as PSK: a mode of
/// ADIF's list that LoTW puts in its data group (its own mode "DATA", which
/// ADIF does not have), and the most used keyboard data mode that the log
/// had no letter for; MFSK (which FT4 is written under) would do as well.
inline constexpr AdifMode kDataModes[] = {
    {"FT8", ""}, {"MFSK", "FT4"}, {"JT65", ""}, {"JT9", ""}, {"PSK", ""},
};
static_assert(sizeof kDataModes / sizeof kDataModes[0] == kDataModeCount, "an ADIF mode for every data mode");

/// The data mode of an S at `hz` (the log's frequency, in Hz) on `date`
/// (YYYYMMDD; 0 when the line has no real date, read as today): the mode
/// whose calling window holds it, or an unnamed data mode where the band plan
/// has no phone there; nothing in a phone segment, on a satellite sub-band or
/// on a band the plan does not cover (it stays SSB).
std::optional<DataMode> data_mode_of_s(std::uint64_t hz, std::uint32_t date);

/// Whether `hz` lies on a satellite sub-band (2 m and 70 cm).
bool on_satellite_sub_band(std::uint64_t hz);

}  // namespace engine

#endif  // TORVANE_ENGINE_BAND_PLAN_H

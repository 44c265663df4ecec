// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/band_plan.h"

#include <array>
#include <iterator>

namespace engine {
namespace {

constexpr std::uint64_t kKHz = 1000, kMHz = 1000000;

// A range of frequencies in Hz, both edges included.
struct Range {
  std::uint64_t low, high;
  constexpr bool holds(std::uint64_t hz) const { return hz >= low && hz <= high; }
};

// The dial frequencies of the digital modes, in Hz: WSJT-X's default
// frequency list (WSJT-X 2.6 User Guide, "Frequencies"; the same in JTDX),
// checked against it in December 2026. JT9's are 2 kHz above JT65's.
struct Dial {
  DataMode mode;
  std::uint64_t hz;
};
constexpr Dial kDials[] = {
    {DataMode::Ft8, 1840 * kKHz},     {DataMode::Ft8, 3573 * kKHz},     {DataMode::Ft8, 5357 * kKHz},
    {DataMode::Ft8, 7074 * kKHz},     {DataMode::Ft8, 10136 * kKHz},    {DataMode::Ft8, 14074 * kKHz},
    {DataMode::Ft8, 18100 * kKHz},    {DataMode::Ft8, 21074 * kKHz},    {DataMode::Ft8, 24915 * kKHz},
    {DataMode::Ft8, 28074 * kKHz},    {DataMode::Ft8, 50313 * kKHz},    {DataMode::Ft8, 50323 * kKHz},
    {DataMode::Ft8, 144174 * kKHz},   //
    {DataMode::Ft4, 3575 * kKHz},     {DataMode::Ft4, 7047500},         {DataMode::Ft4, 10140 * kKHz},
    {DataMode::Ft4, 14080 * kKHz},    {DataMode::Ft4, 18104 * kKHz},    {DataMode::Ft4, 21140 * kKHz},
    {DataMode::Ft4, 24919 * kKHz},    {DataMode::Ft4, 28180 * kKHz},    {DataMode::Ft4, 50318 * kKHz},
    {DataMode::Ft4, 144170 * kKHz},   //
    {DataMode::Jt65, 1838 * kKHz},    {DataMode::Jt65, 3576 * kKHz},    {DataMode::Jt65, 7076 * kKHz},
    {DataMode::Jt65, 10138 * kKHz},   {DataMode::Jt65, 14076 * kKHz},   {DataMode::Jt65, 18102 * kKHz},
    {DataMode::Jt65, 21076 * kKHz},   {DataMode::Jt65, 24917 * kKHz},   {DataMode::Jt65, 28076 * kKHz},
    {DataMode::Jt65, 50310 * kKHz},   //
    {DataMode::Jt9, 1840 * kKHz},     {DataMode::Jt9, 3578 * kKHz},     {DataMode::Jt9, 7078 * kKHz},
    {DataMode::Jt9, 10140 * kKHz},    {DataMode::Jt9, 14078 * kKHz},    {DataMode::Jt9, 18104 * kKHz},
    {DataMode::Jt9, 21078 * kKHz},    {DataMode::Jt9, 24919 * kKHz},    {DataMode::Jt9, 28078 * kKHz},
    {DataMode::Jt9, 50312 * kKHz},
};

// A calling window reaches from its dial frequency to 3 kHz above it (the
// audio a transceiver's SSB filter passes), as the log's three decimals show
// it: a frequency cut to whole kHz.
constexpr std::uint64_t kWindowWidth = 3 * kKHz;

// Since when each mode was used (YYYYMMDD): FT8 from July 2017 (WSJT-X 1.8),
// FT4 from 2019 (WSJT-X 2.1), JT9 from 2012 (WSJT-X 1.0); JT65 since before
// this log's QSOs could be data QSOs of any of these. Where windows overlap,
// the newest mode in use on the QSO's date wins: the newer mode took the
// older one's place on the air.
constexpr std::uint32_t kFirstUsed[] = {
    /*Ft8*/ 20170701, /*Ft4*/ 20190101, /*Jt65*/ 0, /*Jt9*/ 20120101, /*Unnamed*/ 0,
};
static_assert(sizeof kFirstUsed / sizeof kFirstUsed[0] == kDataModeCount, "a first day for every data mode");

// The bands of the IARU Region 1 band plans (HF: as amended at the Interim
// Meeting in Vienna, 2016, in force from 1 June 2016 and still in 2026; VHF,
// UHF and 23 cm: the VHF Managers' Handbook, version 9, 2020), and each
// band's segments where phone may be used: those for all modes. A band
// that this table lacks is one the plan does not tell.
constexpr Range kPlanBands[] = {
    {1810 * kKHz, 2000 * kKHz},   {3500 * kKHz, 3800 * kKHz},   {5351500, 5366500},
    {7000 * kKHz, 7200 * kKHz},   {10100 * kKHz, 10150 * kKHz}, {14000 * kKHz, 14350 * kKHz},
    {18068 * kKHz, 18168 * kKHz}, {21000 * kKHz, 21450 * kKHz}, {24890 * kKHz, 24990 * kKHz},
    {28000 * kKHz, 29700 * kKHz}, {50 * kMHz, 54 * kMHz},       {144 * kMHz, 146 * kMHz},
    {430 * kMHz, 440 * kMHz},     {1240 * kMHz, 1300 * kMHz},
};
constexpr Range kPhoneSegments[] = {
    {1843 * kKHz, 2000 * kKHz},     // 160 m
    {3600 * kKHz, 3800 * kKHz},     // 80 m
    {5354 * kKHz, 5366 * kKHz},     // 60 m
    {7050 * kKHz, 7200 * kKHz},     // 40 m
    /* 30 m: no phone */
    {14101 * kKHz, 14350 * kKHz},   // 20 m
    {18111 * kKHz, 18168 * kKHz},   // 17 m
    {21151 * kKHz, 21450 * kKHz},   // 15 m
    {24931 * kKHz, 24990 * kKHz},   // 12 m
    {28225 * kKHz, 29700 * kKHz},   // 10 m
    {50100 * kKHz, 50300 * kKHz},   // 6 m: SSB and CW
    {50500 * kKHz, 54000 * kKHz},   // 6 m: all modes
    {144150 * kKHz, 144400 * kKHz},  // 2 m: SSB, CW and MGM
    {144500 * kKHz, 144794 * kKHz},  // 2 m: all modes
    {144990 * kKHz, 145800 * kKHz},  // 2 m: FM, repeaters
    {430 * kMHz, 432 * kMHz},        // 70 cm: all modes
    {432100 * kKHz, 432400 * kKHz},  // 70 cm: SSB, CW and MGM
    {432500 * kKHz, 435 * kMHz},     // 70 cm: all modes, FM
    {438 * kMHz, 440 * kMHz},        // 70 cm: all modes
    {1240 * kMHz, 1296 * kMHz},      // 23 cm: all modes, ATV, FM
    {1296150 * kKHz, 1296800 * kKHz},  // 23 cm: SSB, CW and MGM
    {1297 * kMHz, 1300 * kMHz},      // 23 cm: FM, all modes
};

// The satellite sub-bands of the same plans where the log's QSOs lie: the
// log has no column for PROP_MODE or SAT_NAME.
constexpr Range kSatelliteSubBands[] = {{145800 * kKHz, 146 * kMHz}, {435 * kMHz, 438 * kMHz}};

template <std::size_t N>
constexpr bool in_any(const Range (&ranges)[N], std::uint64_t hz) {
  for (const Range& range : ranges)
    if (range.holds(hz)) return true;
  return false;
}

template <std::size_t N>
constexpr bool ordered(const Range (&ranges)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (ranges[i].low > ranges[i].high || (i > 0 && ranges[i].low <= ranges[i - 1].high)) return false;
  return true;
}
static_assert(ordered(kPlanBands) && ordered(kPhoneSegments) && ordered(kSatelliteSubBands),
              "each table's ranges low to high, none overlapping another");
static_assert([] {
  for (const Range& segment : kPhoneSegments)
    if (!in_any(kPlanBands, segment.low) || !in_any(kPlanBands, segment.high)) return false;
  for (const Dial& dial : kDials)
    if (!in_any(kPlanBands, dial.hz)) return false;
  return true;
}(), "every phone segment and dial frequency on a band of the plan");

// The windows in whole kHz, as the log shows them, and the range of them all.
struct Window {
  DataMode mode;
  std::uint64_t low, high;  // kHz, both included
};
constexpr auto kWindows = [] {
  std::array<Window, std::size(kDials)> windows{};
  for (std::size_t i = 0; i < windows.size(); ++i)
    windows[i] = {kDials[i].mode, kDials[i].hz / kKHz, (kDials[i].hz + kWindowWidth) / kKHz};
  return windows;
}();
constexpr Range kAllWindows = [] {
  Range all{~std::uint64_t{0}, 0};
  for (const Window& window : kWindows) {
    all.low = window.low < all.low ? window.low : all.low;
    all.high = window.high > all.high ? window.high : all.high;
  }
  return all;
}();

}  // namespace

std::optional<DataMode> data_mode_of_s(std::uint64_t hz, std::uint32_t date) {
  const std::uint64_t khz = hz / kKHz;
  std::optional<DataMode> found;
  std::uint32_t found_since = 0;
  for (const Window& window : kWindows) {
    if (!kAllWindows.holds(khz)) break;  // below or above every window
    if (khz < window.low || khz > window.high) continue;
    const std::uint32_t since = kFirstUsed[static_cast<std::size_t>(window.mode)];
    if (date != 0 && date < since) continue;
    if (!found || since > found_since) {
      found = window.mode;
      found_since = since;
    }
  }
  if (found) return found;
  // A satellite's sub-band carries SSB and FM above all: an S there is phone.
  if (in_any(kPhoneSegments, hz) || in_any(kSatelliteSubBands, hz) || !in_any(kPlanBands, hz)) return std::nullopt;
  return DataMode::Unnamed;
}

bool on_satellite_sub_band(std::uint64_t hz) { return in_any(kSatelliteSubBands, hz); }

}  // namespace engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// What a log's S stood for: the calling windows at and across their edges,
// the phone segments' edges, the dates that decide between overlapping
// windows, the satellite sub-bands.
#include <gtest/gtest.h>

#include <optional>

#include "engine/band_plan.h"

namespace {

using engine::DataMode;
// An empty optional is how data_mode_of_s answers "phone". It differs from DataMode::Unnamed,
// which means data whose mode the frequency does not tell, so a row that mixes up the two fails.
constexpr std::optional<DataMode> kSsb = std::nullopt;
// Dates are decimal year-month-day numbers, so they compare in calendar order: 20170630 <
// 20170701. Zero means no date and is expected to act as today, although as a number it lies
// before every start date: 14080000 Hz gives FT4 for 0 but JT9 for 20181231.
constexpr std::uint32_t kToday = 20261217, kUnknown = 0;

// Rows come mostly in neighbours one hertz or one day apart, so that a shifted limit breaks a
// named row: 14100999 is data, 14101000 phone. They also fix the precedence. A mode's window wins
// over the phone segment around it (7074500 is FT8 although phone is already reached at 7051000),
// and where windows overlap the date chooses (14078000 is JT65 in 2011, JT9 in 2015).
TEST(BandPlanTest, FrequencyAndDateTellTheModeOfAnS) {
  const struct {
    const char* name;
    // Whole hertz, so no edge depends on rounding. The 13 cm row, 2320000000, is already above the
    // largest signed 32-bit number, 2147483647.
    std::uint64_t hz;
    std::uint32_t date;
    std::optional<DataMode> mode;
  } cases[] = {
      {"FT8's dial on 20 m", 14074000, kToday, DataMode::Ft8},
      {"FT8 at 3 kHz above, as the log cuts it", 14077999, kToday, DataMode::Ft8},
      {"just below FT8's window: data, not phone", 14073999, kToday, DataMode::Unnamed},
      {"FT8 before July 2017 is JT65 where its window is too", 14076000, 20170630, DataMode::Jt65},
      {"FT8 from July 2017", 14076000, 20170701, DataMode::Ft8},
      {"FT8's window before July 2017, no other window: data", 14074000, 20170630, DataMode::Unnamed},
      {"JT65 and JT9 overlap: JT9, the newer", 14078000, 20150101, DataMode::Jt9},
      {"JT9 before 2012: JT65", 14078000, 20110101, DataMode::Jt65},
      {"JT9's window's top", 14081000, 20150101, DataMode::Jt9},
      {"FT4 from 2019", 14080000, 20190101, DataMode::Ft4},
      {"FT4's dial before 2019: JT9", 14080000, 20181231, DataMode::Jt9},
      {"FT4's window's top", 14083000, kToday, DataMode::Ft4},
      {"above FT4's window: data", 14084000, kToday, DataMode::Unnamed},
      {"FT4 on 40 m, its dial of half a kHz as cut", 7047000, kToday, DataMode::Ft4},
      {"below FT4 on 40 m: data", 7046999, kToday, DataMode::Unnamed},
      {"FT8 on 40 m inside the phone segment", 7074500, kToday, DataMode::Ft8},
      {"an unknown date is today", 14080000, kUnknown, DataMode::Ft4},
      {"6 m FT8, the second dial", 50323000, kToday, DataMode::Ft8},
      {"6 m between the windows: data", 50320000, 20150101, DataMode::Unnamed},
      {"2 m FT8", 144174000, kToday, DataMode::Ft8},
      {"2 m FT4", 144170000, kToday, DataMode::Ft4},
      {"160 m FT8 and JT9 share a dial: FT8", 1840000, kToday, DataMode::Ft8},
      {"60 m FT8", 5357000, kToday, DataMode::Ft8},
      // The phone segments' edges.
      {"20 m phone starts at 14.101", 14101000, kToday, kSsb},
      {"20 m just below phone: data", 14100999, kToday, DataMode::Unnamed},
      {"20 m's top", 14350000, kToday, kSsb},
      {"above 20 m: outside the plan, SSB", 14350001, kToday, kSsb},
      {"20 m CW segment: data (a CW QSO has its own letter)", 14030000, kToday, DataMode::Unnamed},
      {"30 m has no phone", 10145000, kToday, DataMode::Unnamed},
      {"40 m phone, above FT4's window", 7051000, kToday, kSsb},
      {"40 m CW segment", 7030000, kToday, DataMode::Unnamed},
      {"80 m phone from 3.600", 3600000, kToday, kSsb},
      {"80 m below phone", 3599999, kToday, DataMode::Unnamed},
      {"80 m above Region 1's band", 3850000, kToday, kSsb},
      {"160 m phone, above FT8's window", 1844000, kToday, kSsb},
      {"160 m CW", 1820000, kToday, DataMode::Unnamed},
      {"17 m phone from 18.111", 18111000, kToday, kSsb},
      {"17 m below phone", 18110999, kToday, DataMode::Unnamed},
      {"15 m phone from 21.151", 21151000, kToday, kSsb},
      {"15 m below phone", 21150999, kToday, DataMode::Unnamed},
      {"12 m phone from 24.931", 24931000, kToday, kSsb},
      {"10 m phone from 28.225", 28225000, kToday, kSsb},
      {"10 m below phone", 28224999, kToday, DataMode::Unnamed},
      {"6 m SSB", 50150000, kToday, kSsb},
      {"6 m CW and beacons", 50050000, kToday, DataMode::Unnamed},
      {"2 m SSB", 144300000, kToday, kSsb},
      {"2 m CW and EME", 144050000, kToday, DataMode::Unnamed},
      {"2 m satellites: SSB", 145900000, kToday, kSsb},
      {"70 cm SSB", 432200000, kToday, kSsb},
      {"70 cm satellites: SSB", 436000000, kToday, kSsb},
      {"a band the plan does not tell (13 cm)", 2320000000, kToday, kSsb},
      {"no band at all", 1000000, kToday, kSsb},
  };
  for (const auto& c : cases) {
    // The row's name is added to a failure inside this pass of the loop; the compared values alone
    // would not tell which rule broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::data_mode_of_s(c.hz, c.date), c.mode);
  }
}

// Both ends belong to each sub-band: 145800000 and 146000000 are in, one hertz further out on
// either side is not. The 70 cm rows repeat the same four probes around 435000000 and 438000000.
TEST(BandPlanTest, SatelliteSubBandsWithTheirEdges) {
  const struct {
    std::uint64_t hz;
    bool on;
  } cases[] = {{145799999, false}, {145800000, true}, {146000000, true}, {146000001, false},
               {434999999, false}, {435000000, true}, {438000000, true}, {438000001, false}};
  // The frequency is streamed into the message because these rows have no name to trace.
  for (const auto& c : cases) EXPECT_EQ(engine::on_satellite_sub_band(c.hz), c.on) << c.hz;
}

}  // namespace

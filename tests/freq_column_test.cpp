// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The log's frequency columns as each reader gets them.
#include <gtest/gtest.h>

#include <string>

#include "engine/held_qsos.h"
#include "engine/line_builder.h"
#include "engine/log_line.h"
#include "tests/test_support.h"

namespace {

using test_support::line_of;
using test_support::with_columns;

// The frequency columns (right-aligned in 15-23) as each reader gets them.
TEST(FreqColumnTest, EachTextIsReadAsOneKind) {
  using Kind = engine::FreqColumn::Kind;
  const struct {
    const char* columns;
    Kind kind;
    const char* band;
    std::uint64_t hz;
    std::size_t decimals;
  } cases[] = {
      {"         ", Kind::Empty, "", 0, 0},
      {"   14.000", Kind::BandText, "20M", 0, 0},
      {" 1200.000", Kind::BandText, "23CM", 0, 0},
      {"   14.074", Kind::Number, "20M", 14074000, 3},
      {"   14.350", Kind::Number, "20M", 14350000, 3},  // the band's upper edge
      {"   14.351", Kind::Number, "", 14351000, 3},
      {"  7.07451", Kind::Number, "40M", 7074510, 5},
      {"       14", Kind::Number, "20M", 14000000, 0},
      {"      14.", Kind::Number, "20M", 14000000, 0},
      {"     .136", Kind::Number, "2190M", 136000, 3},
      {"999999999", Kind::Number, "", 999999999000000, 0},
      {"      20M", Kind::BandName, "20M", 0, 0},
      {"      20m", Kind::Other, "", 0, 0},  // a name only in capitals, as ADIF has them
      {"   14,074", Kind::Other, "", 0, 0},
      {"  1.2.3.4", Kind::Other, "", 0, 0},
      {"      FT8", Kind::Other, "", 0, 0},
  };
  const std::string line = line_of("20240301", "1200", "", "SP3ABC", "CW");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::string with = with_columns(line, 14, c.columns);  // the reading's views point into it
    const engine::FreqColumn column = engine::freq_column(with);
    EXPECT_EQ(column.kind, c.kind);
    EXPECT_EQ(column.band, c.band);
    EXPECT_EQ(column.hz, c.hz);
    EXPECT_EQ(column.decimals, c.decimals);
  }
}

}  // namespace

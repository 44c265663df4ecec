// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The held QSOs: which line holds which, and the quick reading of a band.
#include <gtest/gtest.h>

#include <string>

#include "engine/held_qsos.h"
#include "engine/line_builder.h"
#include "engine/log_line.h"
#include "tests/test_support.h"

namespace {

using test_support::line_of;
using test_support::with_columns;

// What "the same QSO" is, line against line, without files: the key of a
// line and the table that holds it.
TEST(HeldQsosTest, ALineHoldsAnotherOfTheSameKeyWithinTwoMinutes) {
  const std::string line = line_of("20240301", "1200", "14.200", "SP3ABC", "CW");
  const auto at = [&](const char* date, const char* time) {
    return with_columns(with_columns(line, 0, date), 9, time);
  };
  const struct {
    const char* name;
    std::string held, line;
    bool same;
  } cases[] = {
      {"the same line", line, line, true},
      {"two minutes later", line, at("01.03.24", "1202"), true},
      {"three minutes later", line, at("01.03.24", "1203"), false},
      {"across 99 and 00", at("31.12.99", "2359"), at("01.01.00", "0001"), true},
      {"across 00 and 99, the other way", at("01.01.00", "0000"), at("31.12.99", "2359"), true},
      {"29.02.00 is a day", at("29.02.00", "2359"), at("01.03.00", "0000"), true},
      {"29.02.01 is none: only the same columns", at("29.02.01", "1200"), at("29.02.01", "1201"), false},
      {"the call in lower case", line, with_columns(line, 24, "sp3abc"), true},
      {"the mode letter in lower case", line, with_columns(line, 36, "c"), true},
      {"another mode letter", line, with_columns(line, 36, "S"), false},
      {"a band's name for a frequency in it", line, with_columns(line, 14, "      20m"), true},
      {"a band's name of another band", line, with_columns(line, 14, "      40M"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HeldQsos table;
    EXPECT_FALSE(table.hold(engine::key_of(c.held)));
    EXPECT_EQ(table.hold(engine::key_of(c.line)), c.same);
  }
}

// The comparison reads the log's own form of a frequency at once: for every
// kind of text, it tells the band as the whole reading of the columns does.
TEST(HeldQsosTest, TheQuickBandReadingAgreesWithTheWholeReading) {
  const std::string line = line_of("20240301", "1200", "", "SP3ABC", "CW");
  for (const char* columns :
       {"         ", "   14.000", "    3.500", "   24.500", " 1200.000", "   14.074", "   14.350", "   14.351", "  14.0745", "       14",
        "      14.", "     .136", "   0.1357", "    0.135", "  1234567", " 12345678", "999999999", "  10368.1",
        "      20M", "      20m", "    2190m", "   14,074", "  1.2.3.4", "      FT8", "     14.0", "    014.2"}) {
    SCOPED_TRACE(columns);
    const std::string with = with_columns(line, 14, columns);
    EXPECT_EQ(engine::band_number(with), engine::band_number(engine::freq_column(with)));
  }
  // And both tell a band's own text, a frequency in it and its name for one.
  const auto band = [&](const char* columns) { return engine::band_number(with_columns(line, 14, columns)); };
  EXPECT_EQ(band("   14.000"), band("   14.200"));
  EXPECT_EQ(band("   14.200"), band("      20m"));
  EXPECT_NE(band("   14.200"), band("    7.200"));
}

}  // namespace

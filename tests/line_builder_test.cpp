// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/line_builder.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using engine::Field;
using test_support::make_record;

// Pins the whole layout at once, 88 characters with a blank between the columns. Values are cut,
// not rounded: 14.0255 comes out as 14.025. Reports stand right-aligned in three columns, so 59
// gets a blank before it, while name, QTH and grid start at the left. An N for the sent QSL leaves
// its column blank, just as a missing value would.
TEST(LineBuilderTest, FullRecordFillsEveryColumn) {
  const engine::Record record = make_record({{Field::QsoDate, "20040115"},
                                             {Field::TimeOn, "1230"},
                                             {Field::Freq, "14.0255"},
                                             {Field::Call, "Q1XYZ"},
                                             {Field::Mode, "CW"},
                                             {Field::RstRcvd, "59"},
                                             {Field::RstSent, "599"},
                                             {Field::Name, "JAN"},
                                             {Field::Qth, "NEW YORK"},
                                             {Field::Gridsquare, "JO90"},
                                             {Field::QslRcvd, "Y"},
                                             {Field::QslSent, "N"}});
  //         date     time freq      call        m rr  rs  name       qth             grid   r s
  EXPECT_EQ(engine::build_line(record),
            "15.01.04 1230    14.025 Q1XYZ       C  59 599 JAN        NEW YORK        JO90   Y       ");
}

// The mode has no blank form: without one the line gets S, the letter that SSB and FT8 get too. It
// stands at offset 36, and 36 + 1 + 51 gives the 88 characters of a line.
TEST(LineBuilderTest, EmptyRecordIsBlankButForTheMode) {
  const std::string line = engine::build_line(engine::Record{});
  ASSERT_EQ(line.size(), engine::kLineLength);
  EXPECT_EQ(line, std::string(36, ' ') + "S" + std::string(51, ' '));
}

struct ColumnCase {
  const char* name;
  std::vector<std::pair<Field, std::string>> values;
  // Counted from 0. Many cases take in the blank next to a column as well, so that a value running
  // over its width shows up; the expected text has to be exactly as long as the width.
  std::size_t offset;
  std::size_t width;
  const char* want;
};

// Most cases set a single field, so a shift caused by a missing neighbour shows too. The date is
// taken apart by position: 2004 has a year but no month or day, which leaves two points and 04,
// padded on the right. Text that is too long loses its end, except a frequency or an unknown band,
// which keeps its last nine characters: 1234567890.1 becomes 4567890.1. A band is used only when
// there is no frequency, and a known one becomes a number, 20M giving 14.000.
TEST(LineBuilderTest, EachFieldStaysInItsColumns) {
  const ColumnCase cases[] = {
      {"date", {{Field::QsoDate, "20040115"}}, 0, 9, "15.01.04 "},
      {"short date keeps its columns", {{Field::QsoDate, "2004"}}, 0, 9, "..04     "},
      {"long date", {{Field::QsoDate, "20040115123"}}, 0, 9, "15.01.04 "},
      {"time keeps four characters", {{Field::TimeOn, "123045"}}, 9, 5, "1230 "},
      {"short time is padded", {{Field::TimeOn, "12"}}, 9, 5, "12   "},
      {"missing time leaves frequency in place", {{Field::Freq, "7.025"}}, 9, 14, "         7.025"},
      {"frequency with comma", {{Field::Freq, "7,025"}}, 14, 9, "    7.025"},
      {"frequency with one decimal", {{Field::Freq, "144.3"}}, 14, 9, "    144.3"},
      {"frequency keeps three decimals", {{Field::Freq, "14.02500"}}, 14, 9, "   14.025"},
      {"frequency without point keeps its digits", {{Field::Freq, "1296"}}, 14, 9, "     1296"},
      {"long frequency keeps its last nine", {{Field::Freq, "1234567890.1"}}, 14, 9, "4567890.1"},
      {"frequency cut at blank", {{Field::Freq, "14.074 MHZ"}}, 14, 9, "   14.074"},
      {"frequency over band", {{Field::Freq, "3.7"}, {Field::Band, "20M"}}, 14, 9, "      3.7"},
      {"band when no frequency", {{Field::Band, "20M"}}, 14, 9, "   14.000"},
      {"band 17m", {{Field::Band, "17M"}}, 14, 9, "   18.000"},
      {"band 23cm", {{Field::Band, "23CM"}}, 14, 9, " 1200.000"},
      {"unknown band right-aligned", {{Field::Band, "60M"}}, 14, 10, "      60M "},
      {"long unknown band keeps its last nine", {{Field::Band, "ABCDEFGHIJK"}}, 14, 10, "CDEFGHIJK "},
      {"neither frequency nor band", {{Field::Call, "Q1XYZ"}}, 14, 15, "          Q1XYZ"},
      {"call padded", {{Field::Call, "Q1XYZ"}}, 24, 12, "Q1XYZ       "},
      {"call cut at eleven", {{Field::Call, "Q1XYZ/P/MM123"}}, 24, 12, "Q1XYZ/P/MM1 "},
      {"call cut at blank", {{Field::Call, "Q1XYZ JUNK"}}, 24, 12, "Q1XYZ       "},
      {"mode cw", {{Field::Mode, "CW"}}, 36, 2, "C "},
      {"mode rtty", {{Field::Mode, "RTTY"}}, 36, 2, "R "},
      {"mode fm", {{Field::Mode, "FM"}}, 36, 2, "F "},
      {"mode am", {{Field::Mode, "AM"}}, 36, 2, "M "},
      {"mode pkt", {{Field::Mode, "PKT"}}, 36, 2, "P "},
      {"mode tor", {{Field::Mode, "TOR"}}, 36, 2, "O "},
      {"mode ssb", {{Field::Mode, "SSB"}}, 36, 2, "S "},
      {"mode ft8", {{Field::Mode, "FT8"}}, 36, 2, "S "},
      {"mode cut at blank", {{Field::Mode, "CW X"}}, 36, 2, "C "},
      {"report 59", {{Field::RstRcvd, "59"}}, 37, 5, "  59 "},
      {"report 599", {{Field::RstRcvd, "599"}}, 37, 5, " 599 "},
      {"report 5", {{Field::RstRcvd, "5"}}, 37, 5, "   5 "},
      {"long report keeps three", {{Field::RstRcvd, "-15DB"}}, 37, 5, " -15 "},
      {"report cut at blank", {{Field::RstSent, "57 X"}}, 41, 5, "  57 "},
      {"sent report", {{Field::RstSent, "599"}}, 41, 5, " 599 "},
      {"missing reports", {{Field::Name, "JAN"}}, 37, 10, "         J"},
      {"name cut at blank", {{Field::Name, "JAN KOWALSKI"}}, 46, 11, "JAN        "},
      {"long name cut at ten", {{Field::Name, "BARTHOLOMEWS"}}, 46, 11, "BARTHOLOME "},
      {"qth keeps its blanks", {{Field::Qth, "NEW YORK"}}, 57, 16, "NEW YORK        "},
      {"long qth cut at fifteen", {{Field::Qth, "ZIELONA GORA POLSKA"}}, 57, 16, "ZIELONA GORA PO "},
      {"grid cut at six", {{Field::Gridsquare, "JO30UJ45"}}, 73, 7, "JO30UJ "},
      {"qsl received", {{Field::QslRcvd, "Y"}}, 79, 3, " Y "},
      {"qsl received other", {{Field::QslRcvd, "R"}}, 79, 3, "   "},
      {"qsl received long", {{Field::QslRcvd, "YES"}}, 79, 3, " Y "},
      {"qsl sent", {{Field::QslSent, "Y"}}, 81, 7, " Y     "},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = engine::build_line(make_record(c.values));
    // Checked before the cut below, because substr throws when the offset lies past the end. A
    // wrong length ends the whole test, not just this case.
    ASSERT_EQ(line.size(), engine::kLineLength);
    EXPECT_EQ(line.substr(c.offset, c.width), c.want);
  }
}

}  // namespace

namespace {

TEST(LineBuilderTest, FrequencyInKhzOrHzIsReadBackByItsBand) {
  const struct {
    const char* name;
    const char* freq;
    const char* band;
    const char* want;  // the frequency's nine columns
    bool converted;
  } cases[] = {
      {"Hz", "14081011", "20M", "   14.081", true},
      {"Hz with a leading zero", "07155000", "40M", "    7.155", true},
      {"kHz", "14200", "20M", "   14.200", true},
      {"kHz with decimals", "7155,5", "40M", "    7.155", true},
      {"kHz below 1 MHz", "472", "630M", "    0.472", true},
      {"kHz of 2190M", "135.7", "2190M", "    0.135", true},
      {"MHz inside its band", "14.0255", "20M", "   14.025", false},
      {"lower edge in kHz", "1800", "160M", "    1.800", true},
      {"upper edge in Hz", "2000000", "160M", "    2.000", true},
      {"just above the upper edge", "2000001", "160M", "  2000001", false},
      {"5M starts above 54 MHz", "54000000", "5M", " 54000000", false},
      {"5M's lower edge in Hz", "54000001", "5M", "   54.000", true},
      {"band written in lower case and a word after it", "14200", "20M SSB", "   14.200", true},
      {"no band", "14200", "", "    14200", false},
      {"band not in the table", "14200", "11M", "    14200", false},
      {"not a number", "14200X", "20M", "   14200X", false},
      {"two points", "14.200.5", "20M", "   14.200", false},
      {"no unit puts it into the band", "3700", "20M", "     3700", false},
      {"GHz band in Hz", "10368100000", "3CM", "10368.100", true},
      {"microwave in kHz", "2320100", "13CM", " 2320.100", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Record record = make_record({{Field::Freq, c.freq}, {Field::Band, c.band}});
    // The builder is handed more room than the line takes: the line itself is the first
    // kLineLength bytes, and kBlockRoom comes on top of it.
    char line[engine::kLineLength + engine::kBlockRoom];
    const unsigned notes = engine::build_line(record, engine::RoomyBytes::of(line));
    // The nine columns are copied by count, so the check needs no terminating zero in the buffer.
    EXPECT_EQ(std::string(line + 14, 9), c.want);
    // Only this one bit is looked at: these records have neither call nor date, so the notes for
    // those are set as well.
    EXPECT_EQ((notes & engine::kFrequencyInOtherUnit) != 0, c.converted);
  }
}

// A note tells that something was lost, by length or by a blank. A call may have eleven
// characters, a name ten and a QTH fifteen. Call and name end at their first blank, so Q1XYZ P is
// noted as shortened although it is short enough, whereas a QTH keeps its blanks and NEW YORK CITY
// passes without a note.
TEST(LineBuilderTest, NotesWhatTheColumnsCannotHold) {
  using engine::Note;
  const struct {
    const char* name;
    std::vector<std::pair<Field, std::string>> values;
    // The notes are bits joined by |, and 0 means that there is nothing to tell.
    unsigned notes;
  } cases[] = {
      {"all there", {{Field::Call, "Q1XYZ"}, {Field::QsoDate, "20040115"}, {Field::Name, "JAN"}}, 0},
      {"no call, no date", {{Field::Name, "JAN"}}, engine::kNoCall | engine::kNoDate},
      {"call of eleven fits", {{Field::Call, "Q1XYZ/PORTA"}, {Field::QsoDate, "20040115"}}, 0},
      {"call of twelve", {{Field::Call, "Q1XYZ/PORTAB"}, {Field::QsoDate, "20040115"}}, engine::kShortenedCall},
      {"call holding a blank", {{Field::Call, "Q1XYZ P"}, {Field::QsoDate, "20040115"}}, engine::kShortenedCall},
      {"name of eleven", {{Field::Call, "Q1A"}, {Field::QsoDate, "1"}, {Field::Name, "BARTHOLOMEW"}},
       engine::kShortenedNameOrQth},
      {"name holding a blank", {{Field::Call, "Q1A"}, {Field::QsoDate, "1"}, {Field::Name, "JAN MARIA"}},
       engine::kShortenedNameOrQth},
      {"QTH holding blanks fits", {{Field::Call, "Q1A"}, {Field::QsoDate, "1"}, {Field::Qth, "NEW YORK CITY"}}, 0},
      {"QTH of sixteen", {{Field::Call, "Q1A"}, {Field::QsoDate, "1"}, {Field::Qth, "SZCZEBRZESZYNEK1"}},
       engine::kShortenedNameOrQth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char line[engine::kLineLength + engine::kBlockRoom];
    // The whole set of notes is compared, so an extra one fails the case too. That is why the rows
    // on names and QTHs also carry a call and a date; a date of just 1 is enough to keep kNoDate
    // away.
    EXPECT_EQ(engine::build_line(make_record(c.values), engine::RoomyBytes::of(line)), c.notes);
  }
}

}  // namespace

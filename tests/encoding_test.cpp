// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/encoding.h"

#include <gtest/gtest.h>

#include "engine/input_file.h"
#include "engine/line_builder.h"
#include "tests/test_support.h"

namespace {

// What the check of UTF-8 must find, one character at a time.
engine::Utf8Check check_one_by_one(const std::string& text, bool more_follows) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  engine::Utf8Check check{0, true, false};
  for (std::size_t i = 0; i < text.size();) {
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    check.high = true;
    const engine::Utf8Step step = engine::decode_utf8(data + i, text.size() - i);
    if (!step.valid) {
      check.checked = i;
      if (!(more_follows && i + step.length == text.size())) check.valid = false;
      return check;
    }
    i += step.length;
  }
  check.checked = text.size();
  return check;
}

// Texts of ASCII, letters of two, three and four bytes and broken ones
// (a lone follower, an overlong lead, a surrogate, a lead without its
// followers), in every order and at every place about the sixteen-byte
// steps the check takes.
TEST(EncodingTest, TheUtf8CheckAgreesWithAReadingOfEachCharacter) {
  const std::string pieces[] = {"a",  "abcdefgh", "\xc5\x82", "\xc3\xb3", "\xe2\x82\xac", "\xf0\x9f\x93\xbb", "\x82",
                                "\xc0\xaf", "\xed\xa0\x80", "\xc5", "\xe2\x82", " "};
  unsigned seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const unsigned count = next() % 24;
    for (unsigned k = 0; k < count; ++k) {
      // Mostly ASCII and two-byte letters, as a Polish log holds.
      const unsigned pick = next() % 40;
      text += pick < 12 ? pieces[1] : pick < 24 ? pieces[0] : pick < 32 ? pieces[2 + pick % 2] : pieces[pick % 12];
    }
    for (const bool more_follows : {false, true}) {
      const engine::Utf8Check want = check_one_by_one(text, more_follows);
      const engine::Utf8Check got =
          engine::check_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), more_follows);
      ASSERT_EQ(got.checked, want.checked) << testing::PrintToString(text) << more_follows;
      ASSERT_EQ(got.valid, want.valid) << testing::PrintToString(text) << more_follows;
      ASSERT_EQ(got.high, want.high) << testing::PrintToString(text) << more_follows;
    }
  }
}

struct DetectCase {
  const char* name;
  std::string bytes;
  bool utf8;
};

TEST(EncodingTest, TellsUtf8LogsFromWindows1250Ones) {
  const DetectCase cases[] = {
      {"ascii", "<CALL:3>Q1A<EOR>", false},
      {"empty", "", false},
      {"polish in utf-8", "<NAME:6>\xC5\x81ukasz<EOR>", true},
      {"byte-order mark alone", "\xEF\xBB\xBF<CALL:3>Q1A<EOR>", true},
      {"polish in windows-1250", "<NAME:6>\xA3ukasz<EOR>", false},
      {"utf-8 with one stray windows-1250 letter", "<NAME:6>\xC5\x81ukasz<QTH:4>\xA3\xF3" "dz<EOR>", false},
      {"character cut off at the end", "<NAME:1>\xC5", false},
      {"overlong form", "<NAME:2>\xC0\xAF", false},
      {"surrogate", "<NAME:3>\xED\xA0\x80", false},
      {"four-byte character", "<NAME:4>\xF0\x9F\x93\xBB", true},
      {"past the last code", "<NAME:4>\xF4\x90\x80\x80", false},
      {"windows-1250 after ctrl-z does not count", "<NAME:2>\xC5\x81\x1a\xA3", true},
      {"utf-8 after ctrl-z does not count", "<CALL:1>A\x1a\xC5\x81", false},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test_support::read_adif_every_way(c.bytes).utf8, c.utf8);
  }
}

TEST(EncodingTest, CharacterAcrossTheBufferEdgeIsWhole) {
  // Read through the smallest buffer too: a character on every place of its edge.
  for (std::size_t pad = 0; pad < engine::InputFile::kSmallestBuffer; ++pad) {
    SCOPED_TRACE(pad);
    const std::string adif = std::string(pad, ' ') + "<NAME:11>\xC5\x81\xC3\xB3\xE2\x82\xAC\xF0\x9F\x93\xBB<EOR>";
    const auto result = test_support::read_adif_every_way(adif);
    EXPECT_TRUE(result.utf8);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0][engine::Field::Name], "\xA3\xF3\x80?");
  }
}

TEST(EncodingTest, Windows1250LetterFarOnMakesTheWholeLogWindows1250) {
  // UTF-8 through many buffers, then one Windows-1250 letter, in a value or
  // in text after the last record: what was read as UTF-8 until then is read
  // again as it is.
  const std::string start = "<NAME:7>\xC5\x81ukasz <EOR>\n" + test_support::repeated("<CALL:4>Q1AA <EOR>\n", 200000);
  for (const std::string tail : {"<QTH:4>\xA3\xF3" "dz <EOR>\n", "koniec \xA3\n"}) {
    SCOPED_TRACE(tail);
    const auto result = test_support::read_adif_every_way(start + tail);
    EXPECT_FALSE(result.utf8);
    ASSERT_GE(result.records.size(), 2u);
    EXPECT_EQ(result.records.front()[engine::Field::Name], "\xC5\x81UKASZ");
  }
}

TEST(EncodingTest, Utf8LogIsWrittenInWindows1250) {
  const std::string adif =
      "\xEF\xBB\xBF<ADIF_VER:5>3.1.4<EOH>\n"
      "<CALL:5>SP3XY <NAME:6>\xC5\x81ukasz <QTH:17>Zielona G\xC3\xB3ra \xC5\x81\xC4\x85" "ka <EOR>\n"
      "<CALL:5>DL1AB <NAME:6>J\xC3\xBCrgen <QTH:7>K\xC3\xB6ln-\xC3\x9F\xC3\xA4 <EOR>\n"
      "<CALL:5>JA1XX <NAME:6>\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E\xE3\x81\x95\xE3\x82\x93 "
      "<QTH:2>\xE6\x9D\xB1\xE4\xBA\xAC <GRIDSQUARE:4>PM95 <EOR>\n"
      "<NAME:1>\xC5\x81X <EOR>\n";
  const std::vector<std::string> lines = test_support::convert_adif(adif);
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), engine::kLineLength);
  // Name, QTH and grid square, where a letter takes one column.
  auto columns = [](std::string name, std::string qth, std::string grid) {
    name.resize(10, ' ');
    qth.resize(15, ' ');
    grid.resize(6, ' ');
    return name + " " + qth + " " + grid;
  };
  EXPECT_EQ(lines[0].substr(46, 33), columns("\xA3UKASZ", "ZIELONA G\xF3RA \xA3\xB9", ""));
  EXPECT_EQ(lines[1].substr(46, 33), columns("J\xFCRGEN", "K\xF6LN-\xDF\xE4", ""));
  EXPECT_EQ(lines[2].substr(46, 33), columns("??????", "??", "PM95"));
  // A value that ends inside a character.
  EXPECT_EQ(lines[3].substr(46, 33), columns("?", "", ""));
}

// Short values (up to sixteen bytes) of a UTF-8 log: two-byte letters that
// Windows-1250 has, one it has not, one of three bytes, up to the sixteenth
// byte; eight letters side by side in sixteen bytes, and letters followed
// by lower-case ASCII and a control byte, which are normalized where they
// come after the letters.
TEST(EncodingTest, ShortUtf8ValuesAreWrittenInWindows1250) {
  const std::string adif =
      "<QTH:16>Gda\xC5\x84sk \xC5\x81\xC4\x85kaXY <EOR>\n"
      "<QTH:4>\xD0\xB6" "ab <EOR>\n"
      "<QTH:16>abcdefghijklmn\xC3\xB3 <EOR>\n"
      "<QTH:3>\xE2\x82\xAC <EOR>\n"
      "<QTH:2>\xC5\x82 <EOR>\n"
      "<QTH:16>\xC4\x85\xC4\x99\xC3\xB3\xC5\x82\xC5\x9B\xC5\xBC\xC5\xBA\xC4\x87 <EOR>\n"
      "<QTH:7>\xC5\x81\xC3\xB3" "d\tz <EOR>\n";
  const std::vector<std::string> lines = test_support::convert_adif(adif);
  ASSERT_EQ(lines.size(), 7u);
  const std::string qth[] = {"GDA\xF1SK \xA3\xB9KAXY  ", "?AB            ", "ABCDEFGHIJKLMN\xF3",
                             "\x80              ", "\xB3              ",
                             "\xB9\xEA\xF3\xB3\x9C\xBF\x9F\xE6       ", "\xA3\xF3" "D Z          "};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(57, 15), qth[i]) << i;
}

TEST(EncodingTest, OtherLogsPassUnchanged) {
  const struct {
    const char* name;
    std::string adif;
    std::string qth;
  } cases[] = {
      {"windows-1250", "<QTH:12>Zielona G\xF3ra <EOR>", "ZIELONA G\xF3RA   "},
      {"ascii", "<QTH:12>Zielona Gora <EOR>", "ZIELONA GORA   "},
      {"almost utf-8 with one windows-1250 letter", "<QTH:8>G\xC3\xB3ra \xA3 <EOR>", "G\xC3\xB3RA \xA3        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = test_support::convert_adif(c.adif);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(57, 15), c.qth);
  }
}

TEST(EncodingTest, EveryWindows1250LetterHasItsCode) {
  const struct {
    char32_t code;
    unsigned char byte;
  } letters[] = {{0x0104, 0xA5}, {0x0106, 0xC6}, {0x0118, 0xCA}, {0x0141, 0xA3}, {0x0143, 0xD1}, {0x00D3, 0xD3},
                 {0x015A, 0x8C}, {0x0179, 0x8F}, {0x017B, 0xAF}, {0x0105, 0xB9}, {0x0107, 0xE6}, {0x0119, 0xEA},
                 {0x0142, 0xB3}, {0x0144, 0xF1}, {0x00F3, 0xF3}, {0x015B, 0x9C}, {0x017A, 0x9F}, {0x017C, 0xBF},
                 {0x20AC, 0x80}, {0x00DF, 0xDF}, {0x02D9, 0xFF}, {0x00A0, 0xA0}, {'A', 'A'},     {0x00C5, 0},
                 {0x0080, 0},    {0x3042, 0}};
  for (const auto& l : letters) {
    SCOPED_TRACE(static_cast<unsigned>(l.code));
    EXPECT_EQ(engine::windows1250_byte(l.code), l.byte);
  }
}

}  // namespace

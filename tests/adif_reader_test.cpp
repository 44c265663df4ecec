// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/adif_reader.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using engine::Field;

// The records as "CALL=Q1XYZ NAME=JAN | CALL=...", present fields only.
std::string describe(const std::vector<engine::Record>& records) {
  std::string text;
  for (const engine::Record& record : records) {
    // Each record adds at least a "-", so text is empty here only before the first one.
    if (!text.empty()) text += " | ";
    std::string one;
    // Fields come out in the order of kFieldNames, not of the input: a row with CALL before BAND
    // expects "BAND=20M CALL=Q1XYZ".
    for (std::size_t i = 0; i < engine::kFieldCount; ++i) {
      if (record.value(i).empty()) continue;
      if (!one.empty()) one += ' ';
      one += std::string(engine::kFieldNames[i]) + "=" + std::string(record.value(i));
    }
    // The "-" sets a record without known fields apart from no record at all, which gives an empty
    // text.
    text += one.empty() ? "-" : one;
  }
  return text;
}

struct ReaderCase {
  const char* name;
  // A std::string because one input holds a NUL byte; that row gives its length by hand, 8 bytes
  // of tag, 5 of value and 5 of end mark, 18 in all.
  std::string adif;
  const char* want;
};

// The first occurrence of a field counts even when it is empty, text outside a tag's value is
// passed over, and an end of header drops the record still open but not those already ended.
TEST(AdifReaderTest, ReadsRecords) {
  // Some rows hinge on single bytes. In the row on folding, 0xC1 is 'A' with its top bit set and
  // 0x7F is '_' with bit 0x20 set, so a reader that masked bits instead of testing for a-z would
  // take both tags for known names. In the row counting characters, the name is 5 bytes of UTF-8
  // under a length of 4, yet must come out whole, with ö as the one byte 0xF6.
  const ReaderCase cases[] = {
      {"empty file", "", ""},
      {"blank lines only", "\r\n\r\n  \n", ""},
      {"header alone", "ADIF export\n<ADIF_VER:5>3.1.4\n<EOH>\n", ""},
      {"stray end of record", "<EOR>\n<EOR>", ""},
      {"no header", "<CALL:5>Q1XYZ<EOR>", "CALL=Q1XYZ"},
      {"lf line ends", "<CALL:3>Q1A <EOR>\n<CALL:3>Q1B <EOR>\n", "CALL=Q1A | CALL=Q1B"},
      {"cr line ends", "<CALL:3>Q1A\r<EOR>\r<CALL:3>Q1B\r<EOR>\r", "CALL=Q1A | CALL=Q1B"},
      {"two records on one line", "<CALL:3>Q1A<EOR><CALL:3>Q1B<EOR>", "CALL=Q1A | CALL=Q1B"},
      {"fields without blanks", "<CALL:5>Q1XYZ<BAND:3>20M<EOR>", "BAND=20M CALL=Q1XYZ"},
      {"one field per line", "<CALL:5>Q1XYZ\r\n<NAME:3>Jan\r\n<EOR>\r\n", "CALL=Q1XYZ NAME=JAN"},
      {"lower case tags", "<call:5>q1xyz <eor>", "CALL=Q1XYZ"},
      {"mixed case tags", "<Call:5>Q1XYZ <Qso_Date:8>20040115 <eOr>", "QSO_DATE=20040115 CALL=Q1XYZ"},
      {"typed field", "<QSO_DATE:8:D>20040115<BAND:2:e>2M<EOR>", "QSO_DATE=20040115 BAND=2M"},
      {"header fields are dropped", "<ADIF_VER:5>3.1.4<CALL:3>HDR<EOH><CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"lower case header end", "x<eoh>\n<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"header end drops a broken record", "<CALL:3>Q1A<NAME:3>JAN<EOH><CALL:3>Q1B<EOR>", "CALL=Q1B"},
      {"header end on its record's line", "<CALL:3>Q1A<EOR>junk<EOH><CALL:3>Q1B<EOR>", "CALL=Q1A | CALL=Q1B"},
      {"last record without end mark", "<CALL:3>Q1A<EOR><CALL:3>Q1B\n", "CALL=Q1A | CALL=Q1B"},
      {"only unknown fields", "<MYCALL:6>KG4JEL<EOR>", "-"},
      {"unknown fields are skipped", "<COMMENT:9><CALL:3>X<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"first occurrence counts", "<CALL:3>Q1A<CALL:3>Q1B<EOR>", "CALL=Q1A"},
      {"empty first occurrence counts", "<CALL:0><CALL:3>Q1B<NAME:2>AL<EOR>", "NAME=AL"},
      {"my_name is not name", "<MY_NAME:3>ANN<NAME:3>JAN<EOR>", "NAME=JAN"},
      {"only a-z are folded", "<C\xc1LL:3>Q1A<QSO\x7f" "DATE:8>20040115<QSO_DATE\x01:2>XX<CALL:3>Q1B<EOR>", "CALL=Q1B"},
      {"freq_rx is not freq", "<FREQ_RX:3>7.0<EOR>", "-"},
      {"qsl_sent_via is not qsl_sent", "<QSL_SENT_VIA:1>B<QSL_SENT:1>Y<EOR>", "QSL_SENT=Y"},
      {"value is trimmed", "<NAME:7>  Jan \t <EOR>", "NAME=JAN"},
      {"control bytes inside become blanks", "<QTH:8>NEW\r\nYOR<EOR>", "QTH=NEW  YOR"},
      {"nul byte inside", std::string("<CALL:5>Q1\0YZ<EOR>", 18), "CALL=Q1 YZ"},
      {"value counted short leaves text", "<CALL:3>Q1XYZ<EOR>", "CALL=Q1X"},
      {"length past the end", "<CALL:50>Q1XYZ", "CALL=Q1XYZ"},
      {"thirty digit length", "<CALL:123456789012345678901234567890>Q1XYZ<EOR>", "CALL=Q1XYZ<EOR>"},
      {"empty length runs to next tag", "<CALL:>Q1XYZ <NAME:3>JAN<EOR>", "CALL=Q1XYZ NAME=JAN"},
      {"tag-like text in value", "<CALL:5>Q1XYZ<COMMENT:12><public key><NAME:3>JAN<EOR>", "CALL=Q1XYZ NAME=JAN"},
      {"angle brackets in header", "Andy <andy@example.net>\n<EOH>\n<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"unclosed tag is text", "<CALL:3>Q1A <oops <NAME:3>JAN<EOR>", "CALL=Q1A NAME=JAN"},
      {"tag never closes", "<CALL:3>Q1A<EOR><NAME:3", "CALL=Q1A"},
      {"non-digit length is text", "<CALL:3x>Q1A<NAME:3>JAN<EOR>", "NAME=JAN"},
      {"empty name is text", "<>x<:3>abc<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"tag without data is ignored", "<CALL:3>Q1A<APP_LOTW_EOF><EOR>", "CALL=Q1A"},
      {"ctrl-z ends the input", "<CALL:3>Q1A<EOR>\x1a<CALL:3>Q1B<EOR>", "CALL=Q1A"},
      {"ctrl-z inside a value", "<CALL:5>Q1\x1aYZ<EOR>", "CALL=Q1"},
      {"cut off in the middle of a field", "<CALL:3>Q1A<EOR><CALL:5>Q1", "CALL=Q1A | CALL=Q1"},
      {"length counting characters",
       "<NAME:4>J\xC3\xB6rg <QTH:3>ABC<EOR>", "NAME=J\xF6" "RG QTH=ABC"},
      {"length counting line ends twice",
       "<COMMENT:6>ab\ncd<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"length including the line feed", "<MODE:3>FM\n<CALL:3>Q1A<EOR>", "CALL=Q1A MODE=FM"},
      {"byte-order mark", "\xEF\xBB\xBF<CALL:3>Q1A<EOR>", "CALL=Q1A"},
      {"only header end", "<EOH>", ""},
      {"header without its end", "Log\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST\n<CALL:3>Q1A<EOR><CALL:3>Q1B<EOR>",
       "CALL=Q1A | CALL=Q1B"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(test_support::read_adif_every_way(c.adif).records), c.want);
  }
}

TEST(AdifReaderTest, KeepsOnlyTheStartOfAHugeValue) {
  const std::string name(100000, 'a');
  // The number in the tag must equal name.size(), or the value would take in the CALL or leave
  // part of itself as text. That CALL shows that the reader finds its place again after a value it
  // cut.
  const auto records = test_support::read_adif_every_way("<NAME:100000>" + name + "<CALL:3>Q1A<EOR>").records;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][Field::Name], std::string(engine::kMaxValueBytes, 'A'));
  EXPECT_EQ(records[0][Field::Call], "Q1A");
}

}  // namespace

namespace {

// The rule a value is normalized by, a byte at a time: a-z made A-Z, the
// other control bytes made blanks, bytes from 0x80 up left as they are. The
// reader works sixteen bytes at a time; this is what it must agree with.
std::string normalized_by_bytes(std::string value, bool& high) {
  high = false;
  for (char& c : value) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and the test against
    // ' ' would blank them. 0x7F passes all the tests and stays as it is.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
      c = static_cast<char>(b - 32);
    else if (b < ' ')
      c = ' ';
    else if (b >= 0x80)
      high = true;
  }
  return value;
}

// The sizes cover values shorter than a block of sixteen, whole blocks (16 and 32) and blocks with
// a rest, such as 40 = 16 + 16 + 8.
TEST(AdifReaderTest, ValuesAreNormalizedSixteenBytesAtATimeAsByteByByte) {
  // Every byte value at every place of values of 0 to 40 bytes.
  for (std::size_t size = 0; size <= 40; ++size) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::string value;
      // The other bytes are lower-case letters that must change too, so a byte the block-wise code
      // passes over shows up.
      for (std::size_t i = 0; i < size; ++i) value += static_cast<char>('a' + i % 26);
      // With max the loop runs once for size 0, so the empty value is tested too. The place moves
      // on by 7: 40 bytes are changed at 0, 7, 14, 21, 28 and 35, which are offsets 0, 7, 14, 5,
      // 12 and 3 in a block.
      for (std::size_t at = 0; at < std::max<std::size_t>(size, 1); at += 7) {
        std::string changed = value;
        if (at < size) changed[at] = static_cast<char>(byte);
        bool want_high = false;
        const std::string want = normalized_by_bytes(changed, want_high);
        std::string got = changed;
        const bool high = engine::normalize_value(got, /*utf8=*/false);
        // ASSERT ends the test at the first mismatch, as one broken rule could otherwise fail for
        // thousands of combinations.
        ASSERT_EQ(got, want) << "size " << size << ", byte " << byte << " at " << at;
        ASSERT_EQ(high, want_high) << "size " << size << ", byte " << byte << " at " << at;
      }
    }
  }
}

}  // namespace

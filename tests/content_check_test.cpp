// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The content check over bytes in memory: the Ctrl-Z, the bytes beyond
// ASCII and the line ends, found alike by the sixteen-byte pass (64 bytes
// and more) and the byte loop, and a UTF-8 character cut by a block's end.
#include "engine/content_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/encoding.h"

namespace {

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

TEST(ContentCheckTest, OneLookFindsTheCtrlZTheHighBytesAndTheLineEnds) {
  const std::string long_ascii(200, 'a');
  const struct {
    const char* name;
    std::string data;
    bool cr_before;
    std::size_t ctrl_z;
    bool high;
    std::uint64_t line_ends;
  } cases[] = {
      {"nothing", "", false, engine::kNone, false, 0},
      {"LF, CR LF and a lone CR", "a\nb\r\nc\rd", false, engine::kNone, false, 3},
      {"an LF right after a CR before the bytes", "\nx", true, engine::kNone, false, 0},
      {"a Ctrl-Z stops the count", "a\n\x1a\n\n", false, 2, false, 1},
      {"a byte beyond ASCII", "\xc5\x81\xc3\xb3" "d\xc5\xba", false, engine::kNone, true, 0},
      {"a high byte after the Ctrl-Z does not count", "a\x1a\xc5", false, 1, false, 0},
      {"long: line ends in every place", long_ascii + std::string(100, '\n') + long_ascii, false, engine::kNone,
       false, 100},
      {"long: CR LF across sixteen-byte edges", std::string(15, 'a') + "\r\n" + std::string(62, 'b') + "\r\n" +
       long_ascii, false, engine::kNone, false, 2},
      {"long: a Ctrl-Z far in", long_ascii + "\n\x1a" + long_ascii + "\n", false, 201, false, 1},
      {"long: a high byte far in", long_ascii + "\xc3\xb3" + long_ascii, false, engine::kNone, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ByteScan scan = engine::scan_bytes(bytes(c.data), c.data.size(), c.cr_before);
    EXPECT_EQ(scan.ctrl_z, c.ctrl_z);
    EXPECT_EQ(scan.high, c.high);
    EXPECT_EQ(scan.line_ends, c.line_ends);
    // The same bytes looked at one by one (no 64-byte run) agree.
    std::uint64_t ends = 0;
    bool cr = c.cr_before;
    for (std::size_t k = 0; k < c.data.size() && k != c.ctrl_z; ++k) {
      ends += engine::count_line_ends(bytes(c.data) + k, 1, cr);
      cr = c.data[k] == '\r';
    }
    EXPECT_EQ(ends, c.line_ends);
  }
}

TEST(ContentCheckTest, ACharacterCutByTheBlocksEndWaitsForTheNextBlock) {
  const std::string block = "ab\n\xc5";  // the first byte of Ł
  const engine::BlockCheck check =
      engine::check_block(bytes(block), 0, block.size(), /*utf8=*/true, /*ends_file=*/false, false);
  EXPECT_TRUE(check.utf8.valid);
  EXPECT_EQ(engine::checked_to(check, block.size(), true), 3u);
  EXPECT_EQ(check.line_ends, 1u);
  // At the file's end the same byte is malformed UTF-8.
  const engine::BlockCheck last = engine::check_block(bytes(block), 0, block.size(), true, /*ends_file=*/true, false);
  EXPECT_FALSE(last.utf8.valid);
  // A Ctrl-Z ends the check where it stands.
  const std::string ended = "ab\x1a\xc5";
  EXPECT_EQ(engine::checked_to(engine::check_block(bytes(ended), 0, ended.size(), true, false, false), ended.size(),
                               true),
            2u);
}

// The UTF-8 check of a block, which takes the rounds of 64 bytes that the
// look over them found whole on trust, agrees with the check over all of its
// bytes: texts of ASCII, two-byte letters (a lead at every place about the
// rounds' edges among them), longer letters and broken ones, some with a
// Ctrl-Z, checked from several places, in the middle of a file and at its
// end.
TEST(ContentCheckTest, TheBlocksUtf8CheckAgreesWithTheCheckOfAllItsBytes) {
  const std::string pieces[] = {"abcdefghijklmnopqrstuvwxyz012345", "a", "\xc5\x82", "\xc3\xb3", "\xe2\x82\xac",
                                "\xf0\x9f\x93\xbb", "\x82", "\xc0\xaf", "\xc5", "\r\n", "\x1a"};
  unsigned seed = 2026;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const unsigned count = next() % 60;
    const bool broken = next() % 4 == 0;  // else only ASCII and two-byte letters, as a Polish log holds
    for (unsigned k = 0; k < count; ++k) {
      const unsigned pick = next() % 24;
      text += pick < 6 ? pieces[0] : pick < 12 ? pieces[1] : pick < 18 ? pieces[2 + pick % 2] : pick < 20 ? pieces[9]
              : broken ? pieces[4 + pick % 7] : pieces[1];
    }
    for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
      if (from > text.size()) continue;
      for (const bool ends_file : {false, true}) {
        const engine::BlockCheck check = engine::check_block(bytes(text), from, text.size(), true, ends_file, false);
        const std::size_t n = check.ctrl_z == engine::kNone ? text.size() : check.ctrl_z;
        const engine::Utf8Check want = engine::check_utf8(bytes(text) + from, n - from,
                                                          /*more_follows=*/check.ctrl_z == engine::kNone && !ends_file);
        ASSERT_EQ(check.utf8.checked, want.checked) << testing::PrintToString(text) << from << ends_file;
        ASSERT_EQ(check.utf8.valid, want.valid) << testing::PrintToString(text) << from << ends_file;
        ASSERT_EQ(check.utf8.high, want.high) << testing::PrintToString(text) << from << ends_file;
      }
    }
  }
}

}  // namespace

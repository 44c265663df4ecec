// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// A log read line by line: what each line holds besides its columns (control
// bytes, ADIF marks), also where a line or a mark crosses the buffer's edge.
#include "engine/lxt_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input_file.h"
#include "tests/test_support.h"

namespace {

TEST(LxtReaderTest, FindsControlBytesAndAdifMarksAcrossTheBuffersEdges) {
  const struct {
    const char* name;
    std::string line;  // one line, without its end
    bool control, mark;
  } cases[] = {
      {"plain text", std::string(200, 'x'), false, false},
      {"a mark", std::string(30, 'x') + "<EOR>" + std::string(30, 'x'), false, true},
      {"a mark of any case, late", std::string(150, 'x') + "<eoh>", false, true},
      {"no mark: another tag", std::string(40, 'x') + "<EOF>" + "<EO", false, false},
      {"a mark cut by the line's end", std::string(20, 'x') + "<EO", false, false},
      {"a NUL byte", std::string(70, 'x') + '\0' + "y", true, false},
      {"tabs and a form feed", "a\tb\fc", false, false},
      {"an escape byte", std::string(17, 'x') + "\x1b", true, false},
  };
  for (const auto& c : cases) {
    // Each buffer size cuts the line (and its mark) at other places.
    for (const std::size_t buffer : {16, 17, 19, 23, 32, 64, 4096}) {
      SCOPED_TRACE(std::string(c.name) + ", a buffer of " + std::to_string(buffer));
      test_support::TempDir dir;
      test_support::write_file(dir.file("moj.lxt"), c.line + "\r\nnext\r\n");
      engine::InputFile input(dir.file("moj.lxt"), buffer);
      engine::LxtReader reader(input, true);
      engine::LogLine line;
      ASSERT_TRUE(reader.next(line));
      EXPECT_EQ(line.control, c.control);
      EXPECT_EQ(line.adif_mark, c.mark);
      ASSERT_TRUE(reader.next(line));
      EXPECT_FALSE(line.control || line.adif_mark);
      EXPECT_EQ(std::string(line.view().substr(0, 4)), "next");
      EXPECT_FALSE(reader.next(line));
    }
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/utf16.h"

#include <gtest/gtest.h>

namespace {

// Checks engine::to_utf16 and engine::to_utf8 against tables of names. The first test runs each
// pair both ways, so a lone surrogate, held in UTF-8 as three bytes such as ED A0 80 for U+D800,
// must survive the round trip. The second only decodes, since U+FFFD cannot give the broken bytes
// back.
TEST(Utf16Test, NamesGoThereAndBack) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"ascii", "moj.adi", u"moj.adi"},
      {"polish", "Łódź żółć.adi", u"Łódź żółć.adi"},
      {"beyond the basic plane", "\xf0\x9f\x93\xbb.adi", u"\U0001F4FB.adi"},
      {"lone surrogate", "a\xed\xa0\x80z", std::u16string{u'a', char16_t(0xD800), u'z'}},
      {"lone low surrogate at the end", "a\xed\xbf\xbf", std::u16string{u'a', char16_t(0xDFFF)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::to_utf16(c.utf8), c.utf16);
    EXPECT_EQ(engine::to_utf8(c.utf16), c.utf8);
  }
}

// The number of U+FFFD counts too: E2 82 before z gives one, C0 AF gives two.
TEST(Utf16Test, MalformedBytesBecomeReplacementCharacters) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"cut at the end", "a\xc5", u"a\uFFFD"},
      {"cut before ascii", "\xe2\x82z", u"\uFFFDz"},
      {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD"},
      {"byte of Windows-1250", "\xb3\xf3" "d\x9f", u"\uFFFD\uFFFDd\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::to_utf16(c.utf8), c.utf16);
  }
}

}  // namespace

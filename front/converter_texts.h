// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_CONVERTER_TEXTS_H
#define TORVANE_FRONT_CONVERTER_TEXTS_H

// What the command-line converters say of themselves, and the table of the
// options they take.

#include <span>
#include <string>

#include "front/arguments.h"
#include "front/texts.h"

namespace front {

/// A converter's own words: its name, its usage line (without its line
/// end), and what --help says after the usage line before the options.
struct ConverterText {
  const char* name;
  const char* usage;
  const char* description;
  bool appends;  ///< takes --append
};
extern const ConverterText kAdif2lxtText;
extern const ConverterText kLxt2adifText;

/// The converters' options, in this order (lxt2adif's table lacks --append
/// and --follow).
enum ConverterOption : std::size_t { kSince, kUntil, kAppend, kFollow, kQuiet, kHelp, kVersion };
std::span<const Option> converter_options(const ConverterText& converter);
/// The place in ConverterOption's order of the option at `index` of the table.
ConverterOption converter_option(const ConverterText& converter, std::size_t index);

/// The whole answer to --help.
std::string converter_help(const ConverterText& converter);

/// --follow given more than one file.
inline constexpr const char* kFollowOneFileText = "Opcja --follow śledzi jeden plik.";

/// --since after --until.
inline constexpr const char* kRangeOrderText = "Data --since jest późniejsza niż data --until.";

}  // namespace front

#endif  // TORVANE_FRONT_CONVERTER_TEXTS_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_ARGUMENTS_H
#define TORVANE_FRONT_ARGUMENTS_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace front {

/// An option of a program's table.
struct Option {
  std::string_view name;        ///< "--since", or a Qt option's "-platform"
  std::string_view short_name;  ///< "-a", or empty
  /// What its value is, as the message for a missing one says it
  /// ("daty RRRR-MM-DD"); empty for an option that takes none.
  std::string_view value;
  /// The value comes only after "=" ("-qmljsdebugger=port:1234"), and the
  /// option may come without one.
  bool joined_only = false;
  /// A value may start with "-" (Qt's own take any text); otherwise such a
  /// value is another option, and this one lacks its own.
  bool dashed_value = false;
};

/// One thing an argument list holds, in its order.
struct Argument {
  enum class Kind {
    Option,  ///< `option` of the table, as `given`, with `value`
    File,    ///< a name (`given`): anything but an option, or anything after "--"
    Error,   ///< `given` is wrong: `message` says why (a sentence without its end)
  };
  Kind kind = Kind::File;
  std::size_t option = 0;
  std::string given;
  std::string value;
  std::string message;
  /// An option came with its value (for one that may come without it, as
  /// one of `joined_only`).
  bool has_value = false;
};

/// Reads `arguments` (the program's name left out) against `table`: "--"
/// ends the options; an option's value follows it, or "=" and the value
/// ("--since=2024-01-01"); a long option with two dashes is also taken with
/// one, and one of one dash with two ("--platform"); anything else that
/// starts with "-" (but "-" alone) is an unknown option. With
/// `refuse_twice`, an option given twice is an error. Reading goes on after
/// an error: each program decides what an error ends.
std::vector<Argument> read_arguments(const std::vector<std::string>& arguments, std::span<const Option> table,
                                     bool refuse_twice);

/// The end of every usage error's message: " Opis: NAME --help", the hint to
/// the program's own description.
std::string help_hint(std::string_view program);

}  // namespace front

#endif  // TORVANE_FRONT_ARGUMENTS_H

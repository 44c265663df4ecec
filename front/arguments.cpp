// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/arguments.h"

#include <algorithm>

#include "front/failure.h"

namespace front {
namespace {

// The place in `table` of the option named `name` (as given, its value aside), or table.size().
std::size_t find_option(std::string_view name, std::span<const Option> table) {
  // A long option of one dash (Qt's "-platform") is also taken with two.
  const auto same = [&](std::string_view option) {
    // An empty name in the table matches nothing, so an option without a name cannot be hit by
    // accident.
    if (option.empty()) return false;
    if (option == name) return true;
    // "--platform" loses one dash and equals "-platform". The length test keeps one-letter options
    // out: "--a" does not stand for "-a".
    return !option.starts_with("--") && option.size() > 2 && name.starts_with("--") && name.substr(1) == option;
  };
  for (std::size_t i = 0; i < table.size(); ++i)
    if (same(table[i].name) || (!table[i].short_name.empty() && table[i].short_name == name)) return i;
  return table.size();
}

// Applied to arguments and to values alike. An empty string is not an option, so it is read as a
// file or as an empty value.
bool is_option_like(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

std::vector<Argument> read_arguments(const std::vector<std::string>& arguments, std::span<const Option> table,
                                     bool refuse_twice) {
  std::vector<Argument> read;
  // Counted by place in the table, so "-o" and "--log" are the same option given twice.
  std::vector<bool> given(table.size(), false);
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options || !is_option_like(argument)) {
      read.push_back({Argument::Kind::File, 0, argument, {}, {}});
      continue;
    }
    if (argument == "--") {
      options = false;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // The whole argument is looked up first; only when that fails is it cut at its first "=".
    std::size_t option = find_option(argument, table);
    bool joined = false;
    if (option == table.size() && equals != std::string::npos) {
      option = find_option(std::string_view(argument).substr(0, equals), table);
      joined = option < table.size() && !table[option].value.empty();
      if (!joined) option = table.size();  // "=" after an option that takes no value
    }
    if (option == table.size()) {
      read.push_back({Argument::Kind::Error, 0, argument, {}, "Nieznana opcja " + quoted(argument)});
      continue;
    }
    const Option& asked = table[option];
    Argument found{Argument::Kind::Option, option, argument, {}, {}};
    // A `joined_only` option without "=" skips this block: `has_value` stays false and the next
    // argument is read on its own.
    if (!asked.value.empty() && (joined || !asked.joined_only)) {
      bool has_value = true;
      if (joined)
        found.value = argument.substr(equals + 1);
      else if (i + 1 < arguments.size())
        found.value = arguments[++i];
      else
        has_value = false;
      // Only a missing or a dashed value is refused here. "--since=" passes, with an empty value
      // and `has_value` true.
      if (!has_value || (!asked.dashed_value && is_option_like(found.value))) {
        read.push_back({Argument::Kind::Error, option, argument, {},
                        "Opcja " + quoted(joined ? std::string(asked.name) : argument) + " wymaga " +
                            std::string(asked.value)});
        continue;
      }
      found.has_value = true;
    }
    // Tested after the value is taken; otherwise the value of a repeated option would be read as a
    // file.
    if (refuse_twice && given[option]) {
      read.push_back({Argument::Kind::Error, option, argument, {}, "Opcja " + quoted(argument) + " została podana dwa razy"});
      continue;
    }
    given[option] = true;
    read.push_back(std::move(found));
  }
  return read;
}

std::string help_hint(std::string_view program) { return " Opis: " + std::string(program) + " --help"; }

}  // namespace front

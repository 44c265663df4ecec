// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The one argument reader, on a small table: what each argument is, in order.
TEST(ArgumentsTest, ReadsOptionsValuesAndFilesInOrder) {
  constexpr front::Option table[] = {{"--since", "", "daty"},
                                     {"--append", "-a", {}},
                                     {"-platform", "", "wartości", false, true},
                                     {"-debug", "", "wartości", true, true}};
  const struct {
    std::vector<std::string> arguments;
    std::string read;  // each argument: O<option>=value, F name, E message; "|" between them
  } cases[] = {
      {{"moj.adi", "-"}, "F moj.adi|F -"},
      {{"--since", "2024-01-01", "--since=2024-02-01"}, "O0=2024-01-01|E Opcja \"--since=2024-02-01\" została podana dwa razy"},
      {{"--since", "--append", "f"}, "E Opcja \"--since\" wymaga daty|F f"},
      {{"--since=-1"}, "E Opcja \"--since\" wymaga daty"},
      {{"--since"}, "E Opcja \"--since\" wymaga daty"},
      {{"-a", "--append"}, "O1=|E Opcja \"--append\" została podana dwa razy"},
      {{"--", "-a", "--"}, "F -a|F --"},
      {{"-x", "-since", "--append=1"}, "E Nieznana opcja \"-x\"|E Nieznana opcja \"-since\"|E Nieznana opcja \"--append=1\""},
      {{"--platform", "-x", "-debug=port"}, "O2=-x|O3=port"},
      {{"-debug", "-platform=y"}, "O3=|O2=y"},
      {{"-platformx"}, "E Nieznana opcja \"-platformx\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    std::string read;
    for (const front::Argument& argument : front::read_arguments(c.arguments, table, true)) {
      if (!read.empty()) read += "|";
      switch (argument.kind) {
        // (Appended piece by piece: GCC 12 warns, wrongly, of a short literal + std::string at -O2.)
        case front::Argument::Kind::Option:
          read += 'O';
          read += std::to_string(argument.option);
          read += '=';
          read += argument.value;
          break;
        case front::Argument::Kind::File:
          read += "F ";
          read += argument.given;
          break;
        case front::Argument::Kind::Error:
          read += "E ";
          read += argument.message;
          break;
      }
    }
    EXPECT_EQ(read, c.read);
  }
  EXPECT_EQ(front::help_hint("adif2lxt"), " Opis: adif2lxt --help");
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_call.h"

#include <iterator>
#include <span>
#include <string_view>

#include "front/arguments.h"
#include "front/failure.h"
#include "front/texts.h"

namespace front {

namespace {

// The window program's own options, then the options of every Qt program
// (Qt reads them itself), with "-" or "--": those followed by a value, those
// alone, and one whose value comes after "=".
constexpr std::string_view kValue = "wartości";
constexpr Option kWindowOptions[] = {
    {"--help", "", {}},
    {"--version", "", {}},
    {"-display", "", kValue, false, true},
    {"-geometry", "", kValue, false, true},
    {"-platform", "", kValue, false, true},
    {"-platformpluginpath", "", kValue, false, true},
    {"-platformtheme", "", kValue, false, true},
    {"-plugin", "", kValue, false, true},
    {"-qwindowgeometry", "", kValue, false, true},
    {"-qwindowicon", "", kValue, false, true},
    {"-qwindowtitle", "", kValue, false, true},
    {"-session", "", kValue, false, true},
    {"-style", "", kValue, false, true},
    {"-stylesheet", "", kValue, false, true},
    {"-dograb", "", {}},
    {"-nograb", "", {}},
    {"-reverse", "", {}},
    {"-sync", "", {}},
    {"-widgetcount", "", {}},
    {"-qmljsdebugger", "", kValue, true, true},
};
constexpr std::size_t kHelpOption = 0, kVersionOption = 1, kOwnOptions = 2;

}  // namespace

WindowCall read_window_call(const std::vector<std::string>& arguments, bool qt_options) {
  const std::span<const Option> table =
      std::span<const Option>(kWindowOptions).first(qt_options ? std::size(kWindowOptions) : kOwnOptions);
  std::vector<std::string> files;
  std::string error;
  for (const Argument& argument : read_arguments(arguments, table, false)) {
    switch (argument.kind) {
      case Argument::Kind::File: files.push_back(argument.given); break;
      case Argument::Kind::Error:
        if (error.empty()) error = argument.message;
        break;
      case Argument::Kind::Option:
        // --help or --version anywhere before "--" wins over everything else.
        if (argument.option == kHelpOption) return {WindowCall::Action::Help, {}, {}};
        if (argument.option == kVersionOption) return {WindowCall::Action::Version, {}, {}};
        break;  // Qt's own, for Qt to read
    }
  }
  if (error.empty() && files.size() > 1)
    error = "Okno otwiera jeden plik naraz (podano " + std::to_string(files.size()) + "); wiele plików zamienia adif2lxt";
  if (!error.empty()) return {WindowCall::Action::Usage, {}, error};
  return {WindowCall::Action::Open, files.empty() ? std::string() : files.front(), {}};
}

namespace {

constexpr const char* kHelp =
    "Użycie: torvane [PLIK.adi]\n"
    "\n"
    "Otwiera okno konwertera logu ADIF do formatu logu Brantel (.lxt). Podany plik\n"
    "trafia, z pełną ścieżką, do pola \"Plik źródłowy\"; konwersja zaczyna się\n"
    "dopiero po przycisku Start lub klawiszu Enter. Log .lxt powstaje obok pliku\n"
    "źródłowego. Log .lxt zamienia z powrotem na plik ADIF (moj.lxt daje\n"
    "moj_lxt.adi). Bez okna, także wiele plików naraz, zamieniają je programy\n"
    "adif2lxt i lxt2adif.\n"
    "\n"
    "Opcje:\n"
    "  --help      wypisuje ten opis\n"
    "  --version   wypisuje wersję programu\n"
    "  --          kończy opcje (dla pliku o nazwie zaczynającej się od \"-\")";

}  // namespace

std::optional<WindowAnswer> answer_window_call(const WindowCall& call) {
  switch (call.action) {
    case WindowCall::Action::Open:
      return std::nullopt;
    case WindowCall::Action::Help:
      return WindowAnswer{kHelp, kProgramCaption, false, 0};
    case WindowCall::Action::Version:
      return WindowAnswer{kVersionText, kProgramCaption, false, 0};
    case WindowCall::Action::Usage:
      break;
  }
  return WindowAnswer{call.message + "." + help_hint("torvane"), kErrorCaption, true, 2};
}

std::optional<int> answer_on_console(const WindowCall& call, std::ostream& out, std::ostream& err) {
  const std::optional<WindowAnswer> answer = answer_window_call(call);
  if (!answer) return std::nullopt;
  if (answer->error)
    err << kErrorPrefix << answer->text << '\n' << std::flush;
  else
    out << answer->text << '\n' << std::flush;
  return answer->status;
}

}  // namespace front

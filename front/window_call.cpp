// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_call.h"

#include <algorithm>
#include <string_view>

#include "front/failure.h"
#include "front/texts.h"

namespace front {

namespace {

// The options every Qt program takes (Qt reads them itself), with "-" or
// "--": those followed by a value, and those alone.
constexpr std::string_view kQtOptionsWithValue[] = {
    "-display", "-geometry", "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle", "-session", "-style", "-stylesheet"};
constexpr std::string_view kQtFlags[] = {"-dograb", "-nograb", "-reverse", "-sync", "-widgetcount"};

template <std::size_t N>
bool among(std::string_view option, const std::string_view (&options)[N]) {
  return std::find(std::begin(options), std::end(options), option) != std::end(options);
}

}  // namespace

WindowCall read_window_call(const std::vector<std::string>& arguments, bool qt_options) {
  WindowCall call;
  std::vector<std::string> files;
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string_view option = argument;
    if (option.starts_with("--")) option.remove_prefix(1);
    const std::string_view name = option.substr(0, option.find('='));
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "--version")) {
      return {argument == "--help" ? WindowCall::Action::Help : WindowCall::Action::Version, {}, {}};
    } else if (options && qt_options && among(option, kQtOptionsWithValue)) {
      if (++i == arguments.size() && call.message.empty())
        call.message = "Opcja " + quoted(argument) + " wymaga wartości";
    } else if (options && qt_options && (among(option, kQtFlags) || (name != option && among(name, kQtOptionsWithValue)) ||
                           name == "-qmljsdebugger")) {
      // Qt's own, for Qt to read
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      if (call.message.empty()) call.message = "Nieznana opcja " + quoted(argument);
    } else {
      files.push_back(argument);
    }
  }
  if (call.message.empty() && files.size() > 1)
    call.message = "Okno otwiera jeden plik naraz (podano " + std::to_string(files.size()) +
                   "); wiele plików zamienia adif2lxt";
  if (!call.message.empty()) {
    call.action = WindowCall::Action::Usage;
  } else if (!files.empty()) {
    call.file = files.front();
  }
  return call;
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
  return WindowAnswer{call.message + ". Opis: torvane --help", kErrorCaption, true, 2};
}

std::optional<int> answer_on_console(const WindowCall& call, std::ostream& out, std::ostream& err) {
  const std::optional<WindowAnswer> answer = answer_window_call(call);
  if (!answer) return std::nullopt;
  if (answer->error)
    err << "Błąd: " << answer->text << '\n' << std::flush;
  else
    out << answer->text << '\n' << std::flush;
  return answer->status;
}

}  // namespace front

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_call.h"

#include <iterator>
#include <span>
#include <string_view>

#include "engine/log_line.h"
#include "front/arguments.h"
#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/texts.h"

namespace front {

namespace {

// The window program's own options, then the options of every Qt program
// (Qt reads them itself), with "-" or "--": those followed by a value, those
// alone, and one whose value comes after "=".
constexpr std::string_view kValue = "wartości";
// The order matters: a parsed option is known by its index here, and the constants below name the
// first seven rows. The program's own options must stay in front, because a call without Qt's
// options uses only that leading part of the table. A new option of the program goes before
// "-display", with its own constant and a larger kOwnOptions.
constexpr Option kWindowOptions[] = {
    {"--help", "", {}},
    {"--version", "", {}},
    {"--follow", "", {}},
    {"--log", "", "nazwy pliku logu"},
    {"--udp", "", "adresu ADRES:PORT", /*joined_only=*/true},
    {"--since", "", "daty RRRR-MM-DD"},
    {"--tray", "", {}},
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
// These must match the rows above one for one; kOwnOptions is the number of the program's own
// rows, not an index.
constexpr std::size_t kHelpOption = 0, kVersionOption = 1, kFollowOption = 2, kLogOption = 3, kUdpOption = 4,
                      kSinceOption = 5, kTrayOption = 6, kOwnOptions = 7;

// A sentence's text without its point: the answer ends it.
std::string without_point(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Starts from a fresh WindowCall, so that files and options gathered before the answer was decided
// do not reach the caller.
WindowCall answer_only(WindowCall::Action action, const std::string& message) {
  WindowCall call;
  call.action = action;
  call.message = message;
  return call;
}

}  // namespace

// Works in two steps: the loop gathers files, options and the first error, then the checks after
// it judge combinations, which can't be known until the whole line is read. An error does not end
// the loop, since a later --help or --version must still win. For example, "--since x --help"
// gives the help, not the complaint about the date.
WindowCall read_window_call(const std::vector<std::string>& arguments, bool qt_options) {
  const std::span<const Option> table =
      std::span<const Option>(kWindowOptions).first(qt_options ? std::size(kWindowOptions) : kOwnOptions);
  std::vector<std::string> files;
  // `needs_follow` holds the first option that makes sense only with --follow or --tray, to be
  // named in the message if neither comes. It is checked after the loop, so "--log a.lxt --follow
  // b.adi" is as good as the other order.
  std::string error, needs_follow;
  WindowCall call;
  const auto wrong = [&](std::string message) {
    // Keeps the first error only; mistakes found in the loop therefore come before those of the
    // checks after it.
    if (error.empty()) error = std::move(message);
  };
  for (const Argument& argument : read_arguments(arguments, table, false)) {
    switch (argument.kind) {
      case Argument::Kind::File: files.push_back(argument.given); break;
      case Argument::Kind::Error: wrong(argument.message); break;
      case Argument::Kind::Option:
        // --help or --version anywhere before "--" wins over everything else.
        if (argument.option == kHelpOption) return answer_only(WindowCall::Action::Help, {});
        if (argument.option == kVersionOption) return answer_only(WindowCall::Action::Version, {});
        if (argument.option == kFollowOption) call.follow = true;
        if (argument.option == kTrayOption) call.tray = true;
        if (argument.option == kLogOption) {
          call.log = argument.value;
          if (needs_follow.empty()) needs_follow = argument.given;
        }
        if (argument.option == kSinceOption) {
          call.since = argument.value;
          // iso_date gives 0 for a text it does not take as a date. The message loses its point
          // because answer_window_call adds one.
          if (engine::iso_date(argument.value) == 0) wrong(without_point(bad_date_text(argument.value)));
          if (needs_follow.empty()) needs_follow = argument.given;
        }
        if (argument.option == kUdpOption) {
          call.udp = true;
          // A bare "--udp" leaves `udp_address` empty, and there is nothing to check. With "=",
          // the address and port are read only to test the text; the call carries the text itself.
          if (argument.given.find('=') != std::string::npos) {
            call.udp_address = argument.value;
            std::uint32_t address = 0;
            std::uint16_t port = 0;
            if (!read_udp_address(argument.value, address, port)) wrong(without_point(bad_udp_text(argument.value)));
          }
          // Named by hand, as `given` may also hold "=" and the address.
          if (needs_follow.empty()) needs_follow = "--udp";
        }
        break;  // Qt's own, for Qt to read
    }
  }
  if (call.follow && files.empty()) wrong("Opcja \"--follow\" wymaga pliku źródłowego");
  // --tray alone is enough here, because the window then follows what the settings hold.
  if (!call.follow && !call.tray && !needs_follow.empty())
    wrong("Opcja \"" + needs_follow + "\" działa tylko z --follow albo --tray");
  // Several files are allowed only with --follow; --tray does not lift this limit.
  if (!call.follow && files.size() > 1)
    wrong("Okno otwiera jeden plik naraz (podano " + std::to_string(files.size()) + "); wiele plików zamienia adif2lxt");
  // From here on the call is valid; any mistake has replaced it with a Usage answer that holds
  // only the message.
  if (!error.empty()) return answer_only(WindowCall::Action::Usage, error);
  if (call.follow) call.sources = files;
  call.action = WindowCall::Action::Open;
  // When following, the first source is also given as `file`, so it is in both `file` and
  // `sources`.
  call.file = files.empty() ? std::string() : files.front();
  return call;
}

namespace {

constexpr const char* kWindowHelp =
    "Użycie: torvane [PLIK.adi]\n"
    "       torvane --follow PLIK.adi... [--log PLIK.lxt] [--udp[=ADRES:PORT]]\n"
    "               [--since RRRR-MM-DD] [--tray]\n"
    "       torvane --tray\n"
    "\n"
    "Otwiera okno konwertera logu ADIF do formatu logu Brantel (.lxt). Podany plik\n"
    "trafia, z pełną ścieżką, do pola \"Plik źródłowy\"; konwersja zaczyna się\n"
    "dopiero po przycisku Start lub klawiszu Enter. Log .lxt powstaje obok pliku\n"
    "źródłowego. Log .lxt zamienia z powrotem na plik ADIF (moj.lxt daje\n"
    "moj_lxt.adi). Bez okna, także wiele plików naraz, zamieniają je programy\n"
    "adif2lxt i lxt2adif.\n"
    "\n"
    "Opcje:\n"
    "  --follow    otwiera okno, które od razu śledzi podane pliki, jak Start\n"
    "              przy zaznaczonym \"Śledź plik\"\n"
    "  --log PLIK  log, do którego trafiają QSO śledzonych plików\n"
    "  --udp[=ADRES:PORT]  także datagramy WSJT-X (domyślnie 127.0.0.1:2237)\n"
    "  --since RRRR-MM-DD  tylko QSO od tego dnia\n"
    "  --tray      okno w zasobniku systemowym; bez --follow śledzi to, co\n"
    "              zapamiętały ustawienia\n"
    "  --help      wypisuje ten opis\n"
    "  --version   wypisuje wersję programu\n"
    "  --          kończy opcje (dla pliku o nazwie zaczynającej się od \"-\")";

}  // namespace

// No value means that the window is to be opened, so the caller must test for that before it uses
// the answer.
std::optional<WindowAnswer> answer_window_call(const WindowCall& call) {
  switch (call.action) {
    case WindowCall::Action::Open:
      return std::nullopt;
    case WindowCall::Action::Help:
      return WindowAnswer{kWindowHelp, kProgramCaption, false, 0};
    case WindowCall::Action::Version:
      return WindowAnswer{kVersionText, kProgramCaption, false, 0};
    case WindowCall::Action::Usage:
      break;
  }
  // Only Usage reaches this line. The point added here is the one that messages are stored
  // without, and the hint to --help follows it.
  return WindowAnswer{call.message + "." + help_hint("torvane"), kErrorCaption, true, 2};
}

// An exit status of 0 and no value are different: "--version" gives 0 and the program should end,
// while a call that opens the window gives nothing. The error prefix is added only here, as the
// answer's text is also meant for a box, where the caption tells that it is an error.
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

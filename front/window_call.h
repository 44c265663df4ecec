// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_WINDOW_CALL_H
#define TORVANE_FRONT_WINDOW_CALL_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace front {

/// What the window program was asked for on its command line.
struct WindowCall {
  enum class Action {
    Open,     ///< open the window, with `file` (when not empty) in the edit box
    Help,     ///< print the help text and end
    Version,  ///< print the version and end
    Usage,    ///< print `message` and the hint to --help, and end with status 2
  };
  Action action = Action::Open;
  std::string file;
  std::string message;
  /// --follow SOURCE...: the window opens following them (the first run as
  /// Start makes it); --tray alone: following what the settings hold.
  bool follow = false, tray = false;
  std::vector<std::string> sources{};
  std::string log{};    ///< --log FILE
  bool udp = false;     ///< --udp[=ADDRESS:PORT]
  std::string udp_address{};
  std::string since{};  ///< --since DATE, as given
};

/// Reads the arguments (the program's name left out): at most one file,
/// --help, --version, -- before a name that starts with "-"; --follow with
/// its sources (any number), --log, --udp, --since and --tray (--log, --udp
/// and --since only with --follow or --tray); and, when
/// `qt_options` (the Qt window), the options of every Qt program (-platform
/// NAME, -style=NAME and the like), which Qt reads itself. --help or
/// --version anywhere before -- wins over everything else, so that they
/// answer whatever else the line holds.
WindowCall read_window_call(const std::vector<std::string>& arguments, bool qt_options = true);

/// The answer to a call that opens no window: its text (no line end), the
/// caption of the box that shows it where there is no console, whether it
/// tells an error, and the exit status after it.
struct WindowAnswer {
  std::string text;
  std::string caption;
  bool error = false;
  int status = 0;
};
/// The help, the version, or what is wrong with the call; nothing for a
/// call that opens the window.
std::optional<WindowAnswer> answer_window_call(const WindowCall& call);

/// Prints the answer to a call that opens no window on the console (an
/// error on `err` after "Błąd: "), and gives the exit status then; nothing
/// for a call that opens the window.
std::optional<int> answer_on_console(const WindowCall& call, std::ostream& out, std::ostream& err);

}  // namespace front

#endif  // TORVANE_FRONT_WINDOW_CALL_H

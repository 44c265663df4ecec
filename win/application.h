// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_WIN_APPLICATION_H
#define TORVANE_WIN_APPLICATION_H

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

#include "front/run_handler.h"

namespace win {

/// Registers the class of the windows named `name`: the dialog colour, the
/// program's icon when `with_icon`, the `cursor` (IDC_...). Each window sets
/// its own procedure once it is made.
bool register_window_class(const wchar_t* name, bool with_icon, const wchar_t* cursor);

/// A modal box with the text, the caption, one OK button and the icon.
void show_message_box(HWND owner, const std::string& text, const std::string& caption, bool error);

/// The program's application object: its standard error report and its
/// message loop.
class TApplication {
 public:
  /// Shows `error`, a failure that left an event handler, in a message box
  /// with the error icon; the program goes on.
  static void report(const std::exception& error);

  /// Runs the message loop until the program ends; `dialog` is the window
  /// whose keys (Tab, access keys) move between its controls.
  static int run(HWND dialog);

  /// The screen's dots per inch, which the windows are scaled to.
  static int dpi();
  /// The system's font for dialogs, at the screen's DPI.
  static HFONT font();
};

/// Runs an event handler; a failure that leaves it goes to the standard error
/// report.
template <typename Handler>
void run_handler(Handler&& handler) { front::run_handler<TApplication>(std::forward<Handler>(handler)); }

}  // namespace win

#endif  // TORVANE_WIN_APPLICATION_H

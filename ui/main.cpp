// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The program torvane: the main window and its message loop. A file given on
// the command line (as a file manager's "Open with" does) waits in the edit
// box; --help and --version answer on the console without a window.
#include <csignal>
#include <iostream>

#include "front/window_call.h"
#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write with a message instead
  // Read before Qt starts, so that --help, --version and a wrong call need
  // no display.
  const front::WindowCall call = front::read_window_call({argv + 1, argv + argc});
  if (const auto status = front::answer_on_console(call, std::cout, std::cerr)) return *status;
  ui::TApplication Application(argc, argv);
  ui::TForm1 Form1(call.file.empty() ? QString() : ui::full_source_path(call.file));
  Form1.show();
  return Application.exec();
}

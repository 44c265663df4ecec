// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_CONSOLE_PROGRESS_DISPLAY_H
#define TORVANE_CLI_CONSOLE_PROGRESS_DISPLAY_H

#include <ostream>

#include "engine/progress_display.h"
#include "front/failure.h"

namespace cli {

/// A run's display on a terminal: no progress window.
class ConsoleProgressDisplay : public engine::ProgressDisplay {
 public:
  /// What the run says while it waits goes to `err`.
  explicit ConsoleProgressDisplay(std::ostream& err) : err_(err) {}
  void create_progress() override {}
  void set_progress_maximum(std::uint64_t) override {}
  void show_progress() override {}
  void set_progress_position(std::uint64_t) override {}
  void repaint_progress() override {}
  void waiting_for(const std::string& path) override { err_ << front::waiting_text(path) << '\n' << std::flush; }
  void close_progress() noexcept override {}

 private:
  std::ostream& err_;
};

}  // namespace cli

#endif  // TORVANE_CLI_CONSOLE_PROGRESS_DISPLAY_H

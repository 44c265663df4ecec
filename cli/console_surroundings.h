// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_CONSOLE_SURROUNDINGS_H
#define TORVANE_CLI_CONSOLE_SURROUNDINGS_H

#include "engine/surroundings.h"

namespace cli {

/// A run's surroundings on a terminal: no progress window.
class ConsoleSurroundings : public engine::Surroundings {
 public:
  void create_progress() override {}
  void set_progress_maximum(std::uint64_t) override {}
  void show_progress() override {}
  void set_progress_position(std::uint64_t) override {}
  void repaint_progress() override {}
  void close_progress() noexcept override {}
};

}  // namespace cli

#endif  // TORVANE_CLI_CONSOLE_SURROUNDINGS_H

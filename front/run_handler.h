// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_RUN_HANDLER_H
#define TORVANE_FRONT_RUN_HANDLER_H

#include <exception>
#include <utility>

namespace front {

/// Runs an event handler; a failure that leaves it goes to `Application`'s
/// standard error report (its static report(const std::exception&)), never
/// out through the toolkit's own code.
template <typename Application, typename Handler>
void run_handler(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    Application::report(error);
  }
}

}  // namespace front

#endif  // TORVANE_FRONT_RUN_HANDLER_H

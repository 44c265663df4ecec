// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_PROGRESS_DISPLAY_H
#define TORVANE_ENGINE_PROGRESS_DISPLAY_H

#include <cstdint>
#include <string>

namespace engine {

/// What a conversion run needs of the program around it: a progress window.
/// The windows, the command line and the tests each give their own. What the
/// run ends with it returns (engine/conversion.h); telling it is theirs.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  /// A new, hidden progress window whose bar runs from 0.
  virtual void create_progress() = 0;
  virtual void set_progress_maximum(std::uint64_t maximum) = 0;
  /// Makes the window visible without waiting for anything.
  virtual void show_progress() = 0;
  virtual void set_progress_position(std::uint64_t position) = 0;
  /// Brings the window up to date at once.
  virtual void repaint_progress() = 0;
  /// The run waits for another one writing the file at `path`: told once,
  /// after a second of waiting.
  virtual void waiting_for(const std::string& path) = 0;
  /// The window disappears for good. Never throws.
  virtual void close_progress() noexcept = 0;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_PROGRESS_DISPLAY_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_PROGRESS_PROGRESS_DISPLAY_H
#define TORVANE_FRONT_PROGRESS_PROGRESS_DISPLAY_H

#include <cstdint>

#include "engine/progress_display.h"
#include "front/failure.h"
#include "front/progress_scale.h"

namespace front {

/// A run's display in a window program: a progress window whose bar is
/// drawn as ProgressScale says. Each toolkit gives the window and its bar.
class ScaledProgressDisplay : public engine::ProgressDisplay {
 public:
  void create_progress() final {
    scale_.start();
    waiting_ = false;
    open_window();
  }
  void set_progress_maximum(std::uint64_t maximum) final {
    scale_.set_maximum(maximum);
    set_bar_range(scale_.bar_maximum());
  }
  void set_progress_position(std::uint64_t position) final { scale_.set_position(position); }
  void repaint_progress() final {
    const int width = bar_width();
    // While the run waits for another writer, drawn at every try: the
    // window's own events go on (see draw_bar).
    if (width >= 0 && (waiting_ || scale_.redraw_due(width))) draw_bar(scale_.bar_position());
  }
  /// The progress window shows that the run waits, in its title.
  void waiting_for(const std::string& path) final {
    waiting_ = true;
    show_progress();
    show_title(waiting_text(path));
  }

 protected:
  /// Creates the hidden progress window.
  virtual void open_window() = 0;
  /// The bar runs from 0 to `maximum` (nothing without a window).
  virtual void set_bar_range(int maximum) = 0;
  /// The bar's width in pixels; -1 without a window.
  virtual int bar_width() const = 0;
  /// The bar shows `position`, and the window is brought up to date at once.
  virtual void draw_bar(int position) = 0;
  /// The window's title reads `text` (nothing without a window).
  virtual void show_title(const std::string& text) = 0;

 private:
  ProgressScale scale_;
  bool waiting_ = false;
};

}  // namespace front

#endif  // TORVANE_FRONT_PROGRESS_PROGRESS_DISPLAY_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_WIN_WIN_PROGRESS_DISPLAY_H
#define TORVANE_WIN_WIN_PROGRESS_DISPLAY_H

#include <windows.h>

#include <memory>

#include "front/scaled_progress_display.h"
#include "win/Unit2.h"

namespace win {

/// A conversion run's display in the Windows windows. While the
/// progress window is shown the main window takes no input, and whatever
/// the user clicks or types is dropped, so that a run cannot be started twice
/// or its windows closed under it; the windows go on painting themselves.
class WinProgressDisplay : public front::ScaledProgressDisplay {
 public:
  explicit WinProgressDisplay(HWND main_window) : main_window_(main_window) {}
  ~WinProgressDisplay() override;

  void show_progress() override;
  void close_progress() noexcept override;

  /// True while a run shows its progress window.
  bool running() const { return blocking_; }

 private:
  // The progress window and its bar, as the scale draws them.
  void open_window() override;
  void set_bar_range(int maximum) override;
  int bar_width() const override;
  void draw_bar(int position) override;
  void show_title(const std::string& text) override;
  /// Lets the windows paint themselves; input is dropped.
  void pump();
  void block_input(bool block);

  HWND main_window_;
  std::unique_ptr<TForm2> Form2;
  bool blocking_ = false;
};

}  // namespace win

#endif  // TORVANE_WIN_WIN_PROGRESS_DISPLAY_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_PROGRESS_SCALE_H
#define TORVANE_FRONT_PROGRESS_SCALE_H

#include <chrono>
#include <cstdint>

namespace front {

/// A run's progress as a bar shows it: bytes scaled into the bar's 32-bit
/// range (a source of more than 2 GB still moves it right), and when drawing
/// it is worth it. Drawing costs far more than a record: the bar is drawn when
/// its filled width changes, at most every kRedrawEvery, and always when full.
class ProgressScale {
 public:
  static constexpr std::chrono::milliseconds kRedrawEvery{25};

  /// A new run: nothing to show yet.
  void start();
  void set_maximum(std::uint64_t maximum);
  void set_position(std::uint64_t position) {
    position_ = position;
    changed_ = true;
  }

  /// The bar's range: 0 to this.
  int bar_maximum() const { return static_cast<int>(maximum_ >> shift_); }
  /// What the bar shows for the position.
  int bar_position() const { return static_cast<int>(position_ >> shift_); }

  /// True when the bar, `bar_width` pixels wide, is to be drawn now; the
  /// drawing then counts as done.
  bool redraw_due(int bar_width);

 private:
  std::uint64_t maximum_ = 0;
  std::uint64_t position_ = 0;
  unsigned shift_ = 0;               // positions are shifted right to fit the bar's range
  std::uint64_t next_pixel_at_ = 0;  // the position that fills one more pixel
  bool changed_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point drawn_at_;
};

}  // namespace front

#endif  // TORVANE_FRONT_PROGRESS_SCALE_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/progress_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace front {

// Clears the maximum too, so set_maximum() has to come after it. With drawn_ false the first
// drawing does not wait for kRedrawEvery.
void ProgressScale::start() { *this = ProgressScale(); }

// A maximum of 3000000000 is above INT_MAX, so shift_ becomes 1 and the bar runs to 1500000000.
void ProgressScale::set_maximum(std::uint64_t maximum) {
  maximum_ = maximum;
  shift_ = 0;
  while ((maximum >> shift_) > static_cast<std::uint64_t>(INT_MAX)) ++shift_;
}

bool ProgressScale::redraw_due(int bar_width) {
  if (!changed_) return false;
  changed_ = false;
  const bool full = position_ >= maximum_;
  if (position_ < next_pixel_at_ && !full) return false;
  const double width = std::max(1, bar_width);
  const double fraction = maximum_ == 0 ? 1.0 : static_cast<double>(position_) / static_cast<double>(maximum_);
  const double pixel = std::floor(fraction * width);
  // With a maximum of 1000 and 265 pixels, position 100 fills 26 of them, and the 27th is full at
  // 102.
  next_pixel_at_ = static_cast<std::uint64_t>(std::ceil((pixel + 1) / width * static_cast<double>(maximum_)));
  const auto now = std::chrono::steady_clock::now();
  if (!full && drawn_ && now - drawn_at_ < kRedrawEvery) return false;
  drawn_ = true;
  drawn_at_ = now;
  return true;
}

}  // namespace front

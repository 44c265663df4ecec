// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/progress_scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(ProgressScaleTest, FitsAnySizeIntoTheBarsRange) {
  const std::uint64_t sizes[] = {0, 1, 100, INT_MAX, std::uint64_t{INT_MAX} + 1, std::uint64_t{5} << 32, UINT64_MAX};
  for (const std::uint64_t size : sizes) {
    SCOPED_TRACE(size);
    front::ProgressScale scale;
    scale.set_maximum(size);
    EXPECT_GE(scale.bar_maximum(), 0);
    scale.set_position(size / 2);
    if (size >= 100) {
      EXPECT_NEAR(static_cast<double>(scale.bar_position()) / scale.bar_maximum(), 0.5, 0.01);
    }
    scale.set_position(size);
    EXPECT_EQ(scale.bar_position(), scale.bar_maximum());
  }
}

TEST(ProgressScaleTest, DrawsWhenTheFilledWidthChangesAndAlwaysWhenFull) {
  front::ProgressScale scale;
  scale.start();
  scale.set_maximum(1000);
  scale.set_position(1);
  EXPECT_TRUE(scale.redraw_due(100));   // the first move
  EXPECT_FALSE(scale.redraw_due(100));  // nothing changed since
  scale.set_position(9);
  EXPECT_FALSE(scale.redraw_due(100));  // still the same pixel of 100
  scale.set_position(1000);
  EXPECT_TRUE(scale.redraw_due(100));  // full: drawn however soon
  scale.start();                       // a new run starts empty
  EXPECT_EQ(scale.bar_position(), 0);
  scale.set_position(0);
  EXPECT_TRUE(scale.redraw_due(100));  // a run over an empty file ends full at once
}

}  // namespace

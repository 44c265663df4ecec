// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_LAYOUT_H
#define TORVANE_FRONT_LAYOUT_H

// Where the windows' controls stand, in pixels at 96 dots per inch, inside
// the windows' client areas.
namespace front {

struct Box {
  int left, top, width, height;
};

inline constexpr Box kMainClient{0, 0, 414, 114};  // centred on the screen
inline constexpr Box kLabel1{32, 8, 66, 13};
inline constexpr Box kEdit1{24, 24, 273, 21};
inline constexpr Box kButton4{320, 24, 65, 25};  // Wybierz
inline constexpr Box kButton1{112, 64, 185, 25};  // Start
inline constexpr Box kButton3{320, 64, 65, 25};  // Koniec
inline constexpr Box kButton2{24, 64, 65, 25};  // Info

inline constexpr Box kProgressClient{352, 241, 295, 63};  // on the screen, not centred
inline constexpr Box kProgressBar1{16, 24, 265, 16};

/// `pixels` at 96 dots per inch on a screen of `dpi`.
constexpr int scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

}  // namespace front

#endif  // TORVANE_FRONT_LAYOUT_H

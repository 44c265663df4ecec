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

inline constexpr Box kMainClient{0, 0, 414, 278};  // centred on the screen
inline constexpr Box kLabel1{32, 8, 66, 13};
inline constexpr Box kEdit1{24, 24, 273, 21};
inline constexpr Box kButton4{320, 24, 65, 25};  // Wybierz
// The row of what a run does beyond converting: under the source's row.
inline constexpr Box kCheckBox1{24, 60, 185, 17};  // Dopisz tylko nowe QSO
inline constexpr Box kLabel2{226, 62, 50, 13};     // Od dnia
inline constexpr Box kEdit2{280, 58, 105, 21};     // the date, YYYY-MM-DD
inline constexpr Box kCheckBox2{24, 84, 185, 17};  // Śledź plik
inline constexpr Box kCheckBox3{40, 108, 185, 17};  // także z WSJT-X przez UDP (under Śledź plik)
inline constexpr Box kEdit3{280, 104, 105, 21};     // its ADDRESS:PORT
// Where the window lives: starting with the system and the tray.
inline constexpr Box kCheckBox4{24, 136, 240, 17};   // Uruchamiaj przy starcie systemu
inline constexpr Box kButton5{300, 132, 85, 25};     // Do zasobnika
inline constexpr Box kCheckBox5{24, 160, 240, 17};   // Powiadomienia o dopisanych QSO
// The buttons' row, under those rows.
inline constexpr int kButtonsTop = 192;
inline constexpr Box kButton1{112, kButtonsTop, 185, 25};  // Start
inline constexpr Box kButton3{320, kButtonsTop, 65, 25};  // Koniec
inline constexpr Box kButton2{24, kButtonsTop, 65, 25};  // Info
// The status line while a source is followed: room for three lines.
inline constexpr Box kLabel3{24, 226, 366, 42};

inline constexpr Box kProgressClient{352, 241, 295, 63};  // on the screen, not centred
inline constexpr Box kProgressBar1{16, 24, 265, 16};

/// `pixels` at 96 dots per inch on a screen of `dpi`.
constexpr int scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

}  // namespace front

#endif  // TORVANE_FRONT_LAYOUT_H

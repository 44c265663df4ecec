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

inline constexpr Box kMainClient{0, 0, 414, 322};  // centred on the screen
inline constexpr Box kLabel1{32, 8, 66, 13};
inline constexpr Box kEdit1{24, 24, 273, 21};
inline constexpr Box kButton4{320, 24, 65, 25};  // Wybierz
// The log's row, under the source's: empty, the log beside each source.
inline constexpr Box kLabel4{32, 52, 90, 13};    // Zapisz do logu
inline constexpr Box kEdit4{24, 68, 273, 21};
inline constexpr Box kButton6{320, 68, 65, 25};  // its own Wybierz
// The row of what a run does beyond converting: under the log's row.
inline constexpr Box kCheckBox1{24, 104, 185, 17};  // Dopisz tylko nowe QSO
inline constexpr Box kLabel2{226, 106, 50, 13};     // Od dnia
inline constexpr Box kEdit2{280, 102, 105, 21};     // the date, YYYY-MM-DD
inline constexpr Box kCheckBox2{24, 128, 185, 17};  // Śledź plik
inline constexpr Box kCheckBox3{40, 152, 185, 17};  // także z WSJT-X przez UDP (under Śledź plik)
inline constexpr Box kEdit3{280, 148, 105, 21};     // its ADDRESS:PORT
// Where the window lives: starting with the system and the tray.
inline constexpr Box kCheckBox4{24, 180, 240, 17};   // Uruchamiaj przy starcie systemu
inline constexpr Box kButton5{300, 176, 85, 25};     // Do zasobnika
inline constexpr Box kCheckBox5{24, 204, 240, 17};   // Powiadomienia o dopisanych QSO
// The buttons' row, under those rows.
inline constexpr int kButtonsTop = 236;
inline constexpr Box kButton1{112, kButtonsTop, 185, 25};  // Start
inline constexpr Box kButton3{320, kButtonsTop, 65, 25};  // Koniec
inline constexpr Box kButton2{24, kButtonsTop, 65, 25};  // Info
// The status line while a source is followed: room for three lines.
inline constexpr Box kLabel3{24, 270, 366, 42};

inline constexpr Box kProgressClient{352, 241, 295, 63};  // on the screen, not centred
inline constexpr Box kProgressBar1{16, 24, 265, 16};

/// `pixels` at 96 dots per inch on a screen of `dpi`.
constexpr int scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

}  // namespace front

#endif  // TORVANE_FRONT_LAYOUT_H

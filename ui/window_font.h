// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_WINDOW_FONT_H
#define TORVANE_UI_WINDOW_FONT_H

#include <QApplication>
#include <QFont>

namespace ui {

/// The windows' font: the desktop's sans font at 8 points.
inline QFont window_font() {
  QFont font = QApplication::font();
  font.setPointSize(8);
  return font;
}

}  // namespace ui

#endif  // TORVANE_UI_WINDOW_FONT_H

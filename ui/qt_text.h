// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_QT_TEXT_H
#define TORVANE_UI_QT_TEXT_H

// Texts between the engine (UTF-8, byte paths) and Qt (QString), in one
// place; and the windows' message box, which shows them.

#include <QString>
#include <string>

class QWidget;

namespace ui {

/// The byte path the engine opens for a path typed or chosen in a window.
std::string path_bytes(const QString& path);
/// An engine text (UTF-8) for a window.
QString window_text(const std::string& text);

/// Shows a modal box with one OK button: the windows' message box; its
/// details, when there are any, a click away.
void show_message_box(QWidget* parent, const QString& text, const QString& caption, bool error,
                      const QString& details = {});

}  // namespace ui

#endif  // TORVANE_UI_QT_TEXT_H

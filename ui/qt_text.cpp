// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "ui/qt_text.h"

#include <QFile>
#include <QMessageBox>

namespace ui {

std::string path_bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString window_text(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void show_message_box(QWidget* parent, const QString& text, const QString& caption, bool error,
                      const QString& details) {
  // A long path is broken at a folder's separator, where a line may end
  // (an invisible space after each), not where the line breaking finds a
  // place of its own.
  QString shown = text;
  shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, caption, shown, QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_UNIT2_H
#define TORVANE_UI_UNIT2_H

#include <QWidget>

class QCloseEvent;
class QProgressBar;

namespace ui {

/// The progress window of one conversion: a small window with one bar. It is
/// created hidden, and closing it destroys it.
class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QProgressBar* ProgressBar1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormClose(QCloseEvent* event);
};

}  // namespace ui

#endif  // TORVANE_UI_UNIT2_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_QT_PROGRESS_DISPLAY_H
#define TORVANE_UI_QT_PROGRESS_DISPLAY_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "front/scaled_progress_display.h"
#include "ui/Unit2.h"
#include "ui/qt_text.h"

namespace ui {

/// A conversion run's display in the windows. While the progress window
/// is shown no click, key or close request reaches any window: they are
/// swallowed, so that a run cannot be started twice or its windows closed
/// under it. The bar is drawn as front::ProgressScale says.
class QtProgressDisplay : public QObject, public front::ScaledProgressDisplay {
 public:
  explicit QtProgressDisplay(QWidget* main_window);
  ~QtProgressDisplay() override;

  void show_progress() override;
  void close_progress() noexcept override;

  /// The run's progress window while it exists.
  TForm2* progress_window() const { return Form2; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window and its bar.
  void open_window() override;
  void set_bar_range(int maximum) override;
  int bar_width() const override;
  void draw_bar(int position) override;
  void show_title(const std::string& text) override;

 private:
  void block_input(bool block);

  QWidget* main_window_;
  QPointer<TForm2> Form2;
  bool blocking_ = false;
  bool closing_ = false;
};

}  // namespace ui

#endif  // TORVANE_UI_QT_PROGRESS_DISPLAY_H

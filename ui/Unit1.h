// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_UNIT1_H
#define TORVANE_UI_UNIT1_H

#include <QWidget>

#include "front/window_follow.h"
#include "ui/qt_progress_display.h"

class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

/// The main window: the source path and the four commands.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// `source`: the file the edit box starts with (one given on the command
  /// line); nothing starts until Start or Enter.
  explicit TForm1(const QString& source = {}, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button4;
  QCheckBox* CheckBox1;  ///< Dopisz tylko nowe QSO
  QLabel* Label2;
  QLineEdit* Edit2;      ///< Od dnia
  QCheckBox* CheckBox2;  ///< Śledź plik
  QCheckBox* CheckBox3;  ///< także z WSJT-X przez UDP
  QLineEdit* Edit3;      ///< its ADDRESS:PORT
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* Button2;
  QFileDialog* OpenDialog1;
  QLabel* Label3;  ///< the status line while a source is followed
  QTimer* Timer1;  ///< looks at a followed source

  /// The conversion's display, for the tests to look at.
  QtProgressDisplay& display() { return display_; }

  /// The Info box's text.
  static QString info_text();

  void Button4Click();
  void Button1click();
  /// A key typed into Edit1: Enter starts the run; the others are the box's.
  void Edit1KeyPress(char key);
  void Edit2KeyPress(char key);
  void Button2Click();
  void Button3click();
  void Timer1Timer();
  // Stops following: the QSOs of datagrams not written are told in a box.
  void stop_following();
  /// Whether a source is followed.
  bool following() const { return following_.following(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls as front/ says they are now.
  void show_states();

  QtProgressDisplay display_;
  front::WindowFollowing following_;
  bool filter_hooked_ = false;
};

}  // namespace ui

#endif  // TORVANE_UI_UNIT1_H

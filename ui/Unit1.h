// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_UNIT1_H
#define TORVANE_UI_UNIT1_H

#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/settings.h"
#include "front/tray.h"
#include "front/window_follow.h"
#include "front/window_start.h"
#include "ui/qt_progress_display.h"

class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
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
  QLabel* Label4;        ///< Zapisz do logu
  QLineEdit* Edit4;      ///< the log (empty: beside each source)
  QPushButton* Button6;  ///< the log's Wybierz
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
  QFileDialog* SaveDialog1;  ///< the log's: an existing log is taken, never refused
  QLabel* Label3;  ///< the status line while a source is followed
  QTimer* Timer1;  ///< looks at a followed source
  QCheckBox* CheckBox4;  ///< Uruchamiaj przy starcie systemu
  QPushButton* Button5;  ///< Do zasobnika
  QCheckBox* CheckBox5;  ///< Powiadomienia o dopisanych QSO
  QSystemTrayIcon* TrayIcon1;  ///< the window in the notification area
  QMenu* PopupMenu1;           ///< its menu
  QTimer* Timer2;              ///< tries again for a tray that is not there yet

  /// The settings at `path`, read into the controls, and kept there from now
  /// on (when a run or following starts, and when the window closes).
  void use_settings(const std::string& path);
  /// Starts as the command line says (front/window_start.h) and shows the
  /// window, or puts it into the tray.
  void begin(const front::WindowStart& start);
  /// Writes the controls into the settings file (none in use: nothing).
  void save_settings();
  /// A second start of Torvane asks for the window.
  void bring_forward();
  void Button5Click();
  void CheckBox4Click();
  void TrayIcon1Click();
  void PopupMenu1Click(front::TrayCommand command);
  /// Whether the window is hidden in the tray.
  bool in_tray() const { return in_tray_; }
  /// Whether there is a tray to go into (the tests say otherwise).
  std::function<bool()> tray_available;
  /// The notifications shown, in their order.
  const std::vector<front::Notification>& notifications() const { return notifications_; }
  /// What the tray icon shows now.
  front::TrayState tray_state() const { return tray_watch_.state(following_.following()); }

  /// The conversion's display, for the tests to look at.
  QtProgressDisplay& display() { return display_; }

  /// The Info box's text.
  static QString info_text();

  void Button4Click();
  void Button6Click();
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
  void changeEvent(QEvent* event) override;

 private:
  // The controls as front/ says they are now.
  void show_states();
  // The open and save dialogs' entries, places and starting folder.
  void prepare_dialog(QFileDialog* dialog, const QStringList& filters, const std::string& folder);
  // The tray's controls, made in the constructor.
  void make_tray_controls();
  // The tray icon, its tooltip and menu, as front/ says they are now.
  void show_tray();
  void to_tray();
  void from_tray();
  void take_follow_event(const front::FollowEvent& event);
  // The controls as a start (or the settings) holds them.
  void begin_controls(const front::WindowStart& start);
  // Whether closing goes on (false: the window went into the tray or was minimised).
  bool close_ends();

  QtProgressDisplay display_;
  front::WindowFollowing following_;
  QList<QUrl> sidebar_;  // the dialogs' own places, before WSJT-X's and JTDX's
  std::string settings_path_;
  front::Settings settings_;
  front::TrayWatch tray_watch_;
  std::vector<front::Notification> notifications_;
  bool in_tray_ = false, wants_tray_ = false;
  // A start from the command line: its outcome in the status line, not a box.
  bool quiet_start_ = false;
  std::string start_note_;
};

}  // namespace ui

#endif  // TORVANE_UI_UNIT1_H

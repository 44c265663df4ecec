// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_WIN_UNIT1_H
#define TORVANE_WIN_UNIT1_H

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "front/layout.h"
#include "front/settings.h"
#include "front/tray.h"
#include "front/window_follow.h"
#include "front/window_start.h"
#include "win/win_progress_display.h"

namespace win {

/// The main window: the source path and the four commands, as native
/// Windows controls.
class TForm1 {
 public:
  /// Creates the window, hidden, with `source` (may be empty) in Edit1.
  explicit TForm1(const std::wstring& source = L"");
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Form1 = nullptr;
  HWND Label1 = nullptr;
  HWND Edit1 = nullptr;
  HWND Button4 = nullptr;  // Wybierz
  HWND Label4 = nullptr;   // Zapisz do logu
  HWND Edit4 = nullptr;    // the log (empty: beside each source)
  HWND Button6 = nullptr;  // the log's Wybierz
  HWND CheckBox1 = nullptr;  // Dopisz tylko nowe QSO
  HWND Label2 = nullptr;
  HWND Edit2 = nullptr;  // Od dnia
  HWND CheckBox2 = nullptr;  // Śledź plik
  HWND CheckBox3 = nullptr;  // także z WSJT-X przez UDP
  HWND Edit3 = nullptr;  // its ADDRESS:PORT
  HWND Button1 = nullptr;  // Start
  HWND Button3 = nullptr;  // Koniec
  HWND Button2 = nullptr;  // Info
  HWND Label3 = nullptr;  // the status line while a source is followed
  HWND CheckBox4 = nullptr;  // Uruchamiaj przy starcie systemu
  HWND Button5 = nullptr;    // Do zasobnika
  HWND CheckBox5 = nullptr;  // Powiadomienia o dopisanych QSO
  /// The timer that looks at a followed source (WM_TIMER's id).
  static constexpr UINT_PTR Timer1 = 1;
  /// The message of the notification icon, and the message a second start
  /// of Torvane sends (registered under front::instance_name()).
  static constexpr UINT kTrayMessage = WM_APP + 1;

  /// The settings at `path`, read into the controls, and kept there from now
  /// on (when a run or following starts, and when the window closes).
  void use_settings(const std::string& path, UINT show_request);
  /// Starts as the command line says and shows the window, or puts it into
  /// the notification area.
  void begin(const front::WindowStart& start);
  void save_settings();
  void bring_forward();
  void Button5Click();
  void CheckBox4Click();
  void PopupMenu1Click(front::TrayCommand command);

  void show();

  void Button4Click();
  void Button6Click();
  void Button1click();
  /// A key typed into Edit1: Enter starts the run; the others are the box's.
  void Edit1KeyPress(char key);
  void Edit2KeyPress(char key);
  void Button2Click();
  void Button3click();
  void Timer1Timer();
  bool following() const { return following_.following(); }
  /// Files dropped onto the window from Explorer.
  void FormDropFiles(HDROP drop);

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                         DWORD_PTR form);
  LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HWND make_control(const wchar_t* type, const char* text, DWORD style, DWORD extended_style, int id,
                    const front::Box& box);
  static std::wstring text_of(HWND control);
  static bool checked(HWND box);
  // The controls as front/ says they are now.
  void show_states();
  // Stops following; `tell`: the QSOs of datagrams not written are told in a box.
  void stop_following(bool tell = true);
  // The tray's controls and its icon (win/form_tray.cpp).
  void make_tray_controls();
  void show_tray();
  void remove_tray_icon();
  void to_tray();
  void from_tray();
  void take_follow_event(const front::FollowEvent& event);
  void begin_controls(const front::WindowStart& start);
  void show_tray_menu();
  // Whether closing goes on (false: the window went into the tray or was minimised).
  bool close_ends();
  // What the tray's and the second start's messages do: true when `message` was one of them.
  bool handle_tray(UINT message, WPARAM wparam, LPARAM lparam);

  std::unique_ptr<WinProgressDisplay> display_;
  front::WindowFollowing following_;
  std::string settings_path_;
  front::Settings settings_;
  front::TrayWatch tray_watch_;
  bool icon_added_ = false, in_tray_ = false, wants_tray_ = false;
  HICON icons_[3] = {};  // a tray icon for each front::TrayState
  UINT taskbar_created_ = 0, show_request_ = 0;
  bool quiet_start_ = false;
  std::string start_note_;
};

}  // namespace win

#endif  // TORVANE_WIN_UNIT1_H

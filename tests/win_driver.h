// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Drives torvane.exe, the Windows window, from outside as a user would: its
// controls are found by class and caption, typed into with WM_SETTEXT and
// WM_CHAR, clicked with BM_CLICK, and its message boxes read and dismissed.
#ifndef TORVANE_TESTS_WIN_DRIVER_H
#define TORVANE_TESTS_WIN_DRIVER_H

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/utf16.h"
#include "tests/test_support.h"

namespace test_support {

using engine::from_wide;
using engine::to_wide;


inline std::string window_text(HWND window) {
  wchar_t text[4096] = {};
  ::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return from_wide(text);
}

// Waits up to thirty seconds for `found` to give a window (Wine's open
// dialog can take many seconds to close on a busy machine).
inline HWND wait_for(const std::function<HWND()>& found) {
  for (int i = 0; i < 1200; ++i) {
    if (const HWND window = found()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return nullptr;
}

// Ends the open dialog with its button `command`. Wine's dialog may let a
// command go while it is still filling itself (looking at every drive), so
// the command is given again every half second until the dialog is gone.
// `before` (when given) comes before each try, to fill the dialog again.
inline bool end_dialog(HWND dialog, int command, const std::function<void()>& before = {}) {
  for (int i = 0; i < 60 && ::IsWindow(dialog); ++i) {
    if (before) before();
    ::PostMessageW(dialog, WM_COMMAND, command, 0);
    for (int k = 0; k < 20 && ::IsWindow(dialog); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return !::IsWindow(dialog);
}

// The first control of `type` (a class name) among every window inside
// `parent`, whose text is not empty when `with_text`.
inline HWND descendant(HWND parent, const wchar_t* type, bool with_text = false) {
  struct Search {
    const wchar_t* type;
    bool with_text;
    HWND found;
  } search{type, with_text, nullptr};
  ::EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (::lstrcmpiW(name, s->type) != 0 || (s->with_text && window_text(window).empty())) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// torvane.exe, started for one test and ended with it.
class Torvane {
 public:
  explicit Torvane(const std::string& argument = "", const std::string& folder = "")
      : Torvane(argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument}, folder) {}
  // With `window` false, the program is not waited for to show its window.
  Torvane(const std::vector<std::string>& arguments, const std::string& folder, bool window = true)
      : Torvane(program_line(arguments), folder, window) {}
  // Started with the whole `command` line, as Explorer starts a program.
  Torvane(const std::wstring& command_line, const std::string& folder, bool window) {
    std::wstring command = command_line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::wstring in = folder.empty() ? std::wstring() : to_wide(folder);
    // Its settings (and its one-Torvane-a-user name) in %APPDATA%: a folder
    // of its own, unless the test gives one.
    if (appdata.empty()) own_appdata_ = std::make_unique<TempDir>();
    const std::wstring settings = to_wide(appdata.empty() ? own_appdata_->path() : appdata);
    ::SetEnvironmentVariableW(L"APPDATA", settings.c_str());
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         in.empty() ? nullptr : in.c_str(), &startup, &process_) == 0)
      return;
    if (!window) return;
    // Shown once it is made whole.
    form = wait_for([this] {
      const HWND window = own_window(L"TForm1", nullptr);
      return window != nullptr && ::IsWindowVisible(window) ? window : nullptr;
    });
    if (form == nullptr) return;
    edit = ::FindWindowExW(form, nullptr, L"Edit", nullptr);
    log = ::FindWindowExW(form, edit, L"Edit", nullptr);
    date = ::FindWindowExW(form, log, L"Edit", nullptr);
    for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      buttons_by_caption.emplace_back(window_text(child), child);
  }
  ~Torvane() {
    if (process_.hProcess == nullptr) return;
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 9);
    ::WaitForSingleObject(process_.hProcess, 5000);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }

  // The first control with `caption`; `nth` 1 for the second ("Wybierz" of the log's row).
  HWND control(const std::string& caption, int nth = 0) const {
    for (const auto& [text, window] : buttons_by_caption)
      if (text == caption && nth-- == 0) return window;
    return nullptr;
  }

  // A window of this program of `type` (a class name) and `title`.
  HWND own_window(const wchar_t* type, const wchar_t* title) const {
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, type, title)) != nullptr) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == process_.dwProcessId) return window;
    }
    return nullptr;
  }

  // Waits for a message box with `caption`; gives its text and dismisses it.
  std::string box_text(const std::string& caption) {
    const std::wstring title = to_wide(caption);
    const HWND box = wait_for([&] { return own_window(L"#32770", title.c_str()); });
    if (box == nullptr) return "<no box>";
    progress_visible_with_box = false;
    if (const HWND progress = own_window(L"TForm2", nullptr)) progress_visible_with_box = ::IsWindowVisible(progress);
    const std::string text = window_text(::GetDlgItem(box, 0xFFFF));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    wait_for([&] { return ::IsWindow(box) ? nullptr : HWND(1); });
    return text;
  }

  void type_path(const std::string& path) { ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(to_wide(path).c_str())); }
  void press_enter() { ::PostMessageW(edit, WM_CHAR, VK_RETURN, 1); }
  void click(const std::string& caption) { ::PostMessageW(control(caption), BM_CLICK, 0, 0); }

  // The exit status once the program has ended, or -1 when it goes on.
  int ended() {
    if (::WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  HWND form = nullptr;
  HWND edit = nullptr;  // Edit1, the sources
  HWND log = nullptr;   // the log's box
  HWND date = nullptr;  // Od dnia
  std::vector<std::pair<std::string, HWND>> buttons_by_caption;
  bool progress_visible_with_box = false;
  /// The %APPDATA% the next starts are given; empty: a new folder each.
  static inline std::string appdata;

 private:
  static std::wstring program_line(const std::vector<std::string>& arguments) {
    std::wstring command = L"\"" + to_wide(program_folder() + "\\torvane.exe") + L"\"";
    for (const std::string& argument : arguments) command += L" \"" + to_wide(argument) + L"\"";
    return command;
  }

  std::unique_ptr<TempDir> own_appdata_;
  PROCESS_INFORMATION process_{};
};

}  // namespace test_support

#endif  // TORVANE_TESTS_WIN_DRIVER_H

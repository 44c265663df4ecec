// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The program torvane.exe: the main window and its message loop. A file
// given on the command line (one dropped onto the program's icon, or opened
// with the program from Explorer) is put into the edit box with its full
// path; nothing starts until Start or Enter. --help, --version and a wrong
// call are answered in a message box, for a program with a window has no
// console, and the program ends without opening its window.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "engine/utf16.h"
#include "front/settings.h"
#include "front/window_call.h"
#include "front/window_start.h"
#include "win/Unit1.h"
#include "win/application.h"

namespace {

// A console text for a message box, which wraps lines itself: a line break
// inside a paragraph becomes a blank; empty lines, and lines that start with
// a blank (the options), stay as they are.
std::string box_text(const std::string& text) {
  std::string joined;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool joins = text[at] == '\n' && at > 0 && text[at - 1] != '\n' && at + 1 < text.size() &&
                       text[at + 1] != '\n' && text[at + 1] != ' ';
    joined += joins ? ' ' : text[at];
  }
  return joined;
}

std::wstring full_path(const wchar_t* path) {
  const DWORD size = ::GetFullPathNameW(path, 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(path, size, full.data(), nullptr));
  return full;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* given = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(engine::from_wide(given[i]));
    ::LocalFree(given);
  }
  front::WindowCall call = front::read_window_call(arguments, false);
  if (const auto answer = front::answer_window_call(call)) {
    win::show_message_box(nullptr, box_text(answer->text), answer->caption, answer->error);
    return answer->status;
  }
  // One Torvane a user: a second start asks the first to bring its window
  // forward, and ends.
  const std::string folder = front::settings_folder();
  const std::wstring instance = engine::to_wide(front::instance_name(folder));
  const UINT show_request = ::RegisterWindowMessageW(instance.c_str());
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + instance).c_str());
  if (mutex != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::AllowSetForegroundWindow(ASFW_ANY);
    ::PostMessageW(HWND_BROADCAST, show_request, 0, 0);
    return 0;
  }
  const auto full = [](std::string& path) {
    if (!path.empty()) path = engine::from_wide(full_path(engine::to_wide(path).c_str()));
  };
  full(call.file);
  full(call.log);
  for (std::string& source : call.sources) full(source);
  win::TForm1 Form1;
  Form1.use_settings(front::settings_path(folder), show_request);
  Form1.begin(front::window_start(call, front::load_settings(front::settings_path(folder))));
  const int status = win::TApplication::run(Form1.Form1);
  if (mutex != nullptr) ::CloseHandle(mutex);
  return status;
}

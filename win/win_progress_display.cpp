// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "win/win_progress_display.h"

#include <commctrl.h>

#include "engine/utf16.h"
#include "win/application.h"

namespace win {
namespace {

bool is_user_input(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_DROPFILES;
}

}  // namespace

WinProgressDisplay::~WinProgressDisplay() { close_progress(); }

void WinProgressDisplay::open_window() { Form2 = std::make_unique<TForm2>(main_window_); }

void WinProgressDisplay::set_bar_range(int maximum) {
  if (Form2) ::SendMessageW(Form2->ProgressBar1, PBM_SETRANGE32, 0, maximum);
}

void WinProgressDisplay::show_progress() {
  if (!Form2) return;
  block_input(true);
  Form2->show();
  pump();
}

int WinProgressDisplay::bar_width() const {
  if (!Form2) return -1;
  RECT bar;
  ::GetClientRect(Form2->ProgressBar1, &bar);
  return bar.right - bar.left;
}

void WinProgressDisplay::draw_bar(int position) {
  ::SendMessageW(Form2->ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  ::UpdateWindow(Form2->Form2);
  pump();
}

void WinProgressDisplay::show_title(const std::string& text) {
  if (!Form2) return;
  ::SetWindowTextW(Form2->Form2, engine::to_wide(text).c_str());
  pump();
}

void WinProgressDisplay::close_progress() noexcept {
  if (!Form2) return;
  pump();                // what the user did during the run is dropped, not done later
  block_input(false);    // before the window goes, so that the main window is active again
  Form2.reset();         // it closes and so destroys itself
}

void WinProgressDisplay::block_input(bool block) {
  if (block == blocking_) return;
  blocking_ = block;
  ::EnableWindow(main_window_, block ? FALSE : TRUE);
}

void WinProgressDisplay::pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // for the message loop, once the run is over
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (is_user_input(msg.message)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace win

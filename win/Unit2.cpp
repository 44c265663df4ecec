// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "win/Unit2.h"

#include <commctrl.h>

#include "front/layout.h"
#include "front/texts.h"
#include "engine/utf16.h"
#include "win/application.h"

namespace win {
namespace {

// Shows a small window with a progress bar that the user cannot close. The constructor creates it
// hidden, and show brings it up without taking the focus. Closing goes from close through WM_CLOSE
// and window_procedure to FormClose, with closing_ telling the program's own request from others.
// After that both handles are null and the object cannot be shown again.
constexpr const wchar_t* kClassName = L"TForm2";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;  // no close button: the run closes it

}  // namespace

TForm2::TForm2(HWND owner) {
  static const bool registered = register_window_class(kClassName, false, IDC_WAIT);
  (void)registered;
  const int dpi = TApplication::dpi();
  const front::Box& client = front::kProgressClient;
  RECT frame{0, 0, front::scaled(client.width, dpi), front::scaled(client.height, dpi)};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME);
  // The client size is what the layout gives; the frame is added around it, so the extended style
  // here must match the one given to AdjustWindowRectEx.
  Form2 = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, engine::to_wide(front::kProgressTitle).c_str(), kStyle,
                            front::scaled(client.left, dpi), front::scaled(client.top, dpi), frame.right - frame.left,
                            frame.bottom - frame.top, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(Form2, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(Form2, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm2::window_procedure));
  const front::Box& bar = front::kProgressBar1;
  ProgressBar1 = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, front::scaled(bar.left, dpi),
                                   front::scaled(bar.top, dpi), front::scaled(bar.width, dpi),
                                   front::scaled(bar.height, dpi), Form2, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
  ::SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
}

TForm2::~TForm2() { close(); }

void TForm2::show() {
  ::ShowWindow(Form2, SW_SHOWNOACTIVATE);
  ::UpdateWindow(Form2);
}

// May be called again, as the destructor does: a null Form2 means it is already closed.
// SendMessageW returns only after FormClose has run, so closing_ is true for just that one
// message.
void TForm2::close() {
  if (Form2 == nullptr) return;
  closing_ = true;
  ::SendMessageW(Form2, WM_CLOSE, 0, 0);
  closing_ = false;
}

void TForm2::FormClose() {
  // Closed means released: the window is destroyed, not merely hidden.
  const HWND window = Form2;
  // Cleared before DestroyWindow, so nothing that runs during the destruction finds a handle to a
  // dying window.
  Form2 = nullptr;
  ProgressBar1 = nullptr;
  ::DestroyWindow(window);
}

LRESULT CALLBACK TForm2::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* form = reinterpret_cast<TForm2*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // A WM_CLOSE from elsewhere, such as Alt+F4, is swallowed and the window stays.
  if (form != nullptr && message == WM_CLOSE) {
    if (form->closing_) form->FormClose();  // only the run closes it
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace win

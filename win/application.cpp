// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "win/application.h"

#include "engine/utf16.h"
#include "front/failure.h"
#include "front/texts.h"

namespace win {

// Holds what the windows share: class registration, the message box, the message loop, and the
// screen's DPI and dialog font, both worked out once and kept. A class starts with DefWindowProcW,
// so messages sent while a window is being created get the default handling until it sets its own
// procedure. False comes back when Windows refuses the class, for instance because the name is
// already registered.
bool register_window_class(const wchar_t* name, bool with_icon, const wchar_t* cursor) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = ::GetModuleHandleW(nullptr);
  if (with_icon) {
    type.hIcon = ::LoadIconW(type.hInstance, MAKEINTRESOURCEW(1));
    type.hIconSm = static_cast<HICON>(::LoadImageW(type.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  }
  type.hCursor = ::LoadCursorW(nullptr, cursor);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = name;
  return ::RegisterClassExW(&type) != 0;
}

void show_message_box(HWND owner, const std::string& text, const std::string& caption, bool error) {
  ::MessageBoxW(owner, engine::to_wide(text).c_str(), engine::to_wide(caption).c_str(),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void TApplication::report(const std::exception& error) {
  show_message_box(::GetActiveWindow(), front::failure_text(error), front::kErrorCaption, true);
}

// Ends on WM_QUIT, for which GetMessageW gives 0, and also on an error, which gives -1. The exit
// code is the value passed to PostQuitMessage.
int TApplication::run(HWND dialog) {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // A message used for keyboard navigation is already dispatched here and must not be dispatched
    // twice.
    if (::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

int TApplication::dpi() {
  static const int value = [] {
    const HDC screen = ::GetDC(nullptr);
    const int dots = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // 96 is Windows' unscaled DPI, used when the screen reports none.
    return dots > 0 ? dots : 96;
  }();
  return value;
}

// The same handle goes to every caller and is kept for the program's life, so callers must not
// delete it. A stock font stands in when the system's metrics cannot be read.
HFONT TApplication::font() {
  static const HFONT value = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0)
      return ::CreateFontIndirectW(&metrics.lfMessageFont);
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }();
  return value;
}

}  // namespace win

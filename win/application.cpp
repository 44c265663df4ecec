#include "win/application.h"

#include "engine/conversion.h"
#include "engine/utf16.h"
#include "front/failure.h"

namespace win {

std::wstring wide(const std::string& text) {
  const std::u16string u = engine::to_utf16(text);
  return std::wstring(u.begin(), u.end());
}

std::string narrow(const std::wstring& text) { return engine::to_utf8(std::u16string(text.begin(), text.end())); }

void show_message_box(HWND owner, const std::string& text, const std::string& caption, bool error) {
  ::MessageBoxW(owner, wide(text).c_str(), wide(caption).c_str(),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void TApplication::report(const std::exception& error) {
  show_message_box(::GetActiveWindow(), front::failure_text(error), engine::kErrorCaption, true);
}

int TApplication::run(HWND dialog) {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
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
    return dots > 0 ? dots : 96;
  }();
  return value;
}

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

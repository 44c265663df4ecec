// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The main window's settings, its start from the command line and its life
// in the notification area; what each does is decided in front/.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "engine/utf16.h"
#include "front/autostart.h"
#include "front/texts.h"
#include "front/window_request.h"
#include "win/Unit1.h"
#include "win/application.h"

namespace win {
namespace {

// Ids of the three controls made here, counting up from 120; handle_tray finds them in the low
// word of WM_COMMAND.
enum TrayId : int { kCheckBox4 = 120, kButton5, kCheckBox5 };
constexpr UINT kTrayIconId = 1;
constexpr UINT_PTR kTrayRetryTimer = 2;  // tries again for a taskbar that is not there yet
// Must stay above zero, since TrackPopupMenu returns 0 when nothing is chosen. A command of value
// 2 travels as 202, and show_tray_menu takes the 200 off again.
constexpr UINT kMenuFirst = 200;  // the menu's commands: kMenuFirst + front::TrayCommand

// The program's icon, small, with the mark of `colour` (0xRRGGBB) in its corner.
HICON marked_icon(std::uint32_t colour) {
  // The caller owns the icon that comes back, which may be null if loading or creating it fails.
  const int size = ::GetSystemMetrics(SM_CXSMICON);
  const HICON program = static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  // With the rows top down, pixels[y * size + x] is the pixel in row y counted from the top.
  info.bmiHeader.biHeight = -size;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = ::GetDC(nullptr);
  const HBITMAP colour_bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  // Without a bitmap to draw on, the plain icon goes back unmarked, so it must not be destroyed on
  // this path.
  if (colour_bitmap == nullptr) return program;
  const HDC context = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ old = ::SelectObject(context, colour_bitmap);
  std::fill_n(static_cast<std::uint32_t*>(bits), size * size, 0u);
  if (program != nullptr) ::DrawIconEx(context, 0, 0, program, size, size, 0, nullptr, DI_NORMAL);
  ::GdiFlush();
  // The mark: a disc in the lower right quarter, drawn by hand for its alpha.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // At size 16 the radius is 4 and the centre 11.5, so the disc spans pixels 8 to 15 and touches
  // the right and lower edges. The ring shows at pixel 7, while its outer right and lower parts
  // fall outside the icon.
  const double radius = size / 4.0, centre = size - radius - 0.5;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The distance stays squared and is compared with squared radii, which saves a root per
      // pixel.
      const double dx = x - centre, dy = y - centre, distance = dx * dx + dy * dy;
      if (distance <= radius * radius) pixels[y * size + x] = 0xFF000000u | colour;
      else if (distance <= (radius + 1) * (radius + 1)) pixels[y * size + x] = 0xFFFFFFFFu;  // its white ring
    }
  ::SelectObject(context, old);
  ::DeleteDC(context);
  const HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO parts{};
  parts.fIcon = TRUE;
  parts.hbmColor = colour_bitmap;
  parts.hbmMask = mask;
  // CreateIconIndirect copies both bitmaps, so they are deleted right after. The program's icon
  // was loaded without LR_SHARED and has to be destroyed as well.
  const HICON icon = ::CreateIconIndirect(&parts);
  ::DeleteObject(mask);
  ::DeleteObject(colour_bitmap);
  if (program != nullptr) ::DestroyIcon(program);
  return icon;
}

// `text` in the fixed array `into`, cut to fit.
template <std::size_t N>
void copy_text(wchar_t (&into)[N], const std::string& text) {
  const std::wstring wide = engine::to_wide(text);
  // One place is kept for the closing zero: the 128 characters of szTip take at most 127 of text.
  const std::size_t n = std::min(wide.size(), N - 1);
  std::wmemcpy(into, wide.data(), n);
  into[n] = L'\0';
}

}  // namespace

// Edit3 must exist before this runs, because the new controls are put behind it in the tab order.
// CheckBox5 starts ticked until begin_controls sets it from the settings.
void TForm1::make_tray_controls() {
  CheckBox4 = make_control(L"BUTTON", front::kAutostartCaption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kCheckBox4,
                           front::kCheckBox4);
  Button5 = make_control(L"BUTTON", front::kToTrayCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, kButton5, front::kButton5);
  CheckBox5 = make_control(L"BUTTON", front::kNotificationsCaption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kCheckBox5,
                           front::kCheckBox5);
  ::SendMessageW(CheckBox5, BM_SETCHECK, BST_CHECKED, 0);
  // In the tab order after the UDP address, before Start.
  ::SetWindowPos(CheckBox4, Edit3, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(Button5, CheckBox4, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(CheckBox5, Button5, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The number is agreed by name at run time, so handle_tray compares it with an if instead of a
  // case label. Zero means that registering failed.
  taskbar_created_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  // The marked icons are drawn once and filed under the state's value, so show_tray just picks
  // one.
  for (const front::TrayState state : {front::TrayState::Following, front::TrayState::Failing, front::TrayState::Stopped})
    icons_[static_cast<int>(state)] = marked_icon(front::tray_colour(state));
  // The callback holds this, so the form must stay where it is in memory while following_ can
  // report events.
  following_.on_event = [this](const front::FollowEvent& event) { take_follow_event(event); };
}

// Brings the button and the icon into line with the present state, and may be called again at
// will. Callers read icon_added_ afterwards to learn whether the icon really stands.
void TForm1::show_tray() {
  if (Form1 == nullptr) return;
  const bool following = following_.following();
  ::EnableWindow(Button5, following ? TRUE : FALSE);
  if (!front::tray_icon_shown(following, in_tray_)) return remove_tray_icon();
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Form1;
  data.uID = kTrayIconId;
  // NIF_SHOWTIP is needed because version 4 otherwise suppresses the standard tooltip.
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icons_[static_cast<int>(tray_watch_.state(following))];
  copy_text(data.szTip, front::tray_tooltip(following_.status(), following, 127));
  if (icon_added_) {
    // A failed change marks the icon as gone, so the next call adds it anew.
    icon_added_ = ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    return;
  }
  icon_added_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (icon_added_) {
    // The version has to be set after each NIM_ADD. It decides the layout of the callback message,
    // whose event handle_tray reads from the low word of lparam.
    data.uVersion = NOTIFYICON_VERSION_4;
    ::Shell_NotifyIconW(NIM_SETVERSION, &data);
    ::KillTimer(Form1, kTrayRetryTimer);
  } else {
    ::SetTimer(Form1, kTrayRetryTimer, 2000, nullptr);  // no taskbar yet: at login it may come later
  }
}

void TForm1::remove_tray_icon() {
  if (!icon_added_ || Form1 == nullptr) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Form1;
  data.uID = kTrayIconId;
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  icon_added_ = false;
}

void TForm1::take_follow_event(const front::FollowEvent& event) {
  // The tray watch decides whether the event deserves a notification, given the check box and
  // whether the start was a quiet one.
  const std::optional<front::Notification> note = tray_watch_.take(event, checked(CheckBox5), quiet_start_);
  if (!note) return;
  // The notification hangs on the icon, so the icon is brought up to date first.
  show_tray();
  if (!icon_added_) return;  // the status line tells it
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Form1;
  data.uID = kTrayIconId;
  // With NIF_INFO alone the icon, tooltip and callback stay as show_tray set them.
  data.uFlags = NIF_INFO;
  copy_text(data.szInfoTitle, note->title);
  copy_text(data.szInfo, note->text);
  data.dwInfoFlags = note->failure ? NIIF_ERROR : NIIF_INFO;
  ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

// The window is hidden after the icon is known to stand; otherwise it is minimised and can still
// be reached from the taskbar.
void TForm1::to_tray() {
  show_tray();
  if (!icon_added_) {  // never an invisible window
    ::ShowWindow(Form1, SW_SHOWMINNOACTIVE);
    return;
  }
  in_tray_ = true;
  ::ShowWindow(Form1, SW_HIDE);
  // Called a second time because in_tray_ has changed, and that flag helps decide whether the icon
  // is shown.
  show_tray();
}

void TForm1::from_tray() {
  // Cleared before the last show_tray, which may then take the icon away if nothing is being
  // followed.
  in_tray_ = false;
  ::ShowWindow(Form1, ::IsIconic(Form1) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(Form1);
  show_tray();
}

void TForm1::bring_forward() { from_tray(); }

void TForm1::Button5Click() { to_tray(); }

void TForm1::PopupMenu1Click(front::TrayCommand command) {
  switch (command) {
    case front::TrayCommand::Show: return from_tray();
    case front::TrayCommand::Stop:
    case front::TrayCommand::Follow:
      // Stop and Follow both end in Button1click; Follow first ticks CheckBox2, so that the click
      // finds it set.
      if (command == front::TrayCommand::Follow) ::SendMessageW(CheckBox2, BM_SETCHECK, BST_CHECKED, 0);
      show_states();
      quiet_start_ = in_tray_;  // no box from the tray
      Button1click();
      // The flag covers just this one start; left set, it would be passed along with later events
      // too.
      quiet_start_ = false;
      return show_tray();
    case front::TrayCommand::End: return Button3click();
  }
}

void TForm1::show_tray_menu() {
  const HMENU menu = ::CreatePopupMenu();
  for (const front::TrayMenuEntry& entry : front::tray_menu(following_.following()))
    ::AppendMenuW(menu, MF_STRING, kMenuFirst + static_cast<UINT>(entry.command), engine::to_wide(entry.caption).c_str());
  POINT at{};
  ::GetCursorPos(&at);
  ::SetForegroundWindow(Form1);  // the menu closes when clicked beside it
  // TPM_RETURNCMD hands the choice back as the result instead of sending WM_COMMAND, so it does
  // not pass through handle_tray.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, Form1, nullptr));
  ::DestroyMenu(menu);
  if (chosen >= kMenuFirst)
    run_handler([this, chosen] { PopupMenu1Click(static_cast<front::TrayCommand>(chosen - kMenuFirst)); });
}

// The box has already changed itself when the click arrives, so its state is the one wanted. If
// the change fails, it is set back to what autostart_on reports.
void TForm1::CheckBox4Click() {
  std::wstring program(32768, L'\0');
  // The call returns the length without the closing zero, and the string is cut to that. On
  // failure this leaves it empty.
  program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  if (!front::set_autostart(checked(CheckBox4), engine::from_wide(program))) {
    ::SendMessageW(CheckBox4, BM_SETCHECK, front::autostart_on() ? BST_CHECKED : BST_UNCHECKED, 0);
    show_message_box(Form1, front::kAutostartFailedText, front::kErrorCaption, true);
  }
  // Saved after the box has been corrected, since save_settings reads the box.
  save_settings();
}

// Runs before begin and fills the controls from the stored settings alone; begin fills them again
// with the command line taken into account.
void TForm1::use_settings(const std::string& path, UINT show_request) {
  settings_path_ = path;
  show_request_ = show_request;
  settings_ = front::load_settings(path);
  begin_controls(front::window_start(front::WindowCall{}, settings_));
  ::SendMessageW(CheckBox4, BM_SETCHECK, front::autostart_on() ? BST_CHECKED : BST_UNCHECKED, 0);
  // The virtual screen spans all monitors, and its left or top is negative when one lies left of
  // or above the primary. If window_place gives no position, the window stays where it is.
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  if (const auto at = front::window_place(settings_, left, top, ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                          ::GetSystemMetrics(SM_CYVIRTUALSCREEN)))
    ::SetWindowPos(Form1, nullptr, at->first, at->second, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::begin_controls(const front::WindowStart& start) {
  const auto tick = [](HWND box, bool on) { ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); };
  // What is followed at once, every source in Edit1 (several in quotes).
  const std::string edit1 = start.follow_sources.empty() ? start.edit1 : front::join_sources(start.follow_sources);
  ::SetWindowTextW(Edit1, engine::to_wide(edit1).c_str());
  tick(CheckBox1, start.append);
  tick(CheckBox2, start.follow);
  tick(CheckBox3, start.udp);
  tick(CheckBox5, start.notifications);
  ::SetWindowTextW(Edit3, engine::to_wide(start.udp_address).c_str());
  ::SetWindowTextW(Edit2, engine::to_wide(start.since).c_str());
  ::SetWindowTextW(Edit4, engine::to_wide(start.log).c_str());
  settings_.sources = start.sources;
  settings_.log = start.log;
  // BM_SETCHECK sends no click notification, so the states that depend on the boxes are refreshed
  // here.
  show_states();
}

void TForm1::begin(const front::WindowStart& start) {
  begin_controls(start);
  if (start.start_following) {
    quiet_start_ = true;
    Button1click();
    quiet_start_ = false;
  }
  // Tests whether following really began, not just whether it was asked for; if it did not, the
  // window is shown.
  if (start.to_tray && following_.following()) {
    // Remembers the wish for later: handle_tray moves the minimised window to the tray once the
    // icon can be added.
    wants_tray_ = true;
    show_tray();
    if (icon_added_) {
      in_tray_ = true;
      return show_tray();  // never shown
    }
    ::ShowWindow(Form1, SW_SHOWMINNOACTIVE);  // the taskbar may come up after the program at login
    return;
  }
  show();
}

void TForm1::save_settings() {
  if (settings_path_.empty() || Form1 == nullptr) return;
  // Stays empty while the window is hidden or minimised; the rectangle of a minimised window is
  // not its normal place.
  std::optional<std::pair<int, int>> at;
  RECT frame{};
  if (::IsWindowVisible(Form1) && !::IsIconic(Form1) && ::GetWindowRect(Form1, &frame))
    at = std::make_pair(static_cast<int>(frame.left), static_cast<int>(frame.top));
  settings_ = front::window_settings(settings_, engine::from_wide(text_of(Edit1)), checked(CheckBox1), checked(CheckBox2),
                                     checked(CheckBox3), engine::from_wide(text_of(Edit3)),
                                     engine::from_wide(text_of(Edit2)), checked(CheckBox4), checked(CheckBox5), at);
  // Comes after the assignment above, which replaces the whole of settings_ and is not given the
  // text of Edit4.
  settings_.log = front::log_path(engine::from_wide(text_of(Edit4)));
  (void)front::save_settings(settings_path_, settings_);
}

// Returns true when the window may really close, and false when it was sent to the tray or
// minimised instead.
bool TForm1::close_ends() {
  show_tray();  // whether there is a notification area to go on in
  switch (front::close_action(following_.following(), checked(CheckBox4), icon_added_)) {
    case front::CloseAction::ToTray: to_tray(); return false;
    case front::CloseAction::Minimise: ::ShowWindow(Form1, SW_MINIMIZE); return false;
    case front::CloseAction::End: break;
  }
  // The settings are read from the controls, so they are saved while the window still exists.
  save_settings();
  remove_tray_icon();
  return true;
}

// Returns true when the message is dealt with here, and false to leave it to the caller.
bool TForm1::handle_tray(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTrayMessage) {
    switch (LOWORD(lparam)) {
      case NIN_SELECT:
      case NIN_KEYSELECT:
      case WM_LBUTTONUP:
        // While a run shows its progress window, clicks on the icon are swallowed, for the main
        // window takes no input then.
        if (!display_->running()) run_handler([this] { from_tray(); });
        return true;
      case WM_CONTEXTMENU:
      case WM_RBUTTONUP:
        if (!display_->running()) show_tray_menu();
        return true;
      default: return true;
    }
  }
  if (message == taskbar_created_ && taskbar_created_ != 0) {  // Explorer made its taskbar anew
    // The new taskbar knows nothing of the old icon, so the flag is cleared to make show_tray add
    // one instead of changing it.
    icon_added_ = false;
    show_tray();
    if (wants_tray_ && icon_added_ && ::IsIconic(Form1)) to_tray();
    return true;
  }
  // Broadcast by a second start of the program, which then ends; see wWinMain.
  if (message == show_request_ && show_request_ != 0) {
    bring_forward();
    return true;
  }
  switch (message) {
    case WM_TIMER:
      if (wparam != kTrayRetryTimer) return false;
      show_tray();
      if (icon_added_ && wants_tray_ && ::IsIconic(Form1)) to_tray();
      return true;
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED && front::minimise_to_tray(following_.following(), true)) {
        show_tray();
        // Without an icon the window simply stays minimised on the taskbar.
        if (icon_added_) {
          in_tray_ = true;
          ::ShowWindow(Form1, SW_HIDE);
        }
      }
      // False even after hiding, so that the usual handling of the new size still takes place.
      return false;
    case WM_COMMAND:
      if (HIWORD(wparam) != BN_CLICKED || display_->running()) return false;
      switch (LOWORD(wparam)) {
        case kCheckBox4: run_handler([this] { CheckBox4Click(); }); return true;
        case kButton5: run_handler([this] { Button5Click(); }); return true;
        // Nothing to do on the click: the box is read when an event arrives and when the settings
        // are saved.
        case kCheckBox5: return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace win

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "win/Unit1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/conversion.h"
#include "engine/utf16.h"
#include "front/keys.h"
#include "front/outcome.h"
#include "front/texts.h"
#include "front/window_request.h"
#include "win/application.h"

namespace win {
namespace {

// Builds the main window from plain Win32 controls and turns its messages into actions: choosing a
// source, converting it once, or following it on a timer. Messages enter through window_procedure,
// which finds the TForm1 in the window's user data and passes them to handle; Enter in an edit box
// comes through edit_procedure instead. Both ways lead to Button1click, which starts the work or
// stops following. After a change, show_states sets the controls to what front::control_states
// answers. Form1 turns null when the window is destroyed, and the destructor, stop_following and
// the waiting loop check for that.
constexpr const wchar_t* kClassName = L"TForm1";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;  // fixed size

// An id is given to its control as the child window's id and comes back in the low word of
// WM_COMMAND, where handle compares it. The numbers run on from 101, so kButton4 is 104 and kEdit1
// is 105.
enum ControlId : int {
  kButton1 = 101, kButton2, kButton3, kButton4, kEdit1, kLabel1, kCheckBox1, kLabel2, kEdit2, kCheckBox2, kLabel3,
  kCheckBox3, kEdit3
};

// The open dialog's filter: the entries' names and patterns, each ended by a
// zero, the whole by one more.
std::wstring dialog_filter() {
  std::wstring filter;
  for (const front::FileFilter& entry : front::kFileFilters) {
    filter += engine::to_wide(entry.name);
    filter += L'\0';
    filter += engine::to_wide(entry.pattern);
    filter += L'\0';
  }
  // The one more zero is the terminator that c_str() supplies: an entry A with pattern *.a is
  // stored as A, zero, *.a, zero, and the string's own end closes the list.
  return filter;
}

}  // namespace

TForm1::TForm1(const std::wstring& source) {
  // A static local, so the class is registered once however many forms are made.
  static const bool registered = register_window_class(kClassName, true, IDC_ARROW);
  (void)registered;
  const int dpi = TApplication::dpi();
  RECT frame{0, 0, front::scaled(front::kMainClient.width, dpi), front::scaled(front::kMainClient.height, dpi)};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  // AdjustWindowRectEx moves left and top below zero to make room for the frame, so the outer size
  // is the difference: left -3 and right 403 give 406, not 403.
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The whole screen stands in if the work area cannot be read.
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);  // centred where windows may stand
  // Half of the spare room goes on each side: in a work area from 0 to 1920 a window 400 wide
  // starts at 760. While it is being created the window still has the class's default procedure;
  // the user data is set before window_procedure is put in, so that procedure finds its form from
  // the first message on.
  Form1 = ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, engine::to_wide(front::kMainTitle).c_str(), kStyle,
                            area.left + (area.right - area.left - width) / 2,
                            area.top + (area.bottom - area.top - height) / 2, width, height, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(Form1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(Form1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::window_procedure));
  display_ = std::make_unique<WinProgressDisplay>(Form1);

  // Created in the tab order: Edit1, Wybierz, the check box, the date,
  // following, its UDP box and address, Start, Koniec, Info.
  Label1 = make_control(L"STATIC", front::kSourceLabel, SS_LEFT | SS_NOPREFIX, 0, kLabel1, front::kLabel1);
  Edit1 = make_control(L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kEdit1, front::kEdit1);
  Button4 = make_control(L"BUTTON", front::kChooseCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, kButton4, front::kButton4);
  CheckBox1 =
      make_control(L"BUTTON", front::kAppendCaption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kCheckBox1, front::kCheckBox1);
  Label2 = make_control(L"STATIC", front::kSinceLabel, SS_LEFT | SS_NOPREFIX, 0, kLabel2, front::kLabel2);
  Edit2 = make_control(L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kEdit2, front::kEdit2);
  ::SendMessageW(Edit2, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(engine::to_wide(front::kSinceHint).c_str()));
  CheckBox2 =
      make_control(L"BUTTON", front::kFollowCaption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kCheckBox2, front::kCheckBox2);
  CheckBox3 =
      make_control(L"BUTTON", front::kUdpCaption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kCheckBox3, front::kCheckBox3);
  Edit3 = make_control(L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kEdit3, front::kEdit3);
  ::SendMessageW(Edit3, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(engine::to_wide(front::kUdpDefault).c_str()));
  Button1 = make_control(L"BUTTON", front::kStartCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, kButton1, front::kButton1);
  Button3 = make_control(L"BUTTON", front::kEndCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, kButton3, front::kButton3);
  Button2 = make_control(L"BUTTON", front::kInfoCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, kButton2, front::kButton2);
  // Made before Edit1 is given the source: setting that text sends EN_CHANGE, and show_states then
  // reads and writes all these controls.
  Label3 = make_control(L"STATIC", "", SS_LEFT | SS_NOPREFIX, 0, kLabel3, front::kLabel3);
  // Enter in either box starts, as Start does.
  ::SetWindowSubclass(Edit1, &TForm1::edit_procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  ::SetWindowSubclass(Edit2, &TForm1::edit_procedure, 2, reinterpret_cast<DWORD_PTR>(this));
  ::SetWindowSubclass(Edit3, &TForm1::edit_procedure, 3, reinterpret_cast<DWORD_PTR>(this));

  // The label is as wide as its caption, which must not be cut in the
  // system's font.
  const HDC context = ::GetDC(Label1);
  // A fresh device context does not carry the control's font, so the dialog font is selected for
  // measuring, and the old one is put back before the context is released.
  const HGDIOBJ old_font = ::SelectObject(context, TApplication::font());
  const std::wstring label = engine::to_wide(front::kSourceLabel);
  SIZE extent{};
  ::GetTextExtentPoint32W(context, label.c_str(), static_cast<int>(label.size()), &extent);
  ::SelectObject(context, old_font);
  ::ReleaseDC(Label1, context);
  RECT label_box;
  ::GetWindowRect(Label1, &label_box);
  // The label is only ever widened: a caption 130 wide in a box of 120 makes the box 130, while a
  // shorter caption leaves it as laid out.
  if (extent.cx > label_box.right - label_box.left)
    ::SetWindowPos(Label1, nullptr, 0, 0, extent.cx, std::max<LONG>(extent.cy, label_box.bottom - label_box.top),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  ::SetWindowTextW(Edit1, source.c_str());
  ::DragAcceptFiles(Form1, TRUE);
  // A look that waits for another writer's lock: the status line says so,
  // and the window's messages go on (Zatrzymaj gives the wait up).
  following_.while_waiting = [this] {
    // A message dispatched in an earlier wait may have destroyed the window.
    if (Form1 == nullptr) return;
    show_states();
    MSG msg;
    // Takes what is queued and returns once the queue is empty, so the look is not held up by
    // waiting for a message.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // for the message loop, once the look is over
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        // Leaves at once, or the next PeekMessageW would take the WM_QUIT just posted again and
        // the program's message loop would not get it.
        return;
      }
      // Tested for each message, since the one dispatched before it may have been the click that
      // closes the window.
      if (Form1 != nullptr && ::IsDialogMessageW(Form1, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  };
  make_tray_controls();
  show_states();
}

// Runs in two situations. After WM_DESTROY, Form1 is null and the last block is skipped. With the
// window still standing, its user data is cleared before DestroyWindow, so window_procedure gives
// WM_DESTROY the default handling: handle is not called on a half-destroyed object, and no quit
// message is posted.
TForm1::~TForm1() {
  stop_following(false);
  remove_tray_icon();
  for (const HICON icon : icons_)
    if (icon != nullptr) ::DestroyIcon(icon);
  display_.reset();
  if (Form1 != nullptr) {
    ::RemoveWindowSubclass(Edit1, &TForm1::edit_procedure, 1);
    ::RemoveWindowSubclass(Edit2, &TForm1::edit_procedure, 2);
    ::RemoveWindowSubclass(Edit3, &TForm1::edit_procedure, 3);
    ::SetWindowLongPtrW(Form1, GWLP_USERDATA, 0);
    ::DestroyWindow(Form1);
  }
}

// Position and size come from the layout's box, scaled to the screen's DPI. For a child window the
// menu argument carries the control's id. The font is set explicitly because a new control draws
// in the old system font; it is the one font shared by the windows, so no control may delete it.
HWND TForm1::make_control(const wchar_t* type, const char* text, DWORD style, DWORD extended_style, int id,
                          const front::Box& box) {
  const int dpi = TApplication::dpi();
  const HWND control = ::CreateWindowExW(
      extended_style, type, engine::to_wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, front::scaled(box.left, dpi),
      front::scaled(box.top, dpi), front::scaled(box.width, dpi), front::scaled(box.height, dpi), Form1,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(TApplication::font()), FALSE);
  return control;
}

void TForm1::show() {
  ::ShowWindow(Form1, SW_SHOWNORMAL);
  ::UpdateWindow(Form1);
  ::SetFocus(Edit1);
}

// The length leaves out the terminating zero, so the buffer gets one place more and is then cut to
// what was really copied: for "C:\a" the length is 4, the buffer 5 and the result 4. An empty
// control gives an empty string.
std::wstring TForm1::text_of(HWND control) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool TForm1::checked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Reads the controls, lets front::control_states decide, and writes the answer back. Call it after
// anything that decision rests on has changed: the source's text, a check box, or whether a source
// is being followed.
void TForm1::show_states() {
  const front::ControlStates states =
      front::control_states(engine::from_wide(text_of(Edit1)), checked(CheckBox1), checked(CheckBox2),
                            following_.following(), checked(CheckBox3));
  ::EnableWindow(Edit1, states.edit1 ? TRUE : FALSE);
  ::EnableWindow(Button4, states.choose ? TRUE : FALSE);
  ::EnableWindow(Edit2, states.since ? TRUE : FALSE);
  ::EnableWindow(Label2, states.since ? TRUE : FALSE);
  ::EnableWindow(CheckBox1, states.append_enabled ? TRUE : FALSE);
  if (states.append_checked != checked(CheckBox1)) ::SendMessageW(CheckBox1, BM_SETCHECK, BST_CHECKED, 0);
  ::EnableWindow(CheckBox2, states.follow_enabled ? TRUE : FALSE);
  ::EnableWindow(CheckBox3, states.udp_enabled ? TRUE : FALSE);
  ::EnableWindow(Edit3, states.address_enabled ? TRUE : FALSE);
  const std::wstring caption = engine::to_wide(states.start_caption);
  // Written only when it differs, as setting a text redraws the control even when nothing changed.
  if (text_of(Button1) != caption) ::SetWindowTextW(Button1, caption.c_str());
  // Without a followed source the line shows the note of a quiet start, which Button1click clears
  // at the next start.
  const std::wstring status = engine::to_wide(following_.following() ? following_.status() : start_note_);
  if (text_of(Label3) != status) ::SetWindowTextW(Label3, status.c_str());
  show_tray();
}

// Also called when nothing may be left to stop, from the destructor and WM_DESTROY, hence the test
// of Form1. The timer goes first, so no further ticks are made for a source no longer followed.
// With `tell` false the message is dropped: at a logoff or during destruction no box may hold
// things up.
void TForm1::stop_following(bool tell) {
  if (Form1 != nullptr) ::KillTimer(Form1, Timer1);
  const std::optional<front::Message> left = following_.stop();
  if (left && tell) show_message_box(Form1, left->text, left->caption, left->error);
}

// One look at the followed source. While tick waits for a lock it can dispatch messages through
// while_waiting, so a click on Button1 may run inside this call, and the state read before tick
// may no longer hold after it.
void TForm1::Timer1Timer() {
  if (following_.tick()) show_states();
  // Zatrzymaj clicked while the tick waited: following ended with it.
  if (const std::optional<front::Message> left = following_.left_box())
    show_message_box(Form1, left->text, left->caption, left->error);
}

void TForm1::Button4Click() {
  // Kept in a variable because the dialog structure holds only a pointer into it until the dialog
  // returns.
  const std::wstring filter = dialog_filter();
  std::vector<wchar_t> file(32768, L'\0');  // room for a long path
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Form1;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;  // the first entry
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // OFN_NOCHANGEDIR keeps the program's current folder, so a relative path typed into Edit1 means
  // the same file after browsing.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  // Where the source in Edit1 lies; with none, WSJT-X's or JTDX's log folder.
  const wchar_t* const local = ::_wgetenv(L"LOCALAPPDATA");
  const std::wstring folder = engine::to_wide(
      front::dialog_folder(engine::from_wide(text_of(Edit1)), local != nullptr ? engine::from_wide(local) : ""));
  // Left null otherwise, and Windows picks the folder itself.
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  if (::GetOpenFileNameW(&dialog) != 0) ::SetWindowTextW(Edit1, file.data());  // a cancel keeps the text
}

// The one way into the work, for the button and for Enter alike. It either stops the following
// under way, starts following, or converts once, in that order of testing.
void TForm1::Button1click() {
  if (display_->running()) return;  // one run at a time
  if (following_.following()) {  // Zatrzymaj
    stop_following();
    return show_states();
  }
  start_note_.clear();
  // Saved before the work starts, so the choices are kept even if the run fails.
  save_settings();
  // A box can stay checked while show_states has disabled it for the present source; it counts
  // only when it is enabled as well. The UDP box below is read by the same rule.
  if (checked(CheckBox2) && ::IsWindowEnabled(CheckBox2)) {
    const std::optional<front::Message> message =
        following_.start({engine::from_wide(text_of(Edit1))}, {}, engine::from_wide(text_of(Edit2)), *display_,
                         checked(CheckBox3) && ::IsWindowEnabled(CheckBox3), engine::from_wide(text_of(Edit3)));
    // A quiet start shows no box: its outcome becomes the note in the status line, so it must be
    // set before show_states.
    if (quiet_start_) start_note_ = front::start_status(message, following_.following(), following_.status());
    show_states();
    // Before the box: its own message loop gives the window its ticks, so
    // following goes on while it is shown.
    if (following_.following()) ::SetTimer(Form1, Timer1, front::kWindowLookMilliseconds, nullptr);
    if (message && !quiet_start_)
      show_message_box(Form1, message->details.empty() ? message->text : message->text + "\n\n" + message->details,
                       message->caption, message->error);
    return;
  }
  const front::Message message =
      front::start_message(engine::from_wide(text_of(Edit1)), ::SendMessageW(CheckBox1, BM_GETCHECK, 0, 0) == BST_CHECKED,
                           engine::from_wide(text_of(Edit2)), *display_);
  // Windows' message box has no details to open: they follow the text.
  show_message_box(Form1, message.details.empty() ? message.text : message.text + "\n\n" + message.details,
                   message.caption, message.error);
}

// While a source is followed Enter does nothing, because Button1click would then stop the
// following.
void TForm1::Edit1KeyPress(char key) {
  if (key == front::kEnterKey && !following_.following()) Button1click();
}

// Serves the date box and the UDP address box: edit_procedure sends Enter here from any box but
// Edit1.
void TForm1::Edit2KeyPress(char key) {
  if (key == front::kEnterKey && !following_.following()) Button1click();
}

void TForm1::Button2Click() { show_message_box(Form1, front::info_text(), front::kInfoBoxCaption, false); }

// The order matters: the settings are saved while the controls still exist, and the box about
// unwritten QSOs needs its owner window. DestroyWindow bypasses WM_CLOSE, so close_ends is not
// asked and the program really ends.
void TForm1::Button3click() {
  save_settings();
  stop_following();
  ::DestroyWindow(Form1);
}

// Takes the first of the dropped files and ignores the rest. During a run or while following, the
// drop changes nothing, but the handle is still released by DragFinish.
void TForm1::FormDropFiles(HDROP drop) {
  const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  if (length > 0 && !display_->running() && !following_.following()) {
    // The length excludes the terminating zero, which DragQueryFileW writes too: 8 characters need
    // a buffer of 9, cut back to 8 afterwards.
    std::wstring file(length + 1, L'\0');
    ::DragQueryFileW(drop, 0, file.data(), length + 1);
    file.resize(length);
    ::SetWindowTextW(Edit1, file.c_str());  // nothing starts until Start or Enter
  }
  ::DragFinish(drop);
}

// The tray's messages are tried first. A case that returns has dealt with its message; one that
// breaks leaves it to DefWindowProcW.
LRESULT TForm1::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (handle_tray(message, wparam, lparam)) return 0;
  switch (message) {
    case WM_COMMAND:
      // The check boxes append to a log: for a log converted back into ADIF they have nothing to do.
      if (HIWORD(wparam) == EN_CHANGE && LOWORD(wparam) == kEdit1) {
        show_states();
        return 0;
      }
      if (HIWORD(wparam) == BN_CLICKED &&
          (LOWORD(wparam) == kCheckBox1 || LOWORD(wparam) == kCheckBox2 || LOWORD(wparam) == kCheckBox3)) {
        show_states();
        return 0;
      }
      // Buttons are dead while a conversion runs. Each handler goes through run_handler, since an
      // exception must not leave a window procedure and pass into Windows.
      if (HIWORD(wparam) == BN_CLICKED && !display_->running()) {
        switch (LOWORD(wparam)) {
          case kButton4: run_handler([this] { Button4Click(); }); return 0;
          case kButton1: run_handler([this] { Button1click(); }); return 0;
          case kButton3: run_handler([this] { Button3click(); }); return 0;
          case kButton2: run_handler([this] { Button2Click(); }); return 0;
          default: break;
        }
      }
      break;
    case WM_TIMER:
      // A tick that falls into a run is dropped; the timer keeps going, so a later one does the
      // look.
      if (wparam == Timer1 && !display_->running()) run_handler([this] { Timer1Timer(); });
      return 0;
    case WM_ENDSESSION:  // a logoff: following stops, between two looks
      // Zero means the session is not ending after all, and following goes on.
      if (wparam != 0) stop_following(false);
      return 0;
    case WM_DROPFILES:
      FormDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CLOSE:
      if (display_->running()) return 0;  // the run ends first
      if (!close_ends()) return 0;
      // The break then lets DefWindowProcW destroy the window, which brings WM_DESTROY.
      if (following_.following()) stop_following();  // told while the window still stands
      break;
    case WM_DESTROY:
      // Repeated here because Button3click and others can destroy the window without WM_CLOSE. It
      // comes before Form1 is cleared, as the timer can be killed only with the handle.
      stop_following(false);
      remove_tray_icon();
      Form1 = nullptr;
      ::PostQuitMessage(0);  // the program ends with its main window
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK TForm1::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // No form is set once the destructor has cleared the user data.
  if (form == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return form->handle(window, message, wparam, lparam);
}

// Sits in front of the three edit boxes and takes Enter out of their input. It needs all three
// messages below: the first brings Enter to the box, WM_CHAR acts on it, and WM_KEYDOWN is
// swallowed.
LRESULT CALLBACK TForm1::edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR form_data) {
  auto* form = reinterpret_cast<TForm1*>(form_data);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter comes to the edit box, not to the dialog's keyboard handling.
      if (lparam != 0) {
        // The dialog handling passes the message it is asking about; with a null pointer it asks
        // in general, and the box's own answer stands. Only Enter is claimed, so Tab still moves
        // between the controls.
        const auto* msg = reinterpret_cast<const MSG*>(lparam);
        if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
          return ::DefSubclassProc(window, message, wparam, lparam) | DLGC_WANTALLKEYS;
      }
      break;
    case WM_CHAR:
      if (wparam == VK_RETURN) {
        if (!form->display_->running())
          run_handler([&] {
            window == form->Edit1 ? form->Edit1KeyPress(front::kEnterKey) : form->Edit2KeyPress(front::kEnterKey);
          });
        return 0;  // consumed, even when the run failed: the box never sees it
      }
      break;
    case WM_KEYDOWN:
      // TranslateMessage makes a WM_CHAR of the same key press, and the start happens there, so
      // one press starts one run.
      if (wparam == VK_RETURN) return 0;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace win

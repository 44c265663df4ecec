// The program torvane.exe: the main window and its message loop. A file
// given on the command line (one dropped onto the program's icon) is put
// into the edit box; nothing starts until Start or Enter.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "win/Unit1.h"
#include "win/application.h"

namespace {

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
  std::wstring source;
  int count = 0;
  if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    if (count > 1) source = full_path(arguments[1]);
    ::LocalFree(arguments);
  }
  win::TForm1 Form1(source);
  Form1.show();
  return win::TApplication::run(Form1.Form1);
}

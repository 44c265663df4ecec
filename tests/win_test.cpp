// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Drives torvane.exe, the Windows window, from outside as a user would: its
// controls are found by class and caption, typed into with WM_SETTEXT and
// WM_CHAR, clicked with BM_CLICK, and its message boxes read and dismissed.
#include <windows.h>

#include <dlgs.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/utf16.h"
#include "front/layout.h"
#include "front/settings.h"
#include "front/window_request.h"
#include "engine/version.h"
#include "tests/test_support.h"
#include "tests/win_driver.h"

namespace {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Runs the real program in its own process, feeds it window messages and judges it by its boxes,
// its controls and the files it leaves in a TempDir; the last test reads the program files'
// resources instead. Clicks that open a box are posted, since a sent message would not return
// before the box is closed, and box_text then waits for the box, reads it and dismisses it so that
// the next step can begin. Torvane::appdata is shared by the tests: while it is empty, each start
// gets a fresh settings folder.
const std::string kLog = "<CALL:5>Q1XYZ <BAND:3>20M <EOR>\r\n<CALL:4>Q2AB <MODE:2>CW <EOR>\r\n";

using engine::from_wide;
using engine::to_wide;
using test_support::Torvane;
using test_support::wait_for;
using test_support::window_text;
using test_support::end_dialog;

// Compares the live window with the layout constants in two ways: the place and width of the
// controls, then the path of the Tab key, walked with GetNextDlgTabItem instead of keystrokes.
TEST(WindowsWindowTest, ControlsStandWhereTheyShouldInTheTabOrder) {
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  EXPECT_EQ(window_text(torvane.form), "Konwerter pliku ADIF do formatu logu Brantel");
  const HDC screen = ::GetDC(nullptr);
  // The layout constants are not pixels of this screen: front::scaled turns them into pixels for
  // this dpi before each comparison.
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  RECT client;
  ::GetClientRect(torvane.form, &client);
  EXPECT_EQ(client.right, front::scaled(front::kMainClient.width, dpi));
  EXPECT_EQ(client.bottom, front::scaled(front::kMainClient.height, dpi));
  const HWND date = torvane.date;
  ASSERT_NE(date, nullptr);
  ASSERT_NE(torvane.log, nullptr);
  // `log`, `log's Wybierz` and the empty caption are not looked up as they stand: they mean the
  // log's box, the second Wybierz button and the date's box, which the loop below picks by hand.
  const struct {
    const char* caption;
    front::Box box;
  } controls[] = {{"Wybierz", front::kButton4},         {"Zapisz do logu", front::kLabel4},
                  {"log", front::kEdit4},               {"log's Wybierz", front::kButton6},
                  {"Dopisz tylko &nowe QSO", front::kCheckBox1},
                  {"Od dnia", front::kLabel2},          {"", front::kEdit2},
                  {"Śledź p&lik", front::kCheckBox2},   {"także z WSJT-X przez &UDP", front::kCheckBox3},
                  {"Uruchamiaj przy starcie systemu", front::kCheckBox4},
                  {"&Do zasobnika", front::kButton5},
                  {"Powiadomienia o dopisanych QSO", front::kCheckBox5},
                  {"&Start", front::kButton1},
                  {"&Koniec", front::kButton3},
                  {"&Info", front::kButton2}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.caption);
    const std::string caption = c.caption;
    const HWND control = caption.empty()            ? date
                         : caption == "log"           ? torvane.log
                         : caption == "log's Wybierz" ? torvane.control("Wybierz", 1)
                                                      : torvane.control(caption);
    ASSERT_NE(control, nullptr);
    // GetWindowRect gives screen coordinates, while the constants count from the form's client
    // area. A RECT is two POINTs in a row, hence the 2 in the mapping.
    RECT box;
    ::GetWindowRect(control, &box);
    ::MapWindowPoints(nullptr, torvane.form, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, front::scaled(c.box.left, dpi));
    EXPECT_EQ(box.top, front::scaled(c.box.top, dpi));
    EXPECT_EQ(box.right - box.left, front::scaled(c.box.width, dpi));
  }
  // The caption holds two spaces, and control compares captions exactly, so with one space it
  // would give null.
  EXPECT_NE(torvane.control("Plik  źródłowy"), nullptr);
  // With a fresh settings folder, these are the values the program starts with when nothing has
  // been saved.
  EXPECT_EQ(::SendMessageW(torvane.control("Dopisz tylko &nowe QSO"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(window_text(date), "");
  EXPECT_EQ(window_text(torvane.log), "");
  // Tab goes Edit1, Wybierz, the log and its Wybierz, the check box, the date, following, its UDP and address,
  // the autostart box, Do zasobnika, the notifications' box, Start, Koniec, Info and round again.
  HWND at = torvane.edit;
  // The search goes on after `date` among the form's children, so this is the next Edit box, the
  // one for the UDP address.
  const HWND address = ::FindWindowExW(torvane.form, date, L"Edit", nullptr);
  ASSERT_NE(address, nullptr);
  // The UDP box and its address are greyed until Śledź plik is ticked, and a
  // greyed control takes no Tab: ticked here.
  ::SendMessageW(torvane.control("Śledź p&lik"), BM_CLICK, 0, 0);
  ::SendMessageW(torvane.control("także z WSJT-X przez &UDP"), BM_CLICK, 0, 0);
  // The empty name is the date's box again. `at` moves to the control that Tab really reaches, not
  // to the expected one, so a control out of place fails at its own name and the walk goes on from
  // there.
  for (const char* next :
       {"Wybierz", "log", "log's Wybierz", "", "Śledź p&lik", "także z WSJT-X przez &UDP", "address",
        "Uruchamiaj przy starcie systemu", "Powiadomienia o dopisanych QSO", "&Start", "&Koniec",
        "&Info"}) {  // Do zasobnika greyed: nothing followed
    at = ::GetNextDlgTabItem(torvane.form, at, FALSE);
    const std::string name = next;
    const HWND expected = name == "address"         ? address
                          : name.empty()            ? date
                          : name == "log"           ? torvane.log
                          : name == "log's Wybierz" ? torvane.control("Wybierz", 1)
                                                    : torvane.control(name);
    EXPECT_EQ(at, expected) << next;
  }
  EXPECT_EQ(::GetNextDlgTabItem(torvane.form, at, FALSE), torvane.edit);
}

// box_text returns only after the box is closed, so by then the posted Enter has been handled, and
// a character it left in the edit box would be seen.
TEST(WindowsWindowTest, EnterInAnEmptyEditBoxTellsThereIsNoSource) {
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Błąd"), "Brak pliku źródłowego!");
  EXPECT_EQ(window_text(torvane.edit), "");  // nothing typed into the box
}

// Goes the usual way from the typed path to the finished log, first with Enter and then with
// Start. type_path sends its text and returns when the box has taken it, so the Enter posted next
// finds the full path.
TEST(WindowsWindowTest, TypedPathAndEnterConvertTheFile) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kLog);
  write_file(dir.file("moj.lxt"), "an earlier log\r\n");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(dir.file("moj.adi"));
  torvane.press_enter();
  // The report's lines follow the summary: Windows' box has no details to open.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "2 QSO(s) zapisanych w pliku " + dir.file("moj.lxt") +
                                                          "\n\n2 QSO bez daty: QSO 1 (wiersz 1), QSO 2 (wiersz 2)");
  // Each QSO is a line of 90 bytes, so two make 180. The earlier log's 16 bytes are gone: the run
  // replaces the file, where appending would give 196.
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 180u);
  EXPECT_EQ(torvane.own_window(L"TForm2", nullptr), nullptr);  // the progress window is gone
  // And again, with Start.
  torvane.click("&Start");
  // rfind from position 0 can match only at the start, so this compares a beginning and leaves the
  // details about missing dates aside.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona").rfind("2 QSO(s) zapisanych w pliku " + dir.file("moj.lxt"), 0), 0u);
}

// box_text notes whether TForm2 is visible while the box is still up, before dismissing it, so
// progress_visible_with_box tells about the box read last.
TEST(WindowsWindowTest, MissingFileNeverShowsTheProgressWindow) {
  TempDir dir;
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(dir.file("brak.adi"));
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Błąd"), "Plik \"" + dir.file("brak.adi") + "\" nie został znaleziony!");
  EXPECT_FALSE(torvane.progress_visible_with_box);
  // wait_for stops at the first non-null HWND, so a condition that has no window to give answers
  // HWND(1) for true and null for false. True here means that TForm2 no longer exists.
  EXPECT_EQ(wait_for([&] { return torvane.own_window(L"TForm2", nullptr) == nullptr ? HWND(1) : nullptr; }), HWND(1));
}

// A folder under the log's name makes the write fail without touching any access rights. The Info
// box afterwards shows that the window still handles clicks.
TEST(WindowsWindowTest, FailureIsReportedAndTheWindowStaysUsable) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kLog);
  test_support::make_directory(dir.file("moj.lxt"));
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(dir.file("moj.adi"));
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Błąd"), "Nie można zapisać pliku \"" + dir.file("moj.lxt") + "\": pod tą nazwą jest folder.");
  torvane.click("&Info");
  // box_text gives `<no box>` when no box with that caption came within its wait.
  EXPECT_NE(torvane.box_text("Informacja o programie Torvane"), "<no box>");
}

// Windows' common item dialog, opened by the button `nth` "Wybierz" (1: the
// log's), once it has made and filled its list of entries: the dialog, its
// entries' box and its name's box.
struct ItemDialog {
  // Null until found. open_dialog returns early when no dialog appears, so callers assert on the
  // handles they use.
  HWND dialog = nullptr, types = nullptr, name = nullptr;
};
// Takes any window of class #32770 in the program for the dialog, whatever its title, so no
// message box may be open when this is called. A ComboBox with text is the sign that the dialog
// has filled itself; the name's box is looked up only after that.
ItemDialog open_dialog(Torvane& torvane, int nth = 0) {
  ItemDialog opened;
  ::PostMessageW(torvane.control("Wybierz", nth), BM_CLICK, 0, 0);
  opened.dialog = wait_for([&] { return torvane.own_window(L"#32770", nullptr); });
  if (opened.dialog == nullptr) return opened;
  opened.types = wait_for([&] { return test_support::descendant(opened.dialog, L"ComboBox", true); });
  opened.name = test_support::descendant(opened.dialog, L"Edit");
  return opened;
}

// Opens the dialog twice from one window: cancelled, it must leave the typed text; accepted, it
// must replace it. The typed file need not exist, as only the text is compared.
TEST(WindowsWindowTest, ChosenFileFillsTheEditBoxAndCancelKeepsTheText) {
  TempDir dir;
  write_file(dir.file("wybrany.adi"), kLog);
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path("wpisany.adi");
  ItemDialog opened = open_dialog(torvane);
  ASSERT_NE(opened.dialog, nullptr);
  ASSERT_NE(opened.types, nullptr);
  ASSERT_NE(opened.name, nullptr);
  // The entry the dialog starts with.
  EXPECT_EQ(window_text(opened.types), "ADIF file (*.ADI *.ADIF)");
  ASSERT_TRUE(end_dialog(opened.dialog, IDCANCEL));
  EXPECT_EQ(window_text(torvane.edit), "wpisany.adi");
  opened = open_dialog(torvane);
  ASSERT_NE(opened.name, nullptr);
  // The edit box is compared as text, so the slashes must already be the backslashes that the
  // dialog hands back.
  const std::wstring chosen = test_support::native(dir.file("wybrany.adi")).make_preferred().wstring();
  // The name is set before each try, so that a command given again never finds the box without it.
  ASSERT_TRUE(end_dialog(opened.dialog, IDOK, [&] {
    ::SendMessageW(opened.name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
  }));
  EXPECT_EQ(window_text(torvane.edit), from_wide(chosen));
  torvane.click("&Start");
  EXPECT_EQ(torvane.box_text("Konwersja zakończona").rfind("2 QSO(s) zapisanych w pliku ", 0), 0u);
}

// Several files chosen at once: Edit1 shows each in double quotes. The log's
// Wybierz takes an existing log without asking to overwrite it, and Start
// writes both sources into it.
TEST(WindowsWindowTest, SeveralChosenFilesGoIntoTheLogChosen) {
  TempDir dir;
  // The program shows whole paths for the chosen files, so the expected texts are built from this
  // backslash form of the folder.
  const std::string folder = test_support::native(dir.path()).make_preferred().string();
  write_file(dir.file("a.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n");
  write_file(dir.file("b c.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1300 <CALL:3>Q1B <EOR>\r\n");
  // The log may be empty but has to exist: without it there would be nothing to ask about
  // overwriting.
  write_file(dir.file("moj.lxt"), "");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(folder + "\\a.adi");  // the dialog opens in its folder
  ItemDialog opened = open_dialog(torvane);
  ASSERT_NE(opened.name, nullptr);
  // Bare names are looked up in the folder the dialog shows. The quotes keep `b c.adi` one name
  // despite its space.
  ASSERT_TRUE(end_dialog(opened.dialog, IDOK, [&] {
    ::SendMessageW(opened.name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\"a.adi\" \"b c.adi\""));
  }));
  EXPECT_EQ(window_text(torvane.edit), "\"" + folder + "\\a.adi\" \"" + folder + "\\b c.adi\"");
  opened = open_dialog(torvane, 1);
  ASSERT_NE(opened.name, nullptr);
  EXPECT_EQ(window_text(opened.types), "Log Brantel (*.LXT)");
  ASSERT_TRUE(end_dialog(opened.dialog, IDOK, [&] {
    ::SendMessageW(opened.name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"moj.lxt"));
  }));
  EXPECT_EQ(window_text(torvane.log), folder + "\\moj.lxt");
  EXPECT_EQ(torvane.own_window(L"#32770", nullptr), nullptr);  // no box asked to overwrite it
  torvane.click("&Start");
  // The whole text can be compared here: both QSOs have a date, so no details follow the summary.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "2 QSO(s) zapisanych w pliku " + folder + "\\moj.lxt");
  // Two lines of 90 bytes, one from each source.
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 2u * 90u);
  // A quote left open: told, nothing runs.
  torvane.type_path("\"" + folder + "\\a.adi");
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Błąd"),
            "W polu pliku źródłowego brakuje cudzysłowu zamykającego. Kilka plików podaje się każdy w cudzysłowie, "
            "oddzielone spacją.");
}

// TORVANE_VERSION is a string literal joined to `Wersja ` at compile time, so the expected ending
// follows the version header. Only the first line and the ending are held fixed; the text between
// them may change.
TEST(WindowsWindowTest, InfoBoxEndsWithTheVersion) {
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.click("&Info");
  const std::string text = torvane.box_text("Informacja o programie Torvane");
  EXPECT_EQ(text.rfind("Program ten służy do konwersji danych\n", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("Wersja " TORVANE_VERSION)) << text;
}

// The file is named relative to the folder the program is started in, and the edit box must show
// its full path.
TEST(WindowsWindowTest, FileGivenOnTheCommandLineWaitsInTheEditBox) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kLog);
  Torvane torvane("moj.adi", dir.path());
  ASSERT_NE(torvane.form, nullptr);
  EXPECT_EQ(std::filesystem::path(to_wide(window_text(torvane.edit))), std::filesystem::path(to_wide(dir.file("moj.adi"))).make_preferred());
  // There is no event to wait for when nothing should happen, so an unwanted run gets 300 ms to
  // write its log before the test looks.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(test_support::exists(dir.file("moj.lxt")));  // nothing starts by itself
}

// Without a console, --help, --version and a wrong call are answered in a box,
// and no window opens.
TEST(WindowsWindowTest, CallsThatOpenNoWindowAreAnsweredInABox) {
  TempDir dir;
  const struct {
    std::vector<std::string> arguments;
    const char* caption;
    std::string text;
    int status;
  } cases[] = {
      {{"--help"}, "Torvane", "Użycie: torvane [PLIK.adi]\n", 0},
      {{"moj.adi", "--version"}, "Torvane", "Wersja " TORVANE_VERSION, 0},
      {{"-x"}, "Błąd", "Nieznana opcja \"-x\". Opis: torvane --help", 2},
      {{"a.adi", "b.adi"}, "Błąd",
       "Okno otwiera jeden plik naraz (podano 2); wiele plików zamienia adif2lxt. Opis: torvane --help", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    // `false` keeps the constructor from waiting thirty seconds for a main window that these calls
    // do not open.
    Torvane torvane(c.arguments, dir.path(), false);
    const std::string text = torvane.box_text(c.caption);
    // The help is given by its first line, marked by the newline at its end, and compared as a
    // beginning. The version also has status 0 but no newline, so it is compared whole, as the
    // errors are. An expected text must not be empty, because back() needs a character.
    if (c.status == 0 && c.text.back() == '\n')
      EXPECT_TRUE(text.starts_with(c.text)) << text;
    else
      EXPECT_EQ(text, c.text);
    // This must come after box_text, since the program goes on until its box is dismissed.
    // Answered questions end with 0, wrong calls with 2.
    EXPECT_EQ(torvane.ended(), c.status);
    EXPECT_EQ(torvane.own_window(L"TForm1", nullptr), nullptr);
  }
}

// A source ending in .LXT is converted the other way, into moj_lxt.adi. The fixed columns become
// tagged fields: 15.01.04 turns into 20040115, C into CW, and 14.025 gives both the frequency and
// the band 20M. The length in a tag leaves the padding out, so `NEW YORK` counts 8.
TEST(WindowsWindowTest, LogIsConvertedBackIntoAdif) {
  TempDir dir;
  write_file(dir.file("moj.LXT"),
             "15.01.04 1230    14.025 Q1XYZ       C  59 599 JAN        NEW YORK        FN30   Y       \r\n");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(dir.file("moj.LXT"));
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "1 QSO(s) zapisanych w pliku " + dir.file("moj_lxt.adi"));
  // Only the end of the file is compared, which leaves the header text before <EOH> free to
  // change.
  EXPECT_TRUE(read_file(dir.file("moj_lxt.adi"))
                  .ends_with("<EOH>\r\n<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:6>14.025 <BAND:3>20M <CALL:5>Q1XYZ "
                             "<MODE:2>CW <RST_RCVD:2>59 <RST_SENT:3>599 <NAME:3>JAN <QTH:8>NEW YORK <GRIDSQUARE:4>FN30 "
                             "<QSL_RCVD:1>Y <EOR>\r\n"));
}

// The same source without a QSO has two outcomes. With no log there yet, the box reports 0 QSOs
// written; with an earlier log in place, that log must stay byte for byte as it was.
TEST(WindowsWindowTest, SourceWithoutQsoIsToldAndKeepsTheEarlierLog) {
  TempDir dir;
  write_file(dir.file("pusty.adi"), "<ADIF_VER:5>3.1.4 <EOH>\r\n");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  torvane.type_path(dir.file("pusty.adi"));
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "0 QSO(s) zapisanych w pliku " + dir.file("pusty.lxt"));
  write_file(dir.file("pusty.lxt"), "an earlier log\r\n");
  // The edit box still holds the path, so Enter alone runs it again.
  torvane.press_enter();
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "W pliku \"" + dir.file("pusty.adi") +
                                                           "\" nie ma żadnego QSO; poprzedni log " +
                                                           dir.file("pusty.lxt") + " pozostał bez zmian.");
  EXPECT_EQ(read_file(dir.file("pusty.lxt")), "an earlier log\r\n");
}

// Starts three times from one window: the first run appends what the date lets through, the second
// finds nothing new, the third is refused for its date. The order matters, because the second
// needs the log that the first has written.
TEST(WindowsWindowTest, AppendAndTheFirstDayTakeTheirControls) {
  TempDir dir;
  write_file(dir.file("moj.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n"
                                  "<QSO_DATE:8>20240401 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n");
  // A log of a title line and a QSO.
  const std::string earlier =
      "LOG\r\n" + test_support::convert_adif("<QSO_DATE:8>20200101 <TIME_ON:4>0000 <CALL:6>ZZ9ZZZ <EOR>").at(0) + "\r\n";
  write_file(dir.file("moj.lxt"), earlier);
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  const HWND check = torvane.control("Dopisz tylko &nowe QSO");
  const HWND date = torvane.date;
  torvane.type_path(dir.file("moj.adi"));
  ::PostMessageW(torvane.edit, WM_SYSCHAR, 'n', 1 << 29);  // Alt+N
  // The posted key is handled in the program's own time, so the tick is waited for. Bit 29 in the
  // message's last parameter is what marks Alt as held down.
  EXPECT_EQ(wait_for([&] { return ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? check : nullptr; }), check);
  ::SendMessageW(date, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2024-04-01"));
  torvane.click("&Start");
  // The first day counts as inside the range: Q1B of 1 April itself is appended, and Q1A of 1
  // March is the one left out.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"),
            "1 QSO(s) dopisanych do pliku " + dir.file("moj.lxt") + " (1 spoza zakresu dat pominięto)");
  const std::string appended = test_support::read_file(dir.file("moj.lxt"));
  // The title line and the old QSO must still stand unchanged in front, with the new line directly
  // after them; its 20240401 is written as 01.04.24.
  EXPECT_EQ(appended.rfind(earlier + "01.04.24 1200", 0), 0u);
  torvane.click("&Start");
  // Q1B is in the log by now and Q1A is still before the first day, so there is nothing to add and
  // the file must stay the same.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona").rfind("Wszystkie QSO z pliku", 0), 0u);
  EXPECT_EQ(test_support::read_file(dir.file("moj.lxt")), appended);
  ::SendMessageW(date, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2024-02-30"));
  torvane.click("&Start");
  // The text has the right shape but names no real day: February 2024 ends with the 29th.
  EXPECT_EQ(torvane.box_text("Błąd"), "Data \"2024-02-30\" nie jest poprawną datą w postaci RRRR-MM-DD.");
}

// Enter in the date's box starts too; the date is read whole, blanks around
// it aside, never cut; the check box is grey while Edit1 names a log.
TEST(WindowsWindowTest, TheDateBoxTakesEnterAndItsTextWhole) {
  TempDir dir;
  write_file(dir.file("moj.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n"
                                  "<QSO_DATE:8>20240310 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  const HWND check = torvane.control("Dopisz tylko &nowe QSO");
  const HWND date = torvane.date;
  torvane.type_path(dir.file("moj.lxt"));
  // The condition gives null while the check box is still enabled, so the wait ends once it is
  // greyed. After the next type_path it is the other way round.
  EXPECT_EQ(wait_for([&] { return ::IsWindowEnabled(check) ? nullptr : check; }), check);
  torvane.type_path(dir.file("moj.adi"));
  EXPECT_EQ(wait_for([&] { return ::IsWindowEnabled(check) ? check : nullptr; }), check);
  ::SendMessageW(date, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L" 2024-03-09"));
  ::PostMessageW(date, WM_CHAR, VK_RETURN, 1);
  // 9 March lies between the two QSOs: Q1B of the 10th is written, Q1A of the 1st is left out.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"),
            "1 QSO(s) zapisanych w pliku " + dir.file("moj.lxt") + " (1 spoza zakresu dat pominięto)");
  ::SendMessageW(date, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2024-03-0599999"));
  ::PostMessageW(date, WM_CHAR, VK_RETURN, 1);
  // Cut after ten characters, the text would read 2024-03-05, a valid date, and the run would go
  // through. The error shows that the rest was read too.
  EXPECT_EQ(torvane.box_text("Błąd"), "Data \"2024-03-0599999\" nie jest poprawną datą w postaci RRRR-MM-DD.");
}

// "Śledź plik": the first run as appending, then each QSO the logging
// program adds, told in the status line; Zatrzymaj gives the controls back.
TEST(WindowsWindowTest, FollowingKeepsTheLogUpToDateAndSaysSo) {
  TempDir dir;
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  const HWND follow = torvane.control("Śledź p&lik");
  const HWND append = torvane.control("Dopisz tylko &nowe QSO");
  const HWND start = torvane.control("&Start");
  ASSERT_NE(follow, nullptr);
  torvane.type_path(source);
  ::PostMessageW(torvane.edit, WM_SYSCHAR, 'l', 1 << 29);  // Alt+L
  EXPECT_EQ(wait_for([&] { return ::SendMessageW(follow, BM_GETCHECK, 0, 0) == BST_CHECKED ? follow : nullptr; }),
            follow);
  // Following works by appending, so its tick also ticks this box and greys it, which keeps the
  // user from taking the tick away.
  EXPECT_EQ(wait_for([&] { return ::IsWindowEnabled(append) ? nullptr : append; }), append);
  EXPECT_EQ(::SendMessageW(append, BM_GETCHECK, 0, 0), BST_CHECKED);
  torvane.click("&Start");
  // The box speaks of appending even though this log did not exist before the run.
  EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "1 QSO(s) dopisanych do pliku " + dir.file("wsjtx_log.lxt"));
  // `start` is the window handle, which stays the same while the button's caption changes.
  EXPECT_EQ(wait_for([&] { return window_text(start) == "&Zatrzymaj" ? start : nullptr; }), start);
  EXPECT_FALSE(::IsWindowEnabled(torvane.edit));
  EXPECT_FALSE(::IsWindowEnabled(follow));
  test_support::append_file(source, "<CALL:4>SP2A <QSO_DATE:8>20241201 <TIME_ON:4>1210 <EOR>\r\n");
  // The first run left 90 bytes and the added QSO brings 90 more. The size of the log is the sign
  // that the new QSO was noticed without another click.
  EXPECT_EQ(wait_for([&] { return test_support::size_of(dir.file("wsjtx_log.lxt")) == 180 ? HWND(1) : nullptr; }), HWND(1));
  // The status line changes its text, so it is looked for anew by its beginning, not through the
  // captions that Torvane noted when the window opened. Gives an empty string when no child begins
  // so.
  const auto status = [&] {
    for (HWND child = ::GetWindow(torvane.form, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      if (window_text(child).rfind("Śledzę plik", 0) == 0) return window_text(child);
    return std::string();
  };
  // The log can reach its new size before the status line is updated, so the text is waited for as
  // well. The count of 2 includes the QSO of the first run.
  EXPECT_NE(wait_for([&] { return status().find("Dopisane QSO: 2, ostatnie o ") != std::string::npos ? HWND(1) : nullptr; }),
            nullptr)
      << status();
  // control searches the captions noted when the window opened, so `&Start` still finds the button
  // that now reads Zatrzymaj.
  torvane.click("&Start");  // Zatrzymaj
  EXPECT_EQ(wait_for([&] { return window_text(start) == "&Start" ? start : nullptr; }), start);
  EXPECT_TRUE(::IsWindowEnabled(torvane.edit));
  EXPECT_TRUE(::IsWindowEnabled(follow));
}

// Two sources followed into the log chosen: what either logging program
// adds reaches that log, a QSO in both once; neither source gets a log of
// its own.
TEST(WindowsWindowTest, FollowingTwoSourcesIntoTheLogChosen) {
  TempDir dir;
  test_support::make_directory(dir.file("WSJT-X"));
  test_support::make_directory(dir.file("JTDX"));
  const std::string a = dir.file("WSJT-X\\wsjtx_log.adi"), b = dir.file("JTDX\\wsjtx_log.adi");
  const std::string log = dir.file("moj.lxt");
  write_file(a, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  // SP1A stands here a minute later than in the first file, 1201 against 1200, and must still be
  // taken for the same QSO.
  write_file(b, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1201 <EOR>\r\n"  // the same QSO
                "<CALL:4>SP2B <QSO_DATE:8>20241201 <TIME_ON:4>1230 <EOR>\r\n");
  // Reads the callsigns out of the log. A line takes 90 bytes with its line end and has its
  // callsign from byte 24 on; the callsigns in this test are all four characters long. The loop's
  // bound passes over a last line that is not complete yet, and a log that does not exist yet
  // gives an empty string.
  const auto calls = [&] {
    std::string text;
    const std::string lines = test_support::exists(log) ? read_file(log) : std::string();
    for (std::size_t at = 0; at + 90 <= lines.size(); at += 90) text += lines.substr(at + 24, 4) + " ";
    return text;
  };
  // Waits until the log holds just these callsigns in this order, or gives up after wait_for's
  // thirty seconds. The checks print calls() on failure to show what was there instead.
  const auto calls_become = [&](const std::string& expected) {
    return wait_for([&] { return calls() == expected ? HWND(1) : nullptr; }) != nullptr;
  };
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  const HWND start = torvane.control("&Start");
  // join_sources makes the single line of text in which the edit box takes several files.
  torvane.type_path(front::join_sources({a, b}));
  ::SendMessageW(torvane.log, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(to_wide(log).c_str()));
  ::SendMessageW(torvane.control("Śledź p&lik"), BM_CLICK, 0, 0);
  torvane.click("&Start");
  // Only the coming of the box is checked here; what the first run wrote is read from the log
  // below.
  EXPECT_NE(torvane.box_text("Konwersja zakończona"), "<no box>");
  EXPECT_EQ(wait_for([&] { return window_text(start) == "&Zatrzymaj" ? start : nullptr; }), start);
  EXPECT_TRUE(calls_become("SP1A SP2B ")) << calls();
  test_support::append_file(a, "<CALL:4>SP3C <QSO_DATE:8>20241201 <TIME_ON:4>1300 <EOR>\r\n");
  test_support::append_file(b, "<CALL:4>SP3C <QSO_DATE:8>20241201 <TIME_ON:4>1301 <EOR>\r\n"
                               "<CALL:4>SP4D <QSO_DATE:8>20241201 <TIME_ON:4>1310 <EOR>\r\n");
  // SP3C was added to both files, a minute apart, and may appear only once; SP4D comes from the
  // second file alone.
  EXPECT_TRUE(calls_become("SP1A SP2B SP3C SP4D ")) << calls();
  torvane.click("&Start");  // Zatrzymaj
  EXPECT_EQ(wait_for([&] { return window_text(start) == "&Start" ? start : nullptr; }), start);
  // Read again after the stop, which must neither lose a line nor write one twice.
  EXPECT_EQ(calls(), "SP1A SP2B SP3C SP4D ");
  EXPECT_FALSE(test_support::exists(dir.file("WSJT-X\\wsjtx_log.lxt")));
  EXPECT_FALSE(test_support::exists(dir.file("JTDX\\wsjtx_log.lxt")));
}

// Each block starts a process of its own, because each way of closing uses one up. ended gives 0
// only if the program has exited with that status within ten seconds; -1 would mean that it is
// still running.
TEST(WindowsWindowTest, KoniecAndItsAccessKeyEndTheProgram) {
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    torvane.click("&Koniec");
    EXPECT_EQ(torvane.ended(), 0);
  }
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    ::PostMessageW(torvane.edit, WM_SYSCHAR, 'k', 1 << 29);  // Alt+K
    EXPECT_EQ(torvane.ended(), 0);
  }
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    ::PostMessageW(torvane.form, WM_CLOSE, 0, 0);  // the close button
    EXPECT_EQ(torvane.ended(), 0);
  }
}

// What the controls held when following started and when the window closed
// comes back in the next window, from %APPDATA%\Torvane\settings.txt.
TEST(WindowsWindowTest, TheWindowRemembersItsSettings) {
  TempDir dir, appdata;
  // This has to be set before the first start: the constructor hands it on as %APPDATA%, and the
  // windows below must all find the same folder.
  Torvane::appdata = appdata.path();
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    torvane.type_path(source);
    torvane.click("Śledź p&lik");
    torvane.click("Powiadomienia o dopisanych QSO");  // off
    torvane.click("&Start");
    EXPECT_EQ(torvane.box_text("Konwersja zakończona"), "1 QSO(s) dopisanych do pliku " + dir.file("wsjtx_log.lxt"));
    // The program is still running at this point, so these are the settings saved when following
    // started, not those saved when the window closes.
    const front::Settings settings = front::load_settings(appdata.file("Torvane\\settings.txt"));
    EXPECT_EQ(settings.sources, std::vector<std::string>{source});
    EXPECT_TRUE(settings.follow);
    EXPECT_FALSE(settings.notifications);
    torvane.click("&Zatrzymaj");
    torvane.click("&Koniec");
    EXPECT_EQ(torvane.ended(), 0);
  }
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    // The constructor has returned with a visible form, which is shown only once it is complete,
    // so the restored controls can be read without waiting.
    EXPECT_EQ(window_text(torvane.edit), source);
    EXPECT_EQ(::SendMessageW(torvane.control("Śledź p&lik"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(torvane.control("Powiadomienia o dopisanych QSO"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  // By now the destructor has ended the second program by force. Its window was never closed in
  // the normal way, so it does not save its settings over this file.
  write_file(appdata.file("Torvane\\settings.txt"), "torvane-settings=1\nfollow=maybe\n");  // damaged: the defaults
  {
    Torvane torvane;
    ASSERT_NE(torvane.form, nullptr);
    EXPECT_EQ(window_text(torvane.edit), "");
    EXPECT_EQ(::SendMessageW(torvane.control("Śledź p&lik"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  // Emptied again so that later tests get fresh folders; the folder used here goes away with this
  // test.
  Torvane::appdata.clear();
}

// torvane.exe --follow SOURCE --tray: following at once, no box, the window
// hidden behind its notification icon (it hides only once the icon is
// there); a second start brings it forward and ends.
TEST(WindowsWindowTest, FollowingFromTheStartInTheTrayAndOneTorvaneAUser) {
  TempDir dir, appdata;
  Torvane::appdata = appdata.path();
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  // `false`, because the constructor would wait for a visible window. It then notes no handles or
  // captions either, so control() finds nothing here and the test looks for the form and its
  // children by hand.
  Torvane torvane({"--follow", source, "--tray"}, dir.path(), false);
  // own_window finds hidden windows too, so the form turns up although it is not shown.
  const HWND form = wait_for([&] { return torvane.own_window(L"TForm1", nullptr); });
  ASSERT_NE(form, nullptr);
  // One line of 90 bytes: the first QSO is written without a click on Start.
  EXPECT_EQ(wait_for([&] { return test_support::size_of(dir.file("wsjtx_log.lxt")) == 90 ? HWND(1) : nullptr; }), HWND(1));
  test_support::append_file(source, "<CALL:6>SP9XYZ <FREQ:6>14.074 <MODE:3>FT8 <QSO_DATE:8>20241201 <TIME_ON:4>1210 <EOR>\r\n");
  EXPECT_EQ(wait_for([&] { return test_support::size_of(dir.file("wsjtx_log.lxt")) == 180 ? HWND(1) : nullptr; }),
            HWND(1));
  // Looked at only after the second QSO has reached the log, when the program is well past its
  // start and has had time to hide.
  EXPECT_FALSE(::IsWindowVisible(form));
  EXPECT_EQ(torvane.own_window(L"#32770", nullptr), nullptr);  // no box
  {
    // The second program gets the same appdata as the first; with a folder of its own it would not
    // meet the one already running. The vector is spelled out because a bare {} would fit the
    // constructor that takes a command line just as well.
    Torvane second(std::vector<std::string>{}, dir.path(), false);
    EXPECT_EQ(second.ended(), 0);
  }
  EXPECT_EQ(wait_for([&] { return ::IsWindowVisible(form) ? form : nullptr; }), form);
  std::string status;
  for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (window_text(child).rfind("Śledzę plik", 0) == 0) status = window_text(child);
  EXPECT_NE(status.find("Dopisane QSO: 2, ostatnie o "), std::string::npos) << status;
  // Do zasobnika hides it again.
  HWND to_tray = nullptr;
  for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (window_text(child) == "&Do zasobnika") to_tray = child;
  ASSERT_NE(to_tray, nullptr);
  // The button is grey while nothing is followed, so this also shows that following is still on.
  EXPECT_TRUE(::IsWindowEnabled(to_tray));
  ::PostMessageW(to_tray, BM_CLICK, 0, 0);
  EXPECT_EQ(wait_for([&] { return ::IsWindowVisible(form) ? nullptr : form; }), form);
  Torvane::appdata.clear();
}

// "Uruchamiaj przy starcie systemu": the value of the user's Run key, made
// and removed.
TEST(WindowsWindowTest, TheAutostartBoxMakesAndRemovesTheRunValue) {
  const auto run_value = [] {
    wchar_t data[2048] = {};
    DWORD size = sizeof data;
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Torvane",
                       RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
      return std::string("<none>");
    return from_wide(data);
  };
  Torvane torvane;
  ASSERT_NE(torvane.form, nullptr);
  const HWND box = torvane.control("Uruchamiaj przy starcie systemu");
  ASSERT_NE(box, nullptr);
  const bool before = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // The settings folder is new, so a tick at the start can only come from the registry, and the
  // two must agree.
  EXPECT_EQ(before, run_value() != "<none>");
  // A click only toggles the box. A value that is already there is removed first, so that the next
  // click is sure to make one.
  if (before) {
    torvane.click("Uruchamiaj przy starcie systemu");
    EXPECT_NE(wait_for([&] { return run_value() == "<none>" ? HWND(1) : nullptr; }), nullptr);
  }
  torvane.click("Uruchamiaj przy starcie systemu");
  // The quotes around the path are part of the value; they keep a folder with spaces in its name
  // from being split into several arguments.
  const std::string expected = "\"" + test_support::program_folder() + "\\torvane.exe\" --tray";
  EXPECT_NE(wait_for([&] { return run_value() == expected ? HWND(1) : nullptr; }), nullptr) << run_value();
  // Toggles the box back, so that no value stays behind to start the program at the next logon.
  torvane.click("Uruchamiaj przy starcie systemu");
  EXPECT_NE(wait_for([&] { return run_value() == "<none>" ? HWND(1) : nullptr; }), nullptr) << run_value();
}

// The icon and the version (Torvane, its version, Polish) that Explorer shows for
// both programs.
TEST(WindowsProgramTest, BothProgramsCarryTheIconAndTheVersion) {
  for (const char* name : {"torvane.exe", "adif2lxt.exe", "lxt2adif.exe"}) {
    const std::wstring program = to_wide(test_support::program_folder() + "\\" + name);
    SCOPED_TRACE(name);
    // With index -1 and no arrays to fill, ExtractIconExW just returns the number of icons in the
    // file.
    EXPECT_GE(::ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0), 1u);
    DWORD ignored = 0;
    // The size is 0 for a file without version data, which leaves the vector empty and ends the
    // test at the assert. VerQueryValueW later gives pointers into this buffer, so it must stay
    // alive and unchanged while they are read.
    std::vector<char> info(::GetFileVersionInfoSizeW(program.c_str(), &ignored));
    ASSERT_FALSE(info.empty());
    ASSERT_NE(::GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()), 0);
    // Gives an empty string for a key that is not there. `length` counts the closing null, which
    // is taken off; the check for 0 keeps the subtraction from wrapping round to a huge length.
    const auto value = [&](const wchar_t* key) {
      wchar_t* text = nullptr;
      UINT length = 0;
      // 041504B0 is the language and code page of the string table in hexadecimal: 0415 for
      // Polish, 04B0 (1200) for Unicode. Strings stored under another pair would not be found.
      const std::wstring path = std::wstring(L"\\StringFileInfo\\041504B0\\") + key;
      if (::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) == 0) return std::string();
      return from_wide(std::wstring(text, length > 0 ? length - 1 : 0));
    };
    EXPECT_EQ(value(L"ProductName"), "Torvane");
    EXPECT_EQ(value(L"ProductVersion"), TORVANE_VERSION);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_NE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length), 0);
    // The upper 16 bits hold the major number and the lower 16 the minor one: 0x0002 and 0x0000
    // make 2.0. This number is stored apart from the ProductVersion text, so a new major or minor
    // version has to be changed here by hand.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
  }
}

}  // namespace

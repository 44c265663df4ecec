// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// What the windows remember, how they start with the system, and what their
// tray icon shows and tells.
#include "front/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "front/autostart.h"
#include "front/tray.h"
#include "front/window_start.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Checks the remembered settings, the autostart entry, the tray's logic and the choice of how the
// window starts, through calls that take values and give values back, so no window is opened. The
// settings filled here are the sample that the saving, text and damage tests share. The cases
// stand mostly in tables, walked by a loop under a trace that names the case. A TrayWatch
// remembers the events it took, so the order of the steps counts in the tray tests. What needs
// files works in a TempDir of its own.
front::Settings everything_set() {
  front::Settings settings;
  // The second path holds a backslash, an equals sign and a line end. The first and last must be
  // escaped to stay on one line, while the equals sign goes in as it is, so a reader may split a
  // line only at its first one.
  settings.sources = {"/home/sp9xyz/.local/share/WSJT-X/wsjtx_log.adi", "/home/sp9xyz/JTDX log\\a=b\nc.adi"};
  settings.log = "/home/sp9xyz/moj.lxt";
  settings.append = settings.follow = settings.udp = settings.autostart = true;
  // The one tick that is off, so that the text of these settings shows both a 1 and a 0.
  settings.notifications = false;
  settings.udp_address = "239.255.0.1:2237";
  // The spaces on both sides belong to the value: a reader or writer that trims it fails the round
  // trip.
  settings.since = " 2024-01-01 ";
  // A window on a screen to the left of the main one has a negative place, so the sign has to
  // survive saving.
  settings.place = std::make_pair(-20, 340);
  return settings;
}

// Each set goes through a file and through the text alone, so a failure shows which of the two
// lost something. The default settings cover the empty values and the place that is not set.
TEST(SettingsTest, WhatIsSavedIsReadBack) {
  TempDir dir;
  // The folder does not exist yet: the first save has to make it, and the second one replaces the
  // file that the first left there.
  const std::string path = front::settings_path(dir.file("Torvane") + "/");
  const front::Settings cases[] = {front::Settings{}, everything_set()};
  for (const front::Settings& settings : cases) {
    ASSERT_TRUE(front::save_settings(path, settings));  // its folder made on the way
    EXPECT_EQ(front::load_settings(path), settings);
    EXPECT_EQ(front::read_settings_text(front::settings_text(settings)), settings);
  }
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"Torvane"});  // no temporary file left beside it
}

// Pins the exact bytes. The round trip would still pass if a key were renamed in the writer and
// the reader together, but files saved before would no longer be read.
TEST(SettingsTest, TheTextIsOneLineAKey) {
  EXPECT_EQ(front::settings_text(everything_set()),
            "torvane-settings=1\n"
            "source=/home/sp9xyz/.local/share/WSJT-X/wsjtx_log.adi\n"
            "source=/home/sp9xyz/JTDX log\\\\a=b\\nc.adi\n"
            "log=/home/sp9xyz/moj.lxt\n"
            "append=1\nfollow=1\nudp=1\n"
            "udp-address=239.255.0.1:2237\n"
            "since= 2024-01-01 \n"
            "autostart=1\nnotifications=0\n"
            "window=-20,340\n");
}

// One bad line discards the whole file: a good version line followed by an unknown key gives the
// defaults, not the part read so far.
TEST(SettingsTest, DamagedOrOtherFilesGiveTheDefaults) {
  // Also the source of the case cut short. Its last line is "window=-20,340" and a line end; three
  // bytes less leave "window=-20,3", still a well-formed place, so only the missing line end tells
  // that the file is damaged.
  const std::string good = front::settings_text(everything_set());
  const front::Settings defaults;
  struct Case {
    const char* what;
    std::string text;
    // True where the text must be refused. Where it is false, the test asks only that something
    // differs from the defaults, not which values were read.
    bool defaults;
  };
  // Carriage returns before the line ends and blank lines are accepted, even a blank line ahead of
  // the version. The version must otherwise come first and be exactly 1: 0, 2 and "1a" are refused
  // alike.
  const Case cases[] = {
      {"whole", good, false},
      {"edited on Windows", "torvane-settings=1\r\nfollow=1\r\n", false},
      {"blank lines", "\ntorvane-settings=1\n\nfollow=1\n", false},
      {"empty", "", true},
      {"an older version", "torvane-settings=0\nfollow=1\n", true},
      {"a later version", "torvane-settings=2\nfollow=1\n", true},
      {"no version", "follow=1\n", true},
      {"version not first", "follow=1\ntorvane-settings=1\n", true},
      {"version no number", "torvane-settings=1a\nfollow=1\n", true},
      {"cut short", good.substr(0, good.size() - 3), true},
      {"an unknown key", "torvane-settings=1\ncolour=red\n", true},
      {"no equals sign", "torvane-settings=1\nfollow\n", true},
      {"a tick that is no tick", "torvane-settings=1\nfollow=yes\n", true},
      {"a place of one number", "torvane-settings=1\nwindow=12\n", true},
      {"a place that is no number", "torvane-settings=1\nwindow=12,x\n", true},
      {"a bad escape", "torvane-settings=1\nlog=C:\\Logi\n", true},
      {"an empty source", "torvane-settings=1\nsource=\n", true},
      {"a zero byte", std::string("torvane-settings=1\nlog=a\0b\n", 26), true},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const front::Settings read = front::read_settings_text(c.text);
    EXPECT_EQ(read == defaults, c.defaults);
    write_file(dir.file("settings.txt"), c.text);
    // Loading from a file must give just what its text gives, for damaged texts too.
    EXPECT_EQ(front::load_settings(dir.file("settings.txt")), read);
  }
  // A file that is missing, or is no file, is no failure either.
  EXPECT_EQ(front::load_settings(dir.file("missing.txt")), defaults);
  // A folder's path exists but cannot be read as a file; it counts like a missing file.
  EXPECT_EQ(front::load_settings(dir.path()), defaults);
  // The empty path has to be taken as well, as settings_folder answers with an empty string when
  // the environment names no place.
  EXPECT_EQ(front::load_settings(""), defaults);
}

TEST(SettingsTest, AFailedSaveKeepsTheFileAsItWasAndSaysSo) {
  TempDir dir;
  const std::string path = front::settings_path(dir.path() + "/");
  ASSERT_TRUE(front::save_settings(path, everything_set()));
  // An ordinary file stands where the folder would have to be, so the save fails for any user,
  // even one whom no permissions hold back.
  write_file(dir.file("plik"), "");
  EXPECT_FALSE(front::save_settings(dir.file("plik") + "/settings.txt", front::Settings{}));  // no folder there
  EXPECT_FALSE(front::save_settings("", front::Settings{}));
  // The failed saves were given default settings, so if either had fallen back on the first file,
  // it would show here.
  EXPECT_EQ(front::load_settings(path), everything_set());
}

// The environment's values come in as arguments, so the test need not change the real environment.
// Values that belong to the other platform are ignored: APPDATA alone gives no folder outside
// Windows, nor do the other two give one on Windows.
TEST(SettingsTest, TheFolderIsThePlatformsOwn) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* appdata;
    const char* folder;
  };
  // A base with or without its closing separator gives the same folder, never a doubled separator.
  // An empty XDG value counts as unset, so "" with "/home/op/" leads to the .config folder of that
  // home.
  const Case cases[] = {
#ifdef _WIN32
      {nullptr, nullptr, "C:\\Users\\op\\AppData\\Roaming", "C:\\Users\\op\\AppData\\Roaming\\Torvane\\"},
      {nullptr, nullptr, "C:\\Users\\op\\AppData\\Roaming\\", "C:\\Users\\op\\AppData\\Roaming\\Torvane\\"},
      {"/x", "/home/op", nullptr, ""},
#else
      {"/home/op/.cfg", "/home/op", nullptr, "/home/op/.cfg/Torvane/"},
      {"/home/op/.cfg/", "/home/op", nullptr, "/home/op/.cfg/Torvane/"},
      {nullptr, "/home/op", nullptr, "/home/op/.config/Torvane/"},
      {"", "/home/op/", nullptr, "/home/op/.config/Torvane/"},
      {"relative/cfg", "/home/op", nullptr, "/home/op/.config/Torvane/"},  // a relative one is not taken
      {nullptr, nullptr, "C:\\x", ""},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(front::settings_folder(c.xdg, c.home, c.appdata), c.folder);
  }
}

// Only the window's own corner is judged, as its size is not passed. The far edges lie outside: in
// an area of 1920 by 1040 the place 1919,1039 is kept, while 1920,10 and 10,1040 are not.
TEST(SettingsTest, TheWindowGoesBackOnlyWhereItCanBeSeen) {
  struct Case {
    std::optional<std::pair<int, int>> place;
    bool kept;
  };
  const Case cases[] = {{std::nullopt, false}, {std::make_pair(0, 0), true},      {std::make_pair(1919, 1039), true},
                        {std::make_pair(1920, 10), false}, {std::make_pair(-1, 10), false}, {std::make_pair(10, 1040), false}};
  for (const Case& c : cases) {
    front::Settings settings;
    settings.place = c.place;
    // A place that cannot be seen is dropped, not moved to the nearest visible one.
    EXPECT_EQ(front::window_place(settings, 0, 0, 1920, 1040), c.kept ? c.place : std::nullopt);
  }
}

// The path appears twice under different rules: quoted in Exec, which is a command line with an
// argument after it, and bare in TryExec, which names just a file.
TEST(AutostartTest, TheEntryStartsTheProgramInTheTray) {
  EXPECT_EQ(front::autostart_entry("/usr/bin/torvane"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Torvane\n"
            "Comment=Śledzi log programu WSJT-X i dopisuje jego QSO do logu Brantel\n"
            "Exec=\"/usr/bin/torvane\" --tray\n"
            "TryExec=/usr/bin/torvane\n"
            "Icon=torvane\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

// Two rules apply one after the other. Quoting puts a backslash before a quote, a dollar, a
// backquote or a backslash, then the rule for strings doubles every backslash: a"b becomes a\"b
// and then a\\"b. A percent sign is doubled instead, as a single one would start a field code. A
// line end gives an empty result, which stands for a refusal.
TEST(AutostartTest, ThePathIsQuotedAsDesktopEntriesQuote) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/opt/Torvane 2/torvane", "\"/opt/Torvane 2/torvane\""},
      {"/opt/a\"b/torvane", "\"/opt/a\\\\\"b/torvane\""},
      {"/opt/$HOME/torvane", "\"/opt/\\\\$HOME/torvane\""},
      {"/opt/a`b`/torvane", "\"/opt/a\\\\`b\\\\`/torvane\""},
      {"/opt/a\\b/torvane", "\"/opt/a\\\\\\\\b/torvane\""},  // four backslashes for one
      {"/opt/100%/torvane", "\"/opt/100%%/torvane\""},
      {"/opt/zażółć/torvane", "\"/opt/zażółć/torvane\""},
      {"/opt/a\nb/torvane", ""},  // no entry holds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(front::desktop_exec_argument(c.path), c.exec);
  }
  // The rule for strings on its own: the backslash is doubled once and no quotes are added.
  EXPECT_EQ(front::desktop_string("/opt/a\\b/torvane"), "/opt/a\\\\b/torvane");
  // A Windows command keeps its backslashes single; the quotes hold the path together at its
  // space.
  EXPECT_EQ(front::run_command("C:\\Program Files\\Torvane\\torvane.exe"),
            "\"C:\\Program Files\\Torvane\\torvane.exe\" --tray");
}

// A relative XDG value is passed over in favour of the home folder, as settings_folder does. With
// neither value the path is empty.
TEST(AutostartTest, ThePlaceOfTheEntry) {
  EXPECT_EQ(front::autostart_path("/home/op/.cfg", "/home/op"), "/home/op/.cfg/autostart/torvane.desktop");
  EXPECT_EQ(front::autostart_path(nullptr, "/home/op"), "/home/op/.config/autostart/torvane.desktop");
  EXPECT_EQ(front::autostart_path("cfg", "/home/op/"), "/home/op/.config/autostart/torvane.desktop");
  EXPECT_EQ(front::autostart_path(nullptr, nullptr), "");
}

#ifndef _WIN32
// Ticking writes the entry, unticking removes it (and removing it twice is no failure).
TEST(AutostartTest, TickingWritesTheEntryAndUntickingRemovesIt) {
  // The functions under test take no folder, so they are led here through XDG_CONFIG_HOME, and the
  // user's real autostart folder is left alone.
  TempDir dir;
  const char* const before = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may make the pointer from getenv invalid. Afterwards the
  // pointer serves only to tell whether the variable was set.
  const std::string kept = before != nullptr ? before : "";
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  // The autostart folder is not there yet, so ticking has to make it too.
  const std::string entry = dir.file("autostart/torvane.desktop");
  EXPECT_FALSE(front::autostart_on());
  EXPECT_TRUE(front::set_autostart(true, "/usr/bin/torvane"));
  EXPECT_TRUE(front::autostart_on());
  EXPECT_EQ(read_file(entry), front::autostart_entry("/usr/bin/torvane"));
  EXPECT_FALSE(front::set_autostart(true, "/opt/a\nb/torvane"));  // the entry as it was
  EXPECT_EQ(read_file(entry), front::autostart_entry("/usr/bin/torvane"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(front::set_autostart(false, "/usr/bin/torvane"));
    EXPECT_FALSE(front::autostart_on());
    EXPECT_FALSE(test_support::exists(entry));
  }
  // Later tests in this process must find the environment as it was, with unset and empty kept
  // apart. The checks above are EXPECTs, as a failed ASSERT would return before this line.
  if (before != nullptr) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}
#endif

// An outcome of a run that succeeded. The log's name is a whole path, so the notifications show
// whether they cut it down to moj.lxt.
engine::Outcome added(std::uint64_t records, engine::Outcome::LastQso qso) {
  engine::Outcome outcome;
  outcome.status = engine::Outcome::Status::Converted;
  outcome.records = records;
  outcome.output_name = "/home/op/logi/moj.lxt";
  outcome.last_qso = std::move(qso);
  return outcome;
}

// One QSO is named alone; with more, their count comes first and only the last is named. Of the
// frequency at most three decimals stay and none are added: 3.573000 gives 3.573 and 7 stays 7. An
// empty frequency goes together with its space.
TEST(TrayTest, NotificationsNameTheQsosAdded) {
  struct Case {
    std::uint64_t records;
    engine::Outcome::LastQso qso;
    const char* text;
  };
  const Case cases[] = {
      {1, {"SP9XYZ", "14.074", "FT8"}, "Dopisano do moj.lxt: SP9XYZ 14.074 FT8"},
      {1, {"SP9XYZ", "14.07415", "FT8"}, "Dopisano do moj.lxt: SP9XYZ 14.074 FT8"},  // to the kHz
      {1, {"SP9XYZ", "7", "CW"}, "Dopisano do moj.lxt: SP9XYZ 7 CW"},
      {1, {"SP9XYZ", "", "SSB"}, "Dopisano do moj.lxt: SP9XYZ SSB"},
      {3, {"DL1AB", "3.573000", "FT4"}, "Dopisano do moj.lxt 3 QSO, ostatnie: DL1AB 3.573 FT4"},
  };
  for (const Case& c : cases) {
    // A new watch for each case, so that no earlier event has a say in the result.
    front::TrayWatch watch;
    front::FollowEvent event{front::FollowEvent::Kind::Added, added(c.records, c.qso), {}, false, {}, {}};
    const std::optional<front::Notification> note = watch.take(event, true);
    // An ASSERT, as the lines below read through the optional.
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, c.text);
    EXPECT_EQ(note->title, "Torvane");
    EXPECT_FALSE(note->failure);
    EXPECT_FALSE(watch.take(event, false));  // the box turned off
  }
}

// Plays one session through a single watch and asks after each event for the notification and the
// icon's state.
TEST(TrayTest, TheIconFollowsTheFollowing) {
  using Kind = front::FollowEvent::Kind;
  using State = front::TrayState;
  const front::FollowEvent failed{Kind::Failed, {}, "Log moj.lxt jest otwarty w innym programie.", false, {}, {}};
  const front::FollowEvent wrote{Kind::Added, added(1, {"SP9XYZ", "14.074", "FT8"}), {}, false, {}, {}};
  // The first run reports as Outcome, not as Added, and by default that raises no notification.
  const front::FollowEvent first{Kind::Outcome, added(2, {"SP9XYZ", "14.074", "FT8"}), {}, false, {}, {}};
  const front::FollowEvent waiting{Kind::Waiting, {}, "Czekam na plik", false, {}, {}};
  struct Step {
    front::FollowEvent event;
    bool following;
    State state;
    const char* note;  // the notification's text, "" for none
  };
  // One session: the first run, a failure told once, a run that adds again.
  const Step steps[] = {
      {waiting, true, State::Following, ""},
      {first, true, State::Following, ""},  // its outcome in the status line
      {{}, true, State::Following, ""},
      {failed, true, State::Failing, "Log moj.lxt jest otwarty w innym programie."},
      {{}, true, State::Failing, ""},
      {failed, true, State::Failing, ""},  // once
      {wrote, true, State::Following, "Dopisano do moj.lxt: SP9XYZ 14.074 FT8"},
      {failed, true, State::Failing, "Log moj.lxt jest otwarty w innym programie."},
      {{}, false, State::Stopped, ""},
  };
  // The watch carries the failure from step to step: an empty event leaves it Failing, and the
  // same failure again stays silent. A run that adds clears it, so the next failure is told anew
  // even though its text is the same.
  front::TrayWatch watch;
  for (const Step& step : steps) {
    const std::optional<front::Notification> note = watch.take(step.event, true);
    EXPECT_EQ(note ? note->text : "", step.note);
    if (note) {
      EXPECT_EQ(note->failure, step.event.kind == Kind::Failed);
    }
    // Not following outweighs what the watch remembers: the last step comes right after a failure
    // and still gives Stopped.
    EXPECT_EQ(watch.state(step.following), step.state);
  }
  // Started in the tray, the first run's QSOs are told too.
  front::TrayWatch tray;
  // A watch that has taken nothing yet. The third argument turns the same Outcome event, silent in
  // the session above, into a notification.
  EXPECT_EQ(tray.take(first, true, true)->text, "Dopisano do moj.lxt 2 QSO, ostatnie: SP9XYZ 14.074 FT8");
  // The three colours are compared in pairs; which colours they are is left open.
  EXPECT_NE(front::tray_colour(State::Following), front::tray_colour(State::Failing));
  EXPECT_NE(front::tray_colour(State::Following), front::tray_colour(State::Stopped));
  EXPECT_NE(front::tray_colour(State::Failing), front::tray_colour(State::Stopped));
}

TEST(TrayTest, TooltipMenuMinimisingAndClosing) {
  EXPECT_EQ(front::tray_tooltip("Śledzę plik wsjtx_log.adi.", true), "Śledzę plik wsjtx_log.adi.");
  EXPECT_EQ(front::tray_tooltip("", false), "Torvane: nic nie jest śledzone");
  EXPECT_EQ(front::tray_tooltip("Śledzę plik wsjtx_log.adi.", false), "Torvane: nic nie jest śledzone");
  // The letter takes two bytes, so a limit of 3 would fall inside it and the text ends after 2.
  // The literal is split because "cd" would otherwise be read as more hex digits.
  EXPECT_EQ(front::tray_tooltip("ab\xC5\x9B" "cd", true, 3), "ab");  // never half of "ś"
  EXPECT_EQ(front::tray_tooltip(std::string(300, 'x'), true).size(), 127u);

  using Command = front::TrayCommand;
  // Makes plain pairs of the entries, which compare with one EXPECT_EQ, their order included.
  const auto commands = [](bool following) {
    std::vector<std::pair<Command, std::string>> out;
    for (const front::TrayMenuEntry& entry : front::tray_menu(following)) out.emplace_back(entry.command, entry.caption);
    return out;
  };
  EXPECT_EQ(commands(true), (std::vector<std::pair<Command, std::string>>{
                                {Command::Show, "Pokaż"}, {Command::Stop, "Zatrzymaj"}, {Command::End, "Koniec"}}));
  EXPECT_EQ(commands(false), (std::vector<std::pair<Command, std::string>>{
                                 {Command::Show, "Pokaż"}, {Command::Follow, "Śledź"}, {Command::End, "Koniec"}}));

  using Close = front::CloseAction;
  struct Case {
    bool following, autostart, tray;
    bool minimise_to_tray;
    Close close;
  };
  // Closing keeps the program running only when it both follows and starts with the system: in the
  // tray if there is one, otherwise minimised. Minimising to the tray asks less, just following
  // and a tray, so the flags 1, 0, 1 minimise there but end the program on closing.
  const Case cases[] = {
      {false, false, true, false, Close::End},      {false, true, true, false, Close::End},
      {true, false, true, true, Close::End},        {true, true, true, true, Close::ToTray},
      {true, true, false, false, Close::Minimise},  {true, false, false, false, Close::End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.following << c.autostart << c.tray);
    EXPECT_EQ(front::minimise_to_tray(c.following, c.tray), c.minimise_to_tray);
    EXPECT_EQ(front::close_action(c.following, c.autostart, c.tray), c.close);
  }
  // Either flag alone is enough for the icon.
  EXPECT_TRUE(front::tray_icon_shown(true, false));
  EXPECT_TRUE(front::tray_icon_shown(false, true));
  EXPECT_FALSE(front::tray_icon_shown(false, false));
}

}  // namespace

namespace {

// The arguments are parsed by read_window_call, and window_start then fills in from the settings
// what they leave open.
TEST(WindowStartTest, TheCommandLineAndTheSettingsMakeTheStart) {
  front::Settings kept;
  kept.sources = {"/logi/wsjtx_log.adi", "/logi/jtdx.adi"};
  kept.udp = true;
  kept.udp_address = "127.0.0.1:2238";
  kept.since = "2024-01-01";
  kept.append = true;
  // Default settings, as on a first start with nothing saved.
  const front::Settings none;
  struct Case {
    std::vector<std::string> arguments;
    const front::Settings* settings;
    std::string edit1;
    bool follow, udp, start_following, to_tray;
    std::string address, since;
  };
  // A file alone replaces only the source; the kept date and UDP tick stay. With --follow the
  // command line decides: the kept date and tick are dropped unless given, though the kept address
  // still fills its box. A lone --tray follows by the kept settings, even though their follow tick
  // was not set.
  const Case cases[] = {
      {{}, &kept, "/logi/wsjtx_log.adi", false, true, false, false, "127.0.0.1:2238", "2024-01-01"},
      {{}, &none, "", false, false, false, false, "", ""},
      {{"moj.adi"}, &kept, "moj.adi", false, true, false, false, "127.0.0.1:2238", "2024-01-01"},
      {{"--follow", "a.adi", "b.adi"}, &kept, "a.adi", true, false, true, false, "127.0.0.1:2238", ""},
      {{"--follow", "a.adi", "--udp=127.0.0.1:2239", "--since", "2025-01-01", "--tray"}, &kept, "a.adi", true, true,
       true, true, "127.0.0.1:2239", "2025-01-01"},
      {{"--tray"}, &kept, "/logi/wsjtx_log.adi", true, true, true, true, "127.0.0.1:2238", "2024-01-01"},
      {{"--tray"}, &none, "", false, false, false, false, "", ""},  // nothing to follow: the window as always
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const front::WindowStart start = front::window_start(front::read_window_call(c.arguments), *c.settings);
    EXPECT_EQ(start.edit1, c.edit1);
    EXPECT_EQ(start.follow, c.follow);
    EXPECT_EQ(start.udp, c.udp);
    EXPECT_EQ(start.start_following, c.start_following);
    EXPECT_EQ(start.to_tray, c.to_tray);
    EXPECT_EQ(start.udp_address, c.address);
    EXPECT_EQ(start.since, c.since);
  }
  const front::WindowStart two =
      front::window_start(front::read_window_call({"--follow", "a.adi", "b.adi", "--log", "m.lxt"}), kept);
  EXPECT_EQ(two.sources, (std::vector<std::string>{"a.adi", "b.adi"}));
  EXPECT_EQ(two.follow_sources, (std::vector<std::string>{"a.adi", "b.adi"}));  // every one followed
  EXPECT_EQ(two.log, "m.lxt");
  // Two sources are kept, but --tray follows only the first, the one shown in Edit1.
  EXPECT_EQ(front::window_start(front::read_window_call({"--tray"}), kept).follow_sources,
            (std::vector<std::string>{"/logi/wsjtx_log.adi"}));
  // Without --follow or --tray nothing starts by itself, so there is no source to follow.
  EXPECT_TRUE(front::window_start(front::read_window_call({"moj.adi"}), kept).follow_sources.empty());
}

TEST(WindowStartTest, TheControlsMakeTheSettings) {
  front::Settings before;
  before.sources = {"/a.adi", "/b.adi"};
  before.log = "/m.lxt";
  before.place = std::make_pair(10, 20);
  // The log is no argument and the place is given as nullopt, so both must come over from the
  // settings before.
  front::Settings settings =
      front::window_settings(before, "/b.adi", true, true, true, "1.2.3.4:5", "2024-01-01", true, false, std::nullopt);
  EXPECT_EQ(settings.sources, (std::vector<std::string>{"/b.adi", "/a.adi"}));  // the one in Edit1 first, once
  EXPECT_EQ(settings.log, "/m.lxt");
  EXPECT_EQ(settings.place, std::make_pair(10, 20));
  EXPECT_TRUE(settings.append && settings.follow && settings.udp && settings.autostart && !settings.notifications);
  EXPECT_EQ(settings.udp_address, "1.2.3.4:5");
  // Each round passes on the last result, so the list meets 22 different names in all and has to
  // be cut to kSourcesKept, the newest in front.
  for (int i = 0; i < 20; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, '/');
    name += ".adi";
    settings = front::window_settings(settings, name, false, false, false, "", "", false, true, std::make_pair(1, 2));
  }
  EXPECT_EQ(settings.sources.size(), front::kSourcesKept);
  EXPECT_EQ(settings.sources.front(), "/19.adi");
  EXPECT_EQ(settings.place, std::make_pair(1, 2));

  // While nothing is followed the message's text is shown; once following has begun, its own
  // status takes the place of the message.
  EXPECT_EQ(front::start_status(front::Message{"Brak pliku", "Błąd", true, {}}, false, ""), "Brak pliku");
  EXPECT_EQ(front::start_status(front::Message{"12 QSO", "Konwersja", false, {}}, true, "Śledzę plik a.adi."),
            "Śledzę plik a.adi.");
  // The name depends on the settings' folder alone: the same folder gives the same name, another
  // folder another one.
  EXPECT_EQ(front::instance_name("/home/a/.config/Torvane/"), front::instance_name("/home/a/.config/Torvane/"));
  EXPECT_NE(front::instance_name("/home/a/.config/Torvane/"), front::instance_name("/home/b/.config/Torvane/"));
  // Even an empty folder gives a name of full length.
  EXPECT_EQ(front::instance_name("").size(), 8u + 16u);
}

}  // namespace

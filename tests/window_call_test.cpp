// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_call.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/version.h"
#include "front/arguments.h"
#include "front/window_request.h"
#include "tests/test_support.h"

namespace {

using Action = front::WindowCall::Action;

// One row of a command line table: the arguments as typed, then what the parsed call must hold.
// Rows are filled by position, so the order of the members matters. Both the table read with Qt's
// options and the one read without them use it.
struct CallCase {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  // Filled only in rows that expect Usage; the file is filled only in rows that expect Open.
  std::string message;
};

TEST(WindowCallTest, ReadsTheCommandLine) {
  // After "--" nothing is an option any more, so even "--help" becomes a file name, and a lone "-"
  // is a file name too. A Qt option that takes a value also takes the argument after it:
  // "-platform offscreen moj.adi" leaves one file, not two, while a trailing "-platform" has no
  // value and is refused. The form "-style=fusion" carries its value itself. Names match whole, so
  // "-platformx" is unknown.
  const CallCase cases[] = {
      {{}, Action::Open, "", ""},
      {{"moj.adi"}, Action::Open, "moj.adi", ""},
      {{"-"}, Action::Open, "-", ""},
      {{"--", "-moj.adi"}, Action::Open, "-moj.adi", ""},
      {{"--", "--help"}, Action::Open, "--help", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"moj.adi", "--version"}, Action::Version, "", ""},
      {{"-x", "a.adi", "b.adi", "--help"}, Action::Help, "", ""},  // answered whatever else is there
      {{"-x"}, Action::Usage, "", "Nieznana opcja \"-x\""},
      // Qt's own options are Qt's to read
      {{"-platform", "offscreen", "moj.adi"}, Action::Open, "moj.adi", ""},
      {{"--style", "fusion", "-reverse", "-style=fusion", "-qmljsdebugger=port:1234", "moj.adi"}, Action::Open,
       "moj.adi", ""},
      {{"moj.adi", "-platform"}, Action::Usage, "", "Opcja \"-platform\" wymaga wartości"},
      {{"-platformx"}, Action::Usage, "", "Nieznana opcja \"-platformx\""},
      {{"a.adi", "b.adi"}, Action::Usage, "",
       "Okno otwiera jeden plik naraz (podano 2); wiele plików zamienia adif2lxt"},
  };
  for (const CallCase& c : cases) {
    // The expectations below do not stop the test, so the trace is what tells which row a failure
    // belongs to.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // Leaving out the second argument means Qt's options are recognised: "-platform offscreen"
    // passes here and is refused when false is given.
    const front::WindowCall call = front::read_window_call(c.arguments);
    EXPECT_EQ(call.action, c.action);
    EXPECT_EQ(call.file, c.file);
    EXPECT_EQ(call.message, c.message);
  }
}

// --follow and what goes with it: the window opens following.
TEST(WindowCallTest, FollowingFromTheStart) {
  // Rows with a message fill the remaining members with placeholders, as the loop stops before
  // comparing them.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  // empty: opens
    // The two are independent: "--tray" alone gives tray without follow, and with no sources.
    bool follow, tray;
    std::vector<std::string> sources;
    std::string log, udp_address, since;
    bool udp;
  };
  // "--follow" gathers files up to the next option, so "a.adi" and "b.adi" both become sources
  // before "--log" takes its own value. Dates are checked against the calendar, not just for their
  // shape: 2024-02-30 is refused. "--udp" and "--log" need "--follow" or "--tray" beside them.
  const Case cases[] = {
      {{"--follow", "wsjtx_log.adi", "--tray"}, "", true, true, {"wsjtx_log.adi"}, "", "", "", false},
      {{"--follow", "a.adi", "b.adi", "--log", "moj.lxt", "--udp", "--since", "2024-01-01"},
       "", true, false, {"a.adi", "b.adi"}, "moj.lxt", "", "2024-01-01", true},
      {{"--follow", "a.adi", "--udp=239.255.0.1:2237"}, "", true, false, {"a.adi"}, "", "239.255.0.1:2237", "", true},
      {{"--tray"}, "", false, true, {}, "", "", "", false},  // the settings' sources
      {{"--tray", "--udp"}, "", false, true, {}, "", "", "", true},
      {{"--follow"}, "Opcja \"--follow\" wymaga pliku źródłowego", false, false, {}, "", "", "", false},
      {{"--udp", "a.adi"}, "Opcja \"--udp\" działa tylko z --follow albo --tray", false, false, {}, "", "", "", false},
      {{"--log", "moj.lxt", "a.adi"}, "Opcja \"--log\" działa tylko z --follow albo --tray", false, false, {}, "", "", "",
       false},
      {{"--follow", "a.adi", "--since", "2024-02-30"},
       "Data \"2024-02-30\" nie jest poprawną datą w postaci RRRR-MM-DD", false, false, {}, "", "", "", false},
      {{"--follow", "a.adi", "--udp=localhost"},
       "Adres \"localhost\" nie jest adresem w postaci ADRES:PORT (np. 127.0.0.1:2237 albo 239.255.0.1:2237)", false,
       false, {}, "", "", "", false},
      {{"--follow", "a.adi", "--log"}, "Opcja \"--log\" wymaga nazwy pliku logu", false, false, {}, "", "", "", false},
      {{"--follow", "a.adi", "--trays"}, "Nieznana opcja \"--trays\"", false, false, {}, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // None of these rows uses an option of Qt's, so both ways of reading must give the same
    // result.
    for (const bool qt : {true, false}) {
      const front::WindowCall call = front::read_window_call(c.arguments, qt);
      EXPECT_EQ(call.message, c.message);
      // The action has no column of its own: an empty message stands for Open, any other for
      // Usage.
      EXPECT_EQ(call.action, c.message.empty() ? Action::Open : Action::Usage);
      // Goes on to the other value of qt, not to the next row, so a refusal is compared in both
      // modes.
      if (!c.message.empty()) continue;
      EXPECT_EQ(call.follow, c.follow);
      EXPECT_EQ(call.tray, c.tray);
      EXPECT_EQ(call.sources, c.sources);
      EXPECT_EQ(call.log, c.log);
      EXPECT_EQ(call.udp, c.udp);
      EXPECT_EQ(call.udp_address, c.udp_address);
      EXPECT_EQ(call.since, c.since);
    }
  }
}

// The same reader with the second argument false. "-platform" is then refused by name instead of
// taking "offscreen" as its value, and "--help" still wins over an unknown option beside it.
TEST(WindowCallTest, WithoutQtEveryOptionIsTheProgramsOwn) {
  const CallCase cases[] = {
      {{"C:\\Logi\\moj.adi"}, Action::Open, "C:\\Logi\\moj.adi", ""},
      {{"-platform", "offscreen"}, Action::Usage, "", "Nieznana opcja \"-platform\""},
      {{"-reverse", "moj.adi"}, Action::Usage, "", "Nieznana opcja \"-reverse\""},
      {{"--help", "-platform"}, Action::Help, "", ""},
      {{"a.adi", "b.adi"}, Action::Usage, "",
       "Okno otwiera jeden plik naraz (podano 2); wiele plików zamienia adif2lxt"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const front::WindowCall call = front::read_window_call(c.arguments, false);
    EXPECT_EQ(call.action, c.action);
    EXPECT_EQ(call.file, c.file);
    EXPECT_EQ(call.message, c.message);
  }
}

TEST(WindowCallTest, AnswersForABoxWhereThereIsNoConsole) {
  // No answer means there is nothing to show and the window is to be opened. The braces fill
  // action, file and message in that order and leave the other members at their defaults.
  EXPECT_EQ(front::answer_window_call({Action::Open, "moj.adi", ""}), std::nullopt);
  const auto version = front::answer_window_call({Action::Version, "", ""});
  // ASSERT leaves the test when there is no answer; with EXPECT the lines below would dereference
  // an empty optional.
  ASSERT_TRUE(version);
  // The two parts are joined by the preprocessor's literal concatenation, so TORVANE_VERSION has
  // to be a string literal.
  EXPECT_EQ(version->text, "Wersja " TORVANE_VERSION);
  EXPECT_EQ(version->caption, "Torvane");
  EXPECT_FALSE(version->error);
  EXPECT_EQ(version->status, 0);
  const auto help = front::answer_window_call({Action::Help, "", ""});
  ASSERT_TRUE(help);
  // Only the opening line is pinned, so the rest of the help can change without touching this
  // test.
  EXPECT_TRUE(help->text.starts_with("Użycie: torvane [PLIK.adi]\n")) << help->text;
  EXPECT_EQ(help->caption, "Torvane");
  EXPECT_EQ(help->status, 0);
  const auto wrong = front::answer_window_call({Action::Usage, "", "Nieznana opcja \"-x\""});
  ASSERT_TRUE(wrong);
  // The answer adds the full stop and the pointer to --help itself, which is why the messages in
  // the tables above end without a full stop.
  EXPECT_EQ(wrong->text, "Nieznana opcja \"-x\". Opis: torvane --help");
  EXPECT_EQ(wrong->caption, "Błąd");
  EXPECT_TRUE(wrong->error);
  // Status 2 marks a wrong command line; help and version give 0.
  EXPECT_EQ(wrong->status, 2);
}

TEST(WindowCallTest, AnswersOnTheConsoleAllButOpeningTheWindow) {
  // The same two streams serve all the steps below. Only out is emptied between them, since err
  // has to stay empty until the last step.
  std::ostringstream out, err;
  EXPECT_EQ(front::answer_on_console({Action::Open, "moj.adi", ""}, out, err), std::nullopt);
  // Joining both texts checks in one go that neither stream was written to.
  EXPECT_EQ(out.str() + err.str(), "");

  // Comparing the optional with 0 also fails when it is empty, so this covers both having an
  // answer and its status.
  EXPECT_EQ(front::answer_on_console({Action::Version, "", ""}, out, err), 0);
  EXPECT_EQ(out.str(), "Wersja " TORVANE_VERSION "\n");

  // Without this the help would follow the version text, and the check for its first line at
  // position 0 would fail.
  out.str("");
  EXPECT_EQ(front::answer_on_console({Action::Help, "", ""}, out, err), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.str().rfind("Użycie: torvane [PLIK.adi]\n", 0), 0u);
  EXPECT_EQ(err.str(), "");

  out.str("");
  EXPECT_EQ(front::answer_on_console({Action::Usage, "", "Nieznana opcja \"-x\""}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  // The same wording as in the box, with the box's caption turned into a prefix and a line end
  // added.
  EXPECT_EQ(err.str(), "Błąd: Nieznana opcja \"-x\". Opis: torvane --help\n");
}

// What the window's controls ask of a run: the date in "Od dnia" read
// whole, blanks around it aside; the check box only for a source that is no log.
TEST(WindowRequestTest, TheDateIsReadWholeOrRefusedWhole) {
  const struct {
    std::string since;
    // The date as one number, year, month, day: 2024-03-09 becomes 20240309. A blank field and a
    // refused one both give 0, so only the refusal tells them apart.
    std::uint32_t date;
    std::string refusal;  // empty: none
  } cases[] = {
      {"", 0, ""},
      {"   ", 0, ""},
      {"2024-03-09", 20240309, ""},
      {" 2024-03-09", 20240309, ""},
      {"\t2024-03-09  ", 20240309, ""},
      {"2024-03-0599999", 0, "Data \"2024-03-0599999\" nie jest poprawną datą w postaci RRRR-MM-DD."},
      {"2024-02-30", 0, "Data \"2024-02-30\" nie jest poprawną datą w postaci RRRR-MM-DD."},
      {"9 marca", 0, "Data \"9 marca\" nie jest poprawną datą w postaci RRRR-MM-DD."},
  };
  for (const auto& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure.
    SCOPED_TRACE("\"" + c.since + "\"");
    const front::WindowRequest request = front::window_request(true, c.since);
    // The check box value is passed through even in the rows where the date is refused.
    EXPECT_TRUE(request.options.append);
    EXPECT_EQ(request.options.since, c.date);
    // No refusal is turned into an empty string, so one comparison covers both kinds of row.
    EXPECT_EQ(request.refusal ? request.refusal->text : std::string(), c.refusal);
  }
  EXPECT_TRUE(front::appends_apply("moj.adi"));
  EXPECT_TRUE(front::appends_apply(""));
  // The ending alone decides, whatever its case; an empty source counts as no log.
  EXPECT_FALSE(front::appends_apply("moj.lxt"));
  EXPECT_FALSE(front::appends_apply("C:/logi/MOJ.LXT"));
}

// Start: a date that is no day refuses before any progress window; a
// source converts and its outcome is worded.
TEST(WindowRequestTest, StartConvertsOrRefuses) {
  test_support::TempDir dir;
  // The number after each colon is the length of the value that follows, so it must be changed
  // along with the value: "Q1A" is 3 characters.
  test_support::write_file(dir.file("moj.adi"), "<QSO_DATE:8>20240301 <CALL:3>Q1A <EOR>");
  test_support::RecordingProgress display;
  // The source exists and is readable, so the date is the only reason left to refuse.
  const front::Message refused = front::start_message(dir.file("moj.adi"), false, "2024-02-30", display);
  EXPECT_TRUE(refused.error);
  EXPECT_EQ(refused.caption, "Błąd");
  // Has to be checked before the next start, which records its calls in the same display.
  EXPECT_TRUE(display.calls.empty());
  const front::Message done = front::start_message(dir.file("moj.adi"), false, "", display);
  // With no log named, the result goes beside the source, with .lxt in place of .adi.
  EXPECT_EQ(done.text, "1 QSO(s) zapisanych w pliku " + dir.file("moj.lxt"));
  EXPECT_EQ(done.caption, "Konwersja zakończona");
  EXPECT_EQ(display.calls.front(), "create");
  const front::Message none = front::start_message("", true, "", display);
  EXPECT_EQ(none.text, "Brak pliku źródłowego!");
}

// Edit1's sources as the open dialogs write them: one path as it stands, or
// several each in double quotes; what cannot be read is refused whole.
TEST(WindowRequestTest, Edit1NamesOneSourceOrSeveralInQuotes) {
  // Begins with a space because it is appended to the sentence that names the fault.
  const std::string hint = " Kilka plików podaje się każdy w cudzysłowie, oddzielone spacją.";
  // Quoted reading starts only when the first character after any blanks is a quote. So " moj.adi
  // " keeps its blanks and a quote in the middle of a path stays part of it. Inside a quoted list
  // the blanks between entries are optional, and an unquoted word or a missing closing quote
  // empties the whole list rather than keeping the entries read so far.
  const struct {
    std::string edit1;
    std::vector<std::string> sources;
    std::string refusal;
  } cases[] = {
      {"", {}, ""},
      {"moj.adi", {"moj.adi"}, ""},
      {"C:\\Moje logi\\moj log.adi", {"C:\\Moje logi\\moj log.adi"}, ""},
      {" moj.adi ", {" moj.adi "}, ""},  // an unquoted path is taken whole, as before
      {"moj\"log.adi", {"moj\"log.adi"}, ""},
      {"\"C:\\WSJT-X\\wsjtx_log.adi\"", {"C:\\WSJT-X\\wsjtx_log.adi"}, ""},
      {"\"/a/WSJT-X/wsjtx_log.adi\" \"/a/JTDX/wsjtx_log.adi\"",
       {"/a/WSJT-X/wsjtx_log.adi", "/a/JTDX/wsjtx_log.adi"},
       ""},
      {"  \"a b.adi\"\t\"c.adi\"  ", {"a b.adi", "c.adi"}, ""},
      {"\"a.adi\"\"b.adi\"", {"a.adi", "b.adi"}, ""},
      {"\"a.adi\" \"\" \"b.adi\" \"a.adi\"", {"a.adi", "b.adi"}, ""},  // empty and repeated entries left out
      {"\"\" \"\"", {}, ""},
      {"\"a.adi\" \"b.adi", {}, "W polu pliku źródłowego brakuje cudzysłowu zamykającego." + hint},
      {"\"", {}, "W polu pliku źródłowego brakuje cudzysłowu zamykającego." + hint},
      {"\"a.adi\" b.adi", {}, "W polu pliku źródłowego tekst \"b.adi\" stoi poza cudzysłowem." + hint},
      {"\"a.adi\" b.adi \"c.adi\"", {}, "W polu pliku źródłowego tekst \"b.adi\" stoi poza cudzysłowem." + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit1);
    const front::SourceList list = front::read_sources(c.edit1);
    EXPECT_EQ(list.sources, c.sources);
    EXPECT_EQ(list.refusal ? list.refusal->text : std::string(), c.refusal);
    if (list.refusal) {
      EXPECT_EQ(list.refusal->caption, "Błąd");
      EXPECT_TRUE(list.refusal->error);
    }
  }
  // Joined as the dialogs show them, and read back.
  const std::vector<std::vector<std::string>> joined = {
      {"/a/moj log.adi"}, {"C:\\a\\wsjtx_log.adi", "C:\\b c\\wsjtx_log.adi"}, {"a.adi", "b.adi", "c.lxt.adi"}};
  // Joining and reading must undo each other, or the files picked in a dialog would not be the
  // ones converted.
  for (const auto& sources : joined) EXPECT_EQ(front::read_sources(front::join_sources(sources)).sources, sources);
  // A single path is left bare even with a blank in it, since an unquoted field is read as one
  // path.
  EXPECT_EQ(front::join_sources({"/a/moj log.adi"}), "/a/moj log.adi");
  EXPECT_EQ(front::join_sources({"a.adi", "b.adi"}), "\"a.adi\" \"b.adi\"");
  EXPECT_EQ(front::join_sources({}), "");
  // The log field holds one path: blanks around it go, then a surrounding pair of quotes. A lone
  // quote is no pair and stays.
  const struct {
    std::string box, path;
  } logs[] = {{"", ""}, {"  ", ""}, {" moj.lxt\t", "moj.lxt"}, {"\"C:\\Logi\\moj log.lxt\"", "C:\\Logi\\moj log.lxt"},
              {"\"", "\""}};
  for (const auto& c : logs) EXPECT_EQ(front::log_path(c.box), c.path) << c.box;
  // The check box "Dopisz tylko nowe QSO" follows the first source.
  EXPECT_TRUE(front::appends_apply("\"a.adi\" \"b.adi\""));
  // The raw text ends in a quote, not in .lxt, so the sources have to be read out of the field
  // before the ending is looked at.
  EXPECT_FALSE(front::appends_apply("\"a.lxt\" \"b.LXT\""));
  EXPECT_FALSE(front::appends_apply("\"a.lxt\""));
}

// Start with several sources: into the log given in one run, or each into
// the log beside it; refusals before any progress window.
TEST(WindowRequestTest, StartConvertsSeveralSourcesIntoTheLogGiven) {
  test_support::TempDir dir;
  test_support::make_directory(dir.file("WSJT-X"));
  test_support::make_directory(dir.file("JTDX"));
  // Both files have the same name in different folders, so logs written beside them do not
  // collide, while one common log must be named apart.
  const std::string a = dir.file("WSJT-X/wsjtx_log.adi"), b = dir.file("JTDX/wsjtx_log.adi");
  test_support::write_file(a, "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n"
                              "<QSO_DATE:8>20240301 <TIME_ON:4>1300 <CALL:3>Q1C <EOR>\r\n");
  // One minute later than the first QSO of the other file, 1201 against 1200, with the same call
  // and day. Appending treats the two as one QSO; plain conversion keeps both.
  test_support::write_file(b, "<QSO_DATE:8>20240301 <TIME_ON:4>1201 <CALL:3>Q1A <EOR>\r\n"  // the same QSO
                              "<QSO_DATE:8>20240302 <TIME_ON:4>0800 <CALL:3>Q1B <EOR>\r\n");
  const std::string both = front::join_sources({a, b}), log = dir.file("moj.lxt");
  test_support::RecordingProgress display;
  // The first row cuts off the last character, which is the closing quote; the second mixes an
  // ADIF file with a log.
  const struct {
    std::string edit1, log;
    std::string refusal;
  } refused[] = {
      {both.substr(0, both.size() - 1), log, "W polu pliku źródłowego brakuje cudzysłowu zamykającego."},
      {front::join_sources({a, dir.file("moj.lxt")}), "", "Pliki ADIF i logi (.lxt) zamienia się osobno"},
  };
  for (const auto& c : refused) {
    const front::Message message = front::start_message(c.edit1, false, "", display, c.log);
    EXPECT_TRUE(message.error);
    // Compared as a prefix, because more text may follow the sentence.
    EXPECT_EQ(message.text.rfind(c.refusal, 0), 0u) << message.text;
  }
  // Checked after both refusals and before the first real conversion, which uses the same display
  // and writes this very log.
  EXPECT_TRUE(display.calls.empty());
  EXPECT_FALSE(test_support::exists(log));

  // The blanks around the log's path are there to be trimmed. Without appending, every record is
  // written: 2 + 2 = 4, the repeated one included.
  const front::Message plain = front::start_message(both, false, "", display, "  " + log + " ");
  EXPECT_EQ(plain.text, "4 QSO(s) zapisanych w pliku " + log);
  EXPECT_FALSE(plain.error);
  // A record takes 90 bytes and nothing else is in the file, so the size gives the count: 4 * 90 =
  // 360.
  EXPECT_EQ(test_support::read_file(log).size(), 4u * 90u);
  // Appending: the QSO in both is there once, and nothing is new the second time.
  const std::string into = dir.file("dopisany.lxt");
  const front::Message appended = front::start_message(both, true, "", display, into);
  // Four records less the one found in both files leaves 3, even though the log did not exist
  // before.
  EXPECT_EQ(appended.text.rfind("3 QSO(s) dopisanych do pliku " + into, 0), 0u) << appended.text;
  // Kept as the reference for the two runs below, which must leave the log byte for byte the same.
  const std::string three = test_support::read_file(into);
  EXPECT_EQ(three.size(), 3u * 90u);
  const front::Message again = front::start_message(both, true, "", display, into);
  EXPECT_FALSE(again.error);
  EXPECT_EQ(test_support::read_file(into), three);
  // A source that fails keeps the log as it was, and says so.
  const front::Message missing =
      front::start_message(front::join_sources({a, dir.file("brak.adi")}), true, "", display, into);
  EXPECT_TRUE(missing.error);
  EXPECT_NE(missing.text.find("nie został znaleziony"), std::string::npos) << missing.text;
  EXPECT_NE(missing.text.find("pozostał bez zmian"), std::string::npos) << missing.text;
  // The first source can be read, yet the failure of the second leaves the log untouched.
  EXPECT_EQ(test_support::read_file(into), three);
  // No log given: each source into the log beside it, each told on its line.
  const front::Message beside = front::start_message(both, false, "", display);
  // One line for each source, in the order they were given.
  EXPECT_EQ(beside.text, "2 QSO(s) zapisanych w pliku " + dir.file("WSJT-X/wsjtx_log.lxt") +
                             "\n2 QSO(s) zapisanych w pliku " + dir.file("JTDX/wsjtx_log.lxt"));
  EXPECT_EQ(test_support::read_file(dir.file("JTDX/wsjtx_log.lxt")).size(), 2u * 90u);
}

// The open dialog's places: WSJT-X's and JTDX's folders in the data folder,
// the instances' of --rig-name among them.
TEST(WindowRequestTest, TheDialogsPlacesAreEveryWsjtxAndJtdxFolder) {
  test_support::TempDir dir;
  // Beside the folders to be found stand near misses: "WSJT-X -" has no instance name after the
  // dash, and "WSJT-Xtra" and "WSJT-X.old" only begin alike. They are made out of order, so the
  // order expected below cannot come from the order of creation.
  for (const char* folder : {"all", "all/JTDX - FT991", "all/WSJT-X - IC7300", "all/WSJT-X", "all/JTDX",
                             "all/WSJT-X - FT-710", "all/WSJT-X -", "all/WSJT-Xtra", "all/Other", "jtdx",
                             "jtdx/JTDX - IC705", "none", "none/WSJT-X.old"})
    test_support::make_directory(dir.file(folder));
  test_support::write_file(dir.file("all/WSJT-X - a file"), "");  // a file, no folder
  // The name is right but it is a file, so the folder "none" has no place to offer.
  test_support::write_file(dir.file("none/WSJT-X"), "");
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  // Builds an expected path with the platform's separator before the last part, as the places are
  // returned.
  const auto in = [&](const std::string& folder, const std::string& name) {
    return dir.file(folder) + separator + name;
  };
  // The order counts: WSJT-X before JTDX, and within each the plain folder first, then the
  // instances by name, FT-710 before IC7300. A data folder that already ends in a separator must
  // not get a second one, and a missing or empty one gives an empty list.
  const struct {
    std::string data;
    std::vector<std::string> places;
  } cases[] = {
      {dir.file("all"),
       {in("all", "WSJT-X"), in("all", "WSJT-X - FT-710"), in("all", "WSJT-X - IC7300"), in("all", "JTDX"),
        in("all", "JTDX - FT991")}},
      {dir.file("all") + separator, {in("all", "WSJT-X"), in("all", "WSJT-X - FT-710"), in("all", "WSJT-X - IC7300"),
                                     in("all", "JTDX"), in("all", "JTDX - FT991")}},
      {dir.file("jtdx"), {in("jtdx", "JTDX - IC705")}},
      {dir.file("none"), {}},
      {dir.file("brak"), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(front::dialog_places(c.data), c.places);
  }
}

// Where the open dialog starts: the folder of the path in Edit1 where it is
// one; with Edit1 empty, WSJT-X's log folder, else JTDX's, under the data folder.
TEST(WindowRequestTest, TheDialogStartsWhereTheSourceLiesOrInWsjtxsFolder) {
  test_support::TempDir dir;
  test_support::make_directory(dir.file("logi"));
  test_support::make_directory(dir.file("dane"));
  test_support::make_directory(dir.file("dane/JTDX"));
  test_support::make_directory(dir.file("oba"));
  test_support::make_directory(dir.file("oba/WSJT-X"));
  test_support::make_directory(dir.file("oba/JTDX"));
  // A folder taken from Edit1 keeps its trailing slash, one found under the data folder has none.
  // A path in Edit1 whose folder is missing or not given yields an empty result and does not fall
  // back to the data folder. Of several sources the first decides. The last row keeps only the
  // opening quote and four characters, so the quote is never closed.
  const struct {
    std::string edit1, data, folder;
  } cases[] = {
      {dir.file("logi/moj.adi"), dir.file("oba"), dir.file("logi/")},
      {dir.file("brak/moj.adi"), dir.file("oba"), ""},
      {"moj.adi", dir.file("oba"), ""},
      {"", dir.file("dane"), dir.file("dane/JTDX")},
      {"", dir.file("oba"), dir.file("oba/WSJT-X")},
      {"", dir.file("oba/"), dir.file("oba/WSJT-X")},
      {"", dir.file("logi"), ""},
      {"", "", ""},
      {front::join_sources({dir.file("logi/moj.adi"), dir.file("oba/b.adi")}), dir.file("oba"), dir.file("logi/")},
      {front::join_sources({dir.file("logi/moj.adi"), "b.adi"}).substr(0, 5), dir.file("oba"), ""},  // unclosed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit1 + " | " + c.data);
#ifdef _WIN32
    // Windows joins with its own separator.
    std::string folder = c.folder;
    // Only the separator added in joining differs, and that is the last one; with "oba/" the slash
    // was already there and stays. Testing that folder is not empty comes first because the row
    // with empty data also expects an empty folder, and back() must not be called on an empty
    // string.
    if (c.edit1.empty() && !folder.empty() && c.data.back() != '/') folder[folder.rfind('/')] = '\\';
#else
    const std::string& folder = c.folder;
#endif
    EXPECT_EQ(front::dialog_folder(c.edit1, c.data), folder);
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include <gtest/gtest.h>

#include "engine/version.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::run_adif2lxt;
using test_support::run_lxt2adif;
using test_support::TempDir;
using test_support::write_file;

// A converter's command line, and what it must print and end with.
struct CommandCase {
  std::vector<std::string> arguments;
  // 0 when all went well, 1 when a file could not be converted, 2 when the command line itself is
  // wrong and no file was touched.
  int status;
  std::string out;
  std::string err;
};

// A source with a header and no QSO still gets its log, an empty file, when there was none before;
// SourceWithoutQsoKeepsTheEarlierLog covers the other case. The QSOs have no date, and -q keeps
// the note about that off standard error.
TEST(CliTest, ConvertsEachFileAndPrintsItsSummary) {
  TempDir dir;
  write_file(dir.file("a.adi"), "<CALL:3>Q1A<EOR><CALL:3>Q1B<EOR>");
  write_file(dir.file("empty.adi"), "<EOH>");
  const auto result = run_adif2lxt({"-q", "a.adi", "empty.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "2 QSO(s) zapisanych w pliku a.lxt\n0 QSO(s) zapisanych w pliku empty.lxt\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(dir.file("empty.lxt")), "");
}

// A missing file and an empty argument come first, so the test shows that neither stops the run:
// a.adi is converted after them. The status is still 1, because one failing source is enough for
// that, and the note about the missing date goes to standard error together with the errors.
TEST(CliTest, ProblemsGoToStandardErrorAndTheRestIsConverted) {
  TempDir dir;
  write_file(dir.file("a.adi"), "<CALL:3>Q1A<EOR>");
  const auto result = run_adif2lxt({"none.adi", "", "a.adi"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "1 QSO(s) zapisanych w pliku a.lxt\n");
  EXPECT_EQ(result.err,
            "Błąd: Plik \"none.adi\" nie został znaleziony!\nBłąd: Brak pliku źródłowego!\n"
            "Uwaga: \"a.adi\": 1 QSO bez daty: QSO 1 (wiersz 1)\n");
}

// The folder stays empty, so the files named in the table do not exist. Status 2 with only the
// option's error thus shows that the command line is judged before any file is looked for. The
// last row is the contrast: after "--", -x is a file name, and its absence gives status 1.
TEST(CliTest, UsageAndOptions) {
  TempDir dir;
  // The help whole: its usage line first, the exit statuses last.
  const std::string usage =
      "Użycie: adif2lxt [-a] [-o PLIK] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi...\n"
      "       adif2lxt -f [--udp[=ADRES:PORT] [--udp-lan]] [-o PLIK] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] "
      "PLIK.adi...";
  const std::string help_start = usage + "\n\nZamienia każdy podany log ADIF";
  const std::string help_end = "2, gdy wywołanie jest błędne.\n";
  // A marker, not an expected text: rows with this value in out are checked for the help's start,
  // end and chosen option lines, while all others are compared whole.
  const std::string help = "help";
  const CommandCase cases[] = {
      {{}, 2, "", usage + "\nOpis: adif2lxt --help\n"},
      {{"--since", "2024-02-30", "moj.adi"}, 2, "",
       "Błąd: Data \"2024-02-30\" nie jest poprawną datą w postaci RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"--until=24-01-01", "moj.adi"}, 2, "",
       "Błąd: Data \"24-01-01\" nie jest poprawną datą w postaci RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"moj.adi", "--until"}, 2, "", "Błąd: Opcja \"--until\" wymaga daty RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"--since", "--until", "2024-03-01", "f"}, 2, "",
       "Błąd: Opcja \"--since\" wymaga daty RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"--since", "--", "f"}, 2, "", "Błąd: Opcja \"--since\" wymaga daty RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"--until=-1", "f"}, 2, "", "Błąd: Opcja \"--until\" wymaga daty RRRR-MM-DD. Opis: adif2lxt --help\n"},
      {{"--since", "2024-01-01", "--since=2024-02-01", "f"}, 2, "",
       "Błąd: Opcja \"--since=2024-02-01\" została podana dwa razy. Opis: adif2lxt --help\n"},
      {{"-a", "--append", "f"}, 2, "", "Błąd: Opcja \"--append\" została podana dwa razy. Opis: adif2lxt --help\n"},
      {{"-q", "-q", "f"}, 2, "", "Błąd: Opcja \"-q\" została podana dwa razy. Opis: adif2lxt --help\n"},
      {{"a.adi", "-o"}, 2, "", "Błąd: Opcja \"-o\" wymaga nazwy pliku. Opis: adif2lxt --help\n"},
      {{"--log", "-q", "a.adi"}, 2, "", "Błąd: Opcja \"--log\" wymaga nazwy pliku. Opis: adif2lxt --help\n"},
      {{"-o", "x.lxt", "--log=y.lxt", "a.adi"}, 2, "",
       "Błąd: Opcja \"--log=y.lxt\" została podana dwa razy. Opis: adif2lxt --help\n"},
      {{"--udp=1.2.3", "a.adi"}, 2, "",
       "Błąd: Adres \"1.2.3\" nie jest adresem w postaci ADRES:PORT (np. 127.0.0.1:2237 albo 239.255.0.1:2237). "
       "Opis: adif2lxt --help\n"},
      {{"--help=x"}, 2, "", "Błąd: Nieznana opcja \"--help=x\". Opis: adif2lxt --help\n"},
      {{"-f", "--udp", "a.adi", "b.adi"}, 2, "",
       "Błąd: Opcja --udp zapisuje QSO z UDP do jednego logu: przy kilku plikach podaj --log PLIK. "
       "Opis: adif2lxt --help\n"},
      {{"--udp-lan", "a.adi", "x/b.adi"}, 2, "",
       "Błąd: Opcja --udp-lan zapisuje QSO z UDP do jednego logu: przy kilku plikach podaj --log PLIK. "
       "Opis: adif2lxt --help\n"},
      {{"--udp", "127.0.0.1:2237", "w.adi"}, 2, "",
       "Błąd: Adres UDP podaje się po znaku =: --udp=127.0.0.1:2237. Opis: adif2lxt --help\n"},
      {{"-f", "--follow", "a.adi"}, 2, "", "Błąd: Opcja \"--follow\" została podana dwa razy. Opis: adif2lxt --help\n"},
      {{"--since", "2024-02-01", "--until", "2024-01-31", "moj.adi"}, 2, "",
       "Błąd: Data --since jest późniejsza niż data --until. Opis: adif2lxt --help\n"},
      {{"--help"}, 0, help, ""},
      {{"moj.adi", "--help"}, 0, help, ""},
      {{"--version"}, 0, "Wersja " TORVANE_VERSION "\n", ""},
      {{"-x"}, 2, "", "Błąd: Nieznana opcja \"-x\". Opis: adif2lxt --help\n"},
      {{"--", "-x"}, 1, "", "Błąd: Plik \"-x\" nie został znaleziony!\n"},
  };
  for (const auto& c : cases) {
    // The last argument stands for the row in a failure message; back() must not be called on the
    // row without arguments.
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, c.status);
    if (c.out == help) {
      EXPECT_TRUE(result.out.starts_with(help_start) && result.out.ends_with(help_end)) << result.out;
      EXPECT_NE(result.out.find("  -q, --quiet pomija wiersze \"Uwaga:\"\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  -a, --append\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  -f, --follow\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  --udp[=ADRES:PORT]\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  --udp-lan   słucha grupy"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  -o, --log PLIK\n              zapisuje log pod nazwą PLIK"), std::string::npos)
          << result.out;
    } else {
      EXPECT_EQ(result.out, c.out);
    }
    EXPECT_EQ(result.err, c.err);
  }
}

// Three runs on one log: the first writes it, the second finds its only QSO there already, the
// third meets all three outcomes at once.
TEST(CliTest, AppendAddsOnlyTheNewQsosAndSaysSo) {
  TempDir dir;
  write_file(dir.file("a.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>");
  EXPECT_EQ(run_adif2lxt({"a.adi"}, dir.path()).status, 0);
  const std::string earlier = read_file(dir.file("a.lxt"));
  const auto again = run_adif2lxt({"--append", "a.adi"}, dir.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "Wszystkie QSO z pliku \"a.adi\" (1) są już w logu a.lxt; log pozostał bez zmian.\n");
  // Q1A is in the log already, Q1B is new, and Q1C, from 2023, falls before --since. That gives
  // the summary's 1 added, 1 already there and 1 outside the dates.
  write_file(dir.file("a.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>"
                                "<QSO_DATE:8>20240302 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>"
                                "<QSO_DATE:8>20230302 <TIME_ON:4>1200 <CALL:3>Q1C <EOR>");
  const auto more = run_adif2lxt({"-a", "--since", "2024-01-01", "a.adi"}, dir.path());
  EXPECT_EQ(more.status, 0);
  EXPECT_EQ(more.out, "1 QSO(s) dopisanych do pliku a.lxt (1 już w nim było, 1 spoza zakresu dat pominięto)\n");
  // Appending must leave the earlier bytes in place and add behind them: one new QSO, one line of
  // 90 bytes.
  EXPECT_EQ(read_file(dir.file("a.lxt")).substr(0, earlier.size()), earlier);
  EXPECT_EQ(read_file(dir.file("a.lxt")).size(), earlier.size() + 90);
}

// An existing log is not replaced by an empty one. The run counts as a success with status 0, and
// the message on standard output says why the log stayed as it was.
TEST(CliTest, SourceWithoutQsoKeepsTheEarlierLog) {
  TempDir dir;
  write_file(dir.file("pusty.adi"), "<ADIF_VER:5>3.1.4 <EOH>\r\n");
  write_file(dir.file("pusty.lxt"), "an earlier log\r\n");
  const auto result = run_adif2lxt({"pusty.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "W pliku \"pusty.adi\" nie ma żadnego QSO; poprzedni log pusty.lxt pozostał bez zmian.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(dir.file("pusty.lxt")), "an earlier log\r\n");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"pusty.adi", "pusty.lxt"}));
}

#ifndef _WIN32
// (On Windows, a small disk gives the full one: see cli_failure_test.)
TEST(CliTest, FullDiskIsAFailureAndKeepsTheEarlierLog) {
  TempDir dir;
  const std::string big = test_support::repeated("<CALL:5>Q1XYZ<EOR>\n", 380000);
  write_file(dir.file("moj.adi"), big);
  write_file(dir.file("moj.lxt"), "old log\r\n");
  // The third argument limits how large a file the run may write. The 20000 QSOs need 1.8 MB, so
  // the write fails well before the log is complete. The source, larger than the limit too, is
  // written by the test and only read by the run.
  const auto result = run_adif2lxt({"moj.adi"}, dir.path(), 100000);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Błąd: Błąd zapisu pliku \"moj.lxt\": plik przekroczył największy dozwolony rozmiar.\n");
  EXPECT_EQ(read_file(dir.file("moj.adi")), big);
  EXPECT_EQ(read_file(dir.file("moj.lxt")), "old log\r\n");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}
#endif

}  // namespace

namespace {

// Compares byte for byte with the log kept among the examples, so a deliberate change of the log's
// layout has to be made in examples/log.lxt as well.
TEST(CliTest, ExampleLogGivesItsLxt) {
  TempDir dir;
  write_file(dir.file("log.adi"), read_file(test_support::source_file("examples/log.adi")));
  const auto result = run_adif2lxt({"log.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "12 QSO(s) zapisanych w pliku log.lxt\n");
  EXPECT_EQ(read_file(dir.file("log.lxt")), read_file(test_support::source_file("examples/log.lxt")));
}

}  // namespace

namespace {

// One log line without its CR LF, 88 characters. The columns are fixed, so the runs of spaces and
// the blanks at the end belong to the data: the call at column 24, the name at 46, counted from 0.
const std::string kLogLine = "15.01.04 1230    14.225 Q1XYZ       S  59 599 JAN        NEW YORK        FN30   Y       ";

// The new name keeps the old extension as _lxt, so moj.lxt becomes moj_lxt.adi and cannot fall on
// a moj.adi that was the log's source. The extension is recognized in capitals as well. The
// missing third file makes the status 1 but does not undo the first two.
TEST(Lxt2adifTest, ConvertsEachLogBackAndTellsWhatItLeftOut) {
  TempDir dir;
  write_file(dir.file("moj.lxt"), "LOG SP9ABC\r\n" + kLogLine + "\r\n");
  // The same line twice must give two QSOs: this direction does not drop repeated ones.
  write_file(dir.file("inny.LXT"), kLogLine + "\r\n" + kLogLine + "\r\n");
  const auto result = run_lxt2adif({"moj.lxt", "inny.LXT", "brak.lxt"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "1 QSO(s) zapisanych w pliku moj_lxt.adi\n2 QSO(s) zapisanych w pliku inny_lxt.adi\n");
  EXPECT_EQ(result.err,
            "Uwaga: \"moj.lxt\": pominięte wiersze bez układu logu (1): wiersz 1\n"
            "Uwaga: \"moj.lxt\": 1 QSO z emisją S zapisaną jako SSB: QSO 1 (wiersz 2)\n"
            "Uwaga: \"inny.LXT\": 2 QSO z emisją S zapisaną jako SSB: QSO 1 (wiersz 1), QSO 2 (wiersz 2)\n"
            "Błąd: Plik \"brak.lxt\" nie został znaleziony!\n");
  const std::string adif = read_file(dir.file("moj_lxt.adi"));
  // Only the end is compared, from <EOH> on, since a header comes before it. The S at 14.225 MHz
  // is written as SSB, and 15.01.04 becomes 20040115.
  EXPECT_TRUE(adif.ends_with("<EOH>\r\n<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:6>14.225 <BAND:3>20M "
                             "<CALL:5>Q1XYZ <MODE:3>SSB <RST_RCVD:2>59 <RST_SENT:3>599 <NAME:3>JAN <QTH:8>NEW YORK "
                             "<GRIDSQUARE:4>FN30 <QSL_RCVD:1>Y <EOR>\r\n"))
      << adif;
  // And forward again: the same line.
  const auto forward = run_adif2lxt({"-q", "moj_lxt.adi"}, dir.path());
  EXPECT_EQ(forward.status, 0);
  // The way back gives the identical line, which shows that no column was lost or changed on the
  // way. The heading is not among the QSOs and so does not return.
  EXPECT_EQ(read_file(dir.file("moj_lxt.lxt")), kLogLine + "\r\n");
}

// The options for appending, following and UDP belong to adif2lxt alone and must be unknown here.
// An ADIF file given as a log must be refused as a whole.
TEST(Lxt2adifTest, UsageQuietAndAFileThatIsNoLog) {
  TempDir dir;
  write_file(dir.file("moj.lxt"), "LOG SP9ABC\r\n" + kLogLine + "\r\n");
  write_file(dir.file("log.adi"), "<CALL:5>Q1XYZ <EOR>\r\n");
  const CommandCase cases[] = {
      {{}, 2, "", "Użycie: lxt2adif [-o PLIK] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...\n"
                  "Opis: lxt2adif --help\n"},
      {{"-f", "moj.lxt"}, 2, "", "Błąd: Nieznana opcja \"-f\". Opis: lxt2adif --help\n"},
      {{"--udp", "moj.lxt"}, 2, "", "Błąd: Nieznana opcja \"--udp\". Opis: lxt2adif --help\n"},
      {{"-a", "moj.lxt"}, 2, "", "Błąd: Nieznana opcja \"-a\". Opis: lxt2adif --help\n"},
      {{"--version"}, 0, "Wersja " TORVANE_VERSION "\n", ""},
      {{"-x"}, 2, "", "Błąd: Nieznana opcja \"-x\". Opis: lxt2adif --help\n"},
      {{"-q", "moj.lxt"}, 0, "1 QSO(s) zapisanych w pliku moj_lxt.adi\n", ""},
      {{"log.adi"}, 1, "", "Błąd: Plik \"log.adi\" nie wygląda na log Brantel: żaden wiersz nie ma układu logu.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
    const auto result = run_lxt2adif(c.arguments, dir.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
  // The refused log.adi must not leave an empty or started output file behind.
  EXPECT_FALSE(test_support::exists(dir.file("log_lxt.adi")));
  const auto help = run_lxt2adif({"--help"}, dir.path());
  EXPECT_TRUE(help.out.starts_with(
      "Użycie: lxt2adif [-o PLIK] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...\n\n"
      "Zamienia każdy podany log programu"))
      << help.out;
  EXPECT_NE(help.out.find("  -o, --log PLIK\n              zapisuje plik ADIF pod nazwą PLIK"), std::string::npos)
      << help.out;
  // The two programs' help must differ where their options do: one that is refused here may not be
  // offered.
  EXPECT_EQ(help.out.find("--append"), std::string::npos) << help.out;
  EXPECT_TRUE(help.out.ends_with("2, gdy wywołanie jest błędne.\n"));
}

}  // namespace

namespace {

// The sources of the tests of --log and of several sources: a QSO in both
// (Q1B, a minute apart), one of another day (Q1C) in the second.
const std::string kFirst =
    "<QSO_DATE:8>20240101 <TIME_ON:4>1200 <CALL:3>Q1A <BAND:3>20m <MODE:3>FT8 <EOR>\r\n"
    "<QSO_DATE:8>20240101 <TIME_ON:4>1300 <CALL:3>Q1B <BAND:3>20m <MODE:3>FT8 <EOR>\r\n";
// In an append, the Q1B at 13:01 counts as the Q1B at 13:00 in the first source. Q1C is the one
// QSO that --until 2024-01-01 leaves out and --since 2024-01-02 lets in.
const std::string kSecond =
    "<QSO_DATE:8>20240101 <TIME_ON:4>1301 <CALL:3>Q1B <BAND:3>20m <MODE:3>FT8 <EOR>\r\n"
    "<QSO_DATE:8>20240102 <TIME_ON:4>1400 <CALL:3>Q1C <BAND:3>20m <MODE:3>FT8 <EOR>\r\n";
// A log that holds Q1C.
const std::string kEarlier =
    "<QSO_DATE:8>20240102 <TIME_ON:4>1400 <CALL:3>Q1C <BAND:3>20m <MODE:3>FT8 <EOR>\r\n";

// A folder with a.adi, b.adi and, when `earlier`, moj.lxt holding Q1C.
void write_sources(const TempDir& dir, bool earlier) {
  // The earlier moj.lxt is made by the converter itself from e.adi, so it is a real log that -o
  // accepts as its target. An ASSERT that fails here ends only this helper; the calling test goes
  // on with the failure recorded.
  write_file(dir.file("a.adi"), kFirst);
  write_file(dir.file("b.adi"), kSecond);
  if (!earlier) return;
  write_file(dir.file("e.adi"), kEarlier);
  ASSERT_EQ(run_adif2lxt({"-q", "-o", "moj.lxt", "e.adi"}, dir.path()).status, 0);
}

// The expected log is not written out but made by the converter in a second folder, from runs with
// one source each. Plain runs are compared with ab.adi, the two sources joined in one file;
// appends with one append after the other.
TEST(LogOptionTest, SeveralSourcesGoIntoOneLogAsEachAddedInTurnWould) {
  struct Case {
    bool earlier;
    std::vector<std::string> arguments;
    std::string out;
    // Runs of one source each that leave moj.lxt as the case must.
    std::vector<std::vector<std::string>> in_turn;
  };
  // The counts show the rules. A plain run keeps both Q1B, so a.adi and b.adi give 4. An append
  // recognizes the second one: 3 added, 1 there. With Q1C in the log already, 2 are added and 2
  // were there. A source given twice, also as ./a.adi, counts once: 2 QSOs, not 4.
  const Case cases[] = {
      {false, {"-o", "moj.lxt", "a.adi", "b.adi"}, "4 QSO(s) zapisanych w pliku moj.lxt\n",
       {{"-o", "moj.lxt", "ab.adi"}}},
      {true, {"--log", "moj.lxt", "a.adi", "b.adi"}, "4 QSO(s) zapisanych w pliku moj.lxt\n",
       {{"-o", "moj.lxt", "ab.adi"}}},
      {false, {"-o", "moj.lxt", "a.adi", "a.adi"}, "2 QSO(s) zapisanych w pliku moj.lxt\n", {{"-o", "moj.lxt", "a.adi"}}},
      {false, {"-o", "moj.lxt", "a.adi", "./a.adi"}, "2 QSO(s) zapisanych w pliku moj.lxt\n", {{"-o", "moj.lxt", "a.adi"}}},
      {false, {"-a", "-o", "moj.lxt", "a.adi", "b.adi"}, "3 QSO(s) dopisanych do pliku moj.lxt (1 już w nim było)\n",
       {{"-a", "-o", "moj.lxt", "a.adi"}, {"-a", "-o", "moj.lxt", "b.adi"}}},
      {false, {"-a", "-o", "moj.lxt", "b.adi", "a.adi"}, "3 QSO(s) dopisanych do pliku moj.lxt (1 już w nim było)\n",
       {{"-a", "-o", "moj.lxt", "b.adi"}, {"-a", "-o", "moj.lxt", "a.adi"}}},
      {true, {"-a", "-o", "moj.lxt", "a.adi", "b.adi"}, "2 QSO(s) dopisanych do pliku moj.lxt (2 już w nim były)\n",
       {{"-a", "-o", "moj.lxt", "a.adi"}, {"-a", "-o", "moj.lxt", "b.adi"}}},
      {true, {"-a", "-o", "moj.lxt", "e.adi", "e.adi"},
       "Wszystkie QSO z pliku \"e.adi\" (1) są już w logu moj.lxt; log pozostał bez zmian.\n", {}},
      {false, {"--until", "2024-01-01", "-o", "moj.lxt", "a.adi", "b.adi"},
       "3 QSO(s) zapisanych w pliku moj.lxt (1 spoza zakresu dat pominięto)\n",
       {{"--until", "2024-01-01", "-o", "moj.lxt", "ab.adi"}}},
      {true, {"-a", "--since", "2024-01-02", "-o", "moj.lxt", "a.adi", "b.adi"},
       "W pliku \"a.adi\" nie ma żadnego QSO z zakresu dat (2 spoza zakresu dat pominięto); poprzedni log moj.lxt "
       "pozostał bez zmian.\n"
       "Wszystkie QSO z pliku \"b.adi\" (1) są już w logu moj.lxt (1 spoza zakresu dat pominięto); log pozostał bez "
       "zmian.\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // Two folders with the same start: dir gets the run under test, in_turn the single runs that
    // it is measured against.
    TempDir dir, in_turn;
    write_sources(dir, c.earlier);
    write_sources(in_turn, c.earlier);
    // Lies in the second folder only, so that the folder under test holds just the sources the
    // case names.
    write_file(in_turn.file("ab.adi"), kFirst + kSecond);
    // Without an earlier log there is nothing to read, and the cases without single runs all have
    // one.
    const std::string before = c.earlier ? read_file(dir.file("moj.lxt")) : "";
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    for (const auto& arguments : c.in_turn) EXPECT_EQ(run_adif2lxt(arguments, in_turn.path()).status, 0);
    EXPECT_EQ(read_file(dir.file("moj.lxt")), c.in_turn.empty() ? before : read_file(in_turn.file("moj.lxt")));
    // Nothing beside the sources: no a.lxt, no b.lxt.
    EXPECT_FALSE(test_support::exists(dir.file("a.lxt")) || test_support::exists(dir.file("b.lxt")));
  }
}

// A log with several sources is written whole or not at all. Every row therefore has a failing
// source or an unsuitable target, and afterwards each file must have its former bytes, the sources
// that were fine included.
TEST(LogOptionTest, RefusalsAndAFailingSourceLeaveEveryFileAsItWas) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The common end of the second error line, which appears when several sources were to go into
  // one log. A run with a single source gets only the first line, as the rows with a.adi alone
  // show.
  const std::string kept = " trafiają do pliku moj.lxt tylko razem: nie zapisano żadnego z nich, plik moj.lxt pozostał "
                           "bez zmian.\n";
  // With -o the user can point at any file, so the target is looked at first. It may not be one of
  // the sources, a folder, an ADIF file, or a text in which no line has the log's layout. The -a
  // rows show that appending is held to the same rule.
  const Case cases[] = {
      {{"-o", "a.adi", "a.adi"},
       "Błąd: Plik \"a.adi\" jest zarazem plikiem logu \"a.adi\": zapis logu zniszczyłby dane źródłowe. Plik pozostał "
       "bez zmian; nadaj mu inną nazwę.\n"},
      {{"-a", "-o", "b.adi", "a.adi", "b.adi"},
       "Błąd: Plik \"b.adi\" jest zarazem plikiem logu \"b.adi\": zapis logu zniszczyłby dane źródłowe. Plik pozostał "
       "bez zmian; nadaj mu inną nazwę.\n"
       "Błąd: Pliki \"a.adi\", \"b.adi\" trafiają do pliku b.adi tylko razem: nie zapisano żadnego z nich, plik b.adi "
       "pozostał bez zmian.\n"},
      {{"-o", "folder", "a.adi"}, "Błąd: Nie można zapisać pliku \"folder\": pod tą nazwą jest folder.\n"},
      {{"-o", "b.adi", "a.adi"},
       "Błąd: Plik \"b.adi\" nie wygląda na log Brantel: zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF. Plik "
       "pozostał bez zmian.\n"},
      {{"-o", "notatki.txt", "a.adi", "b.adi"},
       "Błąd: Plik \"notatki.txt\" nie wygląda na log Brantel: żaden wiersz nie ma układu logu.\n"
       "Błąd: Pliki \"a.adi\", \"b.adi\" trafiają do pliku notatki.txt tylko razem: nie zapisano żadnego z nich, plik "
       "notatki.txt pozostał bez zmian.\n"},
      {{"-a", "-o", "notatki.txt", "a.adi"},
       "Błąd: Plik \"notatki.txt\" nie wygląda na log Brantel: żaden wiersz nie ma układu logu.\n"},
      {{"-o", "moj.lxt", "a.adi", "brak.adi"}, "Błąd: Plik \"brak.adi\" nie został znaleziony!\nBłąd: Pliki \"a.adi\", \"brak.adi\"" + kept},
      {{"-a", "-o", "moj.lxt", "a.adi", "folder"},
       "Błąd: Plik \"folder\" nie został znaleziony!\nBłąd: Pliki \"a.adi\", \"folder\"" + kept},
      {{"-o", "moj.lxt", "a.adi", ""}, "Błąd: Brak pliku źródłowego!\nBłąd: Pliki \"a.adi\", \"\"" + kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    TempDir dir;
    write_sources(dir, true);
    // Plain text that somebody might name by mistake; it must survive both a plain run and an
    // append.
    write_file(dir.file("notatki.txt"), "Zadzwonić do Q1A\r\n");
    test_support::make_directory(dir.file("folder"));
    const std::vector<std::string> names = dir.listing();
    std::vector<std::string> contents;
    // The folder gets an empty entry instead of being read, so that contents and names keep the
    // same index for the loop below.
    for (const std::string& name : names)
      contents.push_back(name == "folder" ? std::string() : read_file(dir.file(name)));
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    // Catches a new file as well, such as a log begun before the second source failed.
    EXPECT_EQ(dir.listing(), names);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] != "folder") {
        EXPECT_EQ(read_file(dir.file(names[i])), contents[i]) << names[i];
      }
  }
}

// log.adi and log.2.adi both lead to log.lxt. Written one after the other, the second would
// replace the first, so they are gathered into one log even though inny.adi stands between them.
// The summaries follow the order in which each log is first named.
TEST(LogOptionTest, LogsOfOneNameAreWrittenInOneRunTheirNotesByTheirOwnLines) {
  TempDir dir;
  write_file(dir.file("log.adi"), "<CALL:3>Q1A<EOR>");
  write_file(dir.file("log.2.adi"), "<QSO_DATE:8>20240101 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n<CALL:3>Q1C<EOR>");
  write_file(dir.file("inny.adi"), "<CALL:3>Q1D<EOR>");
  write_file(dir.file("all.adi"), "<CALL:3>Q1A<EOR><QSO_DATE:8>20240101 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n<CALL:3>Q1C<EOR>");
  const auto result = run_adif2lxt({"log.adi", "inny.adi", "log.2.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "3 QSO(s) zapisanych w pliku log.lxt\n1 QSO(s) zapisanych w pliku inny.lxt\n");
  EXPECT_EQ(result.err,
            "Uwaga: \"log.adi\": 1 QSO bez daty: QSO 1 (wiersz 1)\n"
            "Uwaga: \"log.2.adi\": 1 QSO bez daty: QSO 3 (wiersz 2)\n"
            "Uwaga: \"inny.adi\": 1 QSO bez daty: QSO 1 (wiersz 1)\n");
  EXPECT_EQ(run_adif2lxt({"-q", "all.adi"}, dir.path()).status, 0);
  // all.adi holds the same three records in one file, so the joined log must not show where one
  // source ended and the next began.
  EXPECT_EQ(read_file(dir.file("log.lxt")), read_file(dir.file("all.lxt")));
}

// That w.adi is not UTF-8 turns out only at its second record, when its first has already been
// read. Reading it again must drop the lines made from w.adi and keep those of a.adi before them.
TEST(LogOptionTest, ALaterSourceReadAgainInItsEncodingKeepsTheLinesBeforeIt) {
  TempDir dir;
  write_file(dir.file("a.adi"), kFirst);
  // UTF-8 ("ż" as two bytes), then a Windows-1250 "ż": the whole file is Windows-1250.
  write_file(dir.file("w.adi"), "<CALL:3>Q1D <NAME:5>Zo\xC5\xBC" "a <EOR>\r\n<CALL:3>Q1E <NAME:4>\xBF" "aba <EOR>\r\n");
  ASSERT_EQ(run_adif2lxt({"-q", "-o", "moj.lxt", "a.adi", "w.adi"}, dir.path()).status, 0);
  ASSERT_EQ(run_adif2lxt({"-q", "a.adi", "w.adi"}, dir.path()).status, 0);
  // The joined log must equal the two single logs put together; a line lost or doubled by the
  // second reading would change it.
  EXPECT_EQ(read_file(dir.file("moj.lxt")), read_file(dir.file("a.lxt")) + read_file(dir.file("w.lxt")));
  // The two bytes come through unchanged because in Windows-1250 they are two letters, both
  // capitals already. Read as UTF-8 they would be one small letter, and putting the name in
  // capitals would have changed them.
  EXPECT_NE(read_file(dir.file("w.lxt")).find("ZO\xC5\xBC" "A"), std::string::npos);
}

// The log option in the other direction: the output is ADIF, so joining sources must also join
// them under a single header.
TEST(LogOptionTest, Lxt2adifWritesOneAdifFileWithOneHeader) {
  TempDir dir;
  write_file(dir.file("moj.lxt"), "LOG SP9ABC\r\n" + kLogLine + "\r\n");
  write_file(dir.file("inny.lxt"), kLogLine + "\r\n" + kLogLine + "\r\n");
  write_file(dir.file("log.adi"), "<CALL:5>Q1XYZ <EOR>\r\n");
  // The name is used as given, with no extension added. This file with one record also serves as
  // the pattern for the joined file below.
  const auto one = run_lxt2adif({"-q", "-o", "jeden", "moj.lxt"}, dir.path());
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, "1 QSO(s) zapisanych w pliku jeden\n");
  const auto both = run_lxt2adif({"--log", "oba.adi", "moj.lxt", "inny.lxt"}, dir.path());
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.out, "3 QSO(s) zapisanych w pliku oba.adi\n");
  // As in the other direction, the QSO numbers run on through the joined file (1, then 2 and 3)
  // while the lines are those of each source.
  EXPECT_EQ(both.err,
            "Uwaga: \"moj.lxt\": pominięte wiersze bez układu logu (1): wiersz 1\n"
            "Uwaga: \"moj.lxt\": 1 QSO z emisją S zapisaną jako SSB: QSO 1 (wiersz 2)\n"
            "Uwaga: \"inny.lxt\": 2 QSO z emisją S zapisaną jako SSB: QSO 2 (wiersz 1), QSO 3 (wiersz 2)\n");
  const std::string adif = read_file(dir.file("oba.adi"));
  // The header's end, <EOH> with CR LF, is 7 bytes long, so adding 7 to its position gives the
  // start of the first record.
  const std::string record = read_file(dir.file("jeden")).substr(read_file(dir.file("jeden")).find("<EOH>\r\n") + 7);
  EXPECT_EQ(adif.substr(adif.find("<EOH>\r\n") + 7), record + record + record);
  // The first and the last <EOH> are the same one, so the second source brought no header of its
  // own.
  EXPECT_EQ(adif.find("<EOH>"), adif.rfind("<EOH>"));
  EXPECT_NE(adif.find("moj.lxt, inny.lxt"), std::string::npos) << adif;
  // A source that is no log leaves nothing.
  const auto failed = run_lxt2adif({"-o", "zle.adi", "moj.lxt", "log.adi"}, dir.path());
  // moj.lxt is a good log and comes first, yet nothing of it may be kept: zle.adi did not exist
  // before and must not exist afterwards.
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err,
            "Błąd: Plik \"log.adi\" nie wygląda na log Brantel: żaden wiersz nie ma układu logu.\n"
            "Błąd: Pliki \"moj.lxt\", \"log.adi\" trafiają do pliku zle.adi tylko razem: nie zapisano żadnego z nich, "
            "plik zle.adi pozostał bez zmian.\n");
  EXPECT_FALSE(test_support::exists(dir.file("zle.adi")));
}

}  // namespace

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
  int status;
  std::string out;
  std::string err;
};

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

TEST(CliTest, UsageAndOptions) {
  TempDir dir;
  // The help whole: its usage line first, the exit statuses last.
  const std::string usage =
      "Użycie: adif2lxt [-a] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi...\n"
      "       adif2lxt -f [--udp[=ADRES:PORT] [--udp-lan]] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi";
  const std::string help_start = usage + "\n\nZamienia każdy podany log ADIF";
  const std::string help_end = "2, gdy wywołanie jest błędne.\n";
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
      {{"-f", "a.adi", "b.adi"}, 2, "", "Błąd: Opcja --follow śledzi jeden plik. Opis: adif2lxt --help\n"},
      {{"--udp-lan", "a.adi", "b.adi"}, 2, "", "Błąd: Opcja --udp-lan śledzi jeden plik. Opis: adif2lxt --help\n"},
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
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, c.status);
    if (c.out == help) {
      EXPECT_TRUE(result.out.starts_with(help_start) && result.out.ends_with(help_end)) << result.out;
      EXPECT_NE(result.out.find("  -q, --quiet pomija wiersze \"Uwaga:\"\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  -a, --append\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  -f, --follow\n"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("  --udp[=ADRES:PORT]\n"), std::string::npos) << result.out;
    } else {
      EXPECT_EQ(result.out, c.out);
    }
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(CliTest, AppendAddsOnlyTheNewQsosAndSaysSo) {
  TempDir dir;
  write_file(dir.file("a.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>");
  EXPECT_EQ(run_adif2lxt({"a.adi"}, dir.path()).status, 0);
  const std::string earlier = read_file(dir.file("a.lxt"));
  const auto again = run_adif2lxt({"--append", "a.adi"}, dir.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "Wszystkie QSO z pliku \"a.adi\" (1) są już w logu a.lxt; log pozostał bez zmian.\n");
  write_file(dir.file("a.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>"
                                "<QSO_DATE:8>20240302 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>"
                                "<QSO_DATE:8>20230302 <TIME_ON:4>1200 <CALL:3>Q1C <EOR>");
  const auto more = run_adif2lxt({"-a", "--since", "2024-01-01", "a.adi"}, dir.path());
  EXPECT_EQ(more.status, 0);
  EXPECT_EQ(more.out, "1 QSO(s) dopisanych do pliku a.lxt (1 już w nim było, 1 spoza zakresu dat pominięto)\n");
  EXPECT_EQ(read_file(dir.file("a.lxt")).substr(0, earlier.size()), earlier);
  EXPECT_EQ(read_file(dir.file("a.lxt")).size(), earlier.size() + 90);
}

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

const std::string kLogLine = "15.01.04 1230    14.225 Q1XYZ       S  59 599 JAN        NEW YORK        FN30   Y       ";

TEST(Lxt2adifTest, ConvertsEachLogBackAndTellsWhatItLeftOut) {
  TempDir dir;
  write_file(dir.file("moj.lxt"), "LOG SP9ABC\r\n" + kLogLine + "\r\n");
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
  EXPECT_TRUE(adif.ends_with("<EOH>\r\n<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:6>14.225 <BAND:3>20M "
                             "<CALL:5>Q1XYZ <MODE:3>SSB <RST_RCVD:2>59 <RST_SENT:3>599 <NAME:3>JAN <QTH:8>NEW YORK "
                             "<GRIDSQUARE:4>FN30 <QSL_RCVD:1>Y <EOR>\r\n"))
      << adif;
  // And forward again: the same line.
  const auto forward = run_adif2lxt({"-q", "moj_lxt.adi"}, dir.path());
  EXPECT_EQ(forward.status, 0);
  EXPECT_EQ(read_file(dir.file("moj_lxt.lxt")), kLogLine + "\r\n");
}

TEST(Lxt2adifTest, UsageQuietAndAFileThatIsNoLog) {
  TempDir dir;
  write_file(dir.file("moj.lxt"), "LOG SP9ABC\r\n" + kLogLine + "\r\n");
  write_file(dir.file("log.adi"), "<CALL:5>Q1XYZ <EOR>\r\n");
  const CommandCase cases[] = {
      {{}, 2, "", "Użycie: lxt2adif [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...\nOpis: lxt2adif --help\n"},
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
  EXPECT_FALSE(test_support::exists(dir.file("log_lxt.adi")));
  const auto help = run_lxt2adif({"--help"}, dir.path());
  EXPECT_TRUE(help.out.starts_with(
      "Użycie: lxt2adif [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...\n\nZamienia każdy podany log programu"))
      << help.out;
  EXPECT_TRUE(help.out.ends_with("2, gdy wywołanie jest błędne.\n"));
}

}  // namespace

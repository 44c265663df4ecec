#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::run_adif2lxt;
using test_support::TempDir;
using test_support::write_file;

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
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* out_start;
    const char* err_start;
  } cases[] = {
      {{}, 2, "", "Użycie: adif2lxt PLIK.adi..."},
      {{"--help"}, 0, "Użycie: adif2lxt PLIK.adi...", ""},
      {{"--version"}, 0, "Wersja 2.00\n", ""},
      {{"-x"}, 2, "", "Błąd: nieznana opcja \"-x\"."},
      {{"--", "-x"}, 1, "", "Błąd: Plik \"-x\" nie został znaleziony!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out.rfind(c.out_start, 0), 0u) << result.out;
    EXPECT_EQ(result.err.rfind(c.err_start, 0), 0u) << result.err;
  }
}

#ifndef _WIN32
// (On Windows, a small disk gives the full one: see failure_test.)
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

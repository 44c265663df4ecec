// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "engine/report.h"
#include "front/outcome.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::shown;
using Status = engine::Outcome::Status;
using test_support::TempDir;
using test_support::make_directory;
using test_support::write_file;

// Between them the two records take both ways to a frequency: the first gives FREQ, the second
// only BAND. They also mix a full set of fields with a sparse one. Several tests compare against
// this text's exact size, so any edit here changes their progress figures as well as the expected
// log.
const char* const kTwoRecords =
    "Log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n"
    "<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:7>14.0255 <CALL:5>Q1XYZ <MODE:2>CW <RST_RCVD:2>59 "
    "<RST_SENT:3>599 <NAME:3>Jan <QTH:8>New York <GRIDSQUARE:4>FN30 <QSL_RCVD:1>Y <QSL_SENT:1>N <EOR>\r\n"
    "<QSO_DATE:8>20040116 <CALL:4>Q2AB <BAND:3>20m <MODE:3>SSB <EOR>\r\n";

// Each line is 88 columns plus CR LF, 90 bytes, and tests below compute offsets from that: the
// call starts at column 24, the name at 46. The frequency 14.0255 is cut to 14.025, not rounded to
// 14.026, and the band 20m alone gives 14.000. Text comes out in capitals, CW and SSB shrink to
// one letter, and missing fields stay as blanks so that later columns keep their places.
const char* const kTwoLines =
    "15.01.04 1230    14.025 Q1XYZ       C  59 599 JAN        NEW YORK        FN30   Y       \r\n"
    "16.01.04         14.000 Q2AB        S                                                   \r\n";

TEST(OutputNameTest, CutsTheFileNameAtItsFirstPoint) {
  // Only the part after the last slash is cut, so the point in "logs.2004/" survives. A point that
  // opens the file name does not count as the cut: ".adi" keeps its whole name and gains ".lxt",
  // while ".ukryty.adi" is cut at its second point. The last row maps a name to itself, which is
  // the case that convert has to refuse, as a later test shows.
  const struct {
    const char* source;
    const char* output;
  } cases[] = {
      {"moj.adi", "moj.lxt"},
      {"logs.2004/moj.adi", "logs.2004/moj.lxt"},
      {"./moj.adi", "./moj.lxt"},
      {"MOJ.ADIF.TXT", "MOJ.lxt"},
      {"plik", "plik.lxt"},
      {".adi", ".adi.lxt"},
      {"logi/.ukryty.adi", "logi/.ukryty.lxt"},
      {"/home/op/log 2004.adi", "/home/op/log 2004.lxt"},
      {"moj.lxt", "moj.lxt"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::output_name_for(c.source), c.output) << c.source;
}

// The empty path is answered before the display is touched, unlike a path that names nothing,
// which creates a window and closes it again.
TEST(ConversionTest, EmptyPathOnlyTellsTheUser) {
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert("", display);
  EXPECT_EQ(outcome.status, Status::NoSource);
  EXPECT_EQ(shown(outcome), "Błąd|error|Brak pliku źródłowego!");
  EXPECT_EQ(display.calls, std::vector<std::string>{});  // not even a progress window
}

TEST(ConversionTest, MissingSourceClosesTheUnshownWindow) {
  TempDir dir;
  // A folder with a source's name must count as not found, although something does exist at that
  // path.
  make_directory(dir.file("folder.adi"));
#ifdef _WIN32
  const char* const names[] = {"none.adi", "folder.adi", "brak/none.adi"};
  const std::vector<std::string> left{"folder.adi"};
#else
  ::mkfifo(dir.file("pipe.adi").c_str(), 0644);
  // Opening a pipe for reading normally blocks until a writer turns up, and none does here. The
  // test would hang, not fail, if the conversion opened the pipe in that way before finding out
  // that it is no regular file.
  const char* const names[] = {"none.adi", "folder.adi", "pipe.adi"};
  const std::vector<std::string> left{"folder.adi", "pipe.adi"};
#endif
  for (const char* name : names) {
    SCOPED_TRACE(name);
    RecordingProgress display;
    const std::string path = dir.file(name);
    const engine::Outcome outcome = engine::convert(path, display);
    EXPECT_EQ(outcome.status, Status::NotFound);
    EXPECT_EQ(shown(outcome), "Błąd|error|Plik \"" + path + "\" nie został znaleziony!");
    // Neither a maximum nor a show may appear: there is no size to set the bar with, and the user
    // should see only the message, not a flash of a window.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"create", "close"}));
  }
  // Failed runs may leave nothing behind, neither an empty log nor a temporary file.
  EXPECT_EQ(dir.listing(), left);
}

TEST(ConversionTest, WritesTheLogAndTellsHowManyQsos) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kTwoRecords);
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display);
  EXPECT_EQ(outcome.status, Status::Converted);
  EXPECT_EQ(outcome.records, 2u);
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kTwoLines);
  EXPECT_EQ(shown(outcome), "Konwersja zakończona|information|2 QSO(s) zapisanych w pliku " + dir.file("moj.lxt"));
  // The window is shown with the bar's whole length set, the bar only moves
  // on, and it is full when the window closes.
  const std::string size = std::to_string(std::string(kTwoRecords).size());
  // The five calls are create, maximum, show, at least one position, and close. The assertion
  // stops the test here if there are fewer, since the indexing below would otherwise reach outside
  // the vector.
  ASSERT_GE(display.calls.size(), 5u);
  EXPECT_EQ(display.calls[0], "create");
  EXPECT_EQ(display.calls[1], "maximum " + size);
  EXPECT_EQ(display.calls[2], "show");
  EXPECT_EQ(display.calls.end()[-2], "position " + size);
  EXPECT_EQ(display.calls.back(), "close");
  EXPECT_FALSE(display.went_back);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

TEST(ConversionTest, Utf8LogFoundLateIsWrittenWholeInWindows1250) {
  TempDir dir;
  // Plain records first: the first Polish letter tells that the log is UTF-8.
  write_file(dir.file("moj.adi"),
             "<CALL:4>Q1AA <NAME:3>Ala <EOR>\n<CALL:4>Q1BB <EOR>\n<CALL:4>Q1CC <NAME:6>\xC5\x81ukasz <EOR>\n"
             "<COMMENT:4>\xC3\xB3\xC3\xB3 <EOR>\n");
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display);
  EXPECT_EQ(outcome.records, 4u);
  const std::string log = read_file(dir.file("moj.lxt"));
  // Four records at 90 bytes each. This must stop the test on failure, because the offsets used
  // below reach into the third line and substr throws when its start lies past the end.
  ASSERT_EQ(log.size(), 4u * 90u);
  EXPECT_EQ(log.substr(24, 4), "Q1AA");
  // Skips two whole lines and goes to the name column of the third. Ł is the single byte A3 in
  // Windows-1250, so the two bytes C5 81 of the source must have become one, and the blank after
  // the name shows that the column did not shift. In the source NAME:6 is short by a byte, as the
  // six characters take seven bytes; COMMENT:4 fits its four bytes and so is not reported.
  EXPECT_EQ(log.substr(2 * 90 + 46, 7), "\xA3UKASZ ");
  // Counted once, though the records before the first Polish letter were read
  // twice; NAME's length counts characters.
  EXPECT_EQ(shown(outcome),
            "Konwersja zakończona|information|4 QSO(s) zapisanych w pliku " + dir.file("moj.lxt") +
                "|1 QSO bez znaku wywoławczego: QSO 4 (wiersz 4)\n"
                "4 QSO bez daty: QSO 1 (wiersz 1), QSO 2 (wiersz 2), QSO 3 (wiersz 3), QSO 4 (wiersz 4)\n"
                "1 QSO z poprawioną długością danych: QSO 3 (wiersz 3)");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

TEST(ConversionTest, SourceWithoutQsoKeepsAnEarlierLogOrWritesAnEmptyOne) {
  const struct {
    const char* name;
    std::string adif;
  } sources[] = {
      {"empty file", ""},
      {"header alone", "<ADIF_VER:5>3.1.4\r\n<EOH>\r\n\r\n"},
      {"a service's answer with no record",
       "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<APP_LoTW_NUMREC:1>0\n<eoh>\n"},
      {"stray end marks", "<EOR>\n<eor>\n"},
  };
  for (const auto& source : sources) {
    // Each source runs twice, since the result depends on what stands at the log's name: an
    // earlier log outweighs an empty result, but without one an empty log is still written.
    for (const bool earlier : {true, false}) {
      SCOPED_TRACE(std::string(source.name) + (earlier ? ", an earlier log" : ", no earlier log"));
      TempDir dir;
      write_file(dir.file("h.adi"), source.adif);
      if (earlier) write_file(dir.file("h.lxt"), kTwoLines);
      RecordingProgress display;
      const engine::Outcome outcome = engine::convert(dir.file("h.adi"), display);
      // Zero records alone does not tell the two outcomes apart; the status does, NoQso for a log
      // that was kept and Converted for an empty one that was written.
      EXPECT_EQ(outcome.records, 0u);
      if (earlier) {
        EXPECT_EQ(outcome.status, Status::NoQso);
        EXPECT_EQ(shown(outcome), "Konwersja zakończona|information|W pliku \"" + dir.file("h.adi") +
                                      "\" nie ma żadnego QSO; poprzedni log " + dir.file("h.lxt") +
                                      " pozostał bez zmian.");
        EXPECT_EQ(read_file(dir.file("h.lxt")), kTwoLines);
      } else {
        EXPECT_EQ(outcome.status, Status::Converted);
        EXPECT_EQ(shown(outcome), "Konwersja zakończona|information|0 QSO(s) zapisanych w pliku " + dir.file("h.lxt"));
        EXPECT_EQ(read_file(dir.file("h.lxt")), "");
      }
      // The same two names are expected in both cases, so a leftover temporary file would show up
      // here.
      EXPECT_EQ(dir.listing(), (std::vector<std::string>{"h.adi", "h.lxt"}));
      EXPECT_EQ(display.calls.back(), "close");
    }
  }
}

#ifndef _WIN32
TEST(ConversionTest, NewLogReplacesAnEarlierOneWithUsualPermissions) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kTwoRecords);
  write_file(dir.file("moj.lxt"), "old log\r\n");
  ::chmod(dir.file("moj.lxt").c_str(), 0600);
  // The target of a link that stands at the log's name. Writing through the link would overwrite
  // this file, so its text is checked afterwards.
  write_file(dir.file("elsewhere"), "not to be touched");
  ::symlink("elsewhere", dir.file("link.lxt").c_str());
  ::symlink("moj.adi", dir.file("link.adi").c_str());
  // The mask belongs to the whole process, so it is fixed for the two conversions and then put
  // back for the other tests. With 022 a newly made file gets 0666 less the mask, which is 0644.
  const mode_t old_mask = ::umask(022);
  RecordingProgress display;
  engine::convert(dir.file("moj.adi"), display);
  // The source is read through the link, but the log is named after the link itself: link.lxt, not
  // moj.lxt.
  engine::convert(dir.file("link.adi"), display);
  ::umask(old_mask);
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kTwoLines);
  EXPECT_EQ(read_file(dir.file("link.lxt")), kTwoLines);
  EXPECT_EQ(read_file(dir.file("elsewhere")), "not to be touched");
  struct stat st;
  ASSERT_EQ(::stat(dir.file("moj.lxt").c_str(), &st), 0);
  // The earlier log had 0600. Getting 0644 shows that the new log is a new file in its place, not
  // the old one emptied and refilled.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // This has to be lstat: stat would follow a link and report a regular file even if the link were
  // still there.
  ASSERT_EQ(::lstat(dir.file("link.lxt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"elsewhere", "link.adi", "link.lxt", "moj.adi", "moj.lxt"}));
}
#endif

TEST(ConversionTest, SourceThatIsItsOwnLogIsRefused) {
  TempDir dir;
  // This file is both source and log under its own name, because output_name_for maps moj.lxt to
  // itself. It and b.adi hold the same text, so one expected maximum serves every name in the
  // loop.
  write_file(dir.file("moj.lxt"), kTwoRecords);
  write_file(dir.file("b.adi"), kTwoRecords);
  // Another name of the same file.
  std::filesystem::create_hard_link(test_support::native(dir.file("b.adi")), test_support::native(dir.file("c.lxt")));
#ifdef _WIN32
  const char* const names[] = {"moj.lxt", "c.lxt"};
#else
  ::symlink("moj.lxt", dir.file("moj.adi").c_str());  // a link to the log
  ::symlink("b.adi", dir.file("b.lxt").c_str());      // the log's name links to the source
  ::symlink("c.lxt", dir.file("c.adi").c_str());
  // A comparison of path texts would catch only the names that already end in .lxt. The others
  // reach the same file through a symbolic link or a hard link, so the files themselves have to be
  // compared.
  const char* const names[] = {"moj.lxt", "moj.adi", "b.adi", "c.adi", "c.lxt"};
#endif
  const auto before = dir.listing();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    RecordingProgress display;
    const engine::Outcome outcome = engine::convert(dir.file(name), display);
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.records, 0u);
    EXPECT_EQ(shown(outcome), "Błąd|error|Plik \"" + dir.file(name) + "\" jest zarazem plikiem logu \"" +
                                  engine::output_name_for(dir.file(name)) +
                                  "\": zapis logu zniszczyłby dane źródłowe. Plik pozostał bez zmian; nadaj mu inną "
                                  "nazwę.");
    // The maximum shows that the source had already been opened and measured; the refusal then
    // comes before the window is shown and before anything is written.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"create", "maximum " + std::to_string(std::string(kTwoRecords).size()),
                                                    "close"}));  // never shown
  }
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kTwoRecords);
  EXPECT_EQ(read_file(dir.file("b.adi")), kTwoRecords);
  EXPECT_EQ(dir.listing(), before);
}

TEST(ConversionTest, FolderAtTheLogsNameIsAnError) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kTwoRecords);
  // Unlike a file or a link at the log's name, a folder cannot be replaced by the finished log, so
  // it gets a message of its own.
  make_directory(dir.file("moj.lxt"));
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display);
  EXPECT_EQ(outcome.status, Status::Failed);
  EXPECT_EQ(shown(outcome), "Błąd|error|Nie można zapisać pliku \"" + dir.file("moj.lxt") + "\": pod tą nazwą jest folder.");
  EXPECT_EQ(display.calls.back(), "close");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

#ifndef _WIN32
// Runs a conversion in a child process whose files may grow to `limit` bytes;
// gives back what the display saw and the error, one line each.
std::string convert_with_size_limit(const std::string& path, rlim_t limit) {
  int channel[2];
  // The text matches no expected report, so a failure here fails the calling test.
  if (::pipe(channel) != 0) return "no pipe";
  // The limit is set in a child because it covers the whole process, and a lowered hard limit
  // cannot normally be raised again. In the test's own process it would break later tests.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const rlimit r{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &r);
    // By default this signal kills a process that writes past its limit. Ignored, it leaves the
    // write to fail with an error, which the conversion can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    RecordingProgress display;
    std::string report;
    const engine::Outcome outcome = engine::convert(path, display);
    display.calls.push_back(shown(outcome));
    // Position calls are left out, as how many come before the failure depends on how the work is
    // cut up, not on the behaviour under test.
    for (const std::string& call : display.calls)
      if (call.rfind("position", 0) != 0) report += call + "\n";
    // The size limit does not apply to pipes, so the report still gets through. The child then
    // leaves by _exit, which runs no destructors or exit handlers on its copies of the parent's
    // objects.
    const ssize_t ignored = ::write(channel[1], report.data(), report.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(channel[1]);
  // The loop ends when no write end is open, which is why the parent has just closed its own.
  // Reading comes before waitpid so that a child with a long report could not block on a full pipe
  // while the parent waits for it.
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return report;
}

TEST(ConversionTest, FullDiskKeepsTheEarlierLog) {
  TempDir dir;
  // Every record makes a 90-byte line, so a limit of 100000 bytes is used up after 1111 lines
  // (99990 bytes), far short of the whole log. The source is written here, in the parent, where
  // the limit does not hold.
  const std::string big = test_support::repeated("<CALL:5>Q1XYZ<EOR>\n", 380000);
  write_file(dir.file("moj.adi"), big);
  write_file(dir.file("moj.lxt"), "old log\r\n");
  const std::string report = convert_with_size_limit(dir.file("moj.adi"), 100000);
  EXPECT_EQ(report, "create\nmaximum " + std::to_string(big.size()) + "\nshow\nclose\nBłąd|error|Błąd zapisu pliku \"" +
                        dir.file("moj.lxt") + "\": plik przekroczył największy dozwolony rozmiar.\n");
  // The failure comes after the window was shown, with part of the log produced, yet the earlier
  // log must be whole. New lines may therefore not go into that file directly.
  EXPECT_EQ(read_file(dir.file("moj.lxt")), "old log\r\n");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}
#endif

}  // namespace

namespace {

// The report's lines for a log, as a run finds them.
std::vector<std::string> report_of(const std::string& adif) {
  TempDir dir;
  write_file(dir.file("moj.adi"), adif);
  RecordingProgress display;
  // The lines are returned by value, so they outlive the folder, which goes out of scope here.
  return front::report_lines(engine::convert(dir.file("moj.adi"), display));
}

TEST(ReportTest, CountsEachKindWithItsQsosAndSourceLines) {
  // A call and a date are enough for a record without findings: the missing time, frequency and
  // mode are not reported.
  const std::string good = "<CALL:4>Q1AA <QSO_DATE:8>20040115 <EOR>";
  const std::string undated = "<CALL:4>Q1BB <EOR>";
  const struct {
    const char* name;
    std::string adif;
    std::vector<std::string> want;
  } cases[] = {
      {"clean log", good + "\n" + good + "\n", {}},
      {"LF", "header\n<EOH>\n" + good + "\n" + undated + "\n" + good + "\n" + undated + "\n",
       {"2 QSO bez daty: QSO 2 (wiersz 4), QSO 4 (wiersz 6)"}},
      {"CR LF", "header\r\n<EOH>\r\n" + good + "\r\n" + undated + "\r\n", {"1 QSO bez daty: QSO 2 (wiersz 4)"}},
      {"lone CR", "header\r<EOH>\r" + good + "\r\r" + undated + "\r", {"1 QSO bez daty: QSO 2 (wiersz 5)"}},
      {"one line", good + " " + undated + " " + undated, {"2 QSO bez daty: QSO 2 (wiersz 1), QSO 3 (wiersz 1)"}},
      {"first field on a later line than the record's text",
       "<EOH>\ntext before\n<FOO>\n<APP_X:1>1\n<CALL:4>Q1BB <EOR>\n", {"1 QSO bez daty: QSO 1 (wiersz 4)"}},
      {"more than five", good + "\n" + std::string("") + undated + "\n" + undated + "\n" + undated + "\n" + undated +
                             "\n" + undated + "\n" + undated + "\n",
       {"6 QSO bez daty: QSO 2 (wiersz 2), QSO 3 (wiersz 3), QSO 4 (wiersz 4), QSO 5 (wiersz 5), QSO 6 (wiersz 6), …"}},
      {"every kind in its order",
       "<QSO_DATE:8>20040115 <NAME:3>JAN <EOR>\n"                                   // no call
       "<CALL:12>Q1XYZ/PORTAB <QSO_DATE:8>20040115 <EOR>\n"                         // call cut
       "<CALL:4>Q1CC <QSO_DATE:8>20040115 <FREQ:5>14200 <BAND:3>20M <EOR>\n"        // kHz
       "<CALL:4>Q1DD <QSO_DATE:8>20040115 <COMMENT:17>x <CALL:4>Q1EE <EOR>\n"       // length into the next tag
       "<CALL:4>Q1FF <QSO_DATE:8>20040115 <QTH:20>SZCZEBRZESZYN POWIAT <EOR>\n",   // QTH cut
       {"1 QSO bez znaku wywoławczego: QSO 1 (wiersz 1)", "1 QSO ze skróconym znakiem: QSO 2 (wiersz 2)",
        "1 QSO z częstotliwością w kHz lub Hz zamienioną na MHz: QSO 3 (wiersz 3)",
        "1 QSO z poprawioną długością danych: QSO 4 (wiersz 4)", "1 QSO ze skróconym imieniem lub QTH: QSO 5 (wiersz 5)"}},
      {"UTF-8: a character Windows-1250 lacks, and a character cut by a length",
       "<CALL:4>Q1AA <QSO_DATE:8>20040115 <NAME:6>Łukasz <EOR>\n"   // characters counted
       "<CALL:4>Q1BB <QSO_DATE:8>20040115 <NAME:8>Жора <EOR>\n"     // not in Windows-1250
       "<CALL:4>Q1CC <QSO_DATE:8>20040115 <QTH:3>Łóżko <EOR>\n",   // "ó" cut
       {"1 QSO z poprawioną długością danych: QSO 1 (wiersz 1)",
        "2 QSO ze znakami zapisanymi jako \"?\": QSO 2 (wiersz 2), QSO 3 (wiersz 3)"}},
      {"a \"?\" of the log's own is no finding", "<CALL:4>Q1A? <QSO_DATE:8>20040115 <NAME:5>Łu?a <EOR>\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole vectors are compared, so a finding too many, or kinds in another order, fails as well
    // as a missing one.
    EXPECT_EQ(report_of(c.adif), c.want);
  }
}

}  // namespace

namespace {

TEST(ReportTest, LinesAreCountedRightFarIntoALargeLog) {
  // Many blocks of the input read ahead, line ends of every kind, a CR LF
  // across a block's edge somewhere: the line of a QSO near the end.
  std::string adif;
  // The last kind adds a blank line, so it counts as two line ends; CR LF together count as one.
  const std::string ends[] = {"\n", "\r\n", "\r", "\r\n\r\n"};
  // Comment lengths from 0 to 49 keep shifting where the line ends fall, so that they meet block
  // edges at varied places. Each length is exact and each record has a call and a date, so none of
  // these adds a finding.
  for (int i = 0; adif.size() < 3000000; ++i)
    adif += "<CALL:4>Q1AA <QSO_DATE:8>20040115 <COMMENT:" + std::to_string(i % 50) + ">" + std::string(i % 50, 'x') +
            " <EOR>" + ends[i % 4];
  // Taken before the last record is added: the line wanted is the one on which that record starts.
  const std::size_t at = adif.size();
  adif += "<CALL:4>Q1BB <EOR>\n";
  // Counted apart from the engine, byte by byte: each CR adds a line, and an LF adds one only when
  // no CR stands right before it.
  std::uint64_t line = 1;
  for (std::size_t i = 0; i < at; ++i)
    if (adif[i] == '\r' || (adif[i] == '\n' && (i == 0 || adif[i - 1] != '\r'))) ++line;
  const std::vector<std::string> report = report_of(adif);
  // The undated QSO is the only finding, so one line is expected; the assertion also guards the
  // index below.
  ASSERT_EQ(report.size(), 1u);
  // Only the line number is searched for, as the QSO's own number is not worked out here. The
  // closing bracket keeps a longer number from matching.
  EXPECT_NE(report[0].find("(wiersz " + std::to_string(line) + ")"), std::string::npos) << report[0];
}

}  // namespace

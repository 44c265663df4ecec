// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The way back: a log's lines into ADIF records, the lines left out, the
// report, and the round trip through both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "engine/adif_writer.h"
#include "engine/conversion.h"
#include "engine/line_builder.h"
#include "front/outcome.h"
#include "engine/version.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;
using Status = engine::Outcome::Status;

// A log line with each column's text put at its place, 88 bytes.
struct Columns {
  // Each argument defaults to empty, which leaves its column blank, so a case lists columns from
  // the left and stops after the last one it needs.
  Columns(std::string d = {}, std::string t = {}, std::string f = {}, std::string c = {}, std::string m = {},
          std::string rr = {}, std::string rs = {}, std::string n = {}, std::string q = {}, std::string g = {},
          std::string qr = {}, std::string qs = {})
      : date(std::move(d)), time(std::move(t)), freq(std::move(f)), call(std::move(c)), mode(std::move(m)),
        rst_rcvd(std::move(rr)), rst_sent(std::move(rs)), name(std::move(n)), qth(std::move(q)), grid(std::move(g)),
        qsl_rcvd(std::move(qr)), qsl_sent(std::move(qs)) {}
  std::string date, time, freq, call, mode, rst_rcvd, rst_sent, name, qth, grid, qsl_rcvd, qsl_sent;
};
// The texts overwrite spaces byte for byte, so the other columns stay in place and the line keeps
// its length as long as no text runs past its end. Widths aren't checked: a text longer than its
// column runs into the next one.
std::string log_line(const Columns& c) {
  std::string line(engine::kLineLength, ' ');
  const auto put = [&](std::size_t at, const std::string& text, bool right = false, std::size_t width = 0) {
    // Right-aligned text ends on the column's last byte: "14.025" in the 9 bytes from 14 starts at
    // 14 + 9 - 6 = 17 and ends at 22.
    const std::size_t from = right ? at + width - text.size() : at;
    line.replace(from, text.size(), text);
  };
  put(0, c.date);
  put(9, c.time);
  put(14, c.freq, true, 9);
  put(24, c.call);
  put(36, c.mode);
  put(38, c.rst_rcvd, true, 3);
  put(42, c.rst_sent, true, 3);
  put(46, c.name);
  put(57, c.qth);
  put(73, c.grid);
  put(80, c.qsl_rcvd);
  put(82, c.qsl_sent);
  return line;
}

// Unless the status is Converted, only outcome is filled and the other members stay empty.
struct Converted {
  engine::Outcome outcome;
  std::string header;
  std::vector<std::string> records;  // each without its CR LF
  std::string adif;
};

// Converts `log` back as the windows and lxt2adif do.
Converted convert_back(const std::string& log, const std::string& name = "moj.lxt") {
  TempDir dir;
  write_file(dir.file(name), log);
  RecordingProgress display;
  Converted result;
  result.outcome = engine::convert(dir.file(name), display, engine::Direction::ToAdif);
  if (result.outcome.status != Status::Converted) return result;
  result.adif = read_file(result.outcome.output_name);
  // The mark and its CR LF are 7 bytes, hence the 7 added below: the header keeps its end mark,
  // and the first record starts right after it.
  const std::size_t end_of_header = result.adif.find("<EOH>\r\n");
  if (end_of_header == std::string::npos) return result;
  result.header = result.adif.substr(0, end_of_header + 7);
  // The CR LF found at end is left out of the stored text, and end + 2 steps over it to the next
  // record. With a header alone the loop doesn't run.
  for (std::size_t at = end_of_header + 7; at < result.adif.size();) {
    const std::size_t end = result.adif.find("\r\n", at);
    result.records.push_back(result.adif.substr(at, end - at));
    at = end + 2;
  }
  return result;
}

int this_year() {
  using namespace std::chrono;
  // system_clock counts in UTC, so around New Year this can differ from the local year.
  return static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
}

// Keeps the last two digits, with a leading zero where needed: 2026 gives "26", 5 gives "05", 2100
// gives "00". n must not be negative.
std::string two_digits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// Only the last extension of the file's own name goes: the dot in "logi.2004/moj" belongs to the
// directory, and "moj.2004.LXT" keeps ".2004". Where nothing but dots stands before the extension,
// as in ".lxt" and "logi/..lxt", the name is kept whole.
TEST(AdifNameTest, ReplacesTheLastExtension) {
  const struct {
    const char* source;
    const char* output;
  } cases[] = {
      {"moj.lxt", "moj_lxt.adi"},          {"C:\\Logi\\moj.lxt", "C:\\Logi\\moj_lxt.adi"},
      {"plik", "plik_lxt.adi"},            {"logi.2004/moj", "logi.2004/moj_lxt.adi"},
      {"moj.2004.LXT", "moj.2004_lxt.adi"}, {".lxt", ".lxt_lxt.adi"},
      {"logi/..lxt", "logi/..lxt_lxt.adi"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::adif_name_for(c.source), c.output) << c.source;
  // The direction hangs on the extension of the last path part, in upper or lower case. A bare
  // "lxt" without a dot and a directory called "logi.lxt" don't count.
  EXPECT_EQ(engine::direction_for("C:\\Logi\\MOJ.LXT"), engine::Direction::ToAdif);
  EXPECT_EQ(engine::direction_for("moj.Lxt"), engine::Direction::ToAdif);
  EXPECT_EQ(engine::direction_for("moj.adi"), engine::Direction::ToLxt);
  EXPECT_EQ(engine::direction_for("lxt"), engine::Direction::ToLxt);
  EXPECT_EQ(engine::direction_for("logi.lxt/moj.adi"), engine::Direction::ToLxt);
}

// A blank column gives no field, and the fields follow the order of the columns. A value that
// doesn't fit its ADIF field, such as the date 31.04.05 or the time 2400, isn't dropped but goes
// unchanged into an APP_TORVANE_ field.
TEST(AdifWriterTest, EachColumnGivesItsField) {
  const int year = this_year();
  // Two digits up to this year's mean this century, higher ones the century before. With the clock
  // at 2026, "26" gives 2026 and "27" gives 1927; the rows on this limit are built from the clock
  // so that they hold in later years too.
  const std::string yy = two_digits(year), next_yy = two_digits(year + 1);
  // A band's own text, such as 14.000, gives BAND without FREQ. S becomes a data mode by
  // frequency: 14.075 gives FT8 and 10.120, in no window, gives PSK, but 14.200 lies in a phone
  // segment and 14.07 has too few decimals, so both give SSB. The date counts as well: 14.076 in
  // 2016 gives JT65. Where a data mode is written for S, APP_TORVANE_MODE keeps the letter.
  const struct {
    const char* name;
    Columns line;
    std::string record;
  } cases[] = {
      {"every column",
       {"15.01.04", "1230", "14.025", "Q1XYZ", "C", "59", "599", "JAN", "NEW YORK", "FN30", "Y", "Y"},
       "<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:6>14.025 <BAND:3>20M <CALL:5>Q1XYZ <MODE:2>CW <RST_RCVD:2>59 "
       "<RST_SENT:3>599 <NAME:3>JAN <QTH:8>NEW YORK <GRIDSQUARE:4>FN30 <QSL_RCVD:1>Y <QSL_SENT:1>Y <EOR>"},
      {"a call alone", {"", "", "", "Q1XYZ/P"}, "<CALL:7>Q1XYZ/P <EOR>"},
      {"leap day of a leap year", {"29.02.04", "", "", "Q1A"}, "<QSO_DATE:8>20040229 <CALL:3>Q1A <EOR>"},
      {"leap day of 2000", {"29.02.00", "", "", "Q1A"}, "<QSO_DATE:8>20000229 <CALL:3>Q1A <EOR>"},
      {"no leap day in 1999", {"29.02.99", "", "", "Q1A"}, "<APP_TORVANE_DATE:8>29.02.99 <CALL:3>Q1A <EOR>"},
      {"no 31st of April", {"31.04.05", "", "", "Q1A"}, "<APP_TORVANE_DATE:8>31.04.05 <CALL:3>Q1A <EOR>"},
      {"no day 0", {"00.01.05", "", "", "Q1A"}, "<APP_TORVANE_DATE:8>00.01.05 <CALL:3>Q1A <EOR>"},
      {"no month 13", {"01.13.05", "", "", "Q1A"}, "<APP_TORVANE_DATE:8>01.13.05 <CALL:3>Q1A <EOR>"},
      {"a date of another form", {"1.1.2005", "", "", "Q1A"}, "<APP_TORVANE_DATE:8>1.1.2005 <CALL:3>Q1A <EOR>"},
      {"last year of the century before", {"31.12.99", "", "", "Q1A"}, "<QSO_DATE:8>19991231 <CALL:3>Q1A <EOR>"},
      {"first year of this one", {"01.01.00", "", "", "Q1A"}, "<QSO_DATE:8>20000101 <CALL:3>Q1A <EOR>"},
      {"this year", {"01.01." + yy, "", "", "Q1A"}, "<QSO_DATE:8>" + std::to_string(year) + "0101 <CALL:3>Q1A <EOR>"},
      {"next year's digits are the century before's",
       {"01.01." + next_yy, "", "", "Q1A"},
       "<QSO_DATE:8>" + std::to_string(1900 + (year + 1) % 100) + "0101 <CALL:3>Q1A <EOR>"},
      {"the last minute", {"", "2359", "", "Q1A"}, "<TIME_ON:4>2359 <CALL:3>Q1A <EOR>"},
      {"no hour 24", {"", "2400", "", "Q1A"}, "<APP_TORVANE_TIME:4>2400 <CALL:3>Q1A <EOR>"},
      {"no minute 60", {"", "1260", "", "Q1A"}, "<APP_TORVANE_TIME:4>1260 <CALL:3>Q1A <EOR>"},
      {"a time of three digits", {"", "123", "", "Q1A"}, "<APP_TORVANE_TIME:3>123 <CALL:3>Q1A <EOR>"},
      {"a band's own text", {"", "", "14.000", "Q1A"}, "<BAND:3>20M <CALL:3>Q1A <EOR>"},
      {"17M's own text, not ADIF's edge", {"", "", "18.000", "Q1A"}, "<BAND:3>17M <CALL:3>Q1A <EOR>"},
      {"23CM's own text", {"", "", "1200.000", "Q1A"}, "<BAND:4>23CM <CALL:3>Q1A <EOR>"},
      {"a frequency of 60M", {"", "", "5.357", "Q1A"}, "<FREQ:5>5.357 <BAND:3>60M <CALL:3>Q1A <EOR>"},
      {"a band's upper edge", {"", "", "14.350", "Q1A"}, "<FREQ:6>14.350 <BAND:3>20M <CALL:3>Q1A <EOR>"},
      {"outside every band", {"", "", "14.351", "Q1A"}, "<FREQ:6>14.351 <CALL:3>Q1A <EOR>"},
      {"digits alone", {"", "", "1296", "Q1A"}, "<FREQ:4>1296 <BAND:4>23CM <CALL:3>Q1A <EOR>"},
      {"an ADIF band's name", {"", "", "13CM", "Q1A"}, "<BAND:4>13CM <CALL:3>Q1A <EOR>"},
      {"a comma", {"", "", "14,025", "Q1A"}, "<APP_TORVANE_FREQ:6>14,025 <CALL:3>Q1A <EOR>"},
      {"two points", {"", "", "14.0.25", "Q1A"}, "<APP_TORVANE_FREQ:7>14.0.25 <CALL:3>Q1A <EOR>"},
      {"R", {"", "", "", "Q1A", "R"}, "<CALL:3>Q1A <MODE:4>RTTY <EOR>"},
      {"F", {"", "", "", "Q1A", "F"}, "<CALL:3>Q1A <MODE:2>FM <EOR>"},
      {"M", {"", "", "", "Q1A", "M"}, "<CALL:3>Q1A <MODE:2>AM <EOR>"},
      {"P", {"", "", "", "Q1A", "P"}, "<CALL:3>Q1A <MODE:3>PKT <EOR>"},
      {"O", {"", "", "", "Q1A", "O"}, "<CALL:3>Q1A <MODE:3>TOR <EOR>"},
      {"S", {"", "", "", "Q1A", "S"}, "<CALL:3>Q1A <MODE:3>SSB <EOR>"},
      {"S in FT8's window", {"15.01.20", "", "14.075", "Q1A", "S"},
       "<QSO_DATE:8>20200115 <FREQ:6>14.075 <BAND:3>20M <CALL:3>Q1A <MODE:3>FT8 <APP_TORVANE_MODE:1>S <EOR>"},
      {"S in FT4's window, as MFSK", {"15.01.20", "", "14.081", "Q1A", "S"},
       "<QSO_DATE:8>20200115 <FREQ:6>14.081 <BAND:3>20M <CALL:3>Q1A <MODE:4>MFSK <SUBMODE:3>FT4 "
       "<APP_TORVANE_MODE:1>S <EOR>"},
      {"S in FT8's window before FT8", {"15.01.16", "", "14.076", "Q1A", "S"},
       "<QSO_DATE:8>20160115 <FREQ:6>14.076 <BAND:3>20M <CALL:3>Q1A <MODE:4>JT65 <APP_TORVANE_MODE:1>S <EOR>"},
      {"S outside phone and every window", {"", "", "10.120", "Q1A", "S"},
       "<FREQ:6>10.120 <BAND:3>30M <CALL:3>Q1A <MODE:3>PSK <APP_TORVANE_MODE:1>S <EOR>"},
      {"S in a phone segment", {"", "", "14.200", "Q1A", "S"},
       "<FREQ:6>14.200 <BAND:3>20M <CALL:3>Q1A <MODE:3>SSB <EOR>"},
      {"S on a band's own text", {"", "", "14.000", "Q1A", "S"}, "<BAND:3>20M <CALL:3>Q1A <MODE:3>SSB <EOR>"},
      {"S with a frequency in whole MHz", {"", "", "14", "Q1A", "S"},
       "<FREQ:2>14 <BAND:3>20M <CALL:3>Q1A <MODE:3>SSB <EOR>"},
      {"S with fewer than three decimals", {"", "", "14.07", "Q1A", "S"},
       "<FREQ:5>14.07 <BAND:3>20M <CALL:3>Q1A <MODE:3>SSB <EOR>"},
      {"C stays CW in a data window", {"", "", "14.074", "Q1A", "C"},
       "<FREQ:6>14.074 <BAND:3>20M <CALL:3>Q1A <MODE:2>CW <EOR>"},
      {"a letter outside the table", {"", "", "", "Q1A", "X"}, "<CALL:3>Q1A <APP_TORVANE_MODE:1>X <EOR>"},
      {"reports of one to three characters", {"", "", "", "Q1A", "", "5", "-15"},
       "<CALL:3>Q1A <RST_RCVD:1>5 <RST_SENT:3>-15 <EOR>"},
      {"QSL columns other than Y", {"", "", "", "Q1A", "", "", "", "", "", "", "N", "?"},
       "<CALL:3>Q1A <APP_TORVANE_QSL_RCVD:1>N <APP_TORVANE_QSL_SENT:1>? <EOR>"},
      {"the widest name, QTH and grid", {"", "", "", "Q1A", "", "", "", "KRZYSZTOFA", "SZCZEBRZESZYN P", "JO91RS"},
       "<CALL:3>Q1A <NAME:10>KRZYSZTOFA <QTH:15>SZCZEBRZESZYN P <GRIDSQUARE:6>JO91RS <EOR>"},
      {"no call", {"15.01.04"}, "<QSO_DATE:8>20040115 <EOR>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = convert_back(log_line(c.line) + "\r\n");
    EXPECT_EQ(converted.outcome.status, Status::Converted) << test_support::shown(converted.outcome);
    // This one is an ASSERT because records[0] is read next; a wrong status above still lets the
    // record be compared.
    ASSERT_EQ(converted.records.size(), 1u);
    EXPECT_EQ(converted.records[0], c.record);
  }
}

TEST(AdifWriterTest, TextIsWrittenInUtf8FromEitherCodePage) {
  // Lengths in the tags count bytes of UTF-8, not letters: ŁUKASZ is 6 letters and 7 bytes,
  // ZIELONA GÓRA 12 letters and 13 bytes. In Windows-1250 each letter is one byte, 0xA3 for Ł, yet
  // both forms of ŁUKASZ must give the same field.
  const struct {
    const char* name;
    std::string name_column, qth_column;
    std::string record;
    // True where a byte stands for no letter and "?" takes its place. In the cut name, ŻÓŁWŻ takes
    // 2 + 2 + 2 + 1 + 2 = 9 bytes and the tenth is a lone first byte, so the field has 9 + 1 = 10
    // bytes. ŁÓDŹ in the same line still comes out right, so one broken letter doesn't make the
    // text count as Windows-1250.
    bool question_marks;
  } cases[] = {
      {"Windows-1250", "\xA3UKASZ", "\xA3\xD3" "D\x8F", "<NAME:7>ŁUKASZ <QTH:7>ŁÓDŹ", false},
      {"a byte Windows-1250 leaves undefined", "A\x81" "B", "", "<NAME:3>A?B", true},
      {"UTF-8", "ŁUKASZ", "ZIELONA GÓRA", "<NAME:7>ŁUKASZ <QTH:13>ZIELONA GÓRA", false},
      // Ż, Ó and Ł take two bytes each: the tenth byte is half of the last Ł.
      {"UTF-8, a letter cut by its column", std::string("ŻÓŁWŻÓŁ").substr(0, 10), "ŁÓDŹ",
       "<NAME:10>ŻÓŁWŻ? <QTH:7>ŁÓDŹ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Columns columns{"15.01.04", "", "", "Q1A"};
    columns.name = c.name_column;
    columns.qth = c.qth_column;
    std::string line = log_line(columns);
    line.resize(engine::kLineLength);  // a UTF-8 text of more bytes than letters still ends at the line's end
    const Converted converted = convert_back(line + "\r\n");
    ASSERT_EQ(converted.records.size(), 1u);
    std::string want = "<QSO_DATE:8>20040115 <CALL:3>Q1A " + c.record + (c.record.empty() ? "" : " ") + "<EOR>";
    EXPECT_EQ(converted.records[0], want);
    const std::vector<std::string> report = front::report_lines(converted.outcome);
    // A conversion that wrote no "?" must report nothing here, so the empty list is checked as
    // strictly as the message.
    EXPECT_EQ(report, c.question_marks ? std::vector<std::string>{"1 QSO ze znakami zapisanymi jako \"?\": QSO 1 (wiersz 1)"}
                                       : std::vector<std::string>{});
  }
}

TEST(AdifWriterTest, LinesEndAnyWayAndOnlyLinesOfTheLayoutAreQsos) {
  // The two lines differ in date, time and call, so a lost, doubled or swapped line can't pass
  // unseen.
  const std::string a = log_line({"15.01.04", "1230", "", "Q1A"});
  const std::string b = log_line({"16.01.04", "1231", "", "Q1B"});
  const std::string rec_a = "<QSO_DATE:8>20040115 <TIME_ON:4>1230 <CALL:3>Q1A <EOR>";
  const std::string rec_b = "<QSO_DATE:8>20040116 <TIME_ON:4>1231 <CALL:3>Q1B <EOR>";
  const struct {
    const char* name;
    std::string log;
    std::vector<std::string> records;
    // The end of the last line opens no further blank line, so the rows that end in CR LF, LF or
    // CR expect an empty report.
    std::vector<std::string> report;
  } cases[] = {
      {"CR LF", a + "\r\n" + b + "\r\n", {rec_a, rec_b}, {}},
      {"LF", a + "\n" + b + "\n", {rec_a, rec_b}, {}},
      {"lone CR", a + "\r" + b + "\r", {rec_a, rec_b}, {}},
      {"the last line without an end", a + "\r\n" + b, {rec_a, rec_b}, {}},
      {"a short line reads as filled with spaces", "15.01.04 1230    14.025 Q1A\r\n",
       {"<QSO_DATE:8>20040115 <TIME_ON:4>1230 <FREQ:6>14.025 <BAND:3>20M <CALL:3>Q1A <EOR>"}, {}},
      {"a Ctrl-Z ends the text", a + "\r\n\x1a" + b + "\r\n", {rec_a}, {}},
      {"blank lines", "\r\n" + a + "\r\n     \r\n\n" + b, {rec_a, rec_b},
       {"pominięte puste wiersze (3): wiersz 1, wiersz 3, wiersz 4"}},
      {"a title, a shifted line and a line too long",
       "LOG STACJI SP9ABC\r\n" + a + "\r\n" + a.substr(1) + "\r\n" + b + "   x\r\n" + b + "      \r\n",
       {rec_a, rec_b},
       {"pominięte wiersze bez układu logu (3): wiersz 1, wiersz 3, wiersz 4"}},
      {"an empty file", "", {}, {}},
      {"blank lines alone", "\r\n  \r\n", {}, {"pominięte puste wiersze (2): wiersz 1, wiersz 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Converted converted = convert_back(c.log);
    EXPECT_EQ(converted.outcome.status, Status::Converted) << test_support::shown(converted.outcome);
    EXPECT_EQ(converted.records, c.records);
    EXPECT_EQ(front::report_lines(converted.outcome), c.report);
    EXPECT_EQ(converted.outcome.records, c.records.size());
  }
}

TEST(AdifWriterTest, FileThatIsNoLogIsRefusedAndWritesNothing) {
  TempDir dir;
  // The name is a log's, the content ADIF: there are lines with text, and none has the layout.
  // That is what makes it fail; blank lines alone would convert.
  write_file(dir.file("log.lxt"), "<ADIF_VER:5>3.1.4 <EOH>\r\n<CALL:5>Q1XYZ <QSO_DATE:8>20040115 <EOR>\r\n\r\n");
  // The name that the output for log.lxt would get, so that a refused conversion can be seen to
  // leave an existing file as it was.
  write_file(dir.file("log_lxt.adi"), "an earlier file\r\n");
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert(dir.file("log.lxt"), display, engine::Direction::ToAdif);
  EXPECT_EQ(outcome.status, Status::Failed);
  EXPECT_EQ(test_support::shown(outcome), "Błąd|error|Plik \"" + dir.file("log.lxt") +
                                              "\" nie wygląda na log Brantel: żaden wiersz nie ma układu logu.");
  EXPECT_EQ(read_file(dir.file("log_lxt.adi")), "an earlier file\r\n");
  // The full listing also rules out a temporary or half-written file left beside these two.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"log.lxt", "log_lxt.adi"}));
  // The display has to be closed when the conversion fails, too.
  EXPECT_EQ(display.calls.back(), "close");
}

TEST(AdifWriterTest, HeaderNamesTheProgramAndTheLog) {
#ifdef _WIN32
  const Converted converted = convert_back("", "Łączności 2004.lxt");
  const std::string first_line = "Torvane " TORVANE_VERSION ": log Brantel Łączności 2004.lxt zapisany w ADIF\r\n";
#else
  // (On Windows no file name holds a "<".)
  const Converted converted = convert_back("", "Łączności <2004>.lxt");
  // The angle brackets of the file's name must turn into square ones, or a reader would find a tag
  // in the header's free text.
  const std::string first_line = "Torvane " TORVANE_VERSION ": log Brantel Łączności [2004].lxt zapisany w ADIF\r\n";
#endif
  ASSERT_EQ(converted.outcome.status, Status::Converted);
  const std::string& header = converted.header;
  EXPECT_TRUE(header.starts_with(first_line)) << header;
  // The numbers are byte lengths, so a TORVANE_VERSION that isn't four characters long needs
  // another number here. The timestamp's value depends on the time of the run, so only its tag is
  // checked.
  EXPECT_NE(header.find("\r\n<ADIF_VER:5>3.1.4\r\n<PROGRAMID:7>Torvane\r\n<PROGRAMVERSION:4>" TORVANE_VERSION "\r\n"
                        "<CREATED_TIMESTAMP:15>"),
            std::string::npos)
      << header;
  EXPECT_TRUE(header.ends_with("\r\n<EOH>\r\n")) << header;
  EXPECT_EQ(header.find('<'), header.find("<ADIF_VER"));  // no tag in the text before it
  EXPECT_TRUE(converted.records.empty());
}

TEST(AdifWriterTest, ReportCountsEachKindWithItsRecordAndLine) {
  std::string log = "LOG STACJI SP9ABC\r\n";                                            // line 1: no layout
  log += log_line({"", "1230", "", "Q1A", "S"}) + "\r\n";                               // 2: QSO 1, no date, S
  log += log_line({"15.01.04", "", "", "", "C"}) + "\r\n";                              // 3: QSO 2, no call
  log += "\r\n";                                                                        // 4: blank
  // This QSO counts under two kinds. 32.01.04 is no date, so the record has no QSO_DATE and is
  // listed as one without a date; the date and the X both go to APP_TORVANE_ fields, yet the QSO
  // is counted once there.
  log += log_line({"32.01.04", "", "", "Q1C", "X"}) + "\r\n";                           // 5: QSO 3, kept twice
  // With QSO 1 these make seven with S, more than the five that a report line names before it ends
  // in "…". None has a frequency, so S is written as SSB.
  for (int i = 0; i < 6; ++i) log += log_line({"15.01.04", "", "", "Q1D", "S"}) + "\r\n";  // 6-11: QSO 4-9, S
  const Converted converted = convert_back(log);
  EXPECT_EQ(converted.outcome.records, 9u);
  EXPECT_EQ(front::report_lines(converted.outcome),
            (std::vector<std::string>{
                "pominięte wiersze bez układu logu (1): wiersz 1",
                "pominięte puste wiersze (1): wiersz 4",
                "2 QSO bez daty: QSO 1 (wiersz 2), QSO 3 (wiersz 5)",
                "1 QSO bez znaku wywoławczego: QSO 2 (wiersz 3)",
                "7 QSO z emisją S zapisaną jako SSB: QSO 1 (wiersz 2), QSO 4 (wiersz 6), QSO 5 (wiersz 7), QSO 6 "
                "(wiersz 8), QSO 7 (wiersz 9), …",
                "1 QSO z wartością spoza ADIF zachowaną w polu APP_TORVANE_…: QSO 3 (wiersz 5)",
            }));
}

TEST(AdifWriterTest, ReportCountsTheSsThatBecameDataModesByModeAndTheSatelliteQsos) {
  std::string log;
  // In 2020, 14.074, 14.075 and 7.076 give FT8, 14.082 gives FT4, 10.120 gives PSK and 14.200
  // stays SSB. The report groups them by mode, not by their order in the log.
  for (const char* freq : {"14.074", "14.200", "14.075", "14.082", "10.120", "7.076"})
    log += log_line({"15.01.20", "", freq, "Q1A", "S"}) + "\r\n";
  // The F line counts under the satellite kind alone, while the S on 435.100 counts there and
  // under SSB, so eight QSOs make 2 + 3 + 1 + 1 + 2 = 9 entries.
  log += log_line({"15.01.20", "", "145.900", "Q1A", "F"}) + "\r\n";
  log += log_line({"15.01.20", "", "435.100", "Q1A", "S"}) + "\r\n";
  const Converted converted = convert_back(log);
  EXPECT_EQ(front::report_lines(converted.outcome),
            (std::vector<std::string>{
                "2 QSO z emisją S zapisaną jako SSB: QSO 2 (wiersz 2), QSO 8 (wiersz 8)",
                "3 QSO z emisją S zapisaną jako FT8 (z częstotliwości): QSO 1 (wiersz 1), QSO 3 (wiersz 3), QSO 6 "
                "(wiersz 6)",
                "1 QSO z emisją S zapisaną jako FT4 (MFSK, z częstotliwości): QSO 4 (wiersz 4)",
                "1 QSO z emisją S zapisaną jako PSK (emisja cyfrowa poza zakresami fonii, log nie podaje jaka): QSO 5 "
                "(wiersz 5)",
                "2 QSO na podzakresie satelitarnym, zapisanych jako łączności naziemne (log nie ma pól PROP_MODE i "
                "SAT_NAME): QSO 7 (wiersz 7), QSO 8 (wiersz 8)",
            }));
}

// For every log adif2lxt writes, adif2lxt on lxt2adif's ADIF gives back the
// same line for every QSO whose columns all found their ADIF field.
TEST(RoundTripTest, LogThroughAdifGivesTheSameLines) {
  // The fixed seed gives the same sequence of numbers on each run. A draw added or removed below
  // shifts those after it, and the order of draws within one sum is up to the compiler.
  std::mt19937 random(2026);
  const auto pick = [&](std::initializer_list<const char*> values) {
    // The list must not be empty, as the remainder would then be taken by 0.
    return std::string(values.begin()[random() % values.size()]);
  };
  std::string adif;
  for (int i = 0; i < 3000; ++i) {
    // Days stop at 28 so that each date exists, in February too.
    const std::string day = two_digits(1 + static_cast<int>(random() % 28)), month = two_digits(1 + static_cast<int>(random() % 12));
    // An empty pick leaves the field out. The years must lie within the hundred years that end
    // this year, because the log keeps two digits: 1987 becomes 87, which reads as 1987 only while
    // 87 is above this year's digits.
    const std::string fields[][2] = {
        {"QSO_DATE", pick({"1987", "1999", "2000", "2004", "2024"}) + month + day},
        {"TIME_ON", two_digits(static_cast<int>(random() % 24)) + two_digits(static_cast<int>(random() % 60)) +
                        pick({"", "30"})},
        {"FREQ", pick({"", "14.025", "7.0123", "3.5", "144.300", "1296.2", "50.1", "10.1365", "14200", "0.1367",
                       "14.074", "7.0475", "14.0805", "50.313", "145.900", "10.120"})},
        {"BAND", pick({"", "20M", "40M", "60M", "2M", "23CM", "13CM", "17M"})},
        {"CALL", pick({"Q1XYZ", "SP9ABC/P", "DL1AB", "W1AW"})},
        {"MODE", pick({"", "CW", "SSB", "FM", "AM", "RTTY", "PKT", "TOR", "FT8", "JT65"})},
        {"RST_RCVD", pick({"", "59", "599", "5"})},
        {"RST_SENT", pick({"", "57", "579"})},
        {"NAME", pick({"", "Jan", "Łukasz", "Grzegorz"})},
        {"QTH", pick({"", "New York", "Zielona Góra", "Łódź"})},
        {"GRIDSQUARE", pick({"", "FN30", "JO91rs"})},
        {"QSL_RCVD", pick({"", "Y", "N"})},
        {"QSL_SENT", pick({"", "Y", "N", "R"})},
    };
    // The length is in bytes, as the tags need it: Łukasz has 6 letters but a length of 7.
    for (const auto& [name, value] : fields)
      if (!value.empty()) adif += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
    adif += "<EOR>\r\n";
  }
  TempDir dir;
  write_file(dir.file("log.adi"), adif);
  RecordingProgress display;
  // Each step reads the file the one before wrote, hence the ASSERTs. The names keep the stages
  // apart: log.adi gives log.lxt, that gives log_lxt.adi, and that gives log_lxt.lxt, so the first
  // log is still there to compare.
  ASSERT_EQ(engine::convert(dir.file("log.adi"), display).status, Status::Converted);
  const engine::Outcome back = engine::convert(dir.file("log.lxt"), display, engine::Direction::ToAdif);
  ASSERT_EQ(back.status, Status::Converted);
  // Each record must have become a line that is read back as a QSO; none may be left out as blank
  // or without the layout.
  ASSERT_EQ(back.records, 3000u);
  ASSERT_EQ(engine::convert(dir.file("log_lxt.adi"), display).status, Status::Converted);
  const std::string first = read_file(dir.file("log.lxt")), again = read_file(dir.file("log_lxt.lxt"));
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t at = 0; at < first.size(); at += 90) EXPECT_EQ(again.substr(at, 90), first.substr(at, 90)) << "line " << at / 90 + 1;
}

}  // namespace

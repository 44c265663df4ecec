// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Appending only the QSOs a log lacks: which lines hold a QSO, the earlier
// log kept byte for byte around what is added, what the run says; and the
// range of dates, both ways.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/held_qsos.h"
#include "engine/log_layout.h"
#include "engine/line_builder.h"
#include "engine/log_line.h"
#include "front/failure.h"
#include "front/outcome.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;
using Status = engine::Outcome::Status;

// A QSO record: date YYYYMMDD, time HHMM, frequency, call, mode, band.
std::string qso(const std::string& date, const std::string& time, const std::string& freq, const std::string& call,
                const std::string& mode = "SSB", const std::string& band = "") {
  // Gives one ADIF field with its length counted from the value, so "CALL" and "SP9ABC" become
  // "<CALL:6>SP9ABC " with a space after it. An empty value gives no field rather than one of
  // length 0; that is how a test makes a record with no call, date, frequency or band.
  const auto field = [](const std::string& name, const std::string& value) {
    return value.empty() ? std::string() : "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  // Every record ends in "<EOR>" and CR LF, seven characters in all. The tests that cut records
  // out of a source step over exactly those seven, so a change of the ending must be made there
  // too.
  return field("QSO_DATE", date) + field("TIME_ON", time) + field("FREQ", freq) + field("BAND", band) +
         field("CALL", call) + field("MODE", mode) + "<EOR>\r\n";
}

// The call "Q" and the number `i`, built by appending (GCC 12 warns, wrongly,
// of overlapping copies in a one-letter literal + std::string at -O2).
std::string call_of(int i) {
  std::string call = "Q";
  return call += std::to_string(i);
}

// The log line of a QSO record, as adif2lxt writes it.
// (Read once: the readings' agreement is the reader's tests' to check.)
std::string line_of(const std::string& record) {
  // Gives the bare line without its line end, so callers add "\r\n" themselves. `at(0)` throws if
  // the reader finds no record, so a malformed test record ends the test instead of yielding an
  // empty line.
  return engine::build_line(test_support::read_adif(record).records.at(0));
}

// What one appending run left behind, copied out of the temporary folder so that a test can look
// at it after the folder's object is gone.
struct Appended {
  engine::Outcome outcome;
  std::string log;  // the log after the run
  std::vector<std::string> names;  // what the folder holds after it
};

// The log that a plain run writes of `source`.
std::string plain_log(const std::string& source) {
  // The log is read back in the same scope as `dir`, since the folder belongs to this call. A run
  // that fails is reported here with its outcome, so the caller's own checks need not explain a
  // missing log.
  TempDir dir;
  write_file(dir.file("moj.adi"), source);
  RecordingProgress display;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display);
  EXPECT_EQ(outcome.status, Status::Converted) << test_support::shown(outcome);
  return read_file(dir.file("moj.lxt"));
}

// What a folder should hold after any run: the source and its log, nothing left behind.
const std::vector<std::string> kSourceAndLog{"moj.adi", "moj.lxt"};

// Runs one appending conversion in a fresh folder. An empty `earlier_log` with `earlier` true
// makes an empty log file, while `earlier` false makes no file at all; the two are different
// starting points and are tested apart.
Appended append(const std::string& earlier_log, const std::string& source, engine::Options options = {},
                bool earlier = true) {
  TempDir dir;
  if (earlier) write_file(dir.file("moj.lxt"), earlier_log);
  write_file(dir.file("moj.adi"), source);
  // `options` is this function's own copy, so a caller can pass just a range of dates and still
  // get an appending run, with its own options unchanged.
  options.append = true;
  RecordingProgress display;
  Appended result;
  result.outcome = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, options);
  result.log = read_file(dir.file("moj.lxt"));
  // The listing is taken after the run has returned, so a temporary file that the run forgot would
  // show up as a third name beside the source and the log.
  result.names = dir.listing();
  return result;
}

// Each case puts one QSO in the earlier log and offers one from the source. Either the very same
// line or the same call, band and mode at most two minutes apart counts as held: 1158 and 1201
// match 1200, while 1203 does not. The second rule needs a call and a date on both sides, so QSOs
// lacking one of them match only by an equal line.
TEST(AppendTest, AQsoIsHeldByTheSameLineOrTheSameCallBandAndModeWithinTwoMinutes) {
  // The QSO that most cases vary in one respect. 14.250 still matches it, being in the same band,
  // but 7.100 does not. A blank frequency column is no wildcard: it does not match 14.200.
  const std::string base = qso("20240301", "1200", "14.200", "SP9ABC");
  // The date cases cross midnight, a month's end, a leap day and a year's end, so the gap has to
  // be counted over real days and not within one day's minutes. The log's dates have two-digit
  // years: 31.12.99 at 2359 and 01.01.00 at 0001 must come out two minutes apart, not a century.
  const struct {
    const char* name;
    std::string earlier;  // a QSO record, made a line of the earlier log
    std::string source;
    bool held;
  } cases[] = {
      {"the same line", base, base, true},
      {"one minute later", base, qso("20240301", "1201", "14.200", "SP9ABC"), true},
      {"two minutes earlier", base, qso("20240301", "1158", "14.200", "SP9ABC"), true},
      {"three minutes later", base, qso("20240301", "1203", "14.200", "SP9ABC"), false},
      {"another frequency of the band", base, qso("20240301", "1201", "14.250", "SP9ABC"), true},
      {"a band's own text and a frequency in it", qso("20240301", "1200", "", "SP9ABC", "SSB", "20M"),
       qso("20240301", "1200", "14.200", "SP9ABC"), true},
      {"a band's own text and a frequency of another band", qso("20240301", "1200", "", "SP9ABC", "SSB", "40M"),
       qso("20240301", "1200", "14.200", "SP9ABC"), false},
      {"a blank frequency column and a frequency", qso("20240301", "1200", "", "SP9ABC"),
       qso("20240301", "1200", "14.200", "SP9ABC"), false},
      {"two-digit years on either side of the clock's", qso("20261231", "2359", "7.100", "DL1AB"),
       qso("20270101", "0001", "7.100", "DL1AB"), true},
      {"a leap day of the year 00", qso("20000229", "2359", "7.100", "DL1AB"),
       qso("20000301", "0001", "7.100", "DL1AB"), true},
      {"across midnight", qso("20240301", "2359", "7.100", "DL1AB"), qso("20240302", "0001", "7.100", "DL1AB"), true},
      {"across a year's end", qso("20231231", "2359", "7.100", "DL1AB"), qso("20240101", "0000", "7.100", "DL1AB"),
       true},
      {"across a leap day", qso("20240228", "2359", "7.100", "DL1AB"), qso("20240229", "0001", "7.100", "DL1AB"),
       true},
      {"from a leap day to March", qso("20240229", "2359", "7.100", "DL1AB"), qso("20240301", "0000", "7.100", "DL1AB"),
       true},
      {"across the century's two-digit years", qso("19991231", "2359", "7.100", "DL1AB"),
       qso("20000101", "0001", "7.100", "DL1AB"), true},
      {"another day, the same time", base, qso("20240302", "1200", "14.200", "SP9ABC"), false},
      {"another band", base, qso("20240301", "1200", "7.100", "SP9ABC"), false},
      {"another mode", base, qso("20240301", "1200", "14.200", "SP9ABC", "CW"), false},
      {"another call", base, qso("20240301", "1200", "14.200", "SP9ABD"), false},
      {"no call: the same line", qso("20240301", "1200", "14.200", ""), qso("20240301", "1200", "14.200", ""), true},
      {"no call: a minute apart", qso("20240301", "1200", "14.200", ""), qso("20240301", "1201", "14.200", ""),
       false},
      {"no date: the same line", qso("", "1200", "14.200", "SP9ABC"), qso("", "1200", "14.200", "SP9ABC"), true},
      {"no date: a minute apart", qso("", "1200", "14.200", "SP9ABC"), qso("", "1201", "14.200", "SP9ABC"), false},
  };
  // Another QSO first: a log holds at least one line with a call and a date.
  const std::string other = line_of(qso("20200101", "0000", "3.700", "ZZ9ZZZ")) + "\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unrelated QSO comes first, so the file is accepted as a log even when the case's own
    // line lacks a call or a date.
    const std::string earlier = other + line_of(c.earlier) + "\r\n";
    const Appended appended = append(earlier, c.source);
    EXPECT_EQ(appended.names, kSourceAndLog);
    // A held QSO must leave the log byte for byte as it was, under a status of its own. One that
    // is not held must come out as exactly one line after the earlier ones.
    if (c.held) {
      EXPECT_EQ(appended.outcome.status, Status::AllHeld) << test_support::shown(appended.outcome);
      EXPECT_EQ(appended.log, earlier);
    } else {
      EXPECT_EQ(appended.outcome.status, Status::Converted) << test_support::shown(appended.outcome);
      EXPECT_EQ(appended.log, earlier + line_of(c.source) + "\r\n");
    }
  }
}

using test_support::with_columns;

// Lines typed into the log by hand in lower case hold the same QSOs as the
// program's own.
TEST(AppendTest, ACallModeOrBandTypedInLowerCaseHoldsTheSameQso) {
  const std::string source = qso("20240301", "1200", "14.200", "SP3ABC", "CW");
  const std::string line = line_of(source);
  // The offsets come from the layout itself, so the overwritten characters stay in the right
  // columns if the layout is changed.
  const std::size_t call = engine::column_of(engine::Field::Call).offset,
                    mode = engine::column_of(engine::Field::Mode).offset,
                    freq = engine::column_of(engine::Field::Freq).offset;
  // Each earlier line is the program's own line with some columns typed over, so case, or a band's
  // name in place of the frequency, is the only difference. The spaces before "20m" overwrite the
  // characters that stood there. The mode is the log's single letter, "c" here for CW.
  const struct {
    const char* name;
    std::string earlier;
  } cases[] = {
      {"the call", with_columns(line, call, "sp3abc")},
      {"the mode letter", with_columns(line, mode, "c")},
      {"a band's name in the frequency columns", with_columns(line, freq, "      20m")},
      {"all three", with_columns(with_columns(with_columns(line, call, "Sp3aBc"), mode, "c"), freq, "      20m")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Appended appended = append(c.earlier + "\r\n", source);
    EXPECT_EQ(appended.names, kSourceAndLog);
    EXPECT_EQ(appended.outcome.status, Status::AllHeld) << test_support::shown(appended.outcome);
    // The comparison ignores case but must not tidy the log: the line typed in lower case stays as
    // it was typed.
    EXPECT_EQ(appended.log, c.earlier + "\r\n");
  }
}

// The source holds one QSO that the log has and one that it lacks, so each case shows both that
// the old lines are recognised and where the new line goes. Only the empty file, which holds
// nothing, receives both.
TEST(AppendTest, TheEarlierLogStaysByteForByteAroundTheNewLines) {
  const std::string held = line_of(qso("20240301", "1200", "14.200", "SP9ABC"));
  const std::string source = qso("20240301", "1200", "14.200", "SP9ABC") + qso("20240302", "0800", "7.010", "OK1XY", "CW");
  const std::string added = line_of(qso("20240302", "0800", "7.010", "OK1XY", "CW")) + "\r\n";
  // A line another program wrote shorter: read as if filled with spaces.
  std::string short_line = held;
  // Cuts the spaces that fill the line up to its full width. The QSO must still be recognised from
  // the shorter line, and the line must not be filled up again in the file.
  short_line.erase(short_line.find_last_not_of(' ') + 1);
  // New lines go before a Ctrl-Z, with the mark and what follows it kept behind them. A last line
  // without an end gets CR LF first, or the new QSO would run on in the same line; LF alone or CR
  // alone already counts as an end, so nothing is put in after it.
  const struct {
    const char* name;
    std::string earlier, after;
  } cases[] = {
      {"a title line", "LOG SP3XYZ 2024\r\n" + held + "\r\n", "LOG SP3XYZ 2024\r\n" + held + "\r\n" + added},
      {"LF line ends", "LOG\n" + held + "\n\n", "LOG\n" + held + "\n\n" + added},
      {"a last line without its end", held, held + "\r\n" + added},
      {"a line shorter than the layout", short_line + "\r\n", short_line + "\r\n" + added},
      {"a Ctrl-Z and what follows it", held + "\r\n\x1a" + "rest\r\n", held + "\r\n" + added + "\x1a" + "rest\r\n"},
      {"a lone CR", held + "\r", held + "\r" + added},
      {"an empty file: nothing held", "", held + "\r\n" + added},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Appended appended = append(c.earlier, source);
    EXPECT_EQ(appended.names, kSourceAndLog);
    EXPECT_EQ(appended.outcome.status, Status::Converted) << test_support::shown(appended.outcome);
    EXPECT_EQ(appended.log, c.after);
  }
}

TEST(AppendTest, AQsoGivenTwiceGoesInOnceWithOrWithoutAnEarlierLog) {
  // The second record is one minute after the first and on another frequency of the same band, so
  // it is the same QSO; the third is an hour later and a new one. That leaves two lines out of
  // three records.
  const std::string twice = qso("20240301", "1200", "14.200", "SP9ABC") + qso("20240301", "1201", "14.210", "SP9ABC") +
                            qso("20240301", "1300", "14.200", "SP9ABC");
  const std::string lines = line_of(qso("20240301", "1200", "14.200", "SP9ABC")) + "\r\n" +
                            line_of(qso("20240301", "1300", "14.200", "SP9ABC")) + "\r\n";
  // Without a log on disk, the repeated QSO can only be found among those this run has already
  // taken. It still counts as held, hence the 1 in parentheses beside the 2 that were added.
  const Appended fresh = append("", twice, {}, /*earlier=*/false);
  EXPECT_EQ(fresh.log, lines);
  EXPECT_EQ(front::outcome_message(fresh.outcome).text, "2 QSO(s) dopisanych do pliku " + fresh.outcome.output_name +
                                                            " (1 już w nim było)");
  // An unrelated QSO gives the file a line with a call and a date; the title line alone would not
  // make it a log.
  const std::string other = line_of(qso("20200101", "0000", "3.700", "ZZ9ZZZ")) + "\r\n";
  const Appended onto = append("LOG\r\n" + other, twice);
  EXPECT_EQ(onto.log, "LOG\r\n" + other + lines);
  EXPECT_EQ(fresh.names, kSourceAndLog);
  EXPECT_EQ(onto.names, kSourceAndLog);
}

// The source read again in another encoding (a Windows-1250 letter far on,
// after UTF-8): the earlier log is there once, each new QSO once.
TEST(AppendTest, ASourceReadAgainInAnotherEncodingIsAppendedOnce) {
  const std::string earlier = line_of(qso("20240301", "1200", "14.200", "SP9ABC")) + "\r\n";
  // The name is seven bytes for six letters, since its first letter takes two bytes in UTF-8. ADIF
  // lengths here count bytes, so the tag says 7.
  std::string source = "<NAME:7>\xC5\x81ukasz " + qso("20240301", "1200", "14.200", "SP9ABC");
  // All of these share date, time and frequency and differ only in the call, so none holds
  // another. Their number puts the Windows-1250 letter far from the start of the source.
  for (int i = 0; i < 20000; ++i) source += qso("20240302", "1200", "14.200", call_of(i));
  // The literal is split after \xF3 because "d" is a hexadecimal digit and would otherwise be read
  // as part of the escape. This last QSO is two days after the one in the log, so it is new.
  source += "<QTH:4>\xA3\xF3" "dz " + qso("20240303", "1200", "14.200", "SP9ABC");
  const Appended appended = append(earlier, source);
  EXPECT_EQ(appended.outcome.status, Status::Converted);
  // 20000 from the loop and the last one make 20001. The first record is in the earlier log and
  // counts as held; a count that went on from the abandoned reading would come out higher.
  EXPECT_EQ(appended.outcome.records, 20001u);
  EXPECT_EQ(appended.outcome.held, 1u);
  // A line is 88 columns and CR LF, so 90 bytes. Lines left over from the first reading, or an
  // earlier log copied twice, would change this size.
  EXPECT_EQ(appended.log.size(), earlier.size() + 20001 * 90);
  EXPECT_EQ(appended.log.substr(0, earlier.size()), earlier);
}

// Three runs onto the same one-line log cover the three messages: some added and some held, all
// held, and all added. In the last the parenthesis is left out rather than saying 0.
TEST(AppendTest, TheRunSaysWhatItAddedAndWhatTheLogHeld) {
  const std::string one = qso("20240301", "1200", "14.200", "SP9ABC"), two = qso("20240302", "1200", "14.200", "SP9ABC");
  const std::string earlier = line_of(one) + "\r\n";
  const Appended some = append(earlier, one + two);
  EXPECT_EQ(front::outcome_message(some.outcome).text,
            "1 QSO(s) dopisanych do pliku " + some.outcome.output_name + " (1 już w nim było)");
  const Appended none = append(earlier, one);
  EXPECT_EQ(front::outcome_message(none.outcome).text, "Wszystkie QSO z pliku " + front::quoted(none.outcome.source_path) +
                                                           " (1) są już w logu " + none.outcome.output_name +
                                                           "; log pozostał bez zmian.");
  const Appended without = append(earlier, two);
  EXPECT_EQ(front::outcome_message(without.outcome).text,
            "1 QSO(s) dopisanych do pliku " + without.outcome.output_name);
  // The report numbers a QSO by its line in the new log.
  const Appended noted = append("LOG\r\n" + earlier, qso("20240303", "1200", "14.200", ""));
  EXPECT_EQ(front::report_lines(noted.outcome),
            std::vector<std::string>{"1 QSO bez znaku wywoławczego: QSO 3 (wiersz 1)"});
}

// The summary in Polish: "były" after a number ending in 2, 3 or 4 (but 12,
// 13 and 14), the parts after it in one parenthesis; appending where no log
// stood and nothing to write says what a plain run says.
TEST(AppendTest, TheSummaryCountsInPolish) {
  // The outcomes are filled in by hand, so the wording is tested without any file. The last two
  // digits decide before the last one: 22 and 1003 take "były", but 12, 14 and 113 take "było".
  const struct {
    std::uint64_t records, held, out_of_range;
    // This matters only when nothing was written: with 0 records and no earlier log the text says
    // "zapisanych", as a plain run would, yet with 3 records it says "dopisanych" even where no
    // log stood.
    bool earlier_log;
    std::string text;
  } cases[] = {
      {1, 1, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (1 już w nim było)"},
      {1, 2, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (2 już w nim były)"},
      {1, 4, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (4 już w nim były)"},
      {1, 5, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (5 już w nim było)"},
      {1, 12, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (12 już w nim było)"},
      {1, 14, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (14 już w nim było)"},
      {1, 22, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (22 już w nim były)"},
      {1, 113, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (113 już w nim było)"},
      {1, 1003, 0, true, "1 QSO(s) dopisanych do pliku e.lxt (1003 już w nim były)"},
      {2, 1, 3, true, "2 QSO(s) dopisanych do pliku e.lxt (1 już w nim było, 3 spoza zakresu dat pominięto)"},
      {2, 0, 3, true, "2 QSO(s) dopisanych do pliku e.lxt (3 spoza zakresu dat pominięto)"},
      {0, 0, 0, false, "0 QSO(s) zapisanych w pliku e.lxt"},
      {0, 0, 2, false, "0 QSO(s) zapisanych w pliku e.lxt (2 spoza zakresu dat pominięto)"},
      {3, 0, 0, false, "3 QSO(s) dopisanych do pliku e.lxt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Outcome outcome;
    outcome.status = Status::Converted;
    outcome.appending = true;
    outcome.earlier_log = c.earlier_log;
    outcome.records = c.records;
    outcome.held = c.held;
    outcome.out_of_range = c.out_of_range;
    outcome.output_name = "e.lxt";
    EXPECT_EQ(front::outcome_message(outcome).text, c.text);
  }
}

// Covers both sides of the test for a log: files that must be refused and left untouched, and odd
// but real logs that must be accepted. Too strict a check would lock users out of their own logs;
// too loose a one would write QSOs into a note, a picture or an ADIF file.
TEST(AppendTest, AFileThatIsNoLogIsRefusedAndStaysAsItWas) {
  const std::string dated = line_of(qso("20240301", "1200", "14.200", "SP9ABC"));
  const std::string adif = "<ADIF_VER:5>3.1.4\r\n<EOH>\r\n<CALL:5>Q1XYZ <QSO_DATE:8>20240301 <TIME_ON:4>1200\r\n"
                           "<eor>\r\n";
  const std::string no_log = "\" nie wygląda na log Brantel: ";
  const std::string kept = ". Plik pozostał bez zmian.";
  // Logs of QSOs without a real date (none given, or one of six digits), as Torvane writes them.
  const std::string undated = plain_log(qso("", "1200", "14.200", "SP9ABC") + qso("", "1300", "7.100", "DL1AB"));
  // Six and seven digits are not a full date of eight, so these QSOs count as undated and their
  // log has to be recognised by its layout alone.
  const std::string six_digits =
      plain_log(qso("240301", "1200", "14.200", "SP9ABC") + qso("2403011", "1300", "7.100", "DL1AB"));
  // The first line without its CR LF, exactly the 88 columns of the layout, so that cases can give
  // it another end or change its width.
  const std::string undated_line = undated.substr(0, 88);
  const std::string no_date = "żaden wiersz o układzie logu nie ma poprawnej daty i znaku wywoławczego" + kept;
  // One line with a real date and a call is enough, and then short lines, tabs or even "<EOR>" in
  // the QTH do no harm. Without such a line every line that is not blank must fill exactly 88
  // columns: 87, 89 or one short note among good lines is refused, and an end mark makes the file
  // ADIF. A NUL byte refuses a file even when it has dated lines.
  const struct {
    const char* name;
    std::string earlier;
    std::string why;  // empty: a log, appended to
  } cases[] = {
      {"an ADIF file", adif, "zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF" + kept},
      {"an ADIF file of short lines", "<eor>\r\n<CALL:5>Q1XYZ\r\n<eor>\r\n",
       "zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF" + kept},
      {"an ADIF record on one long line", "<CALL:5>Q1XYZ <QSO_DATE:8>20240301 <EOR>\r\n",
       "zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF" + kept},
      {"a note of two lines", "kupic kabel\r\nzadzwonic do SP9ABC\r\n", "żaden wiersz nie ma układu logu."},
      {"a note of two short lines", "kabel\r\nSP9ABC\r\n",
       "żaden wiersz o układzie logu nie ma poprawnej daty i znaku wywoławczego" + kept},
      {"four NUL bytes", std::string(4, '\0'),
       "zawiera bajty sterujące, których w logu nie ma (to plik binarny, np. obraz)" + kept},
      {"a picture's start", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "żaden wiersz o układzie logu nie ma poprawnej daty i znaku wywoławczego" + kept},
      {"a log with a NUL byte in a line", dated + "\r\n" + dated.substr(0, 40) + '\0' + "\r\n",
       "zawiera bajty sterujące, których w logu nie ma (to plik binarny, np. obraz)" + kept},
      {"lines of text alone", std::string(100, 'x') + "\r\n", "żaden wiersz nie ma układu logu."},
      {"an empty file", "", ""},
      {"blank lines", "\r\n   \r\n", ""},
      {"a log with tabs and a form feed", dated + "\r\n\t\r\n\f\r\n", ""},
      {"a log whose QTH holds an end mark", with_columns(dated, 63, "<EOR>") + "\r\n", ""},
      {"a log of 29.02.00", with_columns(dated, 0, "29.02.00") + "\r\n", ""},
      {"a log of undated QSOs written by Torvane", undated, ""},
      {"a log of QSOs dated in six and seven digits written by Torvane", six_digits, ""},
      {"an undated log with blank lines", "\r\n" + undated + "\r\n" + std::string(88, ' ') + "\r\n   \r\n" + undated,
       ""},
      {"an undated log with lone LF and CR ends", undated_line + "\n" + undated_line + "\r" + undated_line, ""},
      {"an undated line a column short", undated_line.substr(0, 87) + "\r\n", no_date},
      {"an undated line and a space past its columns", undated_line + " \r\n", no_date},
      {"undated lines and a note's line", undated + "zadzwonic do SP9ABC\r\n", no_date},
      {"undated lines and a short line of the layout", undated + "kabel\r\n", no_date},
      {"undated lines, one with an end mark", undated + with_columns(undated_line, 63, "<EOR>") + "\r\n",
       "zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF" + kept},
      {"undated lines with a NUL byte", undated + undated_line.substr(0, 40) + '\0' + undated_line.substr(41) + "\r\n",
       "zawiera bajty sterujące, których w logu nie ma (to plik binarny, np. obraz)" + kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A day later than the QSO dated 1 March 2024 that several cases hold, so it is never held and
    // each accepted log must gain exactly one record.
    const Appended appended = append(c.earlier, qso("20240302", "1200", "14.200", "SP9ABC"));
    EXPECT_EQ(appended.names, kSourceAndLog);
    if (c.why.empty()) {
      EXPECT_EQ(appended.outcome.status, Status::Converted) << test_support::shown(appended.outcome);
      EXPECT_EQ(appended.outcome.records, 1u);
      // Only the start is compared, since the run may first have to end a last line that has no
      // end, as in the case of lone LF and CR ends.
      EXPECT_TRUE(appended.log.starts_with(c.earlier)) << appended.log;  // its lines kept as they were
      continue;
    }
    EXPECT_EQ(appended.outcome.status, Status::Failed);
    EXPECT_EQ(front::outcome_message(appended.outcome).text,
              "Plik \"" + appended.outcome.output_name + no_log + c.why);
    // A refusal must also leave the bytes alone, which the message promises in most of the cases
    // and which is checked here in all of them.
    EXPECT_EQ(appended.log, c.earlier);
  }
}

// The source is shortened while the run is reading it. The run must fail, and since the log is
// compared as a whole, none of the lines already worked out may have reached it.
TEST(AppendTest, AFailureInTheMiddleKeepsTheEarlierLog) {
  TempDir dir;
  const std::string earlier = line_of(qso("20240301", "1200", "14.200", "SP9ABC")) + "\r\n";
  write_file(dir.file("moj.lxt"), earlier);
  std::string source;
  for (int i = 0; i < 20000; ++i) source += qso("20240302", "1200", "14.200", call_of(i));
  write_file(dir.file("moj.adi"), source);
  // A display that uses the progress calls as a hook into the middle of the run. The base class is
  // called first, so recording goes on as usual; `cut` lets the source be overwritten only once.
  struct Cutting : RecordingProgress {
    std::string path;
    bool cut = false;
    void set_progress_position(std::uint64_t position) override {
      RecordingProgress::set_progress_position(position);
      if (!cut && position > 100000) test_support::write_file(path, "<CALL:3>Q1A <EOR>");  // shortened
      // Set after the write and never cleared, so later positions beyond 100000, or a second pass,
      // do not touch the source again.
      cut = cut || position > 100000;
    }
  } display;
  display.path = dir.file("moj.adi");
  engine::Options options;
  options.append = true;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, options);
  EXPECT_EQ(outcome.status, Status::Failed) << test_support::shown(outcome);
  EXPECT_EQ(read_file(dir.file("moj.lxt")), earlier);
  // The failed run must also have removed whatever it wrote beside the log.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

#ifndef _WIN32
// (On Windows no other program may write the log while a run reads it.)
// A line that the logging program adds to the log while a run appends to
// it (it takes no lock of ours) is kept: the run reads the log again.
TEST(AppendTest, ALineAnotherProgramAddsDuringTheRunIsKept) {
  TempDir dir;
  std::string records, earlier;
  // These QSOs are of 1 March and the source's of 3 March, so although the calls are the same none
  // of the 2000 holds one of the 20000.
  for (int i = 0; i < 2000; ++i) records += qso("20240301", "1200", "14.200", call_of(i));
  for (const std::string& line : test_support::convert_adif(records)) earlier += line + "\r\n";
  const std::string theirs = line_of(qso("20240302", "0900", "7.100", "DL1AB")) + "\r\n";
  std::string source;
  for (int i = 0; i < 20000; ++i) source += qso("20240303", "1200", "14.200", call_of(i));
  // It is new when the run starts and held once the log is read again with the other program's
  // line. The counts below tell the two apart: a run that missed the change would report 20001
  // records and none held.
  source += qso("20240302", "0900", "7.100", "DL1AB");  // the QSO the logging program added: held then
  write_file(dir.file("moj.lxt"), earlier);
  write_file(dir.file("moj.adi"), source);
  RecordingProgress display;
  int writes = 0;
  display.during = [&] {
    // The counter goes up at every call, so the line is added at the second call and never again.
    // Adding it in each pass would keep the log changing and the run could not succeed.
    if (writes++ == 1) {  // once, in the middle of the first pass
      // Opened for appending, as a program adding a line would do. The stream closes at the end of
      // this block, so the line is in the file before the run goes on.
      std::ofstream log(test_support::native(dir.file("moj.lxt")), std::ios::binary | std::ios::app);
      log << theirs;
    }
  };
  engine::Options options;
  options.append = true;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, options);
  ASSERT_EQ(outcome.status, Status::Converted) << test_support::shown(outcome);
  EXPECT_EQ(outcome.records, 20000u);
  EXPECT_EQ(outcome.held, 1u);
  const std::string log = read_file(dir.file("moj.lxt"));
  // The other program's line must follow the earlier log directly, with the new QSOs after it,
  // since it was in the log before they were.
  EXPECT_EQ(log.substr(0, earlier.size() + theirs.size()), earlier + theirs);
  EXPECT_EQ(log.size(), earlier.size() + theirs.size() + 20000 * 90);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

// A log that another program changes every time it is read is left as that
// program wrote it, and the run fails saying why.
TEST(AppendTest, ALogThatKeepsChangingIsLeftToTheOtherProgram) {
  TempDir dir;
  const std::string earlier = line_of(qso("20240301", "1200", "14.200", "SP9ABC")) + "\r\n";
  write_file(dir.file("moj.lxt"), earlier);
  std::string source;
  for (int i = 0; i < 20000; ++i) source += qso("20240303", "1200", "14.200", call_of(i));
  write_file(dir.file("moj.adi"), source);
  RecordingProgress display;
  // Keeps the log as the other program last wrote it. It grows by one line per pass, so the file
  // differs each time, and at the end it is what the log must contain.
  std::string theirs = earlier;
  const std::string line = line_of(qso("20240302", "0900", "7.100", "DL1AB"));
  std::size_t passes = 0;
  display.during = [&] {
    // Looks at the last call that the display recorded, so the log changes once for each pass and
    // `passes` counts the passes themselves, not every report of progress.
    if (display.calls.back() == "show") {  // once in every pass, as it starts
      ++passes;
      theirs += line + "\r\n";
      write_file(dir.file("moj.lxt"), theirs);
    }
  };
  engine::Options options;
  options.append = true;
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, options);
  EXPECT_EQ(outcome.status, Status::Failed);
  EXPECT_EQ(front::outcome_message(outcome).text,
            "Log " + front::quoted(dir.file("moj.lxt")) +
                " zmieniał się podczas każdej z kilku prób dopisania (inny program ciągle go zapisuje); pozostał "
                "taki, jakim go zapisał tamten program. Spróbuj ponownie, gdy tamten program skończy.");
  EXPECT_EQ(read_file(dir.file("moj.lxt")), theirs);
  // The run gives up after five passes instead of trying forever; this number has to change with
  // the limit in the engine.
  EXPECT_EQ(passes, 5u);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

// Appending through a link writes the link's target, with the earlier
// file's permissions; another name of a hard link keeps the old content, and
// the run says so. A plain run replaces a link, as it always did.
TEST(AppendTest, ALinkAtTheLogsNameShowsTheNewQsos) {
  TempDir dir;
  test_support::make_directory(dir.file("a"));
  test_support::make_directory(dir.file("other"));
  const std::string earlier = line_of(qso("20240301", "1200", "14.200", "SP9ABC")) + "\r\n";
  const std::string added = line_of(qso("20240302", "1200", "14.200", "SP9ABC")) + "\r\n";
  write_file(dir.file("other/real.lxt"), earlier);
  ::chmod(dir.file("other/real.lxt").c_str(), 0600);
  // The link's target is relative and is resolved from the link's own folder, not from the current
  // one. A run that took it as it stands would look in the wrong place.
  ASSERT_EQ(::symlink("../other/real.lxt", dir.file("a/s.lxt").c_str()), 0);
  write_file(dir.file("a/s.adi"), qso("20240302", "1200", "14.200", "SP9ABC"));
  RecordingProgress display;
  engine::Options options;
  options.append = true;
  const engine::Outcome linked = engine::convert(dir.file("a/s.adi"), display, engine::Direction::ToLxt, options);
  ASSERT_EQ(linked.status, Status::Converted) << test_support::shown(linked);
  // The outcome names the log as the user knows it, by the link, although the bytes went to the
  // link's target.
  EXPECT_EQ(linked.output_name, dir.file("a/s.lxt"));
  struct stat link;
  // `lstat` looks at the link itself, where `stat` would follow it; only so can the test see that
  // the link was not replaced by a file.
  ASSERT_EQ(::lstat(dir.file("a/s.lxt").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(read_file(dir.file("other/real.lxt")), earlier + added);
  struct stat real;
  ASSERT_EQ(::stat(dir.file("other/real.lxt").c_str(), &real), 0);
  // The mask drops the bits for the kind of file and keeps the permissions. 0600 must survive, or
  // appending could open a private log to other users.
  EXPECT_EQ(real.st_mode & 07777, 0600u);
  EXPECT_TRUE(front::report_lines(linked).empty());

  // A hard link: the name appended to gets the QSOs, the other keeps the old log.
  write_file(dir.file("a/h.lxt"), earlier);
  // Both names now stand for one file. After the run they differ, because the name appended to
  // gets a new file with the old lines and the new ones, while the other name still leads to the
  // old file.
  ASSERT_EQ(::link(dir.file("a/h.lxt").c_str(), dir.file("other/h.lxt").c_str()), 0);
  write_file(dir.file("a/h.adi"), qso("20240302", "1200", "14.200", "SP9ABC"));
  const engine::Outcome hard = engine::convert(dir.file("a/h.adi"), display, engine::Direction::ToLxt, options);
  ASSERT_EQ(hard.status, Status::Converted) << test_support::shown(hard);
  EXPECT_EQ(read_file(dir.file("a/h.lxt")), earlier + added);
  EXPECT_EQ(read_file(dir.file("other/h.lxt")), earlier);
  EXPECT_EQ(front::report_lines(hard),
            std::vector<std::string>{
                "log ma też inne nazwy (dowiązania twarde: 1); pod nimi została poprzednia treść, bez dopisanych QSO"});

  // The plain run replaces the link by a log of its own.
  const engine::Outcome plain = engine::convert(dir.file("a/s.adi"), display);
  ASSERT_EQ(plain.status, Status::Converted);
  ASSERT_EQ(::lstat(dir.file("a/s.lxt").c_str(), &link), 0);
  EXPECT_TRUE(S_ISREG(link.st_mode));
  EXPECT_EQ(read_file(dir.file("other/real.lxt")), earlier + added);
}
#endif

// The QSOs stand just outside and just inside each end of January 2024, which shows that both
// `since` and `until` belong to the range. The fifth has no date and so is in no range: 2 written,
// 3 left out.
TEST(DateRangeTest, OnlyTheQsosOfTheRangeAreWrittenBothWays) {
  const std::string source = qso("20231231", "2359", "14.200", "Q1A") + qso("20240101", "0000", "14.200", "Q1B") +
                             qso("20240131", "2359", "14.200", "Q1C") + qso("20240201", "0000", "14.200", "Q1D") +
                             qso("", "1200", "14.200", "Q1E");
  TempDir dir;
  write_file(dir.file("moj.adi"), source);
  RecordingProgress display;
  engine::Options january;
  january.since = 20240101;
  january.until = 20240131;
  const engine::Outcome forward = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, january);
  EXPECT_EQ(forward.records, 2u);
  EXPECT_EQ(front::outcome_message(forward).text,
            "2 QSO(s) zapisanych w pliku " + forward.output_name + " (3 spoza zakresu dat pominięto)");
  EXPECT_EQ(read_file(dir.file("moj.lxt")), line_of(qso("20240101", "0000", "14.200", "Q1B")) + "\r\n" +
                                                line_of(qso("20240131", "2359", "14.200", "Q1C")) + "\r\n");
  // The way back of the whole log, from a day on.
  write_file(dir.file("caly.lxt"), line_of(source.substr(0, source.find("<EOR>") + 7)) + "\r\n" +
                                       read_file(dir.file("moj.lxt")));
  engine::Options since;
  // With no `until` the range is open at its end. Only 31 January is left of the three, hence 1
  // record and 2 out of range.
  since.since = 20240131;
  const engine::Outcome back = engine::convert(dir.file("caly.lxt"), display, engine::Direction::ToAdif, since);
  EXPECT_EQ(back.records, 1u);
  EXPECT_EQ(back.out_of_range, 2u);
  // A range that leaves nothing keeps an earlier log.
  engine::Options later;
  later.since = 20250101;
  // All five QSOs fall before 2025, the undated one again counting as outside. The log from the
  // January run is still there, its two lines of 90 bytes unchanged, instead of being replaced by
  // an empty one.
  const engine::Outcome nothing = engine::convert(dir.file("moj.adi"), display, engine::Direction::ToLxt, later);
  EXPECT_EQ(nothing.status, Status::NoQso);
  EXPECT_EQ(front::outcome_message(nothing).text,
            "W pliku " + front::quoted(nothing.source_path) +
                " nie ma żadnego QSO z zakresu dat (5 spoza zakresu dat pominięto); poprzedni log " +
                nothing.output_name + " pozostał bez zmian.");
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 2u * 90);
}

// Lines wait while the held QSOs are looked at: they still come out in the
// source's order, however many are left out between them (runs of a range's
// outsiders, QSOs given twice), with and without an earlier log.
TEST(DateRangeTest, LinesComeOutInTheSourcesOrderWhateverIsLeftOut) {
  std::string source, expected, earlier;
  for (int i = 0; i < 400; ++i) {
    // Leaves out both long runs and single QSOs: 40 to 79, 160 to 199 and 280 to 319 in one piece,
    // and every seventh elsewhere. Gaps of both kinds must not disturb the order of the lines
    // around them.
    const bool outside = (i / 40) % 3 == 1 || i % 7 == 0;
    const std::string record = qso(outside ? "20231231" : "20240301", "1200", "14.200", call_of(i));
    source += record;
    // The copy follows its original at once. For number 11, which is in the range, it is held by
    // the line just taken; for number 0, which is outside, both are left out by date.
    if (i % 11 == 0) source += record;  // the same QSO again: held
    if (outside) continue;
    // Number 13, for one, is put in the earlier log and so must not be added again. `expected`
    // gets the rest in the source's order, each once although some are given twice.
    if (i % 13 == 0)
      earlier += line_of(record) + "\r\n";  // in the log already
    else
      expected += line_of(record) + "\r\n";
  }
  engine::Options range;
  range.since = 20240101;
  const Appended onto_nothing = append("", source, range, /*earlier=*/false);
  EXPECT_EQ(onto_nothing.outcome.status, Status::Converted);
  std::string all;
  // With no earlier log the QSOs meant for it have to be written as well, so `expected` does not
  // serve here and the lines are worked out from the source. The date in the first eight columns
  // picks the range, and the search in `all` drops second copies.
  for (std::size_t at = 0; at < source.size();) {  // every line of the range, once, in order
    const std::size_t end = source.find("<EOR>", at) + 7;
    const std::string line = line_of(source.substr(at, end - at)) + "\r\n";
    if (line.compare(0, 8, "01.03.24") == 0 && all.find(line) == std::string::npos) all += line;
    at = end;
  }
  EXPECT_EQ(onto_nothing.log, all);
  // The QSOs already in the log keep their places at its start, and the others follow in the
  // source's order without them.
  const Appended onto_log = append(earlier, source, range);
  EXPECT_EQ(onto_log.log, earlier + expected);
}

// A text that is not a real day gives 0. The form is strict, so a one-digit month, missing hyphens
// or a space at the end are refused. Leap years follow the full rule: 29 February exists in 2000
// and 2024 but not in 1900 or 2023.
TEST(DateRangeTest, DatesAreReadAsRealDays) {
  const struct {
    const char* text;
    std::uint32_t date;
  } cases[] = {{"2024-02-29", 20240229}, {"2023-02-29", 0}, {"2000-02-29", 20000229}, {"1900-02-29", 0},
               {"2024-12-31", 20241231}, {"2024-13-01", 0}, {"2024-00-10", 0},       {"2024-1-01", 0},
               {"20240101", 0},          {"2024-01-32", 0}, {"0000-01-01", 0},       {"2024-01-01 ", 0}};
  for (const auto& c : cases) EXPECT_EQ(engine::iso_date(c.text), c.date) << c.text;
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Following a source: after every change the log is what appending the
// source, as it then stands up to its last whole record, makes of the log
// before the change; a source that only grew is read from where the run
// before stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/adif_reader.h"
#include "engine/conversion.h"
#include "engine/follow.h"
#include "engine/input_file.h"
#include "engine/os_waiting.h"
#include "front/failure.h"
#include "front/follow.h"
#include "front/outcome.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;
using Status = engine::Outcome::Status;

// A QSO record as WSJT-X writes one.
std::string record(int minute, const std::string& call, const std::string& name = "") {
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d00", minute / 60 % 24, minute % 60);
  std::string text = "<call:" + std::to_string(call.size()) + ">" + call + " <mode:3>FT8 <qso_date:8>20241201";
  text += " <time_on:6>";
  text += time;
  text += " <freq:9>14.075123 <band:3>20m";
  if (!name.empty()) text += " <name:" + std::to_string(name.size()) + ">" + name;
  return text + " <eor>\r\n";
}

std::string records(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += record(i * 5, "SP" + std::to_string(i) + "AB");
  return text;
}

const std::string kHeader = "WSJT-X ADIF Export<eoh>\r\n";

// The source's bytes up to the end of its last whole record.
std::string whole_records(const std::string& source) {
  const std::size_t mark = source.rfind("<eor>");
  return mark == std::string::npos ? std::string() : source.substr(0, mark + 5);
}

// What appending `source` (up to its last whole record) onto `log` makes of it.
std::string appended(const std::string& log, const std::string& source, const engine::Options& options = {}) {
  TempDir dir;
  write_file(dir.file("wsjtx_log.lxt"), log);
  write_file(dir.file("wsjtx_log.adi"), whole_records(source));
  engine::Options appending = options;
  appending.append = true;
  RecordingProgress display;
  (void)engine::convert(dir.file("wsjtx_log.adi"), display, engine::Direction::ToLxt, appending);
  return read_file(dir.file("wsjtx_log.lxt"));
}

struct Follower {
  TempDir dir;
  engine::SourcePoint point;
  engine::FollowedLog followed;
  engine::Options options;
  engine::FollowRun last;  // what the last run did
  std::string source() const { return dir.file("wsjtx_log.adi"); }
  std::string log() const { return read_file(dir.file("wsjtx_log.lxt")); }
  engine::Outcome run() {
    RecordingProgress display;
    last = engine::follow_source(source(), point, followed, display, options);
    return last.outcome;
  }
  engine::Outcome give(const std::vector<std::string>& texts) {
    RecordingProgress display;
    last = engine::follow_texts(texts, source(), followed, display, options);
    return last.outcome;
  }
};

// Each change made to a followed source, and how the next run reads it.
TEST(FollowTest, AfterEachChangeTheLogIsWhatAppendingMakesOfIt) {
  const std::string start = kHeader + records(0, 20);
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> change;  // the source's new bytes from the old
    bool read_on;  // read from where the run before stopped
  } cases[] = {
      {"one record appended", [](const std::string& s) { return s + record(500, "DL1ABC"); }, true},
      {"several at once", [](const std::string& s) { return s + records(40, 47); }, true},
      {"a record written in part", [](const std::string& s) { return s + "<call:6>DL1ABC <mode:3>FT8 <qso"; }, true},
      {"the same QSO again", [](const std::string& s) { return s + record(0, "SP0AB"); }, true},
      {"grown by a rewrite", [](const std::string&) { return kHeader + records(0, 30); }, true},
      {"rewritten longer", [](const std::string&) { return "ADIF\r\n<eoh>\r\n" + records(0, 30); }, false},
      {"rewritten shorter", [](const std::string&) { return kHeader + records(0, 5); }, false},
      {"an earlier record changed in place",
       [](const std::string& s) {
         std::string t = s;
         t.replace(t.find("SP3AB"), 5, "SP3XY");
         return t + record(600, "OK1ABC");
       },
       false},
      {"a UTF-8 letter first met late", [](const std::string& s) { return s + record(700, "OK2ABC", "Łukasz"); },
       true},
      {"a Windows-1250 letter first met late",
       [](const std::string& s) { return s + record(700, "OK2ABC", "\xa3ukasz"); }, true},
      {"emptied by the logger", [](const std::string&) { return kHeader; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Follower follower;
    write_file(follower.source(), start);
    ASSERT_EQ(follower.run().status, Status::Converted);
    const std::string before = follower.log();
    const std::string source = c.change(start);
    write_file(follower.source(), source);
    const engine::Outcome outcome = follower.run();
    EXPECT_NE(outcome.status, Status::Failed);
    EXPECT_EQ(follower.log(), appended(before, source));
    EXPECT_EQ(follower.last.read_on, c.read_on);
    EXPECT_TRUE(follower.last.kept_log);
  }
}

// A UTF-8 source that a later byte shows not to be one reads whole, and
// comes out as a whole conversion writes it.
TEST(FollowTest, ASourceThatTurnsOutNotUtf8IsReadWhole) {
  Follower follower;
  const std::string start = kHeader + records(0, 5) + record(100, "OK2ABC", "Łukasz");
  write_file(follower.source(), start);
  ASSERT_EQ(follower.run().status, Status::Converted);
  const std::string before = follower.log();
  const std::string source = start + record(200, "OK3ABC", "\xa3ukasz");
  write_file(follower.source(), source);
  EXPECT_EQ(follower.run().status, Status::Converted);
  EXPECT_EQ(follower.log(), appended(before, source));
  EXPECT_FALSE(follower.last.read_on);
}

// Each change's counts are its own, and the report numbers the lines of the
// log and of the whole source.
TEST(FollowTest, EachChangeCountsItsOwnQsos) {
  Follower follower;
  const std::string start = kHeader + records(0, 10);
  write_file(follower.source(), start);
  EXPECT_EQ(follower.run().records, 10u);
  const std::string source = start + record(0, "SP0AB") + "<call:6>DL1ABC <time_on:4>1200 <eor>\r\n";
  write_file(follower.source(), source);
  const engine::Outcome outcome = follower.run();
  EXPECT_EQ(outcome.records, 1u);
  EXPECT_EQ(outcome.held, 1u);
  EXPECT_EQ(front::outcome_message(outcome).text,
            "1 QSO(s) dopisanych do pliku " + outcome.output_name + " (1 już w nim było)");
  EXPECT_EQ(follower.log(), appended(appended("", start), source));
  std::string report;
  ASSERT_FALSE(front::report_lines(outcome).empty());
  for (const std::string& line : front::report_lines(outcome)) report += line + "\n";
  EXPECT_NE(report.find("QSO 11 (wiersz 13)"), std::string::npos) << report;
}

// The log written by another program between two changes is read again.
TEST(FollowTest, ALogChangedByAnotherProgramIsReadAgain) {
  Follower follower;
  const std::string start = kHeader + records(0, 10);
  write_file(follower.source(), start);
  ASSERT_EQ(follower.run().status, Status::Converted);
  const std::string source = start + record(1000, "DL1ABC");
  std::string log = follower.log();
  log.erase(0, 90);  // its first QSO taken out
  write_file(follower.dir.file("wsjtx_log.lxt"), log);
  write_file(follower.source(), source);
  EXPECT_EQ(follower.run().records, 2u);  // the QSO taken out comes back, as appending puts it
  EXPECT_FALSE(follower.last.kept_log);
  EXPECT_EQ(follower.log(), appended(log, source));
}

// A record given beside the followed source (as a datagram brings one) goes
// in as appending a file that held it alone would put it; the same QSO by
// the file then, or given twice, goes in once; the file is still read on.
TEST(FollowTest, ARecordGivenBesideTheSourceGoesInOnce) {
  Follower follower;
  const std::string start = kHeader + records(0, 10);
  write_file(follower.source(), start);
  ASSERT_EQ(follower.run().status, Status::Converted);
  const std::string before = follower.log();
  const std::string text = "<adif_ver:5>3.1.0\n<EOH>\n" + record(900, "DL1ABC", "Łukasz");
  const engine::Outcome given = follower.give({text});
  EXPECT_EQ(given.status, Status::Converted);
  EXPECT_EQ(given.records, 1u);
  EXPECT_TRUE(follower.last.kept_log);
  EXPECT_EQ(follower.log(), appended(before, text));
  const std::string after = follower.log();
  EXPECT_EQ(follower.give({text}).status, Status::AllHeld);
  write_file(follower.source(), start + record(900, "DL1ABC", "Łukasz"));  // the same QSO by the file
  const engine::Outcome by_file = follower.run();
  EXPECT_EQ(by_file.records, 0u);
  EXPECT_EQ(by_file.held, 1u);
  EXPECT_TRUE(follower.last.read_on);
  EXPECT_TRUE(follower.last.kept_log);
  EXPECT_EQ(follower.log(), after);
  EXPECT_EQ(follower.dir.listing(), (std::vector<std::string>{"wsjtx_log.adi", "wsjtx_log.lxt"}));
}

// Where the whole records end, read by the reader's rules forward from a
// place, and whether a record is begun after them.
TEST(FollowTest, TheWholeRecordsEndWhereTheReadingOfTheirFieldsEnds) {
  TempDir dir;
  const std::string one = "<call:4>SP3A <eor>\r\n";  // ends at 18
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t end;
    bool begun;
  } cases[] = {
      {"an empty file", "", 0, false},
      {"text alone", "no records here", 0, false},
      {"a header alone", "WSJT-X ADIF Export<eoh>\r\n", 0, false},
      {"a record, then CR LF", one, 18, false},
      {"the mark in upper case at the very end", "<call:4>SP3A <EOR>", 18, false},
      {"a record begun after one", one + "<call:3>DL", 18, true},
      {"a tag cut by the end", one + "<cal", 18, true},
      {"a mark cut by the end", one + "<call:2>DL <eo", 18, true},
      {"blanks, a form feed and a NUL after it", one + " \t\f\r\n" + std::string(1, '\0') + "\r\n", 18, false},
      {"a Ctrl-Z and bytes after it", one + "\x1a<call:3>DL1", 18, false},
      {"a Ctrl-Z inside a record begun", one + "<call:3>DL1\x1a <eor>", 18, true},
      {"<eor> inside a value, the record cut", "<call:5>K400X <comment:12>see <eor>", 0, true},
      {"<eor> inside a value, the record whole", "<call:5>K400X <comment:12>see <eor> ok <eor>", 44, false},
      {"a length past the end", one + "<call:40>SP3A <eor>", 18, true},
      {"a field whose data ends at the end", one + "<call:4>SP3A", 18, true},
      {"an <eor> with no field before it", one + "<eor>", 18, false},
      {"a record dropped by a header", "<call:4>SP3A <eoh>", 0, false},
      {"a mark across the reader's blocks",
       std::string(64 * 1024 - 10, ' ') + "<call:1>A<EoR>" + std::string(64 * 1024, ' '), 64 * 1024 + 4, false},
      {"a value counted in characters", "<name:5>Józef <call:2>DL <eor>", 31, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("s.adi"), c.bytes);
    engine::InputFile input(dir.file("s.adi"));
    const engine::AdifReader::WholeRecords found = engine::AdifReader(input).whole_records();
    EXPECT_EQ(found.end, c.end);
    EXPECT_EQ(found.begun, c.begun);
  }
}

}  // namespace

namespace {

using front::FollowEvent;
using Kind = front::FollowEvent::Kind;
using std::chrono::seconds;

struct Clocked {
  TempDir dir;
  front::Follower follower{dir.file("wsjtx_log.adi"), engine::Options{}};
  front::FollowClock::time_point now = front::FollowClock::now();
  RecordingProgress display;
  FollowEvent first() { return follower.first(display, now).at(0); }
  // A datagram taken, then every QSO taken written.
  FollowEvent give(const test_support::Datagram& datagram) {
    const FollowEvent taken = follower.take_datagram(datagram.bytes.data(), datagram.bytes.size());
    return taken.kind != Kind::None ? taken : follower.write_waiting(now);
  }
  FollowEvent after(seconds wait) {
    now += wait;
    const std::vector<FollowEvent> events = follower.look(now);
    return events.empty() ? FollowEvent{} : events.front();
  }
  std::string log() const { return read_file(dir.file("wsjtx_log.lxt")); }
};

// Two logs alike, or where they part and how long each is.
testing::AssertionResult same_lines(const std::string& got, const std::string& wanted) {
  if (got == wanted) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
  at -= at % 90;
  return testing::AssertionFailure() << "the log (" << got.size() / 90 << " lines) differs from line " << at / 90 + 1
                                     << ": " << got.substr(at, 180) << "\nwanted (" << wanted.size() / 90
                                     << " lines): " << wanted.substr(at, 180);
}

// Adds `text` to the followed source's end.
void add_to(Clocked& f, const std::string& text) {
  test_support::append_file(f.dir.file("wsjtx_log.adi"), text);
}

// What a follower does and says at each look, on a clock of the test's.
TEST(FollowerTest, ASourceNotThereYetIsWaitedForAndSaidOnce) {
  Clocked f;
  EXPECT_EQ(f.first().kind, Kind::Waiting);
  EXPECT_EQ(f.after(seconds(2)).kind, Kind::None);
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 3));
  const FollowEvent added = f.after(seconds(2));
  EXPECT_EQ(added.kind, Kind::Added);
  EXPECT_EQ(added.outcome.records, 3u);
  EXPECT_EQ(f.after(seconds(2)).kind, Kind::None);  // nothing changed
  std::remove(f.dir.file("wsjtx_log.adi").c_str());  // erased in the logging program
  EXPECT_EQ(f.after(seconds(2)).kind, Kind::Waiting);
  EXPECT_EQ(f.after(seconds(2)).kind, Kind::None);
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2) + record(900, "DL1ABC"));
  EXPECT_EQ(f.after(seconds(2)).outcome.records, 1u);  // the two before are held
  EXPECT_EQ(f.follower.added(), 4u);
  EXPECT_EQ(front::follow_status(f.follower),
            "Śledzę plik wsjtx_log.adi. Dopisane QSO: 4, ostatnie o " + f.follower.last_added_at() + ".");
}

// WSJT-X's datagrams: the QSO of a Logged ADIF, the same QSO by the file or
// again by a datagram once; a heartbeat ignored, bytes that are no message
// ignored and counted.
TEST(FollowerTest, ADatagramsQsoGoesInOnce) {
  Clocked f;
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2));
  EXPECT_EQ(f.first().kind, Kind::Outcome);
  const std::string before = f.log();
  const std::string adif = "<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n" + record(900, "DL1ABC");
  const test_support::Datagram logged = test_support::Datagram::logged_adif(adif);
  const FollowEvent added = f.give(logged);
  EXPECT_EQ(added.kind, Kind::Added);
  EXPECT_EQ(added.text, "1 QSO(s) dopisanych do pliku " + added.outcome.output_name + " (od WSJT-X przez UDP)");
  EXPECT_EQ(f.log(), appended(before, adif));
  const std::string after = f.log();
  EXPECT_EQ(f.give(logged).kind, Kind::None);
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2) + record(900, "DL1ABC"));
  EXPECT_EQ(f.after(seconds(1)).kind, Kind::None);  // held
  EXPECT_EQ(f.log(), after);
  const test_support::Datagram heartbeat = test_support::Datagram::header(0).number(3, 4);
  const unsigned char noise[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(f.give(heartbeat).kind, Kind::None);
  EXPECT_EQ(f.follower.take_datagram(noise, sizeof noise).kind, Kind::None);
  EXPECT_EQ(f.follower.ignored(), 1u);
  EXPECT_EQ(front::ignored_text(1), "Pominięto 1 datagram UDP, który nie jest komunikatem WSJT-X.");
  EXPECT_EQ(front::ignored_text(22), "Pominięto 22 datagramy UDP, które nie są komunikatami WSJT-X.");
  EXPECT_EQ(front::ignored_text(12), "Pominięto 12 datagramów UDP, które nie są komunikatami WSJT-X.");
  EXPECT_EQ(f.log(), after);
}

// JTDX sends QSO Logged alone, WSJT-X both it and Logged ADIF: one line
// either way; a Logged ADIF without its header is a record too, and one
// with no record is counted as no message.
TEST(FollowerTest, AQsoLoggedAndItsLoggedAdifGiveOneLine) {
  Clocked f;
  EXPECT_EQ(f.first().kind, Kind::Waiting);
  test_support::Datagram five = test_support::Datagram::header(5);
  five.date_time(2461392, (11 * 3600 + 47 * 60) * 1000)
      .text("<PJ4/K1ABC>")
      .text("FK52")
      .number(14075123, 8)
      .text("FT8")
      .text("-10")
      .text("-12")
      .text("")
      .text("")
      .text("")
      .date_time(2461392, (11 * 3600 + 46 * 60) * 1000, 0);  // marked local, read as UTC
  EXPECT_EQ(f.give(five).kind, Kind::Added);
  const test_support::Datagram twelve = test_support::Datagram::logged_adif(
      "<EOH>\n<call:9>PJ4/K1ABC <gridsquare:4>FK52 <mode:3>FT8 <qso_date:8>20261217 <time_on:6>114615 "
      "<band:3>20m <freq:9>14.075123 <eor>");
  EXPECT_EQ(f.give(twelve).kind, Kind::None);  // held
  const std::string log = f.log();
  EXPECT_EQ(log.size(), 90u);
  EXPECT_EQ(log.substr(0, 35), "17.12.26 1146    14.075 PJ4/K1ABC  ");
  const test_support::Datagram bare = test_support::Datagram::logged_adif(
      "<call:6>DL1ABC <mode:3>FT8 <qso_date:8>20261217 <time_on:4>1200 <band:3>20m <eor>");
  EXPECT_EQ(f.give(bare).kind, Kind::Added);
  const test_support::Datagram none = test_support::Datagram::logged_adif("<adif_ver:5>3.1.0 <EOH>\n");
  EXPECT_EQ(f.give(none).kind, Kind::None);
  EXPECT_EQ(f.follower.ignored(), 1u);
  EXPECT_EQ(f.log().size(), 180u);
}

// A last record without its <EOR> waits ten seconds unchanged.
TEST(FollowerTest, ALastRecordNotEndedIsTakenAfterTenSecondsUnchanged) {
  Clocked f;
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2));
  EXPECT_EQ(f.first().kind, Kind::Outcome);
  const std::string before = f.log();
  const std::string unended = record(900, "DL1ABC").substr(0, 60);
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2) + unended);
  EXPECT_EQ(f.after(seconds(1)).kind, Kind::None);
  EXPECT_LE(f.follower.wait_milliseconds(f.now), 2000);
  EXPECT_EQ(f.after(seconds(5)).kind, Kind::None);
  const FollowEvent taken = f.after(seconds(5));
  EXPECT_EQ(taken.kind, Kind::Added);
  EXPECT_EQ(taken.outcome.records, 1u);
  EXPECT_EQ(f.after(seconds(11)).kind, Kind::None);  // taken once
  // Its end written later: the record's line takes the place of the line
  // of what was taken.
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2) + record(900, "DL1ABC"));
  f.after(seconds(1));
  EXPECT_EQ(f.log(), appended(before, kHeader + records(0, 2) + record(900, "DL1ABC")));
}

// Changes that a run alone reads on from where it stopped, or takes in part:
// a look or two later (an edit before that place is found by the look after
// the run; a last record taken unended gives way to the record once whole)
// the log is what appending the source as it then stands makes of it.
TEST(FollowerTest, AfterEachChangeAndTheLooksAfterItTheLogIsWhatAppendingMakesOfIt) {
  const std::string start = kHeader + records(0, 2000);  // more than the 64 KiB before its end
  const auto in_place = [](const std::string& path, const std::string& from, const std::string& to) {
    std::fstream file(test_support::native(path), std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes = read_file(path);
    file.seekp(static_cast<std::streamoff>(bytes.find(from)));
    file.write(to.data(), static_cast<std::streamsize>(to.size()));
  };
  const std::string cut = "<call:6>DL1ABC <mode:3>FT8 <qso_date:8>20241201 <time_on:6>150000 <freq:9>14.075123";
  const struct {
    const char* name;
    std::function<void(Clocked&)> change;  // with the looks it takes
    // The lines in the order appending makes: false where the look after a
    // run that read on found the edit, and the QSO edited came after those
    // that run took (then every QSO is there once all the same).
    bool in_order = true;
  } cases[] = {
      {"a far edit in place, then a record appended",
       [&](Clocked& f) {
         in_place(f.dir.file("wsjtx_log.adi"), "SP10AB", "SP10XY");
         add_to(f, record(9000, "OK1ABC"));
         f.after(seconds(1));
         f.after(seconds(2));
       },
       false},
      {"a far edit saved by an editor (the file written anew)",
       [&](Clocked& f) {
         std::string text = read_file(f.dir.file("wsjtx_log.adi"));
         text.replace(text.find("SP10AB"), 6, "SP10XY");
         write_file(f.dir.file("wsjtx_log.adi"), text);
         f.after(seconds(1));
         f.after(seconds(2));
       }},
      {"<eor> inside a value, written in two pieces",
       [&](Clocked& f) {
         add_to(f, "<call:5>K400X <comment:12>see <eor>");
         EXPECT_EQ(f.after(seconds(1)).kind, Kind::None);
         add_to(f, " ok <gridsquare:4>FN42 <mode:3>FT8 <qso_date:8>20241201 <time_on:4>1300 <band:3>20m <eor>\r\n");
         f.after(seconds(3));
       }},
      {"a record cut before its band taken after ten seconds, then its end",
       [&](Clocked& f) {
         add_to(f, cut);
         f.after(seconds(1));
         EXPECT_EQ(f.after(seconds(11)).kind, Kind::Added);
         add_to(f, " <band:3>20m <eor>\r\n" + record(9100, "OK2ABC"));
         f.after(seconds(1));
       }},
      {"a record cut before its band and frequency taken, then ended as a QSO the log holds",
       [&](Clocked& f) {
         add_to(f, record(900, "DL1ABC"));
         f.after(seconds(1));
         add_to(f, "<call:6>DL1ABC <mode:3>FT8 <qso_date:8>20241201 <time_on:6>150000");
         f.after(seconds(1));
         EXPECT_EQ(f.after(seconds(11)).kind, Kind::Added);
         add_to(f, " <band:3>20m <eor>\r\n");
         f.after(seconds(1));
       }},
      {"a QSO taken out of the log, a datagram, then a change",
       [&](Clocked& f) {
         std::string log = f.log();
         log.erase(0, 90);
         write_file(f.dir.file("wsjtx_log.lxt"), log);
         EXPECT_EQ(f.give(test_support::Datagram::logged_adif("<EOH>\n" + record(9200, "DL2ABC"))).kind, Kind::Added);
         add_to(f, record(9300, "OK3ABC"));
         f.after(seconds(1));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clocked f;
    write_file(f.dir.file("wsjtx_log.adi"), start);
    ASSERT_EQ(f.first().kind, Kind::Outcome);
    std::string before = f.log();
    c.change(f);
    if (std::string(c.name).find("datagram") != std::string::npos) {  // the log before the change: with the datagram's
      before.erase(0, 90);
      before = appended(before, "<EOH>\n" + record(9200, "DL2ABC"));
    }
    const std::string source = read_file(f.dir.file("wsjtx_log.adi"));
    if (c.in_order) {
      EXPECT_TRUE(same_lines(f.log(), appended(before, source)));
    } else {
      EXPECT_TRUE(same_lines(appended(f.log(), source), f.log()));  // nothing of the source lacking
      EXPECT_EQ(f.log().size(), appended(before, source).size());  // nothing twice
    }
  }
}

// A failure is told once, tried again every ten seconds, and once the log
// can be written every QSO waiting goes in.
TEST(FollowerTest, AFailureIsToldOnceAndTriedAgain) {
  Clocked f;
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 2));
  EXPECT_EQ(f.first().kind, Kind::Outcome);
  std::remove(f.dir.file("wsjtx_log.lxt").c_str());
  test_support::make_directory(f.dir.file("wsjtx_log.lxt"));  // no log can be written there
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 4));
  const FollowEvent failed = f.after(seconds(1));
  EXPECT_EQ(failed.kind, Kind::Failed);
  EXPECT_NE(failed.text.find("wsjtx_log.lxt"), std::string::npos) << failed.text;
  write_file(f.dir.file("wsjtx_log.adi"), kHeader + records(0, 5));
  EXPECT_EQ(f.after(seconds(1)).kind, Kind::None);  // the same failure: not told again
  EXPECT_EQ(f.follower.wait_milliseconds(f.now), 2000);
  std::filesystem::remove(test_support::native(f.dir.file("wsjtx_log.lxt")));
  EXPECT_EQ(f.after(seconds(2)).kind, Kind::None);  // nothing changed in the source, no retry due yet
  const FollowEvent retried = f.after(seconds(8));
  EXPECT_EQ(retried.kind, Kind::Added);
  EXPECT_EQ(retried.outcome.records, 5u);
  EXPECT_EQ(f.log(), appended("", kHeader + records(0, 5)));
}

// Two programs' logs followed into one log, each on a clock of the test's.
struct Shack {
  TempDir dir;
  std::vector<std::string> sources{dir.file("W/wsjtx_log.adi"), dir.file("J/wsjtx_log.adi")};
  std::string log = dir.file("moj.lxt");
  engine::Options options;
  std::unique_ptr<front::Follower> follower;
  front::FollowClock::time_point now = front::FollowClock::now();
  RecordingProgress display;
  std::string reference;  // appending every source, as it stood at each look, into a log of its own
  Shack() {
    test_support::make_directory(dir.file("W"));
    test_support::make_directory(dir.file("J"));
    options.log = log;
  }
  std::vector<FollowEvent> first() {
    follower = std::make_unique<front::Follower>(sources, options);
    std::vector<FollowEvent> events = follower->first(display, now);
    refer();
    return events;
  }
  std::vector<FollowEvent> look() {
    now += seconds(1);
    std::vector<FollowEvent> events = follower->look(now);
    refer();
    return events;
  }
  // adif2lxt -a -o onto the reference of every source there, in their order.
  void refer() {
    TempDir other;
    write_file(other.file("ref.lxt"), reference);
    std::vector<std::string> there;
    for (const std::string& source : sources)
      if (read_file(source) != "<missing>") there.push_back(source);
    engine::Options appending;
    appending.append = true;
    appending.log = other.file("ref.lxt");
    if (!there.empty()) (void)engine::convert(there, display, engine::Direction::ToLxt, appending);
    reference = read_file(other.file("ref.lxt"));
    if (reference == "<missing>") reference.clear();
  }
  std::string followed() const {
    const std::string text = read_file(log);
    return text == "<missing>" ? std::string() : text;
  }
};

// Two sources with a QSO in both, added to in turns, one removed and made
// again: after every change the log is what appending every source as it
// then stands makes of the log before; a change of one source reads it on
// and never makes the other read whole.
TEST(FollowerTest, SeveralSourcesIntoOneLogAreEachReadOnFromTheirOwnPoint) {
  const std::string both = record(1000, "DL1ABC");  // logged by both programs
  const struct Step {
    const char* name;
    std::function<void(Shack&)> change;
    int ran;        // the source that runs (-1: none)
    bool read_on;   // and reads on from its point
  } steps[] = {
      {"W grows", [](Shack& s) { test_support::append_file(s.sources[0], record(1100, "OK1AAA")); }, 0, true},
      {"J grows", [](Shack& s) { test_support::append_file(s.sources[1], record(1200, "OK1BBB")); }, 1, true},
      {"J gets the QSO W has", [&](Shack& s) { test_support::append_file(s.sources[1], record(1100, "OK1AAA")); }, 1,
       true},
      {"W grows by two", [](Shack& s) { test_support::append_file(s.sources[0], records(50, 52)); }, 0, true},
      {"W removed", [](Shack& s) { std::remove(s.sources[0].c_str()); }, -1, false},
      {"J grows while W is gone", [](Shack& s) { test_support::append_file(s.sources[1], record(1300, "OK1CCC")); }, 1,
       true},
      {"W made again", [](Shack& s) { write_file(s.sources[0], kHeader + record(1400, "OK1DDD")); }, 0, false},
      {"J grows again", [](Shack& s) { test_support::append_file(s.sources[1], record(1500, "OK1EEE")); }, 1, true},
      {"W grows again", [](Shack& s) { test_support::append_file(s.sources[0], record(1600, "OK1FFF")); }, 0, true},
  };
  Shack s;
  write_file(s.sources[0], kHeader + records(0, 3) + both);
  write_file(s.sources[1], kHeader + records(10, 12) + both);
  for (const FollowEvent& event : s.first()) EXPECT_EQ(event.kind, Kind::Outcome) << event.text;
  EXPECT_TRUE(same_lines(s.followed(), s.reference));
  EXPECT_EQ(s.followed().size(), 6u * 90);  // the QSO in both once
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(s);
    const std::vector<FollowEvent> events = s.look();
    EXPECT_TRUE(same_lines(s.followed(), s.reference));
    if (step.ran < 0) continue;
    if (!events.empty()) {
      EXPECT_EQ(events.back().source, s.sources[static_cast<std::size_t>(step.ran)]);
    }
    EXPECT_EQ(s.follower->read_on(static_cast<std::size_t>(step.ran)), step.read_on);
    EXPECT_TRUE(s.follower->kept_log(static_cast<std::size_t>(step.ran)));  // the log as the other left it
  }
  EXPECT_TRUE(s.look().empty());  // nothing changed: nothing run
}

// A QSO taken out of the log by hand: the next change of either source
// makes both read whole at once, and what the log lost comes back.
TEST(FollowerTest, ALogEditedByHandMakesEverySourceOfItReadWhole) {
  for (const std::size_t changed : {0u, 1u}) {
    SCOPED_TRACE(changed);
    Shack s;
    write_file(s.sources[0], kHeader + records(0, 3));
    write_file(s.sources[1], kHeader + records(10, 13));
    s.first();
    std::string log = s.followed();
    log.erase(4 * 90, 90);  // a QSO of J's
    log.erase(0, 90);       // and one of W's
    write_file(s.log, log);
    test_support::append_file(s.sources[changed], record(2000, "OK2ABC"));
    const std::vector<FollowEvent> events = s.look();
    EXPECT_EQ(events.size(), 2u);  // both ran
    EXPECT_FALSE(s.follower->read_on(0));
    EXPECT_FALSE(s.follower->read_on(1));
    // Every QSO of both sources there once; the lost ones after the others.
    EXPECT_TRUE(same_lines(appended(s.followed(), kHeader + records(0, 3) + records(10, 13)), s.followed()));
    EXPECT_EQ(s.followed().size(), 7u * 90);
  }
}

// A record of one source taken before its end (after ten seconds) keeps its
// place through the other source's change, and gives way to the record once
// whole: the log then as appending both as they end up makes of it, the QSO
// once where the other source brought it too.
TEST(FollowerTest, ARecordNotYetWholeGivesWayThroughTheOtherSourcesChanges) {
  const std::string whole = record(900, "DL1ABC");
  for (const std::string& other : {record(950, "OK1ABC"), whole}) {
    SCOPED_TRACE(other);
    Shack s;
    write_file(s.sources[0], kHeader + records(0, 2));
    write_file(s.sources[1], kHeader + records(10, 12));
    s.first();
    test_support::append_file(s.sources[0], whole.substr(0, whole.find("<freq")));  // cut before its frequency
    const auto look = [&](int wait) {
      s.now += seconds(wait);
      return s.follower->look(s.now);
    };
    EXPECT_TRUE(look(1).empty());
    ASSERT_EQ(look(11).size(), 1u);  // taken as it is
    test_support::append_file(s.sources[1], other);
    ASSERT_EQ(look(1).size(), 1u);
    test_support::append_file(s.sources[0], whole.substr(whole.find("<freq")));
    (void)look(1);
    s.refer();  // both as they end up, onto the log of their first runs
    EXPECT_TRUE(same_lines(s.followed(), s.reference));
    EXPECT_EQ(s.followed().size(), s.reference.size());
    // And a later change of the other source finds every line where it was.
    test_support::append_file(s.sources[1], record(960, "OK1XYZ"));
    (void)look(1);
    s.refer();
    EXPECT_TRUE(same_lines(s.followed(), s.reference));
  }
}

// A log that cannot be written: its failure told once, whichever source (or
// the datagrams) meets it; once it can be, the sources changed meanwhile go
// in together, in their order, as appending them would put them, and the
// datagrams kept name every sender.
TEST(FollowerTest, ALogThatCannotBeWrittenIsToldOnceAndItsSourcesGoInInTheirOrder) {
  Shack s;
  write_file(s.sources[0], kHeader + records(0, 2));
  write_file(s.sources[1], kHeader + records(10, 12));
  s.first();
  std::remove(s.log.c_str());
  test_support::make_directory(s.log);  // no log can be written there
  const auto look = [&](int wait) {
    s.now += seconds(wait);
    return s.follower->look(s.now);
  };
  test_support::append_file(s.sources[1], record(1200, "OK1BBB"));
  const std::vector<FollowEvent> failed = look(1);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed.front().kind, Kind::Failed);
  int minute = 1300;
  for (const char* id : {"WSJT-X - IC7300", "JTDX", "WSJT-X - IC7300"}) {
    const auto d = test_support::Datagram::logged_adif("<EOH>\n" + record(minute += 10, "SP9XYZ"), id);
    (void)s.follower->take_datagram(d.bytes.data(), d.bytes.size());
  }
  EXPECT_EQ(s.follower->write_waiting(s.now).kind, Kind::None);  // the same failure: not told again
  test_support::append_file(s.sources[0], record(1100, "OK1AAA"));  // the first source changes later
  EXPECT_TRUE(look(3).empty());
  std::filesystem::remove(test_support::native(s.log));
  std::vector<FollowEvent> events = look(7);  // the first failure's retry is due
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].source, s.sources[0]);
  EXPECT_EQ(events[1].source, s.sources[1]);
  EXPECT_NE(events[2].text.find("(od WSJT-X - IC7300, JTDX przez UDP)"), std::string::npos) << events[2].text;
  const std::string sources_then = appended("", kHeader + records(0, 2) + record(1100, "OK1AAA") + records(10, 12) +
                                                    record(1200, "OK1BBB"));
  EXPECT_TRUE(same_lines(s.followed().substr(0, sources_then.size()), sources_then));
  EXPECT_EQ(s.followed().size(), sources_then.size() + 3u * 90);  // and the datagrams' QSOs after them
}

// One file by two names (another path to it, a link) is followed once.
TEST(FollowerTest, AFileGivenByTwoNamesIsFollowedOnce) {
  Shack s;
  write_file(s.sources[0], kHeader + records(0, 2));
  s.sources[1] = s.dir.file("W/../W/wsjtx_log.adi");
  const std::vector<FollowEvent> events = s.first();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().outcome.records, 2u);
  EXPECT_FALSE(front::same_file(s.sources[0], s.dir.file("J/wsjtx_log.adi")));  // none there: only its own name
}

// Without --log each source into its own log, each with its own state; the
// sources whose logs have one name share it.
TEST(FollowerTest, SourcesWithoutALogGoEachIntoItsOwn) {
  TempDir dir;
  const std::vector<std::string> sources{dir.file("log.adi"), dir.file("log.2.adi"), dir.file("inny.adi")};
  write_file(sources[0], kHeader + records(0, 2));
  write_file(sources[1], kHeader + records(1, 4));
  write_file(sources[2], kHeader + records(10, 11));
  front::Follower follower(sources, engine::Options{});
  EXPECT_EQ(follower.logs(), (std::vector<std::string>{dir.file("log.lxt"), dir.file("inny.lxt")}));
  RecordingProgress display;
  front::FollowClock::time_point now = front::FollowClock::now();
  (void)follower.first(display, now);
  EXPECT_EQ(read_file(dir.file("log.lxt")).size(), 4u * 90);  // SP1AB once
  EXPECT_EQ(read_file(dir.file("inny.lxt")).size(), 1u * 90);
  test_support::append_file(sources[2], record(3000, "OK3ABC"));
  test_support::append_file(sources[0], record(3100, "OK3DEF"));
  now += seconds(1);
  (void)follower.look(now);
  EXPECT_EQ(read_file(dir.file("log.lxt")).size(), 5u * 90);
  EXPECT_EQ(read_file(dir.file("inny.lxt")).size(), 2u * 90);
  EXPECT_TRUE(follower.read_on(0));
  EXPECT_TRUE(follower.read_on(2));
  EXPECT_EQ(front::following_text(sources), "Śledzę pliki " + front::quoted(sources[0]) + ", " +
                                                front::quoted(sources[1]) + ", " + front::quoted(sources[2]) +
                                                "; logi " + dir.file("log.lxt") + ", " + dir.file("inny.lxt") +
                                                ". Ctrl+C kończy.");
  EXPECT_EQ(front::following_text(sources, "moj.lxt"), "Śledzę pliki " + front::quoted(sources[0]) + ", " +
                                                           front::quoted(sources[1]) + ", " +
                                                           front::quoted(sources[2]) + "; log moj.lxt. Ctrl+C kończy.");
}

// Datagrams of two instances (each its own id) and the same QSO in a file:
// once in the log; each summary names its sender, or its file.
TEST(FollowerTest, TheSameQsoByTwoInstancesAndAFileGoesInOnce) {
  Shack s;
  write_file(s.sources[0], kHeader + records(0, 2));
  write_file(s.sources[1], kHeader + records(10, 12));
  s.first();
  const std::string qso = record(4000, "PJ4ABC");
  const std::string adif = "<EOH>\n" + qso;
  const struct {
    const char* name;
    std::function<FollowEvent(Shack&)> send;
    std::string told;  // the summary's parenthesis; empty: nothing added
  } cases[] = {
      {"by the first instance",
       [&](Shack& x) {
         const auto d = test_support::Datagram::logged_adif(adif, "WSJT-X - IC7300");
         (void)x.follower->take_datagram(d.bytes.data(), d.bytes.size());
         return x.follower->write_waiting(x.now);
       },
       "(od WSJT-X - IC7300 przez UDP)"},
      {"by the second",
       [&](Shack& x) {
         const auto d = test_support::Datagram::logged_adif(adif, "JTDX");
         (void)x.follower->take_datagram(d.bytes.data(), d.bytes.size());
         return x.follower->write_waiting(x.now);
       },
       ""},
      {"in a file",
       [&](Shack& x) {
         test_support::append_file(x.sources[1], qso);
         const std::vector<FollowEvent> events = x.look();
         return events.empty() ? FollowEvent{} : events.front();
       },
       ""},
      {"another QSO by the second",
       [&](Shack& x) {
         const auto d = test_support::Datagram::logged_adif("<EOH>\n" + record(4100, "PJ4DEF"), "JTDX");
         (void)x.follower->take_datagram(d.bytes.data(), d.bytes.size());
         return x.follower->write_waiting(x.now);
       },
       "(od JTDX przez UDP)"},
      {"another in a file",
       [&](Shack& x) {
         test_support::append_file(x.sources[0], record(4200, "PJ4GHI"));
         const std::vector<FollowEvent> events = x.look();
         return events.empty() ? FollowEvent{} : events.front();
       },
       "(z pliku " + front::quoted(s.sources[0]) + ")"},
  };
  std::size_t lines = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FollowEvent event = c.send(s);
    if (c.told.empty()) {
      EXPECT_EQ(event.kind, Kind::None) << event.text;
    } else {
      ++lines;
      EXPECT_EQ(event.kind, Kind::Added);
      EXPECT_EQ(event.text, "1 QSO(s) dopisanych do pliku " + s.log + " " + c.told);
    }
    EXPECT_EQ(s.followed().size(), lines * 90);
  }
  // Both files' names alike: each named with its folder's.
  const std::string w = std::string("W") + s.sources[0][s.sources[0].size() - 14] + "wsjtx_log.adi";
  const std::string j = std::string("J") + s.sources[1][s.sources[1].size() - 14] + "wsjtx_log.adi";
  EXPECT_EQ(front::follow_status(*s.follower), "Śledzę pliki " + w + ", " + j + ". Dopisane QSO: 7, ostatnie o " +
                                                   s.follower->last_added_at() + " (z pliku " + w + ").");
}

// The waiter of several sources: a change in any folder watched wakes it
// with a notice, a folder watched before it existed too, once it does.
TEST(ChangeWaiterTest, AChangeInAnyFolderWatchedWakesIt) {
  TempDir dir;
  test_support::make_directory(dir.file("a"));
  test_support::make_directory(dir.file("b"));
  using Wake = engine::platform::ChangeWaiter::Wake;
  engine::platform::ChangeWaiter waiter;
  for (const char* folder : {"a", "b", "c", "a"}) waiter.watch(dir.file(folder));  // "c" not there yet
  const auto quiet = [&] {  // the notices of what was done before taken
    for (int i = 0; i < 50 && waiter.wait(200) != Wake::Time; ++i) {
    }
  };
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"a file added to the first", [&] { write_file(dir.file("a/wsjtx_log.adi"), kHeader); }},
      {"a file added to the second", [&] { write_file(dir.file("b/wsjtx_log.adi"), kHeader); }},
      {"the second's grown", [&] { test_support::append_file(dir.file("b/wsjtx_log.adi"), record(1, "SP1AB")); }},
      {"the first's grown", [&] { test_support::append_file(dir.file("a/wsjtx_log.adi"), record(2, "SP2AB")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quiet();
    c.change();
    EXPECT_EQ(waiter.wait(20000), Wake::Notice);
  }
  test_support::make_directory(dir.file("c"));
  quiet();  // a wait after it was made watches it
  write_file(dir.file("c/wsjtx_log.adi"), kHeader);
  EXPECT_EQ(waiter.wait(20000), Wake::Notice);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// What a run says of the last QSO it wrote: the windows' notifications name it.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/conversion.h"
#include "engine/follow.h"
#include "tests/test_support.h"

namespace {

using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;

// Each value is counted for its length tag, so SP9ABC goes out under CALL:6. The date's length is
// a fixed 8, so a caller has to pass exactly eight digits. All records share the time 1200, so
// only call, frequency, mode and date tell two of them apart.
std::string qso(const char* call, const char* freq, const char* mode, const char* date) {
  return std::string("<CALL:") + std::to_string(std::strlen(call)) + ">" + call + " <FREQ:" +
         std::to_string(std::strlen(freq)) + ">" + freq + " <MODE:" + std::to_string(std::strlen(mode)) + ">" + mode +
         " <QSO_DATE:8>" + date + " <TIME_ON:4>1200 <EOR>\r\n";
}

// Joined into one text, the three parts are checked by a single comparison; with no QSO named they
// are empty and only the two bars remain.
std::string last_of(const engine::Outcome& outcome) {
  return outcome.last_qso.call + "|" + outcome.last_qso.frequency + "|" + outcome.last_qso.mode;
}

TEST(LastQsoTest, TheLastQsoWrittenIsNamed) {
  TempDir dir;
  const std::string source = dir.file("wsjtx_log.adi");
  const std::string a = qso("SP9ABC", "14.074150", "FT8", "20240101");
  const std::string b = qso("dl1xyz", "7.074", "ft4", "20240102");
  const std::string c = qso("OK1AA", "3.573", "FT8", "20231231");
  RecordingProgress display;
  struct Step {
    const char* what;
    std::string content;
    engine::Options options;
    const char* last;  // "||" for none
  };
  engine::Options append;
  append.append = true;
  // Copied once append is set, so this run appends as well.
  engine::Options since = append;
  since.since = 20240101;
  // The steps build on one another: an appending step counts on the log the earlier ones left, so
  // their order matters. OK1AA is dated before the other two and is still named, since the order
  // of writing decides and not the date. In the last step SP3OLD ends the source but lies before
  // the limit, so SP2NEW is named.
  const Step steps[] = {
      {"a whole conversion", "<EOH>\r\n" + a + b, {}, "DL1XYZ|7.074|FT4"},
      {"appending adds one", "<EOH>\r\n" + a + b + c, append, "OK1AA|3.573|FT8"},
      {"appending adds none", "<EOH>\r\n" + a + b + c, append, "||"},
      {"the last QSO held, an earlier one new", "<EOH>\r\n" + qso("SP1NEW", "21.074", "FT8", "20240103") + a + b + c,
       append, "SP1NEW|21.074|FT8"},
      {"the last QSO out of the range", "<EOH>\r\n" + a + b + c + qso("SP2NEW", "28.074", "FT8", "20240104") +
                                            qso("SP3OLD", "28.074", "FT8", "20200101"),
       since, "SP2NEW|28.074|FT8"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    write_file(source, step.content);
    const engine::Outcome outcome = engine::convert(source, display, engine::Direction::ToLxt, step.options);
    // Two bare bars stand for a run that wrote nothing, so the status follows from the expected
    // name.
    EXPECT_EQ(outcome.status, std::string(step.last) == "||" ? engine::Outcome::Status::AllHeld
                                                            : engine::Outcome::Status::Converted);
    EXPECT_EQ(last_of(outcome), step.last);
  }
}

TEST(LastQsoTest, AFollowedSourceAndADatagramNameTheirsToo) {
  TempDir dir;
  const std::string source = dir.file("wsjtx_log.adi");
  RecordingProgress display;
  engine::Options options;
  options.append = true;
  engine::SourcePoint point;
  // The same log goes through all four calls. The last one relies on it: SP9DEF was taken from the
  // source by the second call, so only SP9JKL is new there.
  engine::FollowedLog log;
  write_file(source, "<EOH>\r\n" + qso("SP9ABC", "14.074", "FT8", "20240101"));
  EXPECT_EQ(last_of(engine::follow_source(source, point, log, display, options).outcome), "SP9ABC|14.074|FT8");
  test_support::append_file(source, qso("SP9DEF", "14.075", "FT4", "20240101"));
  EXPECT_EQ(last_of(engine::follow_source(source, point, log, display, options).outcome), "SP9DEF|14.075|FT4");
  EXPECT_EQ(last_of(engine::follow_texts({qso("SP9GHI", "10.136", "FT8", "20240101")}, source, log, display,
                                         options)
                        .outcome),
            "SP9GHI|10.136|FT8");
  // Several datagrams in one run, the last a QSO the log holds: the last one written is named.
  EXPECT_EQ(last_of(engine::follow_texts({qso("SP9JKL", "7.074", "FT8", "20240101"),
                                          qso("SP9DEF", "14.075", "FT4", "20240101")},
                                         source, log, display, options)
                        .outcome),
            "SP9JKL|7.074|FT8");
}

}  // namespace

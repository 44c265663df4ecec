// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/conversion.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>

#include "engine/adif_reader.h"
#include "engine/adif_writer.h"
#include "engine/atomic_output.h"
#include "engine/file_paths.h"
#include "engine/held_qsos.h"
#include "engine/input_file.h"
#include "engine/io_error.h"
#include "engine/line_builder.h"
#include "engine/log_line.h"
#include "engine/lxt_reader.h"
#include "engine/platform.h"
#include "engine/record.h"
#include "engine/progress_display.h"

namespace engine {

namespace {

// Where the file name in `path` begins, points at its very start passed over:
// they do not begin an extension.
std::size_t name_after_points(const std::string& path) {
  std::size_t name = file_name_start(path);
  while (name < path.size() && path[name] == '.') ++name;
  return name;
}

}  // namespace

std::string output_name_for(const std::string& source_path) {
  const std::size_t point = source_path.find('.', name_after_points(source_path));
  return source_path.substr(0, point) + ".lxt";
}

std::string adif_name_for(const std::string& source_path) {
  const std::size_t point = source_path.rfind('.');
  return source_path.substr(0, point != std::string::npos && point >= name_after_points(source_path) ? point
                                                                                                     : source_path.size()) +
         "_lxt.adi";
}

Direction direction_for(const std::string& source_path) {
  const std::size_t name = file_name_start(source_path);
  if (source_path.size() < name + 4) return Direction::ToLxt;
  std::string extension = source_path.substr(source_path.size() - 4);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".lxt" ? Direction::ToAdif : Direction::ToLxt;
}

namespace {

constexpr const char* kLineEnd = "\r\n";

// Closes the run's progress window however the run ends.
class ProgressGuard {
 public:
  explicit ProgressGuard(ProgressDisplay& display) : display_(display) {
    display_.create_progress();
  }
  ~ProgressGuard() { close(); }
  void close() noexcept {
    if (open_) display_.close_progress();
    open_ = false;
  }

 private:
  ProgressDisplay& display_;
  bool open_ = true;
};

// What the way back writes as the time of its making, and the year that
// tells a two-digit year's century: now, in UTC.
struct Now {
  int year;
  char timestamp[40];
};
Now now() {
  using namespace std::chrono;
  const auto time = system_clock::now();
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{duration_cast<seconds>(time - day)};
  Now result{static_cast<int>(date.year()), {}};
  std::snprintf(result.timestamp, sizeof result.timestamp, "%04d%02u%02u %02d%02d%02d", result.year,
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return result;
}

// Whether the QSO of a log line lies outside the range (a line without a real
// date does, when there is a range); without a range its date is not read.
bool outside(const Options& options, std::string_view line, int current_year) {
  if (!options.has_range()) return false;
  const std::uint32_t date = log_date(line, current_year);
  return date == 0 || date < options.since || (options.until != 0 && date > options.until);
}

// The log that a run appends to: the QSOs it holds, and its bytes, copied
// into the new log before what is added and after it.
class EarlierLog {
 public:
  EarlierLog(const std::string& path, int current_year) : input_(path), held_(current_year) {}

  // Reads every line: each QSO line is held (only these: what was held
  // before goes). A file with lines but none of the log's layout is no log
  // (an ADIF named .lxt): refused.
  void read() {
    held_.clear();
    lines_ = 0;
    LxtReader reader(input_);
    LogLine line;
    std::uint64_t qsos = 0, no_layout = 0;
    held_.reserve(static_cast<std::size_t>(input_.size() / (kLineLength + 2)) * 3 / 2);
    while (reader.next(line)) {
      lines_ = line.number;
      if (line.kind == LogLine::Kind::Qso) {
        held_.add_soon(line.view());
        ++qsos;
      } else if (line.kind == LogLine::Kind::NoLayout) {
        ++no_layout;
      }
    }
    held_.flush();
    not_a_log_ = qsos == 0 && no_layout > 0;
  }
  bool not_a_log() const { return not_a_log_; }
  HeldQsos& held() { return held_; }
  // Its lines, however they end.
  std::uint64_t lines() const { return lines_; }

  // Its content as it is, up to a Ctrl-Z; a last line without its end gets
  // CR LF.
  void copy_content(AtomicOutputFile& output) {
    const std::uint64_t end = input_.end();
    unsigned char last = '\n';
    for (std::uint64_t at = 0; at < end;) {
      const InputFile::Chunk chunk = input_.at(at);
      if (chunk.size == 0) break;
      output.write(reinterpret_cast<const char*>(chunk.data), chunk.size);
      last = chunk.data[chunk.size - 1];
      at += chunk.size;
    }
    if (last != '\n' && last != '\r') output.write(kLineEnd, 2);
  }

  // The Ctrl-Z that ended its content and whatever followed it.
  void copy_rest(AtomicOutputFile& output) {
    unsigned char bytes[64 * 1024];
    for (std::uint64_t at = input_.end(); at < input_.size();) {
      const std::size_t n = input_.read_raw_bytes(at, bytes, sizeof bytes);
      if (n == 0) break;
      output.write(reinterpret_cast<const char*>(bytes), n);
      at += n;
    }
  }

  void close() { input_.close(); }

 private:
  InputFile input_;
  HeldQsos held_;
  std::uint64_t lines_ = 0;
  bool not_a_log_ = false;
};

// An ADIF file into the log's lines; appending, after the earlier log's,
// the lines of the QSOs it does not hold.
void convert_to_lxt(InputFile& input, AtomicOutputFile& output, Outcome& outcome, ProgressDisplay& display,
                    const Options& options, EarlierLog* earlier, int current_year) {
  AdifReader reader(input);
  // Appending with no earlier log: the QSOs of this run alone are held.
  HeldQsos own(current_year);
  HeldQsos* const held = earlier != nullptr ? &earlier->held() : options.append ? &own : nullptr;
  const std::uint64_t first_number = earlier != nullptr ? earlier->lines() : 0;
  // The earlier log's content goes out before the first line that is added
  // (when none is, it is not copied at all).
  bool copied = earlier == nullptr;
  const auto take = [&](const char* line, unsigned notes, std::uint64_t start) {
    if (!copied) {
      earlier->copy_content(output);
      copied = true;
    }
    output.write(line, kLineLength + 2);
    ++outcome.records;
    if (notes != 0) outcome.report.add(notes, first_number + outcome.records, start);
  };
  // Sifting, a line is built aside; one that may be held waits there until
  // the next is built, while its slot comes from memory.
  char lines[2][kLineLength + 2 + kBlockRoom];
  std::size_t next_line = 0;
  struct Waiting {
    bool any = false;
    std::size_t line = 0;
    unsigned notes = 0;
    std::uint64_t start = 0;
    HeldQsos::Key key;
  } waiting;
  const auto decide = [&] {
    if (!waiting.any) return;
    waiting.any = false;
    if (held->hold(waiting.key))
      ++outcome.held;
    else
      take(lines[waiting.line], waiting.notes, waiting.start);
  };
  const bool sifted = held != nullptr || options.has_range();
  reader.read_all(
      [&](const Record& record) {
        display.set_progress_position(reader.position());
        display.repaint_progress();
        if (!sifted) {
          const RoomyBytes room = output.reserve(kLineLength + 2);
          char* const line = room.data();
          const unsigned notes = build_line(record, room);
          line[kLineLength] = kLineEnd[0];
          line[kLineLength + 1] = kLineEnd[1];
          ++outcome.records;
          if (notes != 0) outcome.report.add(notes, outcome.records, record.start);
          return;
        }
        char* const line = lines[next_line];
        const unsigned notes = build_line(record, RoomyBytes::of(lines[next_line]));
        line[kLineLength] = kLineEnd[0];
        line[kLineLength + 1] = kLineEnd[1];
        const std::string_view columns(line, kLineLength);
        if (outside(options, columns, current_year)) {
          ++outcome.out_of_range;
          return;
        }
        if (held == nullptr) return take(line, notes, record.start);
        const HeldQsos::Key key = held->look(columns);
        decide();
        waiting = {true, next_line, notes, record.start, key};
        next_line ^= 1;
      },
      [&] {  // read again in another encoding: what was written is written again
        output.rewind();
        outcome.records = outcome.held = outcome.out_of_range = 0;
        outcome.report.clear();
        waiting.any = false;
        if (earlier != nullptr) {  // the earlier log's QSOs alone held again
          earlier->read();
          copied = false;
        }
        own.clear();
      });
  decide();
  display.set_progress_position(input.size());
  display.repaint_progress();
  if (!outcome.report.empty()) find_lines(outcome.report, input);
}

// Whether the log's QSO lines from `position` (the start of line `number` +
// 1) on read as UTF-8: older converters copied UTF-8 bytes through and cut
// them at byte columns. Any other log is Windows-1250.
bool utf8_log(InputFile& input, std::uint64_t position, std::uint64_t number) {
  LxtReader reader(input, position, number);
  LogLine line;
  bool high = false;
  while (reader.next(line))
    if (line.kind == LogLine::Kind::Qso && !utf8_columns(line.view(), high)) return false;
  return high;
}

// A log back into ADIF: a record a QSO line; the lines left out are told.
void convert_to_adif(InputFile& input, AtomicOutputFile& output, Outcome& outcome, ProgressDisplay& display,
                     const Options& options, const Now& made) {
  const std::string header =
      adif_header(std::string_view(outcome.source_path).substr(file_name_start(outcome.source_path)), made.timestamp);
  output.write(header.data(), header.size());
  LxtReader reader(input);
  LogLine line;
  std::string record;
  std::uint64_t no_layout = 0, qso_lines = 0;
  // The whole log's text decides how each of its bytes reads; until a QSO
  // line holds a byte beyond ASCII, both readings are the same.
  bool utf8 = false, decided = false;
  std::uint64_t line_start = 0;
  while (reader.next(line)) {
    if (line.kind == LogLine::Kind::Qso && !decided && !all_ascii(line.view())) {
      utf8 = utf8_log(input, line_start, line.number - 1);
      decided = true;
    }
    line_start = reader.position();
    if (line.kind == LogLine::Kind::Qso) {
      ++qso_lines;
      if (outside(options, line.view(), made.year)) {
        ++outcome.out_of_range;
      } else {
        record.clear();
        const unsigned notes = write_adif_record(line.view(), utf8, made.year, record);
        output.write(record.data(), record.size());
        ++outcome.records;
        if (notes != 0) outcome.report.add(notes, Report::Qso{outcome.records, 0, line.number});
      }
    } else {
      if (line.kind == LogLine::Kind::NoLayout) ++no_layout;
      outcome.report.add(line.kind == LogLine::Kind::NoLayout ? kSkippedNoLayout : kSkippedBlank,
                         Report::Qso{0, 0, line.number});
    }
    display.set_progress_position(reader.position());
    display.repaint_progress();
  }
  display.set_progress_position(input.size());
  display.repaint_progress();
  // A file that is no log at all (an ADIF picked by mistake) gives nothing.
  if (qso_lines == 0 && no_layout > 0) {
    outcome.failure = Outcome::Failure::NotALog;
    outcome.file_failure.path = outcome.source_path;
  }
}

// The run itself; convert() turns what breaks it off into its outcome.
void run(Outcome& outcome, ProgressDisplay& display, const Options& options) {
  const std::string& source_path = outcome.source_path;
  if (source_path.empty()) return;  // NoSource: not even a progress window
  ProgressGuard shown(display);
  // On Windows "moj.adi:x" is a stream of moj.adi, and its log's temporary
  // file would be one too: no such name is a log's or its source's.
  if (platform::names_a_stream(source_path))
    throw_io_error(FileStep::NameIsStream, source_path);
  if (!regular_file_exists(source_path)) {
    outcome.status = Outcome::Status::NotFound;
    return;
  }
  InputFile input(source_path);
  display.set_progress_maximum(input.size());

  outcome.output_name =
      outcome.direction == Direction::ToLxt ? output_name_for(source_path) : adif_name_for(source_path);
  FileIdentity output_identity;
  if (platform::identity_of(outcome.output_name, output_identity) && output_identity == input.identity())
    throw IoError(FileFailure{FileStep::SourceIsOutput, source_path, outcome.output_name, {}});
  if (platform::is_directory(outcome.output_name))
    throw_io_error(FileStep::OutputIsFolder, outcome.output_name);
  const Now made = now();

  // Appending: the earlier log, read whole before anything is written.
  std::unique_ptr<EarlierLog> earlier;
  outcome.appending = options.append && outcome.direction == Direction::ToLxt;
  FileIdentity earlier_identity;
  if (outcome.appending && platform::identity_of(outcome.output_name, earlier_identity)) {
    earlier = std::make_unique<EarlierLog>(outcome.output_name, made.year);
    earlier->read();
    if (earlier->not_a_log()) {
      outcome.failure = Outcome::Failure::NotALog;
      outcome.file_failure.path = outcome.output_name;
      outcome.status = Outcome::Status::Failed;
      return;
    }
  }

  AtomicOutputFile output(outcome.output_name);
  display.show_progress();

  if (outcome.direction == Direction::ToLxt)
    convert_to_lxt(input, output, outcome, display, options, earlier.get(), made.year);
  else
    convert_to_adif(input, output, outcome, display, options, made);
  input.close();
  if (outcome.failure == Outcome::Failure::NotALog) {
    outcome.status = Outcome::Status::Failed;
    outcome.report.clear();
    return;  // nothing written: the temporary file goes with `output`
  }
  // Nothing new: the log stays exactly as it was.
  if (outcome.appending && outcome.records == 0 && outcome.held > 0) {
    outcome.status = Outcome::Status::AllHeld;
    return;  // the temporary file goes with `output`
  }
  // A file without a QSO (a header alone, a service's empty answer, none of
  // the range) is most likely the wrong file: it must not empty the log it
  // is named for.
  FileIdentity existing;
  if (outcome.records == 0 && platform::identity_of(outcome.output_name, existing)) {
    outcome.status = Outcome::Status::NoQso;
    return;  // the temporary file goes with `output`
  }
  if (earlier != nullptr) {
    earlier->copy_rest(output);
    earlier->close();
  }
  output.commit();
  outcome.status = Outcome::Status::Converted;
}

}  // namespace

Outcome convert(const std::string& source_path, ProgressDisplay& display, Direction direction,
                const Options& options) {
  Outcome outcome;
  outcome.direction = direction;
  outcome.source_path = source_path;
  const auto failed = [&](Outcome::Failure failure, FileFailure file_failure) {
    const std::string output_name = std::move(outcome.output_name);
    const bool appending = outcome.appending;
    outcome = Outcome();
    outcome.appending = appending;
    outcome.direction = direction;
    outcome.source_path = source_path;
    outcome.output_name = output_name;
    outcome.status = Outcome::Status::Failed;
    outcome.failure = failure;
    outcome.file_failure = std::move(file_failure);
  };
  try {
    run(outcome, display, options);
  } catch (const IoError& error) {
    failed(Outcome::Failure::File, error.failure());
  } catch (const std::bad_alloc&) {
    failed(Outcome::Failure::OutOfMemory, {});
  } catch (const std::exception& error) {
    failed(Outcome::Failure::Unexpected, {});
  }
  return outcome;
}

}  // namespace engine

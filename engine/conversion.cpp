// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "engine/adif_reader.h"
#include "engine/adif_writer.h"
#include "engine/atomic_output.h"
#include "engine/earlier_log.h"
#include "engine/encoding.h"
#include "engine/file_hash.h"
#include "engine/file_paths.h"
#include "engine/follow_state.h"
#include "engine/held_qsos.h"
#include "engine/input_file.h"
#include "engine/io_error.h"
#include "engine/line_builder.h"
#include "engine/log_line.h"
#include "engine/log_lock.h"
#include "engine/lxt_reader.h"
#include "engine/os_files.h"
#include "engine/record.h"
#include "engine/progress_display.h"

namespace engine {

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

// A log line built, with what its notes need.
struct BuiltLine {
  char bytes[kLineLength + 2 + kBlockRoom];
  unsigned notes = 0;
  std::uint64_t start = 0;  // the source's place of its record
  std::uint32_t text_qso = 0;  // texts read: the QSO's place among theirs, from 1
};

// Where every line of a conversion into a log goes: after the earlier log's
// content (copied only once a line is written: when none is, the log stays
// as it was), counted, its notes reported by its line in the new log.
class LogLines {
 public:
  // `written_before`: lines that sources before this one wrote (a run of several).
  LogLines(AtomicOutputFile& output, Outcome& outcome, EarlierLog* earlier, std::uint64_t written_before)
      : output_(output), outcome_(outcome), earlier_(earlier),
        first_number_((earlier != nullptr ? earlier->lines() : 0) + written_before), copied_(written_before > 0) {}
  /// Room in the output for the next line, to be built there, then placed().
  RoomyBytes room() {
    if (earlier_ != nullptr && !copied_) {
      earlier_->copy_content(output_);
      copied_ = true;
    }
    return output_.reserve(kLineLength + 2);
  }
  void placed(unsigned notes, std::uint64_t start) {
    last_start_ = start;
    ++outcome_.records;
    if (notes != 0) outcome_.report.add(notes, first_number_ + outcome_.records, start);
  }
  /// A line built aside.
  void write(const BuiltLine& line) {
    std::memcpy(room().data(), line.bytes, kLineLength + 2);
    placed(line.notes, line.start);
    last_text_qso_ = line.text_qso;
  }
  /// Where the record of the last line written starts in the source.
  std::uint64_t last_start() const { return last_start_; }
  /// Texts read: the place among theirs of the last QSO written (0: none).
  std::uint32_t last_text_qso() const { return last_text_qso_; }

 private:
  AtomicOutputFile& output_;
  Outcome& outcome_;
  EarlierLog* earlier_;
  std::uint64_t first_number_;
  std::uint64_t last_start_ = 0;
  std::uint32_t last_text_qso_ = 0;
  bool copied_ = false;
};

// What becomes of each line built: written, or left out, for its date (the
// range) or as a QSO held already (appending). A line that may be held waits
// while its slot in the held QSOs comes from memory, so lines are built in a
// ring of rooms and written once decided, in their order.
class LineSifter {
 public:
  LineSifter(const Options& options, HeldQsos* held, int current_year, Outcome& outcome, LogLines& lines)
      : options_(options), held_(held), current_year_(current_year), outcome_(outcome), lines_(lines) {}

  /// The room where the next line is built.
  BuiltLine& room() { return rooms_[next_]; }
  /// The line built in room(): written now, later, or not.
  void take() {
    const BuiltLine& line = rooms_[next_];
    const std::string_view columns(line.bytes, kLineLength);
    if (outside(options_, columns, current_year_)) {
      ++outcome_.out_of_range;
    } else if (held_ == nullptr) {
      lines_.write(line);
    } else {  // the room is the line's while it waits
      const std::uint32_t ticket = next_;
      next_ = (next_ + 1) & (kRooms - 1);
      if (HeldQsos::Answer answer; held_->ask(columns, ticket, answer)) decided(answer);
    }
  }
  /// The lines still waiting, decided.
  void finish() {
    for (HeldQsos::Answer answer; held_ != nullptr && held_->settle(answer);) decided(answer);
  }

 private:
  void decided(const HeldQsos::Answer& answer) {
    if (answer.held)
      ++outcome_.held;
    else
      lines_.write(rooms_[answer.ticket]);
  }

  // The lines waiting, and the one being built (a power of two).
  static constexpr std::size_t kRooms = 2 * HeldQsos::kAhead;
  static_assert((kRooms & (kRooms - 1)) == 0 && kRooms > HeldQsos::kAhead);
  const Options& options_;
  HeldQsos* held_;
  int current_year_;
  Outcome& outcome_;
  LogLines& lines_;
  BuiltLine rooms_[kRooms];
  std::uint32_t next_ = 0;
};

// One reading of an ADIF source into the log's lines, from its start: made
// afresh when the source is read again in another encoding.
class LxtPass {
 public:
  LxtPass(AtomicOutputFile& output, Outcome& outcome, const Options& options, EarlierLog* earlier, HeldQsos* held,
          int current_year, std::uint64_t written_before)
      : lines_(output, outcome, earlier, written_before),
        sifter_(options, held, current_year, outcome, lines_),
        sifts_(options.append || options.has_range()) {}
  void take(const Record& record) {
    if (!sifts_) {  // every line written: built in its place in the output
      const RoomyBytes room = lines_.room();
      const unsigned notes = build_line(record, room);
      end_line(room.data());
      return lines_.placed(notes, record.start);
    }
    BuiltLine& line = sifter_.room();
    line.notes = build_line(record, RoomyBytes::of(line.bytes));
    end_line(line.bytes);
    line.start = record.start;
    line.text_qso = 0;
    sifter_.take();
  }
  /// A line built aside (its end not yet written).
  void take(const BuiltLine& built) {
    BuiltLine& line = sifter_.room();
    line = built;
    end_line(line.bytes);
    sifter_.take();
  }
  void finish() { sifter_.finish(); }
  std::uint64_t last_start() const { return lines_.last_start(); }
  std::uint32_t last_text_qso() const { return lines_.last_text_qso(); }

 private:
  static void end_line(char* line) {
    line[kLineLength] = kLineEnd[0];
    line[kLineLength + 1] = kLineEnd[1];
  }

  LogLines lines_;
  LineSifter sifter_;
  bool sifts_;
};

// Where reading a source into a log starts, and in what encoding: at its
// beginning, or where a run that follows it stopped.
struct SourceStart {
  std::uint64_t position = 0;
  AdifReader::Encoding encoding = AdifReader::Encoding::Undecided;
  bool read_on = false;  // from where a run stopped
  // A run of several sources: this one's place after the first (0: the
  // first), and the lines that the sources before it wrote.
  std::size_t later = 0;
  std::uint64_t written_before = 0;
};

// A later source of a run of several reads again in another encoding: the
// run starts again, with that source read in it from its start.
struct ReadAgain {
  std::size_t later;
  AdifReader::Encoding encoding;
};

// The call, frequency and mode of `record`: what the programs tell of the
// last QSO a run wrote.
Outcome::LastQso last_qso_of(const Record& record) {
  const auto value = [&](Field field) {
    const std::string_view text = record.value(static_cast<std::size_t>(field));
    return std::string(text.data(), text.size());
  };
  return {value(Field::Call), value(Field::Freq), value(Field::Mode)};
}

// The call, frequency and mode of the record at `start` of `input`, read
// in `encoding`: what the programs tell of the last QSO a run wrote.
void note_last_qso(InputFile& input, std::uint64_t start, AdifReader::Encoding encoding, Outcome& outcome) {
  struct Taken {};  // the first record read: the rest is not
  AdifReader reader(input, start, encoding, false);
  try {
    reader.read_all(
        [&](const Record& record) {
          outcome.last_qso = last_qso_of(record);
          throw Taken{};
        },
        [] {});
  } catch (const Taken&) {
  }
}

// An ADIF file into the log's lines; appending, after the earlier log's,
// the lines of the QSOs it does not hold (`own` holds them where there is
// no earlier log). Returns the encoding that reading came to; `read_whole`
// is set (and nothing more taken) when a source read on from where a run
// stopped turns out not to be UTF-8 after all: the whole of it reads
// otherwise.
AdifReader::Encoding convert_to_lxt(InputFile& input, AtomicOutputFile& output, Outcome& outcome,
                                    ProgressDisplay& display, const Options& options, EarlierLog* earlier,
                                    HeldQsos& own, int current_year, const SourceStart& from, bool& read_whole) {
  AdifReader reader(input, from.position, from.encoding, from.encoding == AdifReader::Encoding::Utf8);
  HeldQsos* const held = earlier != nullptr ? &earlier->held() : options.append ? &own : nullptr;
  const Outcome before = outcome;  // what a pass starts from
  auto pass = std::make_unique<LxtPass>(output, outcome, options, earlier, held, current_year, from.written_before);
  reader.read_all(
      [&](const Record& record) {
        if (pass == nullptr) return;
        display.set_progress_position(reader.position());
        display.repaint_progress();
        pass->take(record);
      },
      [&] {  // read again in another encoding: what was written is written again
        if (from.read_on && reader.encoding() == AdifReader::Encoding::Windows1250) {
          read_whole = true;
          pass.reset();
          return;
        }
        if (from.later > 0) throw ReadAgain{from.later, reader.encoding()};  // the run again, all of it
        output.rewind();
        outcome = before;
        if (earlier != nullptr) (void)earlier->read();  // its QSOs alone held again (a log before: it still is one)
        own.clear();
        pass = std::make_unique<LxtPass>(output, outcome, options, earlier, held, current_year, 0);
      });
  if (read_whole) return reader.encoding();
  pass->finish();
  display.set_progress_position(input.size());
  display.repaint_progress();
  if (!outcome.report.empty()) find_lines(outcome.report, input);
  if (outcome.records > before.records) note_last_qso(input, pass->last_start(), reader.encoding(), outcome);
  return reader.encoding();
}

// ADIF texts given beside a followed source (datagrams' records) into the
// log's lines, each read as a file holding it alone would be; the report
// names no line of theirs. The texts that read alike (UTF-8, or ASCII) are
// read as one, each ended by an <EOR> of its own (a last record without its
// end ends there, as at a file's end; a text that ends one already gives
// none more); one that is not UTF-8 is read alone, so that no text decides
// another's encoding, and so is one whose data may reach its end. `empty_texts`: those that held no record.
// Whether every field's data of `text`, taken by its length, ends before
// the text does (so that what follows it cannot be read into it).
bool fields_end_inside(std::string_view text) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != ':' && text[i] != '>' && text[i] != '<') ++i;
    if (i >= text.size()) return false;  // a tag cut by the end
    if (text[i] != ':') {
      at = i;
      continue;
    }
    std::uint64_t length = 0;
    bool digits = false;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      digits = true;
      length = std::min<std::uint64_t>(length * 10 + static_cast<unsigned>(text[i] - '0'), text.size() + 1);
    }
    while (i < text.size() && text[i] != '>' && text[i] != '<') ++i;
    if (i >= text.size()) return false;
    if (text[i] == '<' || !digits) {
      at = i;
      continue;
    }
    if (length >= text.size() - i) return false;  // the data reaches the end
    at = i + 1 + static_cast<std::size_t>(length);
  }
  return true;
}

void convert_texts_to_lxt(const std::vector<std::string>& texts, AtomicOutputFile& output, Outcome& outcome,
                          const Options& options, EarlierLog* earlier, HeldQsos& own, int current_year,
                          const std::string& source_path, std::uint64_t& empty_texts) {
  HeldQsos* const held = earlier != nullptr ? &earlier->held() : &own;
  const std::uint64_t records_before = outcome.records;
  LxtPass pass(output, outcome, options, earlier, held, current_year, 0);
  std::vector<BuiltLine> lines;
  std::vector<Outcome::LastQso> qsos;  // of every text's records, in their order
  std::vector<std::uint64_t> records;  // of each text read
  const auto read = [&](const std::string& bytes, const std::vector<std::uint64_t>& starts) {
    platform::OpenedSource opened;
    if (const platform::ErrorCode error = platform::open_bytes(bytes, opened); error != 0)
      throw_io_error(FileStep::Open, source_path, error);
    InputFile input(source_path, opened);
    AdifReader reader(input);
    lines.clear();
    records.assign(starts.size(), 0);
    const std::size_t qsos_before = qsos.size();
    reader.read_all(
        [&](const Record& record) {
          BuiltLine& line = lines.emplace_back();
          line.notes = build_line(record, RoomyBytes::of(line.bytes));
          line.start = 0;
          qsos.push_back(last_qso_of(record));
          line.text_qso = static_cast<std::uint32_t>(qsos.size());
          const auto text = std::upper_bound(starts.begin(), starts.end(), record.start) - starts.begin() - 1;
          ++records[static_cast<std::size_t>(std::max<std::ptrdiff_t>(text, 0))];
        },
        [&] {  // read again in another encoding
          lines.clear();
          records.assign(starts.size(), 0);
          qsos.resize(qsos_before);
        });
    for (const BuiltLine& line : lines) pass.take(line);
    for (const std::uint64_t n : records) empty_texts += n == 0 ? 1 : 0;
  };
  empty_texts = 0;
  std::string alike;
  std::vector<std::uint64_t> starts;
  for (const std::string& text : texts) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (!check_utf8(bytes, text.size(), false).valid || !fields_end_inside(text)) {
      read(text, {0});
      continue;
    }
    starts.push_back(alike.size());
    alike += text;
    alike += "\n<EOR>\n";
  }
  if (!starts.empty()) read(alike, starts);
  pass.finish();
  if (outcome.records > records_before && pass.last_text_qso() > 0) outcome.last_qso = qsos[pass.last_text_qso() - 1];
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
// The header names `header_name`; a later log of a run of several writes
// none (`header_name` empty), its records numbered after `written_before`.
void convert_to_adif(InputFile& input, AtomicOutputFile& output, Outcome& outcome, ProgressDisplay& display,
                     const Options& options, const Now& made, std::string_view header_name,
                     std::uint64_t written_before = 0) {
  if (!header_name.empty()) {
    const std::string header = adif_header(header_name, made.timestamp);
    output.write(header.data(), header.size());
  }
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
        if (notes != 0) outcome.report.add(notes, Report::Qso{written_before + outcome.records, 0, line.number});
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

}  // namespace

namespace {

// How many times appending reads the log again when another program
// changed it while the run read it, before it gives up.
constexpr int kAttempts = 5;

// The sources of a run of several after its first: each one's outcome, file
// and start, and the one being opened or read (its place after the first),
// which a failure names.
struct LaterSources {
  std::vector<Outcome> outcomes;
  std::vector<std::unique_ptr<InputFile>> inputs;
  std::vector<SourceStart> starts;
  std::size_t at = 0;
};

// Opens the later sources of a run (its first is open): false, `outcome`
// saying why, when one is missing.
bool open_later(LaterSources& later, Outcome& outcome) {
  for (std::size_t k = 0; k < later.outcomes.size(); ++k) {
    later.at = k + 1;
    const std::string& path = later.outcomes[k].source_path;
    if (path.empty()) return false;  // NoSource
    if (platform::names_a_stream(path)) throw_io_error(FileStep::NameIsStream, path);
    if (!regular_file_exists(path)) {
      outcome.status = Outcome::Status::NotFound;
      return false;
    }
    later.inputs.push_back(std::make_unique<InputFile>(path, InputFile::Part{}));
    later.starts.emplace_back();
  }
  later.at = 0;
  return true;
}

// The later sources' outcomes set up as the first's `outcome`: what every
// pass starts from.
std::vector<Outcome> set_up_later(LaterSources& later, const Outcome& outcome) {
  for (Outcome& source : later.outcomes) {
    source.output_name = outcome.output_name;
    source.appending = outcome.appending;
  }
  return later.outcomes;
}

// No later source is the output at `output_name` itself.
void check_later(LaterSources& later, const std::string& output_name) {
  FileIdentity output;
  if (!platform::identity_of(output_name, output)) return;
  for (std::size_t k = 0; k < later.inputs.size(); ++k) {
    later.at = k + 1;
    if (output == later.inputs[k]->identity())
      throw IoError(FileFailure{FileStep::SourceIsOutput, later.outcomes[k].source_path, output_name, {}});
  }
  later.at = 0;
}

void close_later(LaterSources* later) {
  if (later == nullptr) return;
  for (const std::unique_ptr<InputFile>& source : later->inputs) source->close();
}

// The later sources into the output after the first's lines, each counted in
// its own outcome; `records` and `held` add up the run's. A source that is
// no log becomes the run's `outcome`: the run fails with it.
void convert_later(LaterSources& later, Outcome& outcome, InputFile& first, AtomicOutputFile& output,
                   ProgressDisplay& display, const Options& options, const Now& made, EarlierLog* earlier,
                   HeldQsos& own, std::uint64_t& records, std::uint64_t& held) {
  for (std::size_t k = 0; k < later.inputs.size(); ++k) {
    later.at = k + 1;
    Outcome& source = later.outcomes[k];
    InputFile& input = *later.inputs[k];
    SourceStart from = later.starts[k];
    from.later = k + 1;
    from.written_before = records;
    display.set_progress_maximum(input.size());
    bool read_whole = false;  // never: a later source is read whole already
    if (outcome.direction == Direction::ToLxt)
      (void)convert_to_lxt(input, output, source, display, options, earlier, own, made.year, from, read_whole);
    else
      convert_to_adif(input, output, source, display, options, made, {}, records);
    if (source.failure == Outcome::Failure::NotALog) {
      outcome = source;
      return;
    }
    records += source.records;
    held += source.held;
  }
  later.at = 0;
  display.set_progress_maximum(first.size());
}

// What the header of an ADIF file written from the run's logs names: their
// file names.
std::string header_name(const Outcome& outcome, const LaterSources* later) {
  const auto name = [](const std::string& path) { return path.substr(file_name_start(path)); };
  std::string names = name(outcome.source_path);
  if (later != nullptr)
    for (const Outcome& source : later->outcomes) names += ", " + name(source.source_path);
  return names;
}

// The run's status in the outcome of each of its sources: when nothing was
// written, each tells it by its own QSOs.
void settle_later(Outcome& outcome, LaterSources* later) {
  if (later == nullptr) return;
  const Outcome::Status status = outcome.status;
  const auto tell = [status](Outcome& source) {
    source.status = status == Outcome::Status::Converted ? status
                    : source.held > 0                   ? Outcome::Status::AllHeld
                                                        : Outcome::Status::NoQso;
  };
  for (Outcome& source : later->outcomes) tell(source);
  tell(outcome);
}

// What one pass of a run came to.
enum class Pass {
  Done,        // the run is over: the log written, or left as it was
  LogChanged,  // the log changed since it was read: nothing written, read again
  ReadWhole,   // a source read on is to be read whole: nothing written
};

// A run that follows a source: what it reads and keeps, and what it did.
struct Followed {
  FollowedRun& asked;
  FollowRun& run;
};

// One pass of a run, from the earlier log's reading to the rename.
// `follow`: a run that follows the source, whose log's QSOs are taken from
// there while the log is as the run before left it, and kept there after;
// `input` is null for a run on texts.
Pass write_pass(Outcome& outcome, InputFile* input, ProgressDisplay& display, const Options& options,
                const Now& made, const std::string& target, const SourceStart& from, Followed* follow,
                LaterSources* later) {
  std::unique_ptr<FollowedLog::State>* const kept = follow != nullptr ? &follow->asked.log : nullptr;
  const std::vector<std::string>* const texts = follow != nullptr ? follow->asked.texts : nullptr;
  // Appending: the earlier log, read whole before anything is written.
  std::unique_ptr<EarlierLog> earlier;
  LogSeen seen;  // nothing at the log's name, unless an earlier log is read
  FileIdentity earlier_identity;
  bool kept_log = false;
  struct Cut {
    std::uint64_t from = 0, size = 0;
    std::string source;
  } others_cut;  // another source's lines of a record not yet whole, kept
  if (outcome.appending && platform::identity_of(target, earlier_identity)) {
    earlier = std::make_unique<EarlierLog>(target);
    const FollowedLog::State* const left = kept != nullptr && *kept != nullptr && (*kept)->seen == earlier->seen()
                                               ? kept->get()
                                               : nullptr;
    kept_log = left != nullptr;
    // The lines a run wrote for a record not yet whole give way to what
    // the source holds now (read whole: the record as it is now); those of
    // another source of the log stay until its own run.
    if (left != nullptr && left->cut_size > 0 && texts == nullptr && left->cut_source == outcome.source_path)
      earlier->drop(left->cut_from, left->cut_size);
    else if (left != nullptr && left->cut_size > 0)
      others_cut = {left->cut_from, left->cut_size, left->cut_source};
    if (left != nullptr && !earlier->dropping()) {
      earlier->take_over(std::move((*kept)->held), (*kept)->lines);
    } else if (const std::optional<Outcome::NotALog> fault = earlier->read()) {
      outcome.failure = Outcome::Failure::NotALog;
      outcome.not_a_log = *fault;
      outcome.file_failure.path = outcome.output_name;
      outcome.status = Outcome::Status::Failed;
      return Pass::Done;
    }
    seen = earlier->seen();
    outcome.earlier_log = true;
    outcome.other_names = seen.state.links > 1 ? seen.state.links - 1 : 0;
  } else if (!options.log.empty() && outcome.direction == Direction::ToLxt &&
             platform::identity_of(target, earlier_identity)) {
    // A log at a name given replaces no file that is no log.
    if (const std::optional<Outcome::NotALog> fault = EarlierLog(target).read()) {
      outcome.failure = Outcome::Failure::NotALog;
      outcome.not_a_log = *fault;
      outcome.file_failure.path = outcome.output_name;
      outcome.status = Outcome::Status::Failed;
      return Pass::Done;
    }
  }
  if (follow != nullptr) {
    follow->run.kept_log = kept_log;
    kept->reset();  // its QSOs are this pass's now
    // A log that another program changed is appended to as appending the
    // whole source would: it may lack what was taken from the source before
    // (from every source of it: each is read whole at its next run, this
    // one at once).
    if (!kept_log) ++follow->asked.log_found_anew;
    if (!kept_log && from.read_on) return Pass::ReadWhole;
  }

  AtomicOutputFile output(target);
  if (earlier != nullptr) output.copy_permissions_from(earlier->handle());
  display.show_progress();

  HeldQsos own;  // appending with no earlier log: the QSOs of this pass alone
  AdifReader::Encoding encoding = AdifReader::Encoding::Undecided;
  bool read_whole = false;
  if (later != nullptr) display.set_progress_maximum(input->size());
  if (texts != nullptr)
    convert_texts_to_lxt(*texts, output, outcome, options, earlier.get(), own, made.year, outcome.source_path,
                         follow->run.empty_texts);
  else if (outcome.direction == Direction::ToLxt)
    encoding = convert_to_lxt(*input, output, outcome, display, options, earlier.get(), own, made.year, from,
                              read_whole);
  else
    convert_to_adif(*input, output, outcome, display, options, made, header_name(outcome, later));
  if (read_whole) return Pass::ReadWhole;  // nothing written: the temporary file goes with `output`
  std::uint64_t records = outcome.records, held = outcome.held;  // the run's, of all its sources
  if (later != nullptr && outcome.failure != Outcome::Failure::NotALog)
    convert_later(*later, outcome, *input, output, display, options, made, earlier.get(), own, records, held);
  if (outcome.failure == Outcome::Failure::NotALog) {
    outcome.status = Outcome::Status::Failed;
    outcome.report.clear();
    return Pass::Done;  // nothing written: the temporary file goes with `output`
  }
  // What a run that follows the source keeps of it (read while it is open),
  // once the pass is done.
  std::unique_ptr<SourcePoint::State> point;
  if (follow != nullptr && texts == nullptr) {
    point = std::make_unique<SourcePoint::State>();
    const std::unique_ptr<SourcePoint::State>& before = follow->asked.point;
    if (from.read_on && before != nullptr) point->taken = before->taken;  // of the bytes before `from`
    point->identity = input->identity();
    point->taken_end = input->size();
    point->tail = tail_hash(input->handle(), point->taken_end, input->path());
    point->line_ends = input->line_of(point->taken_end) - 1;
    point->utf8 = input->utf8_so_far();
    point->high_byte = input->high_byte_so_far();
    point->encoding = encoding;
    if (!point->taken.add_file(input->handle(), from.read_on ? from.position : 0, point->taken_end, input->path()))
      point.reset();  // shortened while read: read whole next time
  }
  const bool dropping = earlier != nullptr && earlier->dropping();
  const auto keep = [&](bool log_as_held) {
    if (follow == nullptr) return;
    if (texts == nullptr) follow->asked.point = std::move(point);
    // A log this pass made holds the QSOs of this pass alone.
    if (!log_as_held || (earlier == nullptr && outcome.records == 0)) return;
    auto state = std::make_unique<FollowedLog::State>();
    state->held = std::move(earlier != nullptr ? earlier->held() : own);
    state->lines = (earlier != nullptr ? earlier->lines() + earlier->rest_lines() : 0) + outcome.records;
    state->seen = outcome.records == 0 && !dropping ? earlier->seen() : seen_now(target);
    // A run that took a record not yet whole: its lines, to give way later.
    if (follow->asked.take_begun && texts == nullptr && outcome.records > 0) {
      state->cut_size = outcome.records * (kLineLength + 2);
      const std::uint64_t rest = earlier != nullptr ? earlier->rest_size() : 0;
      state->cut_from = state->seen.state.size - rest - state->cut_size;
      state->cut_source = outcome.source_path;
    } else if (others_cut.size > 0) {  // the lines added come after them
      state->cut_from = others_cut.from;
      state->cut_size = others_cut.size;
      state->cut_source = others_cut.source;
    }
    *kept = std::move(state);
  };
  // Nothing new: the log stays exactly as it was.
  if (outcome.appending && records == 0 && held > 0 && !dropping) {
    outcome.status = Outcome::Status::AllHeld;
    settle_later(outcome, later);
    keep(true);
    return Pass::Done;  // the temporary file goes with `output`
  }
  // A file without a QSO (a header alone, a service's empty answer, none of
  // the range) is most likely the wrong file: it must not empty the log it
  // is named for.
  FileIdentity existing;
  if (records == 0 && !dropping && platform::identity_of(target, existing)) {
    outcome.status = Outcome::Status::NoQso;
    settle_later(outcome, later);
    keep(true);
    return Pass::Done;  // the temporary file goes with `output`
  }
  if (earlier != nullptr) {
    earlier->copy_rest(output);
    if (!platform::kRenameWhileOpen) earlier->close();
  }
  // Another program (the logging program itself) may have written the log
  // while it was read: then it is read again, and what it wrote is kept.
  if (outcome.appending && !still_as_seen(target, seen)) return Pass::LogChanged;
  if (input != nullptr) input->close();
  close_later(later);
  output.commit();
  bool caught_up = false;
  if (earlier != nullptr && platform::kRenameWhileOpen) {
    caught_up = catch_up(*earlier, target);
    earlier->close();
  }
  outcome.status = Outcome::Status::Converted;
  settle_later(outcome, later);
  keep(!caught_up);  // lines another program added are not among the QSOs held
  return Pass::Done;
}

// Where a run that follows `input`'s source reads it from: where the run
// before stopped, when the source only grew since.
SourceStart start_of(const InputFile& input, const SourcePoint::State* point) {
  if (point == nullptr || !(input.identity() == point->identity) || input.size() < point->taken_end ||
      tail_hash(input.handle(), point->taken_end, input.path()) != point->tail)
    return {};
  return {point->taken_end, point->encoding, true};
}

// The log's part of a run, from the lock to the rename: `input` (remade to
// be read whole when a source read on turns out otherwise: `part` tells
// how it was opened; null for a run on texts) into the log of
// `outcome.source_path`.
void write_log(Outcome& outcome, Outcome& set_up, ProgressDisplay& display, const Options& options,
               std::unique_ptr<InputFile>& input, const InputFile::Part& part, SourceStart from, Followed* follow,
               LaterSources* later = nullptr) {
  const std::string& source_path = outcome.source_path;
  outcome.output_name = !options.log.empty()                      ? options.log
                        : outcome.direction == Direction::ToLxt ? output_name_for(source_path)
                                                                : adif_name_for(source_path);
  outcome.appending = options.append && outcome.direction == Direction::ToLxt;
  const std::vector<Outcome> later_set_up = later != nullptr ? set_up_later(*later, outcome) : std::vector<Outcome>();
  set_up = outcome;  // what every pass starts from
  // Held before the log's name is first looked at, until after the rename:
  // another run writing the same log waits, then reads what this one wrote.
  const std::string resolved = platform::resolved_path(outcome.output_name);
  const LogLock lock(resolved, outcome.output_name, display, options.stop);
  FileIdentity output_identity;
  if (input != nullptr && platform::identity_of(outcome.output_name, output_identity) &&
      output_identity == input->identity())
    throw IoError(FileFailure{FileStep::SourceIsOutput, source_path, outcome.output_name, {}});
  if (later != nullptr) check_later(*later, outcome.output_name);
  if (platform::is_directory(outcome.output_name))
    throw_io_error(FileStep::OutputIsFolder, outcome.output_name);
  const Now made = now();
  // Appending writes the log where a link at its name points, so that the
  // link shows the QSOs added; a plain run replaces the link.
  const std::string& target = outcome.appending ? resolved : outcome.output_name;

  try {
    for (int attempt = 1;; ++attempt) {
      Pass pass = Pass::Done;
      try {
        pass = write_pass(outcome, input.get(), display, options, made, target, from, follow, later);
      } catch (const ReadAgain& again) {  // the run again, that source read in its encoding
        later->starts[again.later - 1].encoding = again.encoding;
        outcome = set_up;
        later->outcomes = later_set_up;
        attempt = 0;
        continue;
      }
      if (pass == Pass::Done) break;
      outcome = set_up;
      if (later != nullptr) later->outcomes = later_set_up;
      if (pass == Pass::ReadWhole) {  // read whole from here on
        input = std::make_unique<InputFile>(source_path, InputFile::Part{0, part.to, 0, true, false, part.sharing});
        from = {};
        follow->run.read_on = false;
        attempt = 0;
        continue;
      }
      if (attempt == kAttempts) throw IoError(FileFailure{FileStep::KeptChanging, outcome.output_name, {}, {}});
    }
  } catch (const IoError& error) {
    // A failure at the link's target names the log as the user gave it.
    if (error.failure().path != target || target == outcome.output_name) throw;
    FileFailure failure = error.failure();
    failure.path = outcome.output_name;
    throw IoError(std::move(failure));
  }
  if (input != nullptr) input->close();
  close_later(later);
}

// Where a followed source is read, to the end of its whole records (or all
// of it: a begun record taken): `part`, `from` and the run's findings set.
std::unique_ptr<InputFile> open_followed(const std::string& source_path, InputFile::Part& part, SourceStart& from,
                                         Followed& follow) {
  // The logging program goes on writing its file, and may erase it.
  part.sharing = platform::Sharing::Everyone;
  auto input = std::make_unique<InputFile>(source_path, part);
  const FileIdentity identity = input->identity();
  from = start_of(*input, follow.asked.point.get());
  if (from.read_on) {
    const SourcePoint::State& point = *follow.asked.point;
    part.from = point.taken_end;
    part.line_ends = point.line_ends;
    part.utf8 = point.utf8;
    part.high_byte = point.high_byte;
    input = std::make_unique<InputFile>(source_path, part);
  }
  // The end of the whole records, read forward from where reading starts.
  if (!(input->identity() == identity)) {  // replaced in between: read whole
    part = InputFile::Part{0, part.to, 0, true, false, part.sharing};
    from = {};
    input = std::make_unique<InputFile>(source_path, part);
  }
  const AdifReader::WholeRecords whole =
      AdifReader(*input, part.from, AdifReader::Encoding::Windows1250, false).whole_records();
  follow.run.whole_end = whole.end;
  follow.run.begun = whole.begun;
  follow.run.read_on = from.read_on;
  if (follow.asked.take_begun) return input;
  part.to = whole.end;
  return std::make_unique<InputFile>(source_path, part);
}

// The run itself; convert() turns what breaks it off into its outcome.
// `set_up` gets the outcome as the run has set it up (its files' names, its
// direction), before any pass: what a failure keeps.
void run(Outcome& outcome, Outcome& set_up, ProgressDisplay& display, const Options& options, Followed* follow,
         LaterSources* later) {
  const std::string& source_path = outcome.source_path;
  if (source_path.empty()) return;  // NoSource: not even a progress window
  ProgressGuard shown(display);
  InputFile::Part part;
  std::unique_ptr<InputFile> input;
  if (follow != nullptr && follow->asked.texts != nullptr)  // texts given beside a followed source
    return write_log(outcome, set_up, display, options, input, part, {}, follow);
  // On Windows "moj.adi:x" is a stream of moj.adi, and its log's temporary
  // file would be one too: no such name is a log's or its source's.
  if (platform::names_a_stream(source_path))
    throw_io_error(FileStep::NameIsStream, source_path);
  if (!regular_file_exists(source_path)) {
    outcome.status = Outcome::Status::NotFound;
    return;
  }
  SourceStart from;
  input = follow != nullptr ? open_followed(source_path, part, from, *follow)
                            : std::make_unique<InputFile>(source_path, part);
  display.set_progress_maximum(input->size());
  if (later != nullptr && !open_later(*later, outcome)) return;
  write_log(outcome, set_up, display, options, input, part, from, follow, later);
}

Outcome convert_with(const std::string& source_path, ProgressDisplay& display, Direction direction,
                     const Options& options, Followed* follow, LaterSources* later = nullptr) {
  Outcome outcome;
  outcome.direction = direction;
  outcome.source_path = source_path;
  outcome.report.of = direction == Direction::ToAdif ? Report::Of::Adif : Report::Of::Log;
  // The run's setting up, kept by a failure; what a pass found is not.
  Outcome set_up = outcome;
  const auto failed = [&](Outcome::Failure failure, FileFailure file_failure) {
    outcome = std::move(set_up);
    outcome.status = Outcome::Status::Failed;
    outcome.failure = failure;
    outcome.file_failure = std::move(file_failure);
  };
  try {
    run(outcome, set_up, display, options, follow, later);
  } catch (const LockWaitStopped&) {
    outcome = std::move(set_up);
    outcome.status = Outcome::Status::Stopped;
  } catch (const IoError& error) {
    failed(Outcome::Failure::File, error.failure());
  } catch (const std::bad_alloc&) {
    failed(Outcome::Failure::OutOfMemory, {});
  } catch (const std::exception& error) {
    failed(Outcome::Failure::Unexpected, {});
  }
  // After a failure (or a source that is gone) the next run reads all again.
  // A source gone leaves the log as it was: its state stands for the other
  // sources of the log.
  if (follow != nullptr && (outcome.status == Outcome::Status::Failed || outcome.status == Outcome::Status::NotFound)) {
    follow->asked.point.reset();
    if (outcome.status == Outcome::Status::Failed) {
      follow->asked.log.reset();
      ++follow->asked.log_found_anew;
    }
  }
  return outcome;
}

}  // namespace

Outcome convert(const std::string& source_path, ProgressDisplay& display, Direction direction,
                const Options& options) {
  return convert_with(source_path, display, direction, options, nullptr);
}

std::vector<Outcome> convert(const std::vector<std::string>& source_paths, ProgressDisplay& display,
                             Direction direction, const Options& options) {
  if (source_paths.size() < 2)
    return {convert(source_paths.empty() ? std::string() : source_paths.front(), display, direction, options)};
  LaterSources later;
  for (std::size_t k = 1; k < source_paths.size(); ++k) {
    Outcome& source = later.outcomes.emplace_back();
    source.direction = direction;
    source.source_path = source_paths[k];
    source.report.of = direction == Direction::ToAdif ? Report::Of::Adif : Report::Of::Log;
  }
  Outcome first = convert_with(source_paths.front(), display, direction, options, nullptr, &later);
  using Status = Outcome::Status;
  if (first.status == Status::Failed || first.status == Status::NotFound || first.status == Status::NoSource) {
    first.source_path = source_paths[later.at];  // the source that failed
    return {std::move(first)};
  }
  std::vector<Outcome> outcomes{std::move(first)};
  for (Outcome& source : later.outcomes) outcomes.push_back(std::move(source));
  return outcomes;
}

void convert_followed(const std::string& source, ProgressDisplay& display, const Options& options,
                      FollowedRun& asked, FollowRun& run) {
  Options appending = options;
  appending.append = true;
  Followed follow{asked, run};
  run.outcome = convert_with(source, display, Direction::ToLxt, appending, &follow);
  // What it took ends in no <EOR>: the next change reads whole.
  if (asked.take_begun) asked.point.reset();
}

}  // namespace engine

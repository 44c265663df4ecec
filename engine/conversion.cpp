// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/conversion.h"

#include <new>

#include "engine/adif_reader.h"
#include "engine/file.h"
#include "engine/io_error.h"
#include "engine/line_builder.h"
#include "engine/platform.h"
#include "engine/record.h"
#include "engine/surroundings.h"

namespace engine {

std::string output_name_for(const std::string& source_path) {
  std::size_t name = file_name_start(source_path);
  while (name < source_path.size() && source_path[name] == '.') ++name;
  const std::size_t point = source_path.find('.', name);
  return source_path.substr(0, point) + ".lxt";
}

namespace {

constexpr const char* kLineEnd = "\r\n";

// Closes the run's progress window however the run ends.
class ProgressWindow {
 public:
  explicit ProgressWindow(Surroundings& surroundings) : surroundings_(surroundings) {
    surroundings_.create_progress();
  }
  ~ProgressWindow() { close(); }
  void close() noexcept {
    if (open_) surroundings_.close_progress();
    open_ = false;
  }

 private:
  Surroundings& surroundings_;
  bool open_ = true;
};

// The run itself; start() turns what breaks it off into its outcome.
void run(Outcome& outcome, Surroundings& surroundings) {
  const std::string& source_path = outcome.source_path;
  if (source_path.empty()) return;  // NoSource: not even a progress window
  ProgressWindow progress(surroundings);
  if (!regular_file_exists(source_path)) {
    outcome.status = Outcome::Status::NotFound;
    return;
  }
  InputFile input(source_path);
  surroundings.set_progress_maximum(input.size());

  outcome.output_name = output_name_for(source_path);
  FileIdentity output_identity;
  if (platform::identity_of(outcome.output_name, output_identity) && output_identity == input.identity())
    throw IoError("Plik " + quoted(source_path) + " jest zarazem plikiem logu " + quoted(outcome.output_name) +
                  ": zapis logu zniszczyłby dane źródłowe. Plik pozostał bez zmian; nadaj mu inną nazwę.");
  if (platform::is_directory(outcome.output_name))
    throw IoError("Nie można zapisać pliku " + quoted(outcome.output_name) + ": pod tą nazwą jest folder.");
  AtomicOutputFile output(outcome.output_name);
  surroundings.show_progress();

  AdifReader reader(input);
  reader.read_all(
      [&](const Record& record) {
        char* line = output.reserve(kLineLength + 2);
        const unsigned notes = build_line(record, line);
        line[kLineLength] = kLineEnd[0];
        line[kLineLength + 1] = kLineEnd[1];
        ++outcome.records;
        if (notes != 0) outcome.report.add(notes, outcome.records, record.start);
        surroundings.set_progress_position(reader.position());
        surroundings.repaint_progress();
      },
      [&] {  // read again in another encoding: what was written is written again
        output.rewind();
        outcome.records = 0;
        outcome.report.clear();
      });
  surroundings.set_progress_position(input.size());
  surroundings.repaint_progress();
  if (!outcome.report.empty()) find_lines(outcome.report, input);
  input.close();
  // A file without a QSO (a header alone, a service's empty answer) is
  // most likely the wrong file: it must not empty the log it is named for.
  FileIdentity earlier;
  if (outcome.records == 0 && platform::identity_of(outcome.output_name, earlier)) {
    outcome.status = Outcome::Status::NoQso;
    return;  // the temporary file goes with `output`
  }
  output.commit();
  outcome.status = Outcome::Status::Converted;
}

}  // namespace

Outcome start(const std::string& source_path, Surroundings& surroundings) {
  Outcome outcome;
  outcome.source_path = source_path;
  const auto failed = [&](Outcome::Failure failure, std::string text) {
    const std::string output_name = std::move(outcome.output_name);
    outcome = Outcome();
    outcome.source_path = source_path;
    outcome.output_name = output_name;
    outcome.status = Outcome::Status::Failed;
    outcome.failure = failure;
    outcome.failure_text = std::move(text);
  };
  try {
    run(outcome, surroundings);
  } catch (const IoError& error) {
    failed(Outcome::Failure::File, error.what());
  } catch (const std::bad_alloc&) {
    failed(Outcome::Failure::OutOfMemory, {});
  } catch (const std::exception& error) {
    failed(Outcome::Failure::Unexpected, error.what());
  }
  return outcome;
}

}  // namespace engine

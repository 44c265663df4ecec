// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/adif_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/band_plan.h"
#include "engine/encoding.h"
#include "engine/frequency.h"
#include "engine/log_layout.h"
#include "engine/log_line.h"
#include "engine/version.h"

namespace engine {
namespace {

// A field's name in ADIF.
constexpr std::string_view name_of(Field field) { return kFieldNames[static_cast<std::size_t>(field)]; }

// One record's fields, written as they come; the notes they raise.
class RecordWriter {
 public:
  RecordWriter(bool utf8, std::string& out) : utf8_(utf8), out_(out) {}

  /// A field whose value is ASCII by its making (a date, a band).
  void plain(std::string_view name, std::string_view value) { append_adif_field(name, value, out_); }

  /// A field whose value is the log's text, decoded.
  void text(std::string_view name, std::string_view bytes) {
    append_adif_field(name, all_ascii(bytes) ? bytes : std::string_view(decode(bytes)), out_);
  }

  /// A column's text that its field cannot take, kept whole.
  void kept(std::string_view field, std::string_view bytes) {
    text(std::string("APP_TORVANE_") + std::string(field), bytes);
    notes |= kKeptInAppField;
  }

  unsigned notes = 0;

 private:
  // The log's bytes in UTF-8: from UTF-8 as they are, from Windows-1250 a
  // character each; a byte that does not decode becomes "?".
  const std::string& decode(std::string_view bytes) {
    decoded_.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
      if (p[i] < 0x80) {
        decoded_ += static_cast<char>(p[i++]);
      } else if (utf8_) {
        const Utf8Step step = decode_utf8(p + i, bytes.size() - i);
        if (step.valid) {
          decoded_.append(bytes.substr(i, step.length));
        } else {
          decoded_.append(step.length, '?');
          notes |= kQuestionMarksWritten;
        }
        i += step.length;
      } else {
        const char32_t code = windows1250_code(p[i++]);
        if (code == 0) {
          decoded_ += '?';
          notes |= kQuestionMarksWritten;
        } else {
          append_utf8(code, decoded_);
        }
      }
    }
    return decoded_;
  }

  bool utf8_;
  std::string& out_;
  std::string decoded_;
};

}  // namespace

void append_adif_field(std::string_view name, std::string_view value, std::string& out) {
  char digits[20];
  std::size_t n = 0;
  for (std::size_t length = value.size(); n == 0 || length > 0; length /= 10) digits[n++] = static_cast<char>('0' + length % 10);
  const std::size_t at = out.size();
  out.resize(at + name.size() + n + 4 + value.size());
  char* p = out.data() + at;
  *p++ = '<';
  p = std::copy(name.begin(), name.end(), p);
  *p++ = ':';
  while (n > 0) *p++ = digits[--n];
  *p++ = '>';
  p = std::copy(value.begin(), value.end(), p);
  *p = ' ';
}

std::string adif_header(std::string_view source_name, std::string_view timestamp) {
  std::string header = TORVANE_ADIF_HEADER_BEFORE;
  for (const char c : source_name) header += c == '<' ? '[' : c == '>' ? ']' : c;  // no tag in the header's text
  header += TORVANE_ADIF_HEADER_AFTER "\r\n";
  for (const auto& [name, value] : {std::pair<std::string_view, std::string_view>{"ADIF_VER", kAdifVersion},
                                    {"PROGRAMID", TORVANE_PROGRAM_NAME},
                                    {"PROGRAMVERSION", TORVANE_VERSION},
                                    {"CREATED_TIMESTAMP", timestamp}}) {
    append_adif_field(name, value, header);
    header.back() = '\r';
    header += '\n';
  }
  header += "<EOH>\r\n";
  return header;
}

unsigned write_adif_record(std::string_view columns, bool utf8, int current_year, std::string& out) {
  RecordWriter record(utf8, out);

  const std::string_view date = column_text(columns, Field::QsoDate);
  const std::uint32_t day = log_date(columns, current_year);  // YYYYMMDD of a real day, or 0
  if (day != 0) {
    const std::string digits = std::to_string(day);
    record.plain(name_of(Field::QsoDate), digits);
  } else {
    record.notes |= kNoDateWritten;
    if (!date.empty()) record.kept("DATE", date);
  }

  const std::string_view time = column_text(columns, Field::TimeOn);
  if (log_time(columns) >= 0) {
    record.plain(name_of(Field::TimeOn), time);
  } else if (!time.empty()) {
    record.kept("TIME", time);
  }

  const FreqColumn freq = freq_column(columns);
  std::uint64_t hz = 0;  // the frequency, where the columns tell more than its band
  switch (freq.kind) {
    case FreqColumn::Kind::Empty:
      break;
    case FreqColumn::Kind::BandText:  // the log cannot tell a band's own text from a frequency
    case FreqColumn::Kind::BandName:
      record.plain(name_of(Field::Band), freq.band);
      break;
    case FreqColumn::Kind::Number:
      record.plain(name_of(Field::Freq), freq.text);
      if (!freq.band.empty()) record.plain(name_of(Field::Band), freq.band);
      // Only kHz tell a segment or a window: a frequency of fewer decimals
      // ("14", "7.07") tells no more than its band.
      if (freq.decimals >= 3) hz = freq.hz;
      break;
    case FreqColumn::Kind::Other:
      record.kept("FREQ", freq.text);
      break;
  }
  if (hz != 0 && on_satellite_sub_band(hz)) record.notes |= kSatelliteSubBand;

  const std::string_view call = column_text(columns, Field::Call);
  if (call.empty()) record.notes |= kNoCallWritten;
  else record.text(name_of(Field::Call), call);

  if (const std::string_view mode = column_text(columns, Field::Mode); !mode.empty()) {
    const std::optional<DataMode> data =
        mode[0] == kOtherMode.letter && hz != 0 ? data_mode_of_s(hz, day) : std::nullopt;
    if (data) {
      // What the S stood for, as its frequency tells; the letter kept.
      const AdifMode& adif_mode = kDataModes[static_cast<std::size_t>(*data)];
      record.plain(name_of(Field::Mode), adif_mode.mode);
      if (!adif_mode.submode.empty()) record.plain("SUBMODE", adif_mode.submode);
      record.plain("APP_TORVANE_MODE", mode);
      record.notes |= mode_s_as(*data);
    } else if (const std::string_view name = mode_of_letter(mode[0]); name.empty()) {
      record.kept("MODE", mode);
    } else {
      record.plain(name_of(Field::Mode), name);
      if (mode[0] == kOtherMode.letter) record.notes |= kModeSAsSsb;
    }
  }

  for (const Field field : {Field::RstRcvd, Field::RstSent, Field::Name, Field::Qth, Field::Gridsquare})
    if (const std::string_view value = column_text(columns, field); !value.empty()) record.text(name_of(field), value);

  for (const Field field : {Field::QslRcvd, Field::QslSent}) {
    const std::string_view flag = column_text(columns, field);
    if (flag == "Y") record.plain(name_of(field), flag);
    else if (!flag.empty()) record.kept(name_of(field), flag);
  }

  out += "<EOR>\r\n";
  return record.notes;
}

}  // namespace engine

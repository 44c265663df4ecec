// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_RECORD_H
#define TORVANE_ENGINE_RECORD_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block16.h"

namespace engine {

/// The ADIF fields the log is made of.
enum class Field : std::uint8_t {
  QsoDate,
  TimeOn,
  Freq,
  Band,
  Call,
  Mode,
  RstRcvd,
  RstSent,
  Name,
  Qth,
  Gridsquare,
  QslRcvd,
  QslSent,
  Count,  ///< not a field: how many there are
};
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::Count);

/// The ADIF name of each field, in the order of Field.
inline constexpr std::string_view kFieldNames[] = {
    "QSO_DATE", "TIME_ON", "FREQ",       "BAND",     "CALL",    "MODE",     "RST_RCVD",
    "RST_SENT", "NAME",    "QTH",        "GRIDSQUARE", "QSL_RCVD", "QSL_SENT"};
static_assert(std::size(kFieldNames) == kFieldCount, "a name for every field");

/// What a QSO's line may hold wrong, as the run reports it: one bit each, in
/// the order the report lists them.
enum Note : unsigned {
  kNoCall = 1u << 0,              // no CALL, or an empty one
  kNoDate = 1u << 1,              // no QSO_DATE
  kShortenedCall = 1u << 2,       // a CALL longer than its columns, or holding a blank
  kFrequencyInOtherUnit = 1u << 3,  // FREQ read back from kHz or Hz
  kLengthRepaired = 1u << 4,      // a field's data length repaired
  kShortenedNameOrQth = 1u << 5,  // a NAME or QTH longer than its columns, or a NAME holding a blank
  kQuestionMarks = 1u << 6,       // a character written as "?" in a UTF-8 log
  kLastNote = kQuestionMarks,
};
/// How many notes there are: the bits up to the last one.
inline constexpr std::size_t kNoteCount = std::bit_width(static_cast<unsigned>(kLastNote));

/// One contact as the reader hands it to the line builder. A value is
/// trimmed, its ASCII letters upper-cased, its other control bytes turned into
/// spaces, and it is in the log's code page; an empty value means the field is
/// missing.
///
/// A value is either held by the record or borrowed: bytes that the reader
/// found already in their final form in its buffer are not copied, and
/// keep() copies them in before the buffer changes. From any position up to
/// a value's end, kPadding bytes may be read (what lies past the end means
/// nothing), so that values can be looked at sixteen bytes at a time. A copy
/// of a record holds all its values.
class Record {
 public:
  static constexpr std::size_t kPadding = kBlockRoom;

  Record() { clear(); }
  Record(const Record& other) { *this = other; }
  Record& operator=(const Record& other) {
    if (this != &other) {
      for (std::size_t i = 0; i < kFieldCount; ++i) set(i, other.values_[i]);
      start = other.start;
      notes = other.notes;
    }
    return *this;
  }

  /// Where the "<" of the record's first field stands in the source.
  std::uint64_t start = 0;
  /// What the reader found wrong in it: Note bits.
  unsigned notes = 0;

  /// A value, with the room after it that the record keeps.
  PaddedView operator[](Field f) const { return PaddedView::vouched(values_[index(f)]); }
  PaddedView value(std::size_t i) const { return PaddedView::vouched(values_[i]); }

  /// Sets a value to a copy of `value`.
  void set(Field f, std::string_view value) { set(index(f), value); }
  void set(std::size_t i, std::string_view value) {
    if (!value.empty()) std::memcpy(fill(i, value.size()), value.data(), value.size());
    else values_[i] = none();
  }

  /// Makes value `i` the `size` bytes the caller writes at the place returned
  /// (kPadding more may be written there).
  char* fill(std::size_t i, std::size_t size) {
    std::vector<char>& bytes = held_[i];
    if (bytes.size() < size + kPadding) bytes.resize(size + kPadding);
    values_[i] = {bytes.data(), size};
    borrowed_ &= ~(1u << i);
    return bytes.data();
  }

  /// Lets value `i` be bytes that stay as they are until keep() or clear();
  /// kPadding bytes must be readable from any position up to its end.
  void borrow(std::size_t i, std::string_view value) {
    values_[i] = value;
    borrowed_ |= 1u << i;
  }

  /// Room for working on value `i`, which hold() then makes the value.
  std::string& room(std::size_t i) { return work_[i]; }
  void hold(std::size_t i) { set(i, work_[i]); }

  /// Copies every borrowed value into the record.
  void keep() {
    for (std::uint32_t left = borrowed_; left != 0; left &= left - 1) {
      const auto i = static_cast<std::size_t>(__builtin_ctz(left));
      set(i, values_[i]);
    }
    borrowed_ = 0;
  }

  void clear() {
    values_.fill(none());
    borrowed_ = 0;
    start = 0;
    notes = 0;
  }

  bool operator==(const Record& other) const { return values_ == other.values_; }

 private:
  static constexpr std::size_t index(Field f) { return static_cast<std::size_t>(f); }
  static std::string_view none() {
    static constexpr char kNothing[kPadding] = {};
    return {kNothing, 0};
  }

  std::array<std::string_view, kFieldCount> values_;
  std::array<std::vector<char>, kFieldCount> held_;
  std::array<std::string, kFieldCount> work_;
  std::uint32_t borrowed_ = 0;  // bit i: value i lies outside the record
};

}  // namespace engine

#endif  // TORVANE_ENGINE_RECORD_H

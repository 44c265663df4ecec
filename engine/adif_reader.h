// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_ADIF_READER_H
#define TORVANE_ENGINE_ADIF_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/block16.h"
#include "engine/record.h"

namespace engine {

class InputFile;

/// Only this many bytes of a field's data are kept.
inline constexpr std::size_t kMaxValueBytes = 65536;

/// Pulls one record after another out of an ADIF source, streaming: memory
/// stays the same whatever the size of the file, its lines or its values.
///
/// A tag is `<NAME>`, `<NAME:LENGTH>` or `<NAME:LENGTH:TYPE>`; a "<" that does
/// not begin one is text, and text outside tags is ignored. A field's data is
/// LENGTH bytes (or, for programs that count UTF-8 characters or count LF as
/// CR LF, what the file shows they meant). `<EOR>` ends a record, `<EOH>`
/// drops what came before it since the last record, and the end of the input
/// ends a last record. A record without any field gives nothing.
class AdifReader {
 public:
  /// How the values' bytes are taken: as Windows-1250, which passes them as
  /// they are; as UTF-8, converted to Windows-1250; or not decided yet, when
  /// the log's encoding is told by the first value that holds a byte of 128
  /// or more (until then both read the same).
  enum class Encoding { Windows1250, Utf8, Undecided };

  explicit AdifReader(InputFile& input, Encoding encoding = Encoding::Undecided);
  /// Reads from `start` on (where an earlier reading ended a record), in the
  /// encoding that reading had come to: `utf8_on_trial` where that was UTF-8
  /// that a later byte may still disprove. Starting again, it starts there.
  AdifReader(InputFile& input, std::uint64_t start, Encoding encoding, bool utf8_on_trial);

  /// The encoding reading has come to, and whether it is UTF-8 on trial.
  Encoding encoding() const { return encoding_; }
  bool utf8_on_trial() const { return utf8_on_trial_; }

  /// Hands every record of the input to `on_record(const Record&)`, in
  /// order. The reader may start again from the log's beginning, reading it
  /// in another encoding: twice at most, once when the first value beyond
  /// ASCII finds the log UTF-8 so far, and once more when a later byte is
  /// not. Then `on_restart()` is called first, and the records handed on
  /// before count no more.
  template <typename OnRecord, typename OnRestart>
  void read_all(OnRecord&& on_record, OnRestart&& on_restart) {
    Record record;
    // Records the fast reading completes while the encoding cannot change
    // go to `on_record` from there, without leaving it.
    const auto hand_on = [&on_record](const Record& complete) { on_record(complete); };
    sink_ = {&hand_on, [](const void* context, const Record& complete) {
               (*static_cast<const decltype(hand_on)*>(context))(complete);
             }};
    struct Unset {
      Sink& sink;
      ~Unset() { sink = {}; }
    } unset{sink_};
    for (;;) {
      const bool got = next(record);
      if (restarted_) {
        restarted_ = false;
        on_restart();
      }
      if (!got) return;
      on_record(static_cast<const Record&>(record));
    }
  }

  /// How far into the input reading has got.
  std::uint64_t position() const { return position_; }

  /// Where the whole records from the reading's start end, read by the
  /// rules of a reading (each field's data by its length): `end`, just after
  /// the `<EOR>` of the last record whose every field's data lies before
  /// it and before the end of the input (so that no repair at the input's
  /// end made it), or the start; `begun`, whether a record is begun after it
  /// (a field, or a tag cut by the end; text outside tags, blanks, a
  /// Ctrl-Z and what follows it are none). The same bytes read with more
  /// after them end their whole records at the same place.
  struct WholeRecords {
    std::uint64_t end = 0;
    bool begun = false;
  };
  WholeRecords whole_records();

 private:
  /// The next record, or false when the input holds no more.
  bool next(Record& record);

  struct Tag;
  enum class BufferStop { Record, Exhausted, General };
  // Where read_all() takes the records the fast reading hands on: a
  // function reference made by hand (a pointer to the caller's callable and
  // a plain function that calls it), not a std::function, which could
  // allocate and would call through one more indirection in the reader's
  // innermost loop.
  struct Sink {
    const void* context = nullptr;
    void (*take)(const void* context, const Record& record) = nullptr;
  };
  /// What reading a record has found so far: the fields it holds, whether
  /// it has any, and the place in it of the next tag.
  struct RecordState {
    /// A bit for each field the record has had; the bits of every other
    /// name (and of kUnknown's, the highest) are always set.
    static constexpr std::uint32_t kNoField = ~((std::uint32_t{1} << kFieldCount) - 1);
    std::uint32_t seen = kNoField;
    bool any_field = false;
    std::uint32_t tag_index = 0;
  };
  bool read_record(Record& record);
  BufferStop read_in_buffer(Record& __restrict__ record, RecordState& state);
  [[gnu::always_inline]] static bool end_mark(int id, Record& record, RecordState& state);
  [[gnu::always_inline]] static bool take_field(int id, std::uint64_t tag_at, Record& record, RecordState& state);
  bool parse_tag(std::uint64_t at, Tag& tag, bool* cut = nullptr);
  int byte_at(std::uint64_t position);
  std::uint64_t data_end(const Tag& tag, bool& repaired);
  std::uint64_t after_characters(std::uint64_t from, std::uint64_t count);
  bool is_data_boundary(std::uint64_t position);
  std::uint64_t next_lt(std::uint64_t from);
  void store(Record& record, std::size_t field, std::uint64_t from, std::uint64_t to);
  void finish(Record& record, std::string& value, bool trim);
  std::uint64_t end() const;

  // A tag's name as the fast reading last found it at some place of a record:
  // its bytes with the ":" or ">" after it (`mask`), its size and what it is.
  struct KnownTag {
    Block16 bytes{nullptr};
    unsigned mask = ~0u;  // more than sixteen bytes: nothing matches
    unsigned size = 0;
    int id = -1;
  };
  static constexpr std::size_t kKnownTags = 32;

  InputFile& input_;
  Encoding encoding_;
  std::array<KnownTag, kKnownTags> known_tags_{};
  bool high_value_ = false;  // a value held a byte of 128 or more
  bool restarted_ = false;
  bool utf8_on_trial_ = false;  // read as UTF-8 while no byte checked tells otherwise
  Sink sink_;
  std::uint64_t start_ = 0;
  std::uint64_t position_ = 0;
};

/// Makes raw data into a record's value: trimmed, ASCII letters upper-cased,
/// other control bytes turned into spaces, converted to Windows-1250 when
/// `utf8` (`replaced`, when given, tells whether a character became "?").
/// Returns whether it held a byte of 128 or more.
bool finish_value(std::string& value, bool utf8, bool* replaced = nullptr);

/// finish_value for a value already trimmed.
bool normalize_value(std::string& value, bool utf8, bool* replaced = nullptr);

}  // namespace engine

#endif  // TORVANE_ENGINE_ADIF_READER_H

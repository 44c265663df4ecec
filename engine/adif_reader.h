#ifndef TORVANE_ENGINE_ADIF_READER_H
#define TORVANE_ENGINE_ADIF_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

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
  /// Reads the first `length` bytes of `input`. When `utf8`, values are
  /// converted from UTF-8 to Windows-1250; otherwise their bytes pass as they
  /// are.
  AdifReader(InputFile& input, std::uint64_t length, bool utf8);

  /// The next record, or false when the input holds no more.
  bool next(Record& record);

  /// How far into the input reading has got.
  std::uint64_t position() const { return position_; }

 private:
  struct Tag;

  int byte_at(std::uint64_t position);
  enum class BufferStop { Record, Exhausted, General };

  BufferStop read_in_buffer(Record& record, std::uint32_t& seen, bool& any_field);
  bool parse_tag(std::uint64_t at, Tag& tag);
  static void add_digit(Tag& tag, unsigned char b);
  std::uint64_t data_end(const Tag& tag);
  std::uint64_t after_characters(std::uint64_t from, std::uint64_t count);
  bool is_data_boundary(std::uint64_t position);
  std::uint64_t next_lt(std::uint64_t from, std::uint64_t limit);
  void store(std::string& value, std::uint64_t from, std::uint64_t to);

  InputFile& input_;
  std::uint64_t end_;
  bool utf8_;
  std::uint64_t position_ = 0;
};

/// Makes raw data into a record's value: trimmed, ASCII letters upper-cased,
/// other control bytes turned into spaces, converted to Windows-1250 when
/// `utf8`.
void finish_value(std::string& value, bool utf8);

/// finish_value for a value already trimmed.
void normalize_value(std::string& value, bool utf8);

}  // namespace engine

#endif  // TORVANE_ENGINE_ADIF_READER_H

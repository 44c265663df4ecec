#include "engine/adif_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/encoding.h"
#include "engine/file.h"

namespace engine {
namespace {

constexpr int kUnknown = -1;
constexpr int kEndOfRecord = static_cast<int>(kFieldCount);
constexpr int kEndOfHeader = kEndOfRecord + 1;
constexpr std::size_t kLongestName = 10;  // GRIDSQUARE
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// Which name an upper-cased tag name is: a field, a mark, or none we use.
int identify(const char* name, std::size_t size) {
  if (size > kLongestName) return kUnknown;
  const std::string_view text(name, size);
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (kFieldNames[i] == text) return static_cast<int>(i);
  if (text == "EOR") return kEndOfRecord;
  if (text == "EOH") return kEndOfHeader;
  return kUnknown;
}

bool is_digit(unsigned char b) { return b >= '0' && b <= '9'; }

}  // namespace

struct AdifReader::Tag {
  std::uint64_t end = 0;        // the position after its ">"
  bool has_length = false;      // a ":" follows the name
  bool has_digits = false;      // ... and at least one digit
  std::uint64_t length = 0;     // kNoLimit when too big for any integer
  int id = kUnknown;
};

AdifReader::AdifReader(InputFile& input, std::uint64_t length, bool utf8)
    : input_(input), end_(length), utf8_(utf8) {}

int AdifReader::byte_at(std::uint64_t position) {
  if (position >= end_) return -1;
  return input_.at(position).data[0];
}

bool AdifReader::is_data_boundary(std::uint64_t position) {
  const int b = byte_at(position);
  return b < 0 || b == '<' || b <= ' ';
}

std::uint64_t AdifReader::next_lt(std::uint64_t from, std::uint64_t limit) {
  while (from < limit) {
    const InputFile::Chunk chunk = input_.at(from);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, limit - from));
    if (const void* lt = std::memchr(chunk.data, '<', n))
      return from + static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - chunk.data);
    from += n;
  }
  return limit;
}

bool AdifReader::parse_tag(std::uint64_t at, Tag& tag) {
  enum class State { Name, Length, Type } state = State::Name;
  char name[kLongestName];
  std::size_t name_size = 0;  // stops counting one past the longest name
  tag = Tag{};
  std::uint64_t position = at + 1;
  while (position < end_) {
    const InputFile::Chunk chunk = input_.at(position);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, end_ - position));
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char b = chunk.data[i];
      switch (state) {
        case State::Name:
          if (b == '>' || b == ':') {
            if (name_size == 0) return false;
            tag.id = identify(name, name_size);
            if (b == ':') {
              tag.has_length = true;
              state = State::Length;
              break;
            }
            tag.end = position + i + 1;
            return true;
          }
          if (b == '<') return false;
          if (name_size < kLongestName) name[name_size] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
          if (name_size <= kLongestName) ++name_size;
          break;
        case State::Length:
          if (is_digit(b)) {
            tag.has_digits = true;
            const unsigned digit = b - '0';
            if (tag.length > (kNoLimit - digit) / 10)
              tag.length = kNoLimit;
            else
              tag.length = tag.length * 10 + digit;
            break;
          }
          if (b == ':') {
            state = State::Type;
            break;
          }
          if (b != '>') return false;
          tag.end = position + i + 1;
          return true;
        case State::Type:
          if (b == '<') return false;
          if (b == '>') {
            tag.end = position + i + 1;
            return true;
          }
          break;
      }
    }
    position += n;
  }
  return false;
}

std::uint64_t AdifReader::after_characters(std::uint64_t from, std::uint64_t count) {
  std::uint64_t position = from;
  while (count > 0 && position < end_) {
    const InputFile::Chunk chunk = input_.at(position, 4);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, end_ - position));
    std::size_t i = 0;
    while (i < n && count > 0) {
      if (chunk.data[i] < 0x80) {
        ++i;
      } else {
        const std::size_t available = n - i;
        if (available < 4 && i > 0 && position + n < end_) break;  // read on from this character
        const Utf8Step step = decode_utf8(chunk.data + i, available);
        i += step.valid ? step.length : 1;  // a malformed byte is one character
      }
      --count;
    }
    position += i;
  }
  return position;
}

std::uint64_t AdifReader::data_end(const Tag& tag) {
  const std::uint64_t start = tag.end;
  if (!tag.has_digits) return next_lt(start, end_);
  if (tag.length >= end_ - start) return end_;
  const std::uint64_t by_bytes = start + tag.length;
  if (is_data_boundary(by_bytes)) return by_bytes;
  // The count ends inside text: perhaps it counted characters, not bytes.
  const std::uint64_t by_characters = after_characters(start, tag.length);
  if (by_characters != by_bytes && is_data_boundary(by_characters)) return by_characters;
  // Or it counted more than the file holds, swallowing the next field.
  for (std::uint64_t at = next_lt(start, by_bytes); at < by_bytes; at = next_lt(at + 1, by_bytes)) {
    Tag inner;
    if (parse_tag(at, inner) && inner.has_digits) return at;
  }
  return by_bytes;
}

void AdifReader::store(std::string& value, std::uint64_t from, std::uint64_t to) {
  to = std::min(to, from + kMaxValueBytes);
  while (from < to) {
    const InputFile::Chunk chunk = input_.at(from);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, to - from));
    value.append(reinterpret_cast<const char*>(chunk.data), n);
    from += n;
  }
  finish_value(value, utf8_);
}

bool AdifReader::next(Record& record) {
  record.clear();
  std::uint32_t seen = 0;
  bool any_field = false;
  while (position_ < end_) {
    const InputFile::Chunk chunk = input_.at(position_);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, end_ - position_));
    const void* lt = std::memchr(chunk.data, '<', n);
    if (lt == nullptr) {
      position_ += n;
      continue;
    }
    position_ += static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - chunk.data);
    Tag tag;
    if (!parse_tag(position_, tag)) {
      ++position_;  // not a tag: the "<" is text
      continue;
    }
    if (tag.id == kEndOfRecord || tag.id == kEndOfHeader) {
      position_ = tag.end;
      if (tag.id == kEndOfRecord && any_field) return true;
      record.clear();
      seen = 0;
      any_field = false;
      continue;
    }
    if (!tag.has_length) {
      position_ = tag.end;
      continue;
    }
    const std::uint64_t end = data_end(tag);
    any_field = true;
    if (tag.id != kUnknown && (seen & (1u << tag.id)) == 0) {
      seen |= 1u << tag.id;
      store(record.values[static_cast<std::size_t>(tag.id)], tag.end, end);
    }
    position_ = end;
  }
  return any_field;
}

void finish_value(std::string& value, bool utf8) {
  std::size_t begin = 0, end = value.size();
  while (begin < end && static_cast<unsigned char>(value[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(value[end - 1]) <= ' ') --end;
  value.erase(end);
  value.erase(0, begin);
  bool high = false;
  for (char& c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
      c = static_cast<char>(b - 32);
    else if (b < ' ')
      c = ' ';
    else if (b >= 0x80)
      high = true;
  }
  if (utf8 && high) utf8_to_windows1250(value);
}

}  // namespace engine

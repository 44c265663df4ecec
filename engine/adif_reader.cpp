// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/adif_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "engine/block16.h"
#include "engine/encoding.h"
#include "engine/input_file.h"

namespace engine {
namespace {

constexpr int kUnknown = -1;
constexpr int kEndOfRecord = static_cast<int>(kFieldCount);
constexpr int kEndOfHeader = kEndOfRecord + 1;
constexpr std::size_t kLongestName = 10;  // GRIDSQUARE
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kNoSize = 99;  // the size an empty slot of the name table matches

// <EOR> and <EOH>, with or without a length: what ends a record or a header.
constexpr bool is_end_mark(int id) { return id == kEndOfRecord || id == kEndOfHeader; }

// A name of up to 16 bytes packed into two words, for comparing at once.
struct PackedName {
  std::uint64_t low = 0, high = 0;
  std::size_t size = 0;
};

constexpr PackedName pack(std::string_view name) {
  PackedName packed;
  packed.size = name.size();
  for (std::size_t i = 0; i < name.size() && i < 16; ++i) {
    const std::uint64_t byte = static_cast<unsigned char>(name[i]);
    if (i < 8)
      packed.low |= byte << (8 * i);
    else
      packed.high |= byte << (8 * (i - 8));
  }
  return packed;
}

struct KnownName {
  PackedName name;
  int id;
};

constexpr std::array<KnownName, kFieldCount + 2> known_names() {
  std::array<KnownName, kFieldCount + 2> names{};
  for (std::size_t i = 0; i < kFieldCount; ++i) names[i] = {pack(kFieldNames[i]), static_cast<int>(i)};
  names[kFieldCount] = {pack("EOR"), kEndOfRecord};
  names[kFieldCount + 1] = {pack("EOH"), kEndOfHeader};
  return names;
}

constexpr auto kKnownNames = known_names();

// The known names by a hash of their folded words: each has a slot of its own.
constexpr std::uint64_t kNameHashFactor = 0x63ca828dd5f4b3b3ULL;

constexpr std::size_t name_slot(std::uint64_t low, std::uint64_t high, std::size_t size) {
  return static_cast<std::size_t>(((low ^ (high << 1) ^ size) * kNameHashFactor) >> 59);
}

struct NameTable {
  std::array<KnownName, 32> slots{};
  bool collision = false;
  constexpr NameTable() {
    for (KnownName& slot : slots) slot = {{0, 0, kNoSize}, kUnknown};
    for (const KnownName& known : kKnownNames) {
      KnownName& slot = slots[name_slot(known.name.low, known.name.high, known.name.size)];
      if (slot.id != kUnknown) collision = true;
      slot = known;
    }
  }
};

constexpr NameTable kNameTable;
static_assert(!kNameTable.collision, "two known names share a slot: choose another kNameHashFactor");

// Which name a tag's name is, in any case: a field, a mark, or none we use.
// `name` holds the name's bytes first; `size` is at most 16.
[[gnu::always_inline]] inline int identify(const Block16& name, std::size_t size) {
  std::uint64_t low, high;
  name.upper_prefix(size, low, high);
  const KnownName& known = kNameTable.slots[name_slot(low, high, size)];
  // An empty slot holds no name of any size.
  const bool same = (known.name.low == low) & (known.name.high == high) & (known.name.size == size);
  return same ? known.id : kUnknown;
}

// The bytes that may follow a field's data: "<", a blank or a control byte.
constexpr std::array<bool, 256> kBoundaryBytes = [] {
  std::array<bool, 256> bytes{};
  for (unsigned b = 0; b <= ' '; ++b) bytes[b] = true;
  bytes['<'] = true;
  return bytes;
}();

bool is_boundary_byte(unsigned char b) { return kBoundaryBytes[b]; }

// True when none of the `size` bytes at `p` needs normalizing; 16 bytes may
// be read from any position up to `p + size`.
bool is_plain(const unsigned char* p, std::size_t size) {
  for (; size > 16; size -= 16, p += 16)
    if (Block16(p).plain() != Block16::first(16)) return false;
  return (~Block16(p).plain() & Block16::first(size)) == 0;
}

bool is_digit(unsigned char b) { return b >= '0' && b <= '9'; }

// A value of up to 16 bytes at `begin` (16 may be read) that needs at most its
// letters upper-cased becomes field `field`'s: borrowed when it is plain,
// upper-cased at once when it is ASCII. False for any other.
[[gnu::always_inline]] inline bool take_short_value(Record& record, std::size_t field, const unsigned char* begin,
                                                    std::size_t size) {
  const Block16 bytes(begin);
  const unsigned wanted = Block16::first(size);
  if ((~bytes.plain() & wanted) == 0) {
    record.borrow(field, {reinterpret_cast<const char*>(begin), size});
    return true;
  }
  if ((bytes.high_bytes() & wanted) != 0) return false;
  bytes.normalized(reinterpret_cast<unsigned char*>(record.fill(field, size)));
  return true;
}

// A short value of a UTF-8 log with letters beyond ASCII, each a whole
// two-byte letter that Windows-1250 has (Polish ones among them): taken as
// the general reading takes it (normalized, then made Windows-1250), without
// its copy. False for anything else, which the general reading does. The
// work goes by the letters, not by the bytes: the value is written
// normalized sixteen bytes at once, then each letter's byte put in its
// place and what follows it written again one place further on.
[[gnu::always_inline]] inline bool take_short_utf8(Record& record, std::size_t field, const unsigned char* begin,
                                                   std::size_t size) {
  const Block16 bytes(begin);
  const unsigned wanted = Block16::first(size);
  const unsigned leads = two_byte_leads(bytes, wanted);
  if (leads == kNotTwoByteLetters || (leads & ~(wanted >> 1)) != 0) return false;  // (a lead in the last place)
  unsigned char letters[8];
  std::size_t count = 0;
  for (unsigned left = leads; left != 0; left &= left - 1) {
    const unsigned i = lowest_bit(left);
    const unsigned char letter = windows1250_byte(static_cast<char32_t>((begin[i] & 0x1F) << 6 | (begin[i + 1] & 0x3F)));
    if (letter == 0) return false;  // not in Windows-1250: "?", and a note
    letters[count++] = letter;
  }
  // (The sixteen bytes after each letter may be read: the value's end lies
  // before the buffer's, and the record's room holds sixteen past its own.)
  auto* const out = reinterpret_cast<unsigned char*>(record.fill(field, size - count));
  bytes.normalized(out);
  std::size_t before = 0;  // letters before this one
  for (unsigned left = leads; left != 0; left &= left - 1, ++before) {
    const unsigned i = lowest_bit(left);
    out[i - before] = letters[before];
    Block16(begin + i + 2).normalized(out + i - before + 1);
  }
  return true;
}

// The rules of a record, the same for the fast and the general reading.

// A digit more of a data length: too big a length for any number stays the
// largest.
[[gnu::always_inline]] inline void add_digit(std::uint64_t& length, unsigned char b) {
  const unsigned digit = b - '0';
  length = length > (kNoLimit - digit) / 10 ? kNoLimit : length * 10 + digit;
}

// A value without the blanks and control bytes at its ends.
[[gnu::always_inline]] inline void trim(const unsigned char*& begin, const unsigned char*& end) {
  while (begin < end && *begin <= ' ') ++begin;
  while (end > begin && end[-1] <= ' ') --end;
}

}  // namespace

struct AdifReader::Tag {
  std::uint64_t end = 0;        // the position after its ">"
  bool has_length = false;      // a ":" follows the name
  bool has_digits = false;      // ... and at least one digit
  std::uint64_t length = 0;     // kNoLimit when too big for any integer
  int id = kUnknown;
};

AdifReader::AdifReader(InputFile& input, Encoding encoding) : input_(input), encoding_(encoding) {}

AdifReader::AdifReader(InputFile& input, std::uint64_t start, Encoding encoding, bool utf8_on_trial)
    : input_(input), encoding_(encoding), utf8_on_trial_(utf8_on_trial), start_(start), position_(start) {}

// An end mark: <EOR> ends a record that holds a field; an <EOR> without one,
// and <EOH>, drop what came since the last record. The next tag is a
// record's first either way. True when a record is complete.
inline bool AdifReader::end_mark(int id, Record& record, RecordState& state) {
  state.tag_index = 0;
  if (id == kEndOfRecord && state.any_field) return true;
  record.clear();
  state.seen = RecordState::kNoField;
  state.any_field = false;
  return false;
}

// A tag with data (at `tag_at`): the first of a record tells where the record
// starts. True when its field is one the log uses and the record has not had
// it before: only a field's first occurrence counts.
inline bool AdifReader::take_field(int id, std::uint64_t tag_at, Record& record, RecordState& state) {
  if (!state.any_field) record.start = tag_at;
  state.any_field = true;
  const std::uint32_t bit = std::uint32_t{1} << (static_cast<unsigned>(id) & 31);  // kUnknown's is set
  if ((state.seen & bit) != 0) return false;
  state.seen |= bit;
  return true;
}

std::uint64_t AdifReader::end() const { return input_.end(); }

int AdifReader::byte_at(std::uint64_t position) {
  const InputFile::Chunk chunk = input_.at(position);
  return chunk.size == 0 ? -1 : chunk.data[0];
}

bool AdifReader::is_data_boundary(std::uint64_t position) {
  const int b = byte_at(position);
  return b < 0 || is_boundary_byte(static_cast<unsigned char>(b));
}

// Where the next "<" from `from` stands, or the end.
std::uint64_t AdifReader::next_lt(std::uint64_t from) {
  for (;;) {
    const InputFile::Chunk chunk = input_.at(from);
    if (chunk.size == 0) return std::min(from, end());
    if (const void* lt = std::memchr(chunk.data, '<', chunk.size))
      return from + static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - chunk.data);
    from += chunk.size;
  }
}

bool AdifReader::parse_tag(std::uint64_t at, Tag& tag, bool* cut) {
  enum class State { Name, Length, Type } state = State::Name;
  unsigned char name[16] = {};
  std::size_t name_size = 0;  // stops counting one past the longest name
  tag = Tag{};
  std::uint64_t position = at + 1;
  for (;;) {
    const InputFile::Chunk chunk = input_.at(position);
    const std::size_t n = chunk.size;
    if (n == 0) break;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char b = chunk.data[i];
      switch (state) {
        case State::Name:
          if (b == '>' || b == ':') {
            if (name_size == 0) return false;
            tag.id = name_size <= kLongestName ? identify(Block16(name), name_size) : kUnknown;
            if (b == ':') {
              tag.has_length = true;
              state = State::Length;
              break;
            }
            tag.end = position + i + 1;
            return true;
          }
          if (b == '<') return false;
          if (name_size < kLongestName) name[name_size] = b;
          if (name_size <= kLongestName) ++name_size;
          break;
        case State::Length:
          if (is_digit(b)) {
            tag.has_digits = true;
            add_digit(tag.length, b);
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
  if (cut != nullptr) *cut = true;  // the input ended inside it
  return false;
}

AdifReader::WholeRecords AdifReader::whole_records() {
  WholeRecords found{start_, false};
  bool fields = false;  // a field read since the last end mark
  for (std::uint64_t at = start_; at < end();) {
    const std::uint64_t lt = next_lt(at);
    if (lt >= end()) break;
    Tag tag;
    bool cut = false;
    if (!parse_tag(lt, tag, &cut)) {
      if (cut) {  // perhaps a record's first tag, or its end mark, half written
        found.begun = true;
        return found;
      }
      at = lt + 1;  // not a tag: the "<" is text
      continue;
    }
    if (is_end_mark(tag.id) || !tag.has_length) {
      at = tag.end;
      if (is_end_mark(tag.id)) {
        if (tag.id == kEndOfRecord && fields) found.end = at;
        fields = false;
      }
      continue;
    }
    fields = true;
    bool repaired = false;
    const std::uint64_t data = data_end(tag, repaired);
    if (data >= end()) {  // up to the input's end: more bytes may read otherwise
      found.begun = true;
      return found;
    }
    at = data;
  }
  found.begun = fields;
  return found;
}

std::uint64_t AdifReader::after_characters(std::uint64_t from, std::uint64_t count) {
  std::uint64_t position = from;
  while (count > 0) {
    const InputFile::Chunk chunk = input_.at(position, 4);
    const std::size_t n = chunk.size;
    if (n == 0) break;
    std::size_t i = 0;
    while (i < n && count > 0) {
      if (chunk.data[i] < 0x80) {
        ++i;
      } else {
        const std::size_t available = n - i;
        if (available < 4 && i > 0 && position + n < end()) break;  // read on from this character
        const Utf8Step step = decode_utf8(chunk.data + i, available);
        i += step.valid ? step.length : 1;  // a malformed byte is one character
      }
      --count;
    }
    position += i;
  }
  return position;
}

std::uint64_t AdifReader::data_end(const Tag& tag, bool& repaired) {
  repaired = false;
  const std::uint64_t start = tag.end;
  if (!tag.has_digits) return next_lt(start);
  const std::uint64_t by_bytes = tag.length > kNoLimit - start ? kNoLimit : start + tag.length;
  input_.check_through(by_bytes);  // a Ctrl-Z before it ends the data there
  if (by_bytes >= end()) return end();
  if (is_data_boundary(by_bytes)) return by_bytes;
  // The count ends inside text: perhaps it counted characters, not bytes.
  const std::uint64_t by_characters = after_characters(start, tag.length);
  if (by_characters != by_bytes && is_data_boundary(by_characters)) {
    repaired = true;
    return by_characters;
  }
  // Or it counted more than the file holds, swallowing the next field.
  for (std::uint64_t at = next_lt(start); at < by_bytes; at = next_lt(at + 1)) {
    Tag inner;
    if (parse_tag(at, inner) && inner.has_digits) {
      repaired = true;
      return at;
    }
  }
  return by_bytes;
}

void AdifReader::store(Record& record, std::size_t field, std::uint64_t from, std::uint64_t to) {
  to = std::min(to, from + kMaxValueBytes);
  std::string& value = record.room(field);
  value.clear();
  const InputFile::Chunk whole = input_.at(from);
  if (to - from <= whole.size) {  // the usual case: trimmed before it is copied
    const unsigned char* begin = whole.data;
    const unsigned char* end = begin + (to - from);
    trim(begin, end);
    value.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    finish(record, value, false);
  } else {
    while (from < to) {
      const InputFile::Chunk chunk = input_.at(from);
      if (chunk.size == 0) break;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, to - from));
      value.append(reinterpret_cast<const char*>(chunk.data), n);
      from += n;
    }
    finish(record, value, true);
  }
  record.hold(field);
}

void AdifReader::finish(Record& record, std::string& value, bool trim) {
  const bool utf8 = encoding_ == Encoding::Utf8;
  bool replaced = false;
  if (trim ? finish_value(value, utf8, &replaced) : normalize_value(value, utf8, &replaced)) high_value_ = true;
  if (replaced) record.notes |= kQuestionMarks;
}

// Most of a log is plain tags whose data lies in the buffer and ends where
// its length says: they are read here with pointers, at once, and a value
// that needs no change is borrowed from the buffer. Anything else (a tag or
// its data crossing the buffer's end, text that only looks like a tag, a
// type, a length that does not fit) is left at `position_` for the general
// reading in read_record(). Both follow the same rules: end_mark(),
// take_field(), add_digit() and trim(). A record that ends here goes to
// read_all()'s sink and reading goes on, where the encoding cannot change.
AdifReader::BufferStop AdifReader::read_in_buffer(Record& __restrict__ record, RecordState& state_in) {
  RecordState state = state_in;  // kept here while reading, so that it stays out of memory
  const InputFile::Chunk chunk = input_.at(position_);
  const unsigned char* const base = chunk.data;
  const unsigned char* const limit = base + chunk.size;  // 16 bytes past it may be read
  const std::uint64_t base_position = position_;
  KnownTag* const known_tags = known_tags_.data();
  KnownTag* const last_known = known_tags + kKnownTags - 1;
  KnownTag* known_at = known_tags + state.tag_index % kKnownTags;  // the next tag's place (state.tag_index)
  const unsigned char* p = base;
  BufferStop stop = BufferStop::Exhausted;  // the buffer read to its end
  // A round: one tag at `p` (or the text before it), with its data.
  while (p < limit) {
    if (*p != '<' && (p + 1 >= limit || *++p != '<')) {  // mostly one blank before the next tag
      p = static_cast<const unsigned char*>(std::memchr(p, '<', static_cast<std::size_t>(limit - p)));
      if (p == nullptr) {
        p = limit;
        break;
      }
    }
    // The name: up to the first ":", "<" or ">".
    const unsigned char* const name = p + 1;
    const Block16 head(name);
    const unsigned char* q;  // where the name stops, at its ":" or ">"
    int id = kUnknown;
    // Mostly a record's tags come in the order of the record before: the
    // name is the one seen at this place then.
    KnownTag& known = *known_at;
    known_at = known_at == last_known ? known_tags : known_at + 1;
    if ((head.same_as(known.bytes) & known.mask) == known.mask) {
      q = name + known.size;
      id = known.id;
    } else if (const unsigned closes = head.where('>'), colons = head.where(':'), stops = colons | closes | head.where('<');
               stops != 0) {
      const unsigned size = lowest_bit(stops);
      if (size == 0 || (((colons | closes) >> size) & 1) == 0) {  // text, as the general reading finds
        stop = BufferStop::General;
        break;
      }
      q = name + size;
      id = size <= kLongestName ? identify(head, size) : kUnknown;
      known = {head, Block16::first(size + 1), size, id};
    } else {  // longer than any name we use
      for (q = name + 16; q < limit; q += 16)
        if (const Block16 more(q); const unsigned more_stops = more.where(':') | more.where('>') | more.where('<')) {
          q += lowest_bit(more_stops);
          break;
        }
      if (q < limit && *q == '<') {
        stop = BufferStop::General;
        break;
      }
    }
    if (q >= limit) {  // cut by the buffer's end
      stop = BufferStop::General;
      break;
    }
    const bool mark = is_end_mark(id);
    if (*q == '>') {
      p = q + 1;
      if (!mark) continue;
      known_at = known_tags;  // (end_mark() starts the places again)
      if (!end_mark(id, record, state)) continue;
      // A record whose encoding is settled (see next()) goes on from here,
      // unless read_all() has a restart to tell first. UTF-8 on trial stays
      // settled while every byte checked so far is UTF-8: the buffer's bytes
      // were checked as it was read in.
      if (sink_.take == nullptr || (utf8_on_trial_ && !input_.utf8_so_far()) || restarted_ ||
          (encoding_ == Encoding::Undecided && high_value_)) {
        stop = BufferStop::Record;
        break;
      }
      position_ = base_position + static_cast<std::uint64_t>(p - base);
      sink_.take(sink_.context, record);
      record.clear();
      state = RecordState{};
      continue;
    }
    if (mark) {  // a mark with a length: as the general reading has it
      stop = BufferStop::General;
      break;
    }
    // ":" and the length's digits, then ">" (a type goes the general way).
    // The data must end inside the buffer.
    std::uint64_t length = 0;
    const unsigned char* data;
    const unsigned first = q[1] - '0', second = q[2] - '0';  // q[3] may be read: q is before `limit`
    const unsigned two = second < 10;
    if (first < 10 && q[2 + two] == '>') {
      // Most often one or two digits: add_digit() worked out from the bytes
      // at once, without a branch on which (the next tag waits for this).
      length = first + ((first * 9 + second) & (0u - two));  // first * 10 + second when two
      data = q + 3 + two;
      if (data + length >= limit) {  // (data is at most 4 bytes past q)
        stop = BufferStop::General;
        break;
      }
    } else {
      const unsigned char* const digits = ++q;
      for (; q < limit && is_digit(*q); ++q) add_digit(length, *q);
      if (q >= limit || *q != '>' || q == digits || length >= static_cast<std::uint64_t>(limit - (q + 1))) {
        stop = BufferStop::General;
        break;
      }
      data = q + 1;
    }
    // The data ends right before a blank or a "<".
    const unsigned char* const data_end = data + length;
    if (!is_boundary_byte(*data_end)) {
      stop = BufferStop::General;
      break;
    }
    p = data_end;
    if (!take_field(id, base_position + static_cast<std::uint64_t>(name - 1 - base), record, state)) continue;
    const auto field = static_cast<std::size_t>(id);
    // Mostly 1 to 16 bytes whose ends are no blanks or control bytes, which
    // trim() would leave as they are: no need to trim them.
    if (length - 1 < 16 && data[0] > ' ' && data[length - 1] > ' ') {
      if (take_short_value(record, field, data, static_cast<std::size_t>(length))) continue;
      if (encoding_ == Encoding::Utf8 && take_short_utf8(record, field, data, static_cast<std::size_t>(length))) {
        high_value_ = true;
        continue;
      }
    }
    const unsigned char* begin = data;
    const unsigned char* end = data + std::min<std::uint64_t>(length, kMaxValueBytes);
    trim(begin, end);
    const std::string_view value(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    if (value.size() <= 16) {
      if (take_short_value(record, field, begin, value.size())) continue;
    } else if (is_plain(begin, value.size())) {
      record.borrow(field, value);
      continue;
    }
    std::string& room = record.room(field);
    room.assign(value);
    finish(record, room, false);
    record.hold(field);
  }
  position_ = base_position + static_cast<std::uint64_t>(p - base);
  state.tag_index = static_cast<std::uint32_t>(known_at - known_tags);
  state_in = state;
  return stop;
}

bool AdifReader::next(Record& record) {
  for (;;) {
    const bool got = read_record(record);
    if (utf8_on_trial_) {
      // Taken for UTF-8 on what had been checked: a later byte may still
      // tell otherwise, and at the end all of it must have been checked.
      if (!got) input_.check_all();
      if (input_.utf8_so_far()) {
        if (!got) utf8_on_trial_ = false;
        return got;
      }
      utf8_on_trial_ = false;
      encoding_ = Encoding::Windows1250;  // read again from the start, as it is
      position_ = start_;
      restarted_ = true;
      continue;
    }
    if (encoding_ != Encoding::Undecided || !high_value_) return got;
    // The first value beyond ASCII: now it matters how the log is written.
    // When all read so far is UTF-8, the log is read again from its start as
    // UTF-8 (converting) until a byte tells otherwise.
    if (!input_.utf8_so_far()) {
      encoding_ = Encoding::Windows1250;
      return got;
    }
    encoding_ = Encoding::Utf8;
    utf8_on_trial_ = true;
    position_ = start_;
    restarted_ = true;
  }
}

bool AdifReader::read_record(Record& record) {
  record.clear();
  RecordState state;
  while (position_ < end()) {
    switch (read_in_buffer(record, state)) {
      case BufferStop::Record:
        return true;
      case BufferStop::Exhausted:
        record.keep();  // the buffer is about to be read over
        continue;
      case BufferStop::General:
        record.keep();
        break;
    }
    if (position_ >= end()) break;
    // One step the general way: text, or one tag with its data.
    const std::uint64_t lt = next_lt(position_);
    if (lt >= end()) {
      position_ = end();
      break;
    }
    position_ = lt;
    Tag tag;
    if (!parse_tag(position_, tag)) {
      ++position_;  // not a tag: the "<" is text
      continue;
    }
    // A mark (with a length or without: a mark all the same), or a tag without data.
    if (is_end_mark(tag.id) || !tag.has_length) {
      position_ = tag.end;
      if (is_end_mark(tag.id) && end_mark(tag.id, record, state)) return true;
      continue;
    }
    bool repaired = false;
    const std::uint64_t end = data_end(tag, repaired);
    if (repaired) record.notes |= kLengthRepaired;
    if (take_field(tag.id, position_, record, state)) store(record, static_cast<std::size_t>(tag.id), tag.end, end);
    position_ = end;
  }
  return state.any_field;
}

bool finish_value(std::string& value, bool utf8, bool* replaced) {
  const auto* const data = reinterpret_cast<const unsigned char*>(value.data());
  const unsigned char* begin = data;
  const unsigned char* end = data + value.size();
  trim(begin, end);
  value.erase(static_cast<std::size_t>(end - data));
  value.erase(0, static_cast<std::size_t>(begin - data));
  return normalize_value(value, utf8, replaced);
}

bool normalize_value(std::string& value, bool utf8, bool* replaced) {
  // Sixteen bytes at a time, the last few through a block of their own.
  auto* p = reinterpret_cast<unsigned char*>(value.data());
  std::size_t n = value.size();
  unsigned high = 0;
  for (; n >= 16; p += 16, n -= 16) {
    const Block16 bytes(p);
    high |= bytes.high_bytes();
    bytes.normalized(p);
  }
  if (n > 0) {
    unsigned char last[16] = {};
    std::memcpy(last, p, n);
    const Block16 bytes(last);
    high |= bytes.high_bytes();
    bytes.normalized(last);
    std::memcpy(p, last, n);
  }
  if (utf8 && high != 0 && utf8_to_windows1250(value) && replaced != nullptr) *replaced = true;
  return high != 0;
}

}  // namespace engine

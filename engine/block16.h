// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_BLOCK16_H
#define TORVANE_ENGINE_BLOCK16_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

/// The eight bytes at `p` as one word, the first byte lowest (the hosts we
/// build for are little-endian).
inline std::uint64_t load_word(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

/// The first `size` bytes at `p` (at most eight count; eight may be read) as
/// one word, the bytes after them zero: equal to packed() of a text of that
/// size and those bytes alone.
inline std::uint64_t packed_prefix(const unsigned char* p, std::size_t size) {
  return load_word(p) & (size >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1);
}

/// Up to eight characters packed into a word as load_word() reads them.
constexpr std::uint64_t packed(std::string_view text) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return word;
}

/// The promise behind every look and store of sixteen bytes at once: a
/// buffer that is looked at so has this many readable bytes past what it
/// holds (what they hold means nothing), and one written so has this many
/// past its end that may be written over. Record values, the input's
/// chunks, a log line's place and the short texts of the line builder all
/// keep this room.
inline constexpr std::size_t kBlockRoom = 16;

/// Bytes to be written, `size()` of them at `data()`, with kBlockRoom more
/// after them that sixteen-byte stores may write over. Made of an array (one
/// without that room does not build) or by an output buffer that keeps it.
class RoomyBytes {
 public:
  template <std::size_t N>
  static RoomyBytes of(char (&bytes)[N]) {
    static_assert(N >= kBlockRoom, "room for a sixteen-byte store past the bytes");
    return RoomyBytes(bytes, N - kBlockRoom);
  }
  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  friend class AtomicOutputFile;
  RoomyBytes(char* data, std::size_t size) : data_(data), size_(size) {}
  char* data_;
  std::size_t size_;
};

/// A text that may be looked at sixteen bytes at a time anywhere up to its
/// end: kBlockRoom readable bytes follow it (what they hold means nothing).
/// Only what keeps that room says so (vouched()): a record of its values,
/// the line builder of its padded texts, the frequency's text of its own; a
/// part of one (substr()) keeps the room. Anything else is a plain
/// std::string_view, which the sixteen-byte looks do not take.
class PaddedView {
 public:
  constexpr PaddedView() = default;
  static constexpr PaddedView vouched(std::string_view text) { return PaddedView(text); }
  constexpr operator std::string_view() const { return view_; }
  constexpr std::string_view view() const { return view_; }
  constexpr const char* data() const { return view_.data(); }
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(view_.data()); }
  constexpr std::size_t size() const { return view_.size(); }
  constexpr bool empty() const { return view_.empty(); }
  constexpr char operator[](std::size_t i) const { return view_[i]; }
  constexpr PaddedView substr(std::size_t from, std::size_t n = std::string_view::npos) const {
    return PaddedView(view_.substr(from, n));
  }
  friend constexpr bool operator==(PaddedView a, std::string_view b) { return a.view_ == b; }

 private:
  constexpr explicit PaddedView(std::string_view view) : view_(view) {}
  std::string_view view_;
};

namespace block16_detail {

// The first n bytes of two words set, for n from 0 to 16.
struct Prefix {
  std::uint64_t low, high;
};
constexpr Prefix prefix(std::size_t n) {
  return {n >= 8 ? ~0ULL : (1ULL << (8 * n)) - 1, n >= 16 ? ~0ULL : n <= 8 ? 0 : (1ULL << (8 * (n - 8))) - 1};
}
inline constexpr Prefix kPrefix[17] = {prefix(0),  prefix(1),  prefix(2),  prefix(3),  prefix(4),  prefix(5),
                                       prefix(6),  prefix(7),  prefix(8),  prefix(9),  prefix(10), prefix(11),
                                       prefix(12), prefix(13), prefix(14), prefix(15), prefix(16)};

}  // namespace block16_detail

/// Sixteen bytes looked at together: which of them are a given byte, which
/// are printable ASCII but for lower-case letters, and the same bytes with
/// a-z made A-Z. With SSE2 each is a few instructions; elsewhere a loop.
/// Bit i of a mask stands for byte i.
class Block16 {
 public:
  /// The 16 bytes at `p`, all of which must be readable.
  explicit Block16(const unsigned char* p) {
#if defined(__SSE2__)
    v_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#else
    std::memcpy(v_, p, 16);
#endif
  }

  /// Sixteen zero bytes.
  explicit Block16(std::nullptr_t) {
#if defined(__SSE2__)
    v_ = _mm_setzero_si128();
#else
    std::memset(v_, 0, 16);
#endif
  }

  /// The bytes equal to those of `other` at the same place.
  unsigned same_as(const Block16& other) const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v_, other.v_)));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] == other.v_[i]} << i;
    return mask;
#endif
  }

  /// The bytes equal to `c`.
  unsigned where(unsigned char c) const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v_, _mm_set1_epi8(static_cast<char>(c)))));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] == c} << i;
    return mask;
#endif
  }

  /// The bytes from `low` to `high` (both below 0x80).
  unsigned between(unsigned char low, unsigned char high) const {
#if defined(__SSE2__)
    const __m128i from = _mm_cmpgt_epi8(v_, _mm_set1_epi8(static_cast<char>(low - 1)));
    const __m128i to = _mm_cmplt_epi8(v_, _mm_set1_epi8(static_cast<char>(high + 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(from, to)));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] >= low && v_[i] <= high} << i;
    return mask;
#endif
  }

  /// The bytes from `low` to `high`, where 0x80 <= low <= high < 0xFF.
  unsigned between_high(unsigned char low, unsigned char high) const {
#if defined(__SSE2__)
    // As signed bytes these are the lowest: from -128 up.
    const __m128i to = _mm_cmplt_epi8(v_, _mm_set1_epi8(static_cast<char>(high + 1)));
    if (low == 0x80) return static_cast<unsigned>(_mm_movemask_epi8(to));
    const __m128i from = _mm_cmpgt_epi8(v_, _mm_set1_epi8(static_cast<char>(low - 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(from, to)));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] >= low && v_[i] <= high} << i;
    return mask;
#endif
  }

  /// The bytes of 0x80 and more.
  unsigned high_bytes() const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(v_));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] >= 0x80} << i;
    return mask;
#endif
  }

  /// The bytes with a-z made A-Z and control bytes (below 0x20) made blanks;
  /// bytes from 0x80 up stay as they are.
  void normalized(unsigned char* out) const {
#if defined(__SSE2__)
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v_, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v_, _mm_set1_epi8('z' + 1)));
    const __m128i upper = _mm_sub_epi8(v_, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    const __m128i control = _mm_and_si128(_mm_cmpgt_epi8(v_, _mm_set1_epi8(-1)), _mm_cmplt_epi8(v_, _mm_set1_epi8(0x20)));
    const __m128i blanked = _mm_or_si128(_mm_andnot_si128(control, upper), _mm_and_si128(control, _mm_set1_epi8(' ')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), blanked);
#else
    for (unsigned i = 0; i < 16; ++i)
      out[i] = v_[i] >= 'a' && v_[i] <= 'z' ? v_[i] - 32 : v_[i] < 0x20 ? ' ' : v_[i];
#endif
  }

  /// Writes 16 bytes to `out`: the first `n` (at most 16) of these, then blanks.
  void store_first(std::size_t n, unsigned char* out) const {
#if defined(__SSE2__)
    const __m128i order = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)), order);
    const __m128i blanks = _mm_set1_epi8(' ');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(kept, v_), _mm_andnot_si128(kept, blanks)));
#else
    for (std::size_t i = 0; i < 16; ++i) out[i] = i < n ? v_[i] : ' ';
#endif
  }

  /// The same bytes with every `from` made `to`.
  Block16 replaced(unsigned char from, unsigned char to) const {
    Block16 result = *this;
#if defined(__SSE2__)
    const __m128i hit = _mm_cmpeq_epi8(v_, _mm_set1_epi8(static_cast<char>(from)));
    result.v_ = _mm_or_si128(_mm_andnot_si128(hit, v_), _mm_and_si128(hit, _mm_set1_epi8(static_cast<char>(to))));
#else
    for (unsigned char& b : result.v_)
      if (b == from) b = to;
#endif
    return result;
  }

  /// The bytes from 0x20 to 0x5F: printable, no lower-case letter, nothing
  /// from 0x80 up. Such a byte goes into a log line as it is.
  unsigned plain() const {
#if defined(__SSE2__)
    const __m128i from_blank = _mm_cmpgt_epi8(v_, _mm_set1_epi8(0x1F));  // bytes from 0x80 are below
    const __m128i below_grave = _mm_cmplt_epi8(v_, _mm_set1_epi8(0x60));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(from_blank, below_grave)));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= unsigned{v_[i] >= 0x20 && v_[i] < 0x60} << i;
    return mask;
#endif
  }

  /// The first `size` bytes (at most 16) with a-z made A-Z, the rest zero,
  /// as two words, the first byte lowest.
  void upper_prefix(std::size_t size, std::uint64_t& low, std::uint64_t& high) const {
#if defined(__SSE2__)
    const __m128i from_a = _mm_cmpgt_epi8(v_, _mm_set1_epi8('a' - 1));
    const __m128i to_z = _mm_cmplt_epi8(v_, _mm_set1_epi8('z' + 1));
    const __m128i lower = _mm_and_si128(_mm_and_si128(from_a, to_z), _mm_set1_epi8(0x20));
    const __m128i upper = _mm_sub_epi8(v_, lower);
    low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(upper));
    high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(upper, upper)));
#else
    unsigned char bytes[16];
    for (unsigned i = 0; i < 16; ++i) bytes[i] = v_[i] >= 'a' && v_[i] <= 'z' ? v_[i] - 32 : v_[i];
    std::memcpy(&low, bytes, 8);
    std::memcpy(&high, bytes + 8, 8);
#endif
    low &= block16_detail::kPrefix[size].low;
    high &= block16_detail::kPrefix[size].high;
  }

  /// A mask of the first `n` bytes (n at most 16).
  static constexpr unsigned first(std::size_t n) { return (1u << n) - 1; }

 private:
#if defined(__SSE2__)
  __m128i v_;
#else
  unsigned char v_[16];
#endif
};

/// The position of the lowest bit set in a mask that is not zero.
inline unsigned lowest_bit(unsigned mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

}  // namespace engine

#endif  // TORVANE_ENGINE_BLOCK16_H

#ifndef TORVANE_ENGINE_RECORD_H
#define TORVANE_ENGINE_RECORD_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
};
inline constexpr std::size_t kFieldCount = 13;

/// The ADIF name of each field, in the order of Field.
inline constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "QSO_DATE", "TIME_ON", "FREQ",       "BAND",     "CALL",    "MODE",     "RST_RCVD",
    "RST_SENT", "NAME",    "QTH",        "GRIDSQUARE", "QSL_RCVD", "QSL_SENT"};

/// One contact as the reader hands it to the line builder. A value is
/// trimmed, its ASCII letters upper-cased, its other control bytes turned into
/// spaces, and it is in the log's code page; an empty value means the field is
/// missing.
struct Record {
  std::array<std::string, kFieldCount> values;

  const std::string& operator[](Field f) const { return values[static_cast<std::size_t>(f)]; }
  std::string& operator[](Field f) { return values[static_cast<std::size_t>(f)]; }
  void clear() {
    for (std::string& v : values) v.clear();
  }
};

}  // namespace engine

#endif  // TORVANE_ENGINE_RECORD_H

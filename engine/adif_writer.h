// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_ADIF_WRITER_H
#define TORVANE_ENGINE_ADIF_WRITER_H

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/band_plan.h"

namespace engine {

/// What the way back tells of a log beside its summary: the lines it left
/// out, then what the ADIF of a QSO holds otherwise than its line says. One
/// bit each, in the order the report lists them.
enum AdifNote : unsigned {
  kSkippedNoLayout = 1u << 0,   // a line without the log's layout, left out
  kSkippedBlank = 1u << 1,      // a line of spaces alone, left out
  kNoDateWritten = 1u << 2,     // no QSO_DATE
  kNoCallWritten = 1u << 3,     // no CALL
  kModeSAsSsb = 1u << 4,        // S, the letter of every mode the log has none for, written as SSB
  kModeSAsData = 1u << 5,       // S written as the data mode its frequency tells: a bit each, in DataMode's order
  kLastModeSAsData = kModeSAsData << (kDataModeCount - 1),
  kSatelliteSubBand = kLastModeSAsData << 1,  // on a satellite sub-band, written without PROP_MODE and SAT_NAME
  kKeptInAppField = kSatelliteSubBand << 1,   // a column's text that its field cannot take, kept in APP_TORVANE_...
  kQuestionMarksWritten = kKeptInAppField << 1,  // a byte that does not decode written as "?"
  kLastAdifNote = kQuestionMarksWritten,
};
inline constexpr std::size_t kAdifNoteCount = std::bit_width(static_cast<unsigned>(kLastAdifNote));
/// The notes that count QSOs; those before them count lines left out.
inline constexpr unsigned kQsoNotes = ~(kSkippedNoLayout | kSkippedBlank);

/// The note of an S written as `mode`.
constexpr unsigned mode_s_as(DataMode mode) { return kModeSAsData << static_cast<unsigned>(mode); }

static_assert(kAdifNoteCount <= 16, "room in the report for every note of the way back");

/// The ADIF version whose band table the way back uses.
inline constexpr std::string_view kAdifVersion = "3.1.4";

/// The header of an ADIF file made from the log `source_name`, at
/// `timestamp` ("YYYYMMDD HHMMSS", UTC): a line of text naming the program
/// and the log, ADIF_VER, PROGRAMID, PROGRAMVERSION, CREATED_TIMESTAMP and
/// <EOH>, each line ended by CR LF.
std::string adif_header(std::string_view source_name, std::string_view timestamp);

/// Appends "<NAME:LEN>VALUE " to `out`, LEN in bytes.
void append_adif_field(std::string_view name, std::string_view value, std::string& out);

/// Appends the ADIF record of a QSO line (its kLineLength columns) to `out`:
/// fields separated by a space, then <EOR> and CR LF, text in UTF-8.
/// `utf8`: the log is in UTF-8, not Windows-1250. A two-digit year up to
/// `current_year`'s last two digits is of this century, a larger one of
/// the last. Returns AdifNote bits.
unsigned write_adif_record(std::string_view columns, bool utf8, int current_year, std::string& out);

}  // namespace engine

#endif  // TORVANE_ENGINE_ADIF_WRITER_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_TEXTS_H
#define TORVANE_FRONT_TEXTS_H

// The programs' texts, the same on every toolkit, in UTF-8. "&" marks the
// access key of a caption.
#include "engine/version.h"

namespace front {

inline constexpr const char* kMainTitle = "Konwerter pliku ADIF do formatu logu Brantel";
inline constexpr const char* kSourceLabel = "Plik  źródłowy";
inline constexpr const char* kChooseCaption = "Wybierz";
inline constexpr const char* kAppendCaption = "Dopisz tylko &nowe QSO";
/// The log's row: its label, and what its empty box shows.
inline constexpr const char* kLogLabel = "Zapisz do logu";
inline constexpr const char* kLogHint = "obok pliku źródłowego";
inline constexpr const char* kSinceLabel = "Od dnia";
/// What the empty box "Od dnia" shows of the form its date takes.
inline constexpr const char* kSinceHint = "RRRR-MM-DD";
inline constexpr const char* kFollowCaption = "Śledź p&lik";
inline constexpr const char* kUdpCaption = "także z WSJT-X przez &UDP";
/// Where WSJT-X's datagrams are listened for when no address is given.
inline constexpr const char* kUdpDefault = "127.0.0.1:2237";
inline constexpr const char* kStartCaption = "&Start";
/// Start's caption while a source is followed.
inline constexpr const char* kStopCaption = "&Zatrzymaj";
inline constexpr const char* kEndCaption = "&Koniec";
inline constexpr const char* kInfoCaption = "&Info";
inline constexpr const char* kProgressTitle = "Postęp";

inline constexpr const char* kInfoBoxCaption = "Informacja o programie " TORVANE_PROGRAM_NAME;

inline constexpr const char* kVersionText = "Wersja " TORVANE_VERSION;
inline constexpr const char* kErrorCaption = "Błąd";
/// What leads every error on the console, and every line of the report.
inline constexpr const char* kErrorPrefix = "Błąd: ";
inline constexpr const char* kNotePrefix = "Uwaga: ";
inline constexpr const char* kDoneCaption = "Konwersja zakończona";
/// The caption of the window program's answers to --help and --version on
/// Windows, where it has no console.
inline constexpr const char* kProgramCaption = TORVANE_PROGRAM_NAME;
inline constexpr const char* kNoSourceText = "Brak pliku źródłowego!";
inline constexpr const char* kUnexpectedText =
    "Nieoczekiwany błąd programu; konwersję przerwano. Poprzedni log pozostał bez zmian.";

/// The open dialog's entries: what each shows and the names it lists (the
/// patterns ";"-separated; names of any case match). ADIF 3 programs name
/// their logs .adif as often as .adi.
struct FileFilter {
  const char* name;
  const char* pattern;
};
/// The first is the one the dialog starts with; a log (.lxt) is converted
/// back into ADIF.
inline constexpr FileFilter kFileFilters[] = {{"ADIF file (*.ADI *.ADIF)", "*.ADI;*.ADIF"},
                                              {"Log Brantel (*.LXT)", "*.LXT"},
                                              {"All files (*.*)", "*.*"}};

/// The Info box's text: a line a piece, an empty line before the version.
const char* info_text();

}  // namespace front

#endif  // TORVANE_FRONT_TEXTS_H

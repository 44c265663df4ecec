// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_WINDOW_REQUEST_H
#define TORVANE_FRONT_WINDOW_REQUEST_H

#include <optional>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "front/outcome.h"

namespace front {

/// What the main window's controls ask of a run: its options, or the box
/// that says why it cannot start.
struct WindowRequest {
  engine::Options options;
  std::optional<Message> refusal;
};

/// The request of the check box "Dopisz tylko nowe QSO" (`append`) and the
/// box "Od dnia" (`since`: empty for every QSO, else YYYY-MM-DD, blanks and
/// tabs at either end aside; any other text is refused whole).
WindowRequest window_request(bool append, const std::string& since);

/// The sources that Edit1 names, as the platforms' open dialogs write them:
/// a text that does not start with a double quote is one path, whole, as it
/// stands (blanks in it and all); one that does (blanks before it aside) is
/// a list of paths, each in double quotes, separated by blanks: `"C:\a.adi"
/// "C:\b.adi"`. Empty entries ("") are left out, a path given twice is kept
/// once. A quote not closed, or a text between the quoted paths, is refused
/// whole (the box that says why).
struct SourceList {
  std::vector<std::string> sources;
  std::optional<Message> refusal;
};
SourceList read_sources(const std::string& edit1);
/// Edit1's text for `sources`: one path as it is, several each in double
/// quotes, separated by a blank; read_sources gives them back.
std::string join_sources(const std::vector<std::string>& sources);
/// The log box's text as a path: blanks and tabs at either end aside, and a
/// pair of double quotes around it (as "Copy as path" gives it); empty: the
/// log beside each source.
std::string log_path(const std::string& log_box);

/// What Start (or Enter in a box) does with the controls' values: the
/// sources in Edit1, the check box "Dopisz tylko nowe QSO", the box "Od
/// dnia" and the log box (`log`: empty for the log beside each source). It
/// converts (its progress window through `display`), or refuses, and gives
/// the box that tells the outcome. Several sources go into the log given
/// in one run; without one, each into the log beside it (sources whose logs
/// have one name in one run), the box telling each run on a line of its own.
Message start_message(const std::string& edit1, bool append, const std::string& since,
                      engine::ProgressDisplay& display, const std::string& log = {});

/// Whether the check box "Dopisz tylko nowe QSO" has anything to do for the
/// sources named in Edit1: not for logs (.lxt), converted back into ADIF.
bool appends_apply(const std::string& edit1);

/// Where the open dialog starts: the folder of the (first) path in Edit1
/// where it names an existing one; with Edit1 empty, WSJT-X's log folder, or
/// JTDX's, in `data_folder` (%LOCALAPPDATA% on Windows, ~/.local/share
/// elsewhere) where one exists; otherwise empty, for the platform's own choice.
std::string dialog_folder(const std::string& edit1, const std::string& data_folder);

/// The open dialog's places: every folder of WSJT-X and JTDX in
/// `data_folder`, those of instances started with --rig-name ("WSJT-X -
/// IC7300", "JTDX - FT991") included: WSJT-X's first, then JTDX's, each
/// program's own folder before its instances', those by name. Full paths,
/// no separator at the end; none where `data_folder` is empty or holds none.
std::vector<std::string> dialog_places(const std::string& data_folder);

}  // namespace front

#endif  // TORVANE_FRONT_WINDOW_REQUEST_H

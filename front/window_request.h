// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_WINDOW_REQUEST_H
#define TORVANE_FRONT_WINDOW_REQUEST_H

#include <optional>
#include <string>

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

/// What Start (or Enter in a box) does with the controls' values: the path
/// in Edit1, the check box "Dopisz tylko nowe QSO" and the box "Od dnia".
/// It converts (its progress window through `display`), or refuses, and
/// gives the box that tells the outcome.
Message start_message(const std::string& edit1, bool append, const std::string& since,
                      engine::ProgressDisplay& display);

/// Whether the check box "Dopisz tylko nowe QSO" has anything to do for the
/// source named in Edit1: not for a log (.lxt), converted back into ADIF.
bool appends_apply(const std::string& edit1);

/// Where the open dialog starts: the folder of the path in Edit1 where it
/// names an existing one; with Edit1 empty, WSJT-X's log folder, or JTDX's,
/// in `data_folder` (%LOCALAPPDATA% on Windows, ~/.local/share elsewhere)
/// where one exists; otherwise empty, for the platform's own choice.
std::string dialog_folder(const std::string& edit1, const std::string& data_folder);

}  // namespace front

#endif  // TORVANE_FRONT_WINDOW_REQUEST_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_KEYS_H
#define TORVANE_FRONT_KEYS_H

namespace front {

/// The character the Enter key types (CR): in the edit box it starts the
/// run, as Start does.
inline constexpr char kEnterKey = '\r';

}  // namespace front

#endif  // TORVANE_FRONT_KEYS_H

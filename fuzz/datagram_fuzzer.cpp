// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Any bytes, read as a datagram of WSJT-X's, give a QSO, another message or
// a malformed one, never a crash, a read past their end or a hang; a QSO's
// text is never empty.
#include <cstdint>
#include <cstdlib>

#include "engine/wsjtx_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::WsjtxMessage message = engine::read_wsjtx_message(data, size);
  if (message.kind == engine::WsjtxMessage::Kind::Qso && message.adif.empty()) std::abort();
  if (message.kind != engine::WsjtxMessage::Kind::Qso && !message.adif.empty()) std::abort();
  return 0;
}

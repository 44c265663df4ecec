// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_WSJTX_MESSAGE_H
#define TORVANE_ENGINE_WSJTX_MESSAGE_H

// The datagrams WSJT-X and JTDX send to other programs over UDP, as far as a
// log needs them: "Logged ADIF" (type 12) and "QSO Logged" (type 5). A
// datagram is the magic number 0xadbccbda, a schema number, the type and the
// sender's id, then the type's fields, in QDataStream's big-endian format (a
// byte array: a 32-bit length, 0xffffffff for a null one, then its bytes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct WsjtxMessage {
  enum class Kind {
    Qso,        ///< a QSO logged: `adif` holds it as an ADIF text of one record
    Other,      ///< a message of another type (heartbeat, status, decode, ...)
    Malformed,  ///< not a datagram of WSJT-X's, or one that ends too soon
  };
  Kind kind = Kind::Malformed;
  std::uint32_t type = 0;
  std::string id;    ///< the sender's id ("WSJT-X"), as sent
  std::string adif;  ///< Qso: UTF-8, as WSJT-X writes it
};

/// The QSO of a "Logged ADIF" (its ADIF text, as sent; null or empty:
/// Malformed) or of a "QSO Logged" (a record built of its call, grid,
/// frequency in MHz, mode, reports, name and time on, read as UTC whatever
/// kind of time it is marked). Schemas 2 and 3 are read; a higher one as 3. Never
/// reads past `size` bytes.
WsjtxMessage read_wsjtx_message(const unsigned char* data, std::size_t size);

}  // namespace engine

#endif  // TORVANE_ENGINE_WSJTX_MESSAGE_H

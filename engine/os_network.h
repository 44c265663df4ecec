// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_OS_NETWORK_H
#define TORVANE_ENGINE_OS_NETWORK_H

// The system's datagram socket: WSJT-X's and JTDX's UDP messages received
// on an IPv4 address and port, a multicast group joined (Linux's sockets;
// Winsock on Windows).

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/os_files.h"  // ErrorCode

namespace engine {
namespace platform {

/// A UDP socket that takes the datagrams sent to an IPv4 address and port.
class DatagramSocket {
 public:
  DatagramSocket() = default;
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;
  DatagramSocket(DatagramSocket&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}
  /// (The socket this held goes with `other`.)
  DatagramSocket& operator=(DatagramSocket&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
  }

  /// Listens on `address` (host order) and `port`. A multicast group
  /// (224.0.0.0/4) is joined on the loopback and, with `lan`, on the other
  /// interfaces (POSIX: every IPv4 one that is up; Windows: the system's
  /// default), the port shared with other programs that listen to it
  /// (SO_REUSEADDR, and SO_REUSEPORT where it exists); `joined` tells on how
  /// many interfaces. Any other address is bound alone (SO_EXCLUSIVEADDRUSE
  /// on Windows): a port another program holds is an error.
  ErrorCode listen(std::uint32_t address, std::uint16_t port, bool lan, int& joined);
  /// The next datagram waiting, into `into`: its size (cut to `size`), or
  /// -1 when none waits.
  std::int64_t receive(unsigned char* into, std::size_t size);
  /// Waits up to `milliseconds` for a datagram: whether one waits now.
  bool wait_for_datagram(int milliseconds) const;
  /// The size of the system's buffer for datagrams not yet taken (listen()
  /// asks for kReceiveBuffer; Linux caps it at net.core.rmem_max).
  int receive_buffer() const;
  static constexpr int kReceiveBuffer = 8 * 1024 * 1024;
  std::intptr_t handle() const { return socket_; }
  bool open() const { return socket_ != -1; }

 private:
  std::intptr_t socket_ = -1;
};

/// Whether `error` says an address is in use by another program.
bool address_in_use(ErrorCode error);

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_OS_NETWORK_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_BUFFERS_H
#define TORVANE_ENGINE_BUFFERS_H

#include <cstddef>
#include <memory>

#include "engine/platform.h"

namespace engine {

/// A buffer of `size` bytes, its pages had at once: it is written soon and whole.
template <typename Byte>
std::unique_ptr<Byte[]> new_buffer(std::size_t size) {
  auto buffer = std::make_unique_for_overwrite<Byte[]>(size);
  platform::prepare_memory(buffer.get(), size);
  return buffer;
}

}  // namespace engine

#endif  // TORVANE_ENGINE_BUFFERS_H

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_BUFFERS_H
#define TORVANE_ENGINE_BUFFERS_H

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/os_threads.h"

namespace engine {

/// A buffer of `size` bytes, its pages had at once: it is written soon and whole.
template <typename Byte>
std::unique_ptr<Byte[]> new_buffer(std::size_t size) {
  auto buffer = std::make_unique_for_overwrite<Byte[]>(size);
  platform::prepare_memory(buffer.get(), size);
  return buffer;
}

/// Frees what calloc() gave.
struct FreeMemory {
  void operator()(void* memory) const noexcept { std::free(memory); }
};
template <typename T>
using ZeroedBuffer = std::unique_ptr<T[], FreeMemory>;

/// A buffer of `count` zeros, its pages had at once. Large ones come from
/// the system already zero, and nothing writes the zeros again.
template <typename T>
ZeroedBuffer<T> new_zeroed_buffer(std::size_t count) {
  static_assert(std::is_trivial_v<T>, "zeros make a value of it");
  ZeroedBuffer<T> buffer(static_cast<T*>(std::calloc(count, sizeof(T))));
  if (!buffer) throw std::bad_alloc();
  platform::prepare_memory(buffer.get(), count * sizeof(T));
  return buffer;
}

}  // namespace engine

#endif  // TORVANE_ENGINE_BUFFERS_H

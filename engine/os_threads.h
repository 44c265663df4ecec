// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_OS_THREADS_H
#define TORVANE_ENGINE_OS_THREADS_H

// The system's calls that place a worker thread and give a buffer its pages
// (Linux: sched_getcpu, sched_setaffinity, MADV_POPULATE_WRITE), used by
// engine/worker and engine/buffers; where the system has no such call
// (Windows, here) nothing happens.

#include <cstddef>

namespace engine {
namespace platform {

/// The processor the calling thread runs on now, or -1 where the system does
/// not tell.
int current_processor() noexcept;

/// Moves the calling thread off `processor` (from current_processor()) and
/// keeps it off, onto any other it could run on when this was first called
/// in it; nothing happens when there is no other, or where the system has no
/// such call. Called again with another processor, it may go back.
void keep_off_processor(int processor) noexcept;

/// Has the system give the pages of `size` bytes at `data` (new memory,
/// about to be written) at once, instead of one page fault at a time as they
/// are first written, which on some machines costs more than the writing. A
/// hint: where the system has no such call, nothing happens.
void prepare_memory(void* data, std::size_t size) noexcept;

}  // namespace platform
}  // namespace engine

#endif  // TORVANE_ENGINE_OS_THREADS_H

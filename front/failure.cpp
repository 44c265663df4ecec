// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/failure.h"

#include <new>

#include "engine/io_error.h"
#include "front/texts.h"

namespace front {

std::string failure_text(const std::exception& error) {
  if (dynamic_cast<const engine::IoError*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return "Za mało pamięci, by dokończyć konwersję. Poprzedni log pozostał bez zmian.";
  return kUnexpectedText;
}

}  // namespace front

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/texts.h"

#include "engine/version.h"

namespace front {

const char* info_text() {
  return "Program ten służy do konwersji danych\n"
         "zapisanych w formacie ADIF do formatu\n"
         "wymaganego przez log Brantel.\n"
         "\n"
         "Wersja " TORVANE_VERSION;
}

}  // namespace front

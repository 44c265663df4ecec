# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# Copies the text file IN to OUT with CR LF line ends, for Windows' editors.
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# Writes the users' CZYTAJ.txt as Notepad shows it right on every Windows:
# Windows-1250, lines ended by CR LF.
#   cmake -DIN=CZYTAJ.txt -DOUT=build/CZYTAJ.txt -DVERSION=2.00 -P make_readme.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.utf8 "${text}")
execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1250 ${OUT}.utf8 OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
file(REMOVE ${OUT}.utf8)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${IN} holds a character that Windows-1250 lacks")
endif()

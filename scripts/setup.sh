#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# Installs from Debian's packages whatever the build lacks. Sourced by ./run and ./run-tests.
# Usage: install_missing PACKAGE...
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instaluję brakujące pakiety: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Qt's own Polish texts for its standard dialogs come with qt6-translations-l10n;
# Python draws the icon; dpkg-dev computes the Debian package's dependencies.
BUILD_PACKAGES=(cmake make g++ libgtest-dev qt6-base-dev libgl-dev fonts-dejavu-core qt6-translations-l10n python3
                dpkg-dev)
# The Debian package's test runs lintian on it.
PACKAGE_CHECK_PACKAGES=(lintian)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The test of two listeners of one multicast group makes a network namespace
# of its own (unshare, util-linux's) and sets its loopback up with ip.
TEST_PACKAGES=(iproute2)
# The Windows programs: the mingw-w64 compiler with POSIX threads, Python for
# the icon, GoogleTest's sources to build the tests with it, Wine to run them
# and Xvfb to show the window's, NSIS to make the installer; zip's own is CMake's.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 python3 googletest wine64 xvfb nsis
                  xauth)

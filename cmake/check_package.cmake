# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# Makes the Debian package of the build in BUILD and fails unless it holds
# what a desktop needs, depends on what the programs need, and lintian finds
# no error or warning in it.
#   cmake -DBUILD=build -DLINTIAN=/usr/bin/lintian -P check_package.cmake
cmake_minimum_required(VERSION 3.25)
set(into ${BUILD}/package-check)
file(REMOVE_RECURSE ${into})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${into}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${into}/*.deb)
if(NOT status EQUAL 0 OR NOT packages MATCHES "/torvane_[0-9.]+_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "no package made: ${output}")
endif()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(file
    usr/bin/torvane usr/bin/adif2lxt usr/bin/lxt2adif usr/share/applications/torvane.desktop
    usr/share/icons/hicolor/scalable/apps/torvane.svg usr/share/icons/hicolor/16x16/apps/torvane.png
    usr/share/icons/hicolor/256x256/apps/torvane.png usr/share/mime/packages/torvane.xml
    usr/share/metainfo/torvane.metainfo.xml usr/share/man/man1/adif2lxt.1.gz usr/share/man/man1/lxt2adif.1.gz usr/share/man/man1/torvane.1.gz
    usr/share/doc/torvane/copyright usr/share/doc/torvane/changelog.gz)
  if(NOT contents MATCHES " \\./${file}\n")
    message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${packages} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
foreach(package qt6-translations-l10n qt6-qpa-plugins libqt6widgets6 libc6)
  if(NOT depends MATCHES "(^|, )${package}( |,|\n)")
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()

if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed (apt-get install lintian)")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${packages}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian: ${output}")
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it built the package: CPack gives any package with a library below /usr/lib
# maintainer scripts that run ldconfig, but the FTP module in /usr/lib/quillory/ is loaded by its
# path and is no library of the system's. The scripts are taken out again and the package rebuilt.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script IN ITEMS postinst postrm)
        set(path ${tree}/DEBIAN/${script})
        if(EXISTS ${path})
            file(STRINGS ${path} lines)
            list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|\tldconfig|fi|)$")
            if(lines)
                message(FATAL_ERROR "${script} of ${package} does more than run ldconfig: ${lines}")
            endif()
            file(REMOVE ${path})
        endif()
    endforeach()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()

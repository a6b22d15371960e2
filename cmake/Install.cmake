# Where `cmake --install` and the Debian package put things, under the usual prefix:
#   bin/                                    tarnwick-cli, and tarnwick when the window is built
#   share/tarnwick/                         the shipped data of data/share/ (help pages,
#                                           Tips.dat, sounds), found at run time beside bin/
#   share/applications/, share/metainfo/    the window's desktop entry and AppStream file
#   share/icons/hicolor/scalable/apps/      the program's icon
#   share/man/man1/                         the manual pages, compressed
#   share/bash-completion/completions/      completion for tarnwick-cli
# Included last, once every target is known.
include(GNUInstallDirs)

install(TARGETS tarnwick-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(TARNWICK_MAN_PAGES tarnwick-cli)
if(TARGET tarnwick)
  install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/org.quorvane.Tarnwick.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/org.quorvane.Tarnwick.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  list(APPEND TARNWICK_MAN_PAGES tarnwick)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tarnwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/tarnwick-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/share)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/share/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick)
endif()

# Manual pages are installed compressed, as Debian keeps them (gzip -n: no name or time in
# the file, so that two builds give the same bytes).
find_program(GZIP gzip REQUIRED)
set(compressed_pages)
foreach(page ${TARNWICK_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "'${GZIP}' -9 -n -c '${source}' > '${output}'"
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed_pages ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@quorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "network tool kit: ping, trace route, finger, whois, DNS, time and scans")
set(CPACK_PACKAGE_DESCRIPTION
    "Nine network client functions (Ping, TraceRoute, Finger, WhoIs, NSLookUp, Quote Of The\n\
Day, Time, NetScanner, DBScanner), a POP3 mail check, keep-alive and bookmarks, with a log\n\
and a packet trace file per function. tarnwick-cli runs every function from the command\n\
line and writes its results as text, JSON or CSV.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_VERSION 2.5~beta3)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The TLS library is loaded when a mail account's TLS session first starts, and the bus library
# when the dial-up service is first made, so the computed dependencies cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3, libsystemd0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
# Dial-up is offered through NetworkManager when it is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS network-manager)
set(CPACK_STRIP_FILES ON)
include(CPack)

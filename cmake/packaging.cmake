# Installation and the Debian package "veskarin" (cmake --install, cpack -G DEB).
#
# Installs the program and its companion, the desktop entry, the icon in the hicolor theme
# (the SVG and PNGs rendered from it at build time by rsvg-convert), the manual pages in
# English and Russian, the operators' guide rendered to HTML with its pictures and the sample
# responses (both in /usr/share/veskarin, since the program opens them), and the licence.

include(GNUInstallDirs)

# The package's maintainer is the project; the address is set when packaging
# (scripts/package.sh takes it from VESKARIN_MAINTAINER_EMAIL).
set(VESKARIN_MAINTAINER_EMAIL "veskarin@users.noreply.c-seed-8081f566.example"
  CACHE STRING "Address of the Maintainer field of the Debian package")
set(VESKARIN_PACKAGE_MAINTAINER "Veskarin developers <${VESKARIN_MAINTAINER_EMAIL}>")

set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# ---- files made at build time ----------------------------------------------------------------
set(pkg_generated)

# Manual pages (English, and Russian under ru/) and the Debian changelog, compressed without a
# time stamp.
# The README of the installed package (packaging/README.md, for the installed user, not the
# source tree's) and the project's changelog too, as Debian's policy wants documents.
foreach(source man/veskarin.1 man/veskarin-cli.1 man/ru/veskarin.1 man/ru/veskarin-cli.1 changelog
               README.md ../CHANGELOG.md)
  get_filename_component(name ${source} NAME)
  get_filename_component(source_dir ${source} DIRECTORY)
  if(source_dir STREQUAL "..")
    set(source_dir "")
  endif()
  set(output ${pkg_out}/${source_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/${source_dir}
    COMMAND gzip -9nc ${pkg_src}/${source} > ${output}
    DEPENDS ${pkg_src}/${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND pkg_generated ${output})
endforeach()

# The operators' guide as HTML (cmark-gfm), with its pictures beside it, in the build tree
# where the program run from there finds it.
find_program(CMARK_GFM cmark-gfm)
set(guide_out ${pkg_out}/guide)
if(CMARK_GFM)
  # The guide's own pictures (the Russian windows), not the English ones of the README.
  file(GLOB guide_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png)
  add_custom_command(OUTPUT ${guide_out}/guide.ru.html
    COMMAND ${CMAKE_COMMAND} -DCMARK=${CMARK_GFM} -DINPUT=${CMAKE_SOURCE_DIR}/docs/guide.ru.md
            -DOUTPUT=${guide_out}/guide.ru.html "-DTITLE=Veskarin: руководство оператора"
            -P ${CMAKE_SOURCE_DIR}/cmake/render_guide.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${guide_out}/screenshots
    COMMAND ${CMAKE_COMMAND} -E copy ${guide_pictures} ${guide_out}/screenshots
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide.ru.md ${CMAKE_SOURCE_DIR}/cmake/render_guide.cmake
            ${guide_pictures}
    COMMENT "Rendering the operators' guide to HTML"
    VERBATIM)
  list(APPEND pkg_generated ${guide_out}/guide.ru.html)
else()
  message(WARNING "cmark-gfm not found (Debian package cmark-gfm): the guide is not rendered")
endif()

# The icon at the usual hicolor sizes.
set(VESKARIN_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size ${VESKARIN_ICON_SIZES})
    set(png ${pkg_out}/icons/${size}x${size}/veskarin.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/resources/veskarin.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/resources/veskarin.svg
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND pkg_generated ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): "
    "only the scalable icon is installed")
endif()

add_custom_target(veskarin_package_files ALL DEPENDS ${pkg_generated})

# Installing builds only what it installs (scripts/package.sh builds those targets), not the
# tests and benchmarks of the whole tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# ---- what is installed -----------------------------------------------------------------------
install(TARGETS veskarin veskarin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg_src}/veskarin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/veskarin.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg_out}/man/veskarin.1.gz ${pkg_out}/man/veskarin-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg_out}/man/ru/veskarin.1.gz ${pkg_out}/man/ru/veskarin-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/veskarin)
install(FILES ${pkg_src}/copyright DESTINATION ${doc_dir})
install(FILES ${pkg_out}/changelog.gz ${pkg_out}/README.md.gz ${pkg_out}/CHANGELOG.md.gz
  DESTINATION ${doc_dir})

set(data_dir ${CMAKE_INSTALL_DATADIR}/veskarin)
install(DIRECTORY ${guide_out}/ DESTINATION ${data_dir}/guide OPTIONAL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${data_dir}/samples
  PATTERN ".gitattributes" EXCLUDE
  PATTERN "store.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)

# ---- the Debian package ----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskarin)
set(CPACK_PACKAGE_VENDOR "Veskarin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "instrument responses of seismic channels in an ODBC database")
set(CPACK_PACKAGE_DESCRIPTION
"Veskarin keeps the instrument responses of a seismic network (SAC pole-zero
text and FAP frequency-amplitude-phase tables) in a relational database
reached through ODBC, one row per network, location, station, channel and
start of validity. Operators load response files with their validity
intervals, browse, export, delete and re-date stored rows, and compute,
plot, save and print the amplitude-frequency response of a channel.

The package holds the program veskarin (its interface in Russian and
English), the command-line companion veskarin-cli, the operators' guide in
Russian and sample responses. It works with PostgreSQL, MariaDB/MySQL and
SQLite; on a first start it offers a SQLite database of its own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESKARIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the shared libraries the programs link (the Qt 6 runtime, unixODBC's driver manager
# and installer libraries, libsodium), as dpkg-shlibdeps finds them.  Recommended: the three
# ODBC drivers, Qt's own Russian texts, unixODBC's tools (isql, which the README uses to
# test a data source, and odbcinst), and the system's certificates for https to data centres.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "odbc-postgresql, odbc-mariadb, libsqliteodbc, qt6-translations-l10n, unixodbc, odbcinst, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

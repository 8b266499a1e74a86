# The Debian package: cd build/release && cpack -G DEB gives zendrak_0.92_amd64.deb. CPack alone leaves a few
# things to do for a package that lintian accepts: the manual pages compressed with gzip -9n, a copyright file in
# Debian's format, a changelog.Debian.gz, stripped binaries and no RPATH. The package holds the install of
# cmake --install less the plain manual pages (component handbuch), plus the component debian, which only the
# package installs (EXCLUDE_FROM_ALL keeps it out of a plain cmake --install).
find_program(ZENDRAK_GZIP gzip)
if(NOT ZENDRAK_GZIP)
  message(STATUS "gzip not found: no Debian package")
  return()
endif()

set(deb_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(deb_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/zendrak)

# copyright: the MIT text of LICENSE under a header in the machine-readable format (Debian calls it Expat).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE lizenz)
string(FIND "${lizenz}" "Permission is hereby granted" anfang)
string(SUBSTRING "${lizenz}" ${anfang} -1 lizenz)
string(STRIP "${lizenz}" lizenz)
string(REPLACE "\n\n" "\n.\n" lizenz "${lizenz}")
string(REPLACE "\n" "\n " lizenz "${lizenz}")
file(CONFIGURE OUTPUT ${deb_dir}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zendrak
Upstream-Contact: zendrak authors <zendrak@example.org>

Files: *
Copyright: 2026 the zendrak authors
License: Expat
 ${lizenz}
")

# changelog.Debian: one entry for this version; a fixed date keeps the package reproducible.
file(CONFIGURE OUTPUT ${deb_dir}/changelog.Debian CONTENT
"zendrak (${PROJECT_VERSION}) unstable; urgency=medium

  * Package release ${PROJECT_VERSION}.

 -- zendrak authors <zendrak@example.org>  Sat, 12 Dec 2026 12:00:00 +0000
")

# Compressed copies of the manual pages (cmake/handbuch.cmake), made by the build: gzip -9n stores neither name
# nor time stamp.
set(deb_gz)
foreach(datei verzeichnis name IN ZIP_LISTS handbuch_dateien handbuch_verzeichnisse handbuch_namen)
  set(ziel ${deb_dir}/man/${verzeichnis}/${name}.gz)
  add_custom_command(OUTPUT ${ziel}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${deb_dir}/man/${verzeichnis}
    COMMAND sh -c "'${ZENDRAK_GZIP}' -9n -c '${datei}' > '${ziel}'"
    DEPENDS ${datei} VERBATIM)
  install(FILES ${ziel} DESTINATION ${CMAKE_INSTALL_MANDIR}/${verzeichnis} COMPONENT debian EXCLUDE_FROM_ALL)
  list(APPEND deb_gz ${ziel})
endforeach()
add_custom_command(OUTPUT ${deb_dir}/changelog.Debian.gz
  COMMAND sh -c "${ZENDRAK_GZIP} -9n -c '${deb_dir}/changelog.Debian' > '${deb_dir}/changelog.Debian.gz'"
  DEPENDS ${deb_dir}/changelog.Debian VERBATIM)
add_custom_target(debian_dateien ALL DEPENDS ${deb_gz} ${deb_dir}/changelog.Debian.gz)

install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.Debian.gz DESTINATION ${deb_docdir} COMPONENT debian
  EXCLUDE_FROM_ALL)

# No RPATH: the program links the kernel statically, and an install drops the build tree's RPATH.

set(CPACK_PACKAGE_NAME zendrak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zendrak authors")
set(CPACK_PACKAGE_CONTACT "zendrak authors <zendrak@example.org>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# /usr as the install prefix itself (not only a staging path), so that mgkern.pc, filled in at install time,
# names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};zendrak;Unspecified;/;${CMAKE_BINARY_DIR};zendrak;debian;/")
set(CPACK_DEBIAN_PACKAGE_NAME zendrak)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zendrak authors <zendrak@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module runs only in the Python it was built for.
if(TARGET mgkern_python)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= ${ZENDRAK_PYTHON_VERSION}), python3 (<< ${ZENDRAK_PYTHON_BIS})")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "molar masses and synthesis consumption for peptide chemistry
zendrak weighs a peptide given in one-letter code, or any chemical formula:
it prints the average and the monoisotopic molar mass, the sum formula, and
the sum formula and mass with the Fmoc side-chain protecting groups. For a
given scale it reports what an Fmoc peptide synthesizer consumes: protected
amino acids, resin, activator, base, deprotection solution and DMF, also
summed over a file of many peptides. Output is plain German text.
.
The package also holds the formula kernel as the static library mgkern, with
its C header, pkg-config file and CMake package, and the Python module mgkern,
which gives scripts the same masses, results and consumption report.")
include(CPack)

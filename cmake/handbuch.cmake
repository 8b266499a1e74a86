# The manual pages are written in scdoc (doc/*.scd). When scdoc is installed the build makes the pages from
# their sources; without it the committed pages in doc/ are installed, so a build never needs the tool. A test
# (where scdoc is present) keeps the committed pages equal to what their sources give.
#
# Sets three lists, one item per page: handbuch_dateien (the page to install), handbuch_verzeichnisse (its folder
# under MANDIR) and handbuch_namen (its installed name).
find_program(ZENDRAK_SCDOC scdoc)
# scdoc dates a page by SOURCE_DATE_EPOCH, else by the day of the build: the release's date keeps the pages
# equal to the committed ones on any day.
set(handbuch_datum 1797076800)  # 2026-12-12 12:00 UTC, as in the package's changelog

set(handbuch_dateien)
set(handbuch_verzeichnisse)
set(handbuch_namen)
foreach(seite zendrak.1:man1:zendrak.1 zendrak.de.1:de/man1:zendrak.1 mgkern.3:man3:mgkern.3)
  string(REPLACE ":" ";" teile ${seite})
  list(GET teile 0 datei)
  list(GET teile 1 verzeichnis)
  list(GET teile 2 name)
  set(datei_pfad ${PROJECT_SOURCE_DIR}/doc/${datei})
  if(ZENDRAK_SCDOC)
    set(datei_pfad ${CMAKE_CURRENT_BINARY_DIR}/handbuch/${datei})
    add_custom_command(OUTPUT ${datei_pfad}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/handbuch
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${handbuch_datum}
        sh -c "'${ZENDRAK_SCDOC}' < '${PROJECT_SOURCE_DIR}/doc/${datei}.scd' > '${datei_pfad}'"
      DEPENDS ${PROJECT_SOURCE_DIR}/doc/${datei}.scd VERBATIM)
  endif()
  list(APPEND handbuch_dateien ${datei_pfad})
  list(APPEND handbuch_verzeichnisse ${verzeichnis})
  list(APPEND handbuch_namen ${name})
endforeach()

if(ZENDRAK_SCDOC)
  add_custom_target(handbuch ALL DEPENDS ${handbuch_dateien})
endif()

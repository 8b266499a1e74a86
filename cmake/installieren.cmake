# cmake --install: the program, the kernel library with its header, pkg-config and CMake package files, the
# manual pages, the bash completion and the documentation. Any prefix (--prefix) and DESTDIR work.
include(CMakePackageConfigHelpers)

install(TARGETS zendrak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS mgkern EXPORT mgkernZiele
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES mgkern/mgkern.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# find_package(mgkern 0.92) gives mgkern::mgkern; any 0.x from 0.92 on is accepted.
set(mgkern_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/mgkern)
install(EXPORT mgkernZiele NAMESPACE mgkern:: FILE mgkernTargets.cmake DESTINATION ${mgkern_cmakedir})
configure_package_config_file(cmake/mgkernConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/mgkernConfig.cmake
  INSTALL_DESTINATION ${mgkern_cmakedir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/mgkernConfigVersion.cmake
  VERSION ${PROJECT_VERSION}.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/mgkernConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/mgkernConfigVersion.cmake
  DESTINATION ${mgkern_cmakedir})

# mgkern.pc names the prefix given at install time, not the one configured: the template is filled in by the
# install step itself.
foreach(art LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${art}}")
    set(pc_${art} "${CMAKE_INSTALL_${art}}")
  else()
    set(pc_${art} "\${prefix}/${CMAKE_INSTALL_${art}}")
  endif()
endforeach()
set(pc_prefix "@CMAKE_INSTALL_PREFIX@")
configure_file(cmake/mgkern.pc.in ${CMAKE_CURRENT_BINARY_DIR}/mgkern.pc.vorlage @ONLY)
install(CODE "configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/mgkern.pc.vorlage\"
  \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/mgkern.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/mgkern.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES README.md doc/zendrak.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages (cmake/handbuch.cmake) as plain files in a component of their own: the Debian package
# (cmake/paket.cmake) leaves this component out and installs gzip-compressed copies instead.
foreach(datei verzeichnis name IN ZIP_LISTS handbuch_dateien handbuch_verzeichnisse handbuch_namen)
  install(FILES ${datei} DESTINATION ${CMAKE_INSTALL_MANDIR}/${verzeichnis} RENAME ${name} COMPONENT handbuch)
endforeach()

install(FILES shell/zendrak.bash DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
  RENAME zendrak)

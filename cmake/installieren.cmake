# cmake --install: the program, the kernel library with its header, pkg-config and CMake package files, the
# manual pages (once doc/ has them) and the documentation. Any prefix (--prefix) and DESTDIR work.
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

# The manual pages, when doc/ holds them, as plain files in a component of their own: the Debian package
# (cmake/paket.cmake) leaves this component out and installs gzip-compressed copies instead.
if(EXISTS ${PROJECT_SOURCE_DIR}/doc/zendrak.1)
  install(FILES doc/zendrak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT handbuch)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/doc/zendrak.de.1)
  install(FILES doc/zendrak.de.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1 RENAME zendrak.1 COMPONENT handbuch)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/doc/mgkern.3)
  install(FILES doc/mgkern.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT handbuch)
endif()

# What `cmake --install` puts under a prefix for host and package authors: the two
# libraries, the public headers, the core's headers for packages, the help pages beside
# the core, the host program, a CMake package (find_package(Kivo): Kivo::kivo and
# Kivo::kvcore) and a pkg-config file (kivo.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KIVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kivo)

# Installed, the two libraries find each other beside themselves.
set_target_properties(kvcore kivo PROPERTIES INSTALL_RPATH "$ORIGIN")
target_include_directories(kvcore INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kivo>)
target_include_directories(kivo INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# Two export sets: a host in plain C takes libkivo.so alone; a package author in C++ takes
# the core as well, with the Qt it is made of.
install(TARGETS kivo EXPORT KivoTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS kvcore EXPORT KivoCoreTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/kivo/kivo.h ${PROJECT_SOURCE_DIR}/include/kivo/kivopackage.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/kvcore/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivo/kvcore
  FILES_MATCHING PATTERN "*.h")
# The core looks for its help pages in its own folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The host program loads ../lib/libkivo.so from its own folder, and reads projects with the
# core beside it.
set_target_properties(kivo-designer PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS kivo-designer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(kivo-run PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS kivo-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The environment reads its language files from the host program's folder.
install(FILES ${KIVO_LANGUAGE_FILES} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kivo-lang RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT KivoTargets NAMESPACE Kivo:: DESTINATION ${KIVO_INSTALL_CMAKEDIR})
install(EXPORT KivoCoreTargets NAMESPACE Kivo:: DESTINATION ${KIVO_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KivoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KivoConfig.cmake INSTALL_DESTINATION ${KIVO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KivoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KivoConfig.cmake ${CMAKE_BINARY_DIR}/KivoConfigVersion.cmake
  DESTINATION ${KIVO_INSTALL_CMAKEDIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/kivo.pc.in ${CMAKE_BINARY_DIR}/kivo.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kivo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The design environment: every room of the environment goes into one static library
# (linked by the tests), and libkivo.so wraps it, exporting only the host interface.
set(KIVO_ENV_ROOMS core host shell designer propertypanel projecttree registry preferences)
set(KIVO_ENV_SOURCES "")
foreach(room ${KIVO_ENV_ROOMS})
  file(GLOB_RECURSE room_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${room}/*.cpp ${PROJECT_SOURCE_DIR}/${room}/*.h)
  list(APPEND KIVO_ENV_SOURCES ${room_sources})
endforeach()
# The exported entry points live only in the shared library.
list(FILTER KIVO_ENV_SOURCES EXCLUDE REGEX "/host/exports/")
file(GLOB KIVO_ENV_RESOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.qrc)

add_library(kivo_env STATIC ${KIVO_ENV_SOURCES} ${KIVO_ENV_RESOURCES})
set_target_properties(kivo_env PROPERTIES AUTOMOC ON AUTORCC ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kivo_env PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(kivo_env PUBLIC kvcore Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Svg)
# The environment's own images, one SVG per image name and icon theme, under the
# library's image module. Qt makes the resources an object library of their own, so they
# reach every program and library that links the environment.
file(GLOB KIVO_ICON_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/IDKV_*.svg)
qt_add_resources(kivo_env kivo_icons PREFIX /kivo/icons BASE ${PROJECT_SOURCE_DIR}/resources/icons
  FILES ${KIVO_ICON_FILES})

file(GLOB KIVO_EXPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/exports/*.cpp)
if(KIVO_EXPORT_SOURCES)
  add_library(kivo SHARED ${KIVO_EXPORT_SOURCES} ${PROJECT_SOURCE_DIR}/include/kivo/kivo.h)
  set_target_properties(kivo PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(kivo PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kivo_env>")
  target_include_directories(kivo PUBLIC ${PROJECT_SOURCE_DIR}/include)
endif()

# Help pages sit in the installation folder, beside the core library.
file(GLOB_RECURSE KIVO_HELP_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/help/*)
add_custom_target(kivo-help ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/help ${CMAKE_BINARY_DIR}/lib/help
  DEPENDS ${KIVO_HELP_FILES}
  COMMENT "Copying the help pages")

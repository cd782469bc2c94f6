# The design environment: one static library per room, in the order they may link (each
# only to rooms before it), wrapped by libkivo.so in host/. The engine comes first: it
# stands on the core alone, below every room with a window.
foreach(room engine context registry core language shell designer propertypanel projecttree preferences preview runner host)
  add_subdirectory(${PROJECT_SOURCE_DIR}/${room})
endforeach()

# Help pages sit in the installation folder, beside the core library.
file(GLOB_RECURSE KIVO_HELP_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/help/*)
add_custom_target(kivo-help ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/help ${CMAKE_BINARY_DIR}/lib/help
  DEPENDS ${KIVO_HELP_FILES}
  COMMENT "Copying the help pages")

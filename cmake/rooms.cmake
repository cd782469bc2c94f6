# Each folder of the environment is one room: a static library with an explicit list of its
# sources, linked only to rooms declared before it, so the rooms form a graph without circles
# by construction. A room sees the headers of the rooms it links and no others: its include
# folder holds one link, named after the room, to the room's sources, so "designer/x.h" is
# found only where the designer room is linked, and an include that runs back up fails to
# compile.

function(kivo_room_include_dir name out)
  set(dir ${CMAKE_BINARY_DIR}/rooms/${name})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${dir}/${name} SYMBOLIC)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# kivo_add_room(NAME SOURCES file... DEPENDS room... [LIBS target...])
function(kivo_add_room name)
  cmake_parse_arguments(R "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  set(links "")
  foreach(dep ${R_DEPENDS})
    if(dep STREQUAL "kvcore")
      set(target kvcore)
    else()
      set(target kivo_${dep})
    endif()
    if(NOT TARGET ${target})
      message(FATAL_ERROR "Room ${name} links ${dep}, which is not declared before it: rooms link only downward")
    endif()
    list(APPEND links ${target})
  endforeach()
  list(TRANSFORM R_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(kivo_${name} STATIC ${R_SOURCES})
  kivo_room_include_dir(${name} dir)
  target_include_directories(kivo_${name} PUBLIC $<BUILD_INTERFACE:${dir}>)
  target_link_libraries(kivo_${name} PUBLIC ${links} ${R_LIBS})
  set_target_properties(kivo_${name} PROPERTIES AUTOMOC ON AUTORCC ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Our own code compiles without warnings, every target of it; CI makes every warning an
# error.
option(KIVO_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra $<$<BOOL:${KIVO_WERROR}>:-Werror>)

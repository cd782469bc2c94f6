# The language files beside the host program: the base table "BASE.RLF" of every text that
# kivo-lang finds in the sources, extracted again on every build so that a text added in
# code is in it at once, and one language file per translation in po/ (po/de.po gives
# de.rlf), matched to the base table by kivo-lang. A translation that misses a text leaves
# it in English; one that breaks a placeholder or an accelerator fails the build.
set(KIVO_LANGUAGE_DIR ${CMAKE_BINARY_DIR}/lang)
set(KIVO_TEXT_TEMPLATE ${KIVO_LANGUAGE_DIR}/kivo.pot)
set(KIVO_BASE_TABLE ${CMAKE_BINARY_DIR}/bin/BASE.RLF)
file(MAKE_DIRECTORY ${KIVO_LANGUAGE_DIR})

# Runs on every build; the template's file changes only when the texts did.
add_custom_target(kivo-text-template ALL
  COMMAND kivo-lang extract --root ${PROJECT_SOURCE_DIR} -o ${KIVO_TEXT_TEMPLATE}
  BYPRODUCTS ${KIVO_TEXT_TEMPLATE}
  COMMENT "Extracting the texts of the sources")

add_custom_command(OUTPUT ${KIVO_BASE_TABLE}
  COMMAND kivo-lang base ${KIVO_TEXT_TEMPLATE} -o ${KIVO_BASE_TABLE}
  DEPENDS ${KIVO_TEXT_TEMPLATE} kivo-lang
  COMMENT "Building the base table")
set(KIVO_LANGUAGE_FILES ${KIVO_BASE_TABLE})

file(GLOB KIVO_TRANSLATIONS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
foreach(po ${KIVO_TRANSLATIONS})
  get_filename_component(lang ${po} NAME_WE)
  set(rlf ${CMAKE_BINARY_DIR}/bin/${lang}.rlf)
  add_custom_command(OUTPUT ${rlf}
    COMMAND kivo-lang language ${po} --template ${KIVO_TEXT_TEMPLATE} -o ${rlf}
    DEPENDS ${po} ${KIVO_TEXT_TEMPLATE} kivo-lang
    COMMENT "Building the language file ${lang}.rlf")
  list(APPEND KIVO_LANGUAGE_FILES ${rlf})
endforeach()
add_custom_target(kivo-languages ALL DEPENDS ${KIVO_LANGUAGE_FILES})
add_dependencies(kivo-languages kivo-text-template)

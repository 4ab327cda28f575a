# Art: every assets/art/**/*.svg (and the families under assets/art/families)
# rasterised into ${SUGARPLUM_ASSET_DIR}/art/ with the catalogue
# ${SUGARPLUM_ASSET_DIR}/sprites.json. See docs/art.md.
find_program(SUGARPLUM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SUGARPLUM_PYTHON)
  find_program(SUGARPLUM_PYTHON NAMES python3 REQUIRED)
endif()
find_program(SUGARPLUM_RSVG rsvg-convert)
if(NOT SUGARPLUM_RSVG)
  message(FATAL_ERROR "rsvg-convert not found: apt-get install librsvg2-bin")
endif()

set(SUGARPLUM_ART_SRC ${PROJECT_SOURCE_DIR}/assets/art)
set(SUGARPLUM_ART_TOOL ${PROJECT_SOURCE_DIR}/tools/art/build_art.py)
set(SUGARPLUM_ART_CHECK ${PROJECT_SOURCE_DIR}/tools/art/check_art.py)
file(GLOB_RECURSE SUGARPLUM_ART_SOURCES CONFIGURE_DEPENDS
  ${SUGARPLUM_ART_SRC}/*.svg ${SUGARPLUM_ART_SRC}/*.json)
# A deleted source makes no remaining file newer than the catalogue, so the
# list itself is a dependency too; file(CONFIGURE) rewrites it only when it
# changes.
list(JOIN SUGARPLUM_ART_SOURCES "\n" _art_list)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/art-sources.txt CONTENT "${_art_list}\n")

# Then each picture's smaller copies and bled edges, so that the game does
# not make them when it first draws the picture.
add_executable(sugarplum_levels ${PROJECT_SOURCE_DIR}/src/app/levels_main.cpp)
target_link_libraries(sugarplum_levels PRIVATE sugarplum_platform)
add_custom_command(
  OUTPUT ${SUGARPLUM_ASSET_DIR}/sprites.json
  COMMAND ${SUGARPLUM_PYTHON} ${SUGARPLUM_ART_TOOL}
          --src ${SUGARPLUM_ART_SRC}
          --out ${SUGARPLUM_ASSET_DIR}
          --work ${CMAKE_BINARY_DIR}/art-work
          --rsvg ${SUGARPLUM_RSVG}
  COMMAND sugarplum_levels ${SUGARPLUM_ASSET_DIR}/art
  DEPENDS ${SUGARPLUM_ART_SOURCES} ${CMAKE_BINARY_DIR}/art-sources.txt ${SUGARPLUM_ART_TOOL} sugarplum_levels
  COMMENT "Rasterising art"
  VERBATIM)
list(APPEND SUGARPLUM_ASSET_OUTPUTS ${SUGARPLUM_ASSET_DIR}/sprites.json)

# add_test works before the top-level enable_testing(): CTest files are
# written at generate time for the whole directory.
add_test(NAME art.reproducible
  COMMAND ${SUGARPLUM_PYTHON} ${SUGARPLUM_ART_CHECK} reproducible
          ${SUGARPLUM_ART_SRC} ${CMAKE_BINARY_DIR}/art-test)
add_test(NAME art.catalogue
  COMMAND ${SUGARPLUM_PYTHON} ${SUGARPLUM_ART_CHECK} catalogue ${SUGARPLUM_ASSET_DIR})
add_test(NAME art.tool
  COMMAND ${SUGARPLUM_PYTHON} -m unittest -q test_build_art
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tools/art)
set_tests_properties(art.reproducible art.catalogue art.tool PROPERTIES
  ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")

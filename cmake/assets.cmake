# Build-time assets: art rasterised from SVG, sounds synthesised from
# parameters. Both land in ${SUGARPLUM_ASSET_DIR}; scene data stays in the
# source tree and is read from there.
file(MAKE_DIRECTORY ${SUGARPLUM_ASSET_DIR})
set(SUGARPLUM_ASSET_OUTPUTS "")
include(${CMAKE_CURRENT_LIST_DIR}/art.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/sounds.cmake OPTIONAL)
add_custom_target(sugarplum_assets ALL DEPENDS ${SUGARPLUM_ASSET_OUTPUTS})

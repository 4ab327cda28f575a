# The web build (emcmake; tools/build-web.sh drives it). Two programs from
# the same core and game: sugarplum_node runs playthrough scripts under Node
# on the real file system, sugarplum_web is the page's game on WebGL.
#
# SUGARPLUM_WEB_STAGE is the folder packed into the page's data file (scene
# data, the web art, the sound parameters); the script fills it.

set(SUGARPLUM_WEB_STAGE "" CACHE PATH "Folder packed into the web data file")
set(SUGARPLUM_ASSET_DIR ${CMAKE_SOURCE_DIR}/build/assets CACHE PATH "Desktop-generated assets, for the Node runs")

# Header-only libraries from the host, without putting /usr/include (and
# its glibc headers) on the web compiler's path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/hostinc)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/hostinc/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/hostinc/stb SYMBOLIC)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(WEB_GAPS ${CMAKE_SOURCE_DIR}/src/platform/web/libcxx_gaps.h)
add_compile_options(-Wall -Wno-unused-parameter -fwasm-exceptions "SHELL:-include ${WEB_GAPS}")
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

file(GLOB WEB_CORE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(sugarplum_platform STATIC ${WEB_CORE_SOURCES}
  src/platform/web/web_device.cpp src/platform/web/web_store.cpp)
target_include_directories(sugarplum_platform PUBLIC src ${CMAKE_BINARY_DIR}/hostinc)
target_include_directories(sugarplum_platform PRIVATE ${CMAKE_BINARY_DIR}/hostinc/stb)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/frame/*.cpp src/components/*.cpp src/lines/*.cpp)
add_library(sugarplum_game OBJECT ${GAME_SOURCES})
target_link_libraries(sugarplum_game PUBLIC sugarplum_platform)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/([a-z]+_)?main\\.cpp$")
add_library(sugarplum_app OBJECT ${APP_SOURCES})
target_link_libraries(sugarplum_app PUBLIC sugarplum_game)

file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS src/synth/*.cpp)
add_library(sugarplum_synthesiser STATIC ${SYNTH_SOURCES})
target_include_directories(sugarplum_synthesiser PUBLIC src ${CMAKE_BINARY_DIR}/hostinc)

# Node: the playthrough runner, reading the repository's files directly.
add_executable(sugarplum_node src/app/node_main.cpp)
target_link_libraries(sugarplum_node PRIVATE sugarplum_app sugarplum_game)
# The defaults are the Node run's; the page sets its own folders.
target_compile_definitions(sugarplum_app PRIVATE
  SUGARPLUM_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
  SUGARPLUM_BUILD_ASSETS="${SUGARPLUM_ASSET_DIR}")
target_link_options(sugarplum_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)

# The page: WebGL 2, Web Audio, the store on IndexedDB; its sounds come
# from the sound worker below.
add_executable(sugarplum_web src/app/web_main.cpp
  src/platform/web/web_page.cpp src/platform/web/gl_draw.cpp src/platform/web/web_sound.cpp)
target_link_libraries(sugarplum_web PRIVATE sugarplum_app sugarplum_game)
target_link_options(sugarplum_web PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_sugarplum_back,_sugarplum_visible,_sugarplum_stored,_sugarplum_where,_sugarplum_point
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--preload-file ${SUGARPLUM_WEB_STAGE}@/")
# The data file is packed at link time: a new stage (the script copies the
# catalogue anew each time) relinks.
set_target_properties(sugarplum_web PROPERTIES OUTPUT_NAME sugarplum
  LINK_DEPENDS ${SUGARPLUM_WEB_STAGE}/gen/sprites.json)

# The page's synthesiser, run by web/sound-worker.js in a Web Worker once the
# first frame is up: synth.js and synth.wasm, apart from the game's module.
add_executable(sugarplum_soundworker src/app/soundworker_main.cpp src/platform/wav.cpp)
target_link_libraries(sugarplum_soundworker PRIVATE sugarplum_synthesiser)
target_link_options(sugarplum_soundworker PRIVATE
  -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=SugarplumSynth --no-entry -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_malloc,_free,_synth_open,_synth_error,_synth_rate,_synth_name,_synth_make,_synth_frames,_synth_peak
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)
set_target_properties(sugarplum_soundworker PROPERTIES OUTPUT_NAME synth)

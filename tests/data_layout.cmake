# The shipped data files are in tools/format_scene.py's layout; its check
# names a file that is not, and rewrites nothing (tried on a copy in the
# build tree, laid out on one line).
file(GLOB files ${ASSETS}/scenes/*.json ${ASSETS}/*.json)
execute_process(COMMAND ${PYTHON} ${FORMATTER} --check ${files} ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()

file(REMOVE_RECURSE ${WORK})
file(READ ${ASSETS}/scenes/library.json laid)
string(REPLACE "\n" " " flat "${laid}")
file(WRITE ${WORK}/flat.json "${flat}")
execute_process(COMMAND ${PYTHON} ${FORMATTER} --check ${WORK}/flat.json ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${WORK}/flat.json after)
if(NOT rc EQUAL 1 OR NOT err MATCHES "flat.json: not in the layout" OR NOT after STREQUAL flat)
  message(FATAL_ERROR "the check passed a file out of the layout, or rewrote it: status ${rc}: ${err}")
endif()

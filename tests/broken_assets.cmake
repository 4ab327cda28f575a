# The real executable on a copy of the assets given with --assets: the copy
# as shipped plays, and the same copy with a broken scene file is refused
# with the file named and a failing exit status, never a crash.
set(copy ${WORK}/assets)
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${copy})
file(WRITE ${WORK}/scene08.play "start 8\nexpect scene 8\n")

function(play expected_rc)
  execute_process(COMMAND ${SUGARPLUM} --headless --assets ${copy} --play ${WORK}/scene08.play
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "${expected_rc}")
    message(FATAL_ERROR "expected exit status ${expected_rc}, got ${rc}: ${out}${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

play(0)

file(READ ${copy}/scenes/scene08.json scene)
string(REPLACE "\"position\": [" "\"position\": [1e400, " broken "${scene}")
if(broken STREQUAL scene)
  message(FATAL_ERROR "scene08.json has no position to break")
endif()
file(WRITE ${copy}/scenes/scene08.json "${broken}")
play(1)
string(FIND "${err}" "assets/scenes/scene08.json: not readable JSON: number overflow" at)
if(at LESS 0)
  message(FATAL_ERROR "expected the broken file named in the error, got: ${err}")
endif()

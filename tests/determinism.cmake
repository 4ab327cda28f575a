# Plays one script twice with the debug log printed and checks that both
# runs said exactly the same: the game is deterministic for a given seed.
foreach(run 1 2)
  execute_process(COMMAND ${SUGARPLUM} --headless --log --seed 7 --play ${SCRIPT}
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE rc${run})
endforeach()
if(NOT rc1 EQUAL 0)
  message(FATAL_ERROR "the script failed: ${err1}")
endif()
if(NOT err1 STREQUAL err2)
  message(FATAL_ERROR "two runs of ${SCRIPT} logged differently")
endif()
string(LENGTH "${err1}" n)
if(n LESS 10)
  message(FATAL_ERROR "the run logged nothing to compare")
endif()

# Sounds: rendered at build time from assets/sounds/sounds.json by a small
# host tool, into ${SUGARPLUM_ASSET_DIR}/sounds/*.wav plus the catalogue
# ${SUGARPLUM_ASSET_DIR}/sounds.json.
#
# ctest also runs this file as a script (cmake -P) for the tool's tests; see
# the end of the file.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(SUGARPLUM_SOUND_PARAMS ${PROJECT_SOURCE_DIR}/assets/sounds/sounds.json)

  if(CMAKE_CROSSCOMPILING)
    # The tool has to run on the build machine; bring one built natively.
    set(SUGARPLUM_SYNTH_EXECUTABLE "" CACHE FILEPATH "Host-built sugarplum_synth, for cross builds")
    if(NOT SUGARPLUM_SYNTH_EXECUTABLE)
      message(FATAL_ERROR "Cross-compiling: set SUGARPLUM_SYNTH_EXECUTABLE to a host-built sugarplum_synth")
    endif()
    set(SUGARPLUM_SYNTH ${SUGARPLUM_SYNTH_EXECUTABLE})
  else()
    add_executable(sugarplum_synth ${PROJECT_SOURCE_DIR}/src/app/synth_main.cpp)
    target_link_libraries(sugarplum_synth PRIVATE sugarplum_synthesiser)
    set(SUGARPLUM_SYNTH sugarplum_synth)
  endif()

  # Name every WAV as an output so a deleted one is rebuilt; the list comes
  # from the parameter file, so adding a sound re-runs the configure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SUGARPLUM_SOUND_PARAMS})
  set(_sound_outputs ${SUGARPLUM_ASSET_DIR}/sounds.json)
  file(READ ${SUGARPLUM_SOUND_PARAMS} _sound_params)
  string(JSON _sound_count ERROR_VARIABLE _sound_error LENGTH "${_sound_params}" sounds)
  if(_sound_error)
    # Leave the message to the tool, which says what is wrong and where.
    message(WARNING "assets/sounds/sounds.json: ${_sound_error}")
  elseif(_sound_count GREATER 0)
    math(EXPR _sound_last "${_sound_count} - 1")
    foreach(_i RANGE ${_sound_last})
      string(JSON _sound_name MEMBER "${_sound_params}" sounds ${_i})
      list(APPEND _sound_outputs ${SUGARPLUM_ASSET_DIR}/sounds/${_sound_name}.wav)
    endforeach()
  endif()

  add_custom_command(
    OUTPUT ${_sound_outputs}
    COMMAND ${SUGARPLUM_SYNTH} ${SUGARPLUM_SOUND_PARAMS} ${SUGARPLUM_ASSET_DIR}
    DEPENDS ${SUGARPLUM_SYNTH} ${SUGARPLUM_SOUND_PARAMS}
    COMMENT "Synthesising sounds"
    VERBATIM)
  list(APPEND SUGARPLUM_ASSET_OUTPUTS ${_sound_outputs})

  if(NOT CMAKE_CROSSCOMPILING)
    set(_synth_test_args
      -DSYNTH=$<TARGET_FILE:sugarplum_synth>
      -DPARAMS=${SUGARPLUM_SOUND_PARAMS}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/synth_tests)
    add_test(NAME synth.reproducible
      COMMAND ${CMAKE_COMMAND} ${_synth_test_args} -DMODE=reproducible -P ${CMAKE_CURRENT_LIST_FILE})
    add_test(NAME synth.rejects_bad_sounds
      COMMAND ${CMAKE_COMMAND} ${_synth_test_args} -DMODE=rejects -P ${CMAKE_CURRENT_LIST_FILE})
  endif()
  return()
endif()

# --- script mode: the tool's tests -------------------------------------------

function(run_synth params out result_var output_var)
  execute_process(COMMAND ${SYNTH} ${params} ${out}
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${result_var} ${rc} PARENT_SCOPE)
  set(${output_var} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK}/${MODE})
file(MAKE_DIRECTORY ${WORK}/${MODE})

if(MODE STREQUAL "reproducible")
  # Two renders of the shipped parameters must match byte for byte.
  foreach(run a b)
    run_synth(${PARAMS} ${WORK}/${MODE}/${run} rc text)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "render ${run} failed: ${text}")
    endif()
  endforeach()
  file(GLOB_RECURSE files_a RELATIVE ${WORK}/${MODE}/a ${WORK}/${MODE}/a/*)
  file(GLOB_RECURSE files_b RELATIVE ${WORK}/${MODE}/b ${WORK}/${MODE}/b/*)
  list(SORT files_a)
  list(SORT files_b)
  if(NOT files_a STREQUAL files_b)
    message(FATAL_ERROR "the two renders wrote different files:\n${files_a}\n${files_b}")
  endif()
  list(LENGTH files_a count)
  if(count LESS 2)
    message(FATAL_ERROR "the render wrote only: ${files_a}")
  endif()
  foreach(f ${files_a})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${MODE}/a/${f} ${WORK}/${MODE}/b/${f}
      RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${f} differs between two renders of the same parameters")
    endif()
  endforeach()
  # Every catalogue entry points at a file that was written.
  file(READ ${WORK}/${MODE}/a/sounds.json catalogue)
  string(JSON n LENGTH "${catalogue}" sounds)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${catalogue}" sounds ${i})
    string(JSON file GET "${catalogue}" sounds ${name} file)
    if(NOT EXISTS ${WORK}/${MODE}/a/${file})
      message(FATAL_ERROR "sounds.json lists ${file} for \"${name}\" but it was not written")
    endif()
  endforeach()
  message(STATUS "${count} files identical across two renders")

elseif(MODE STREQUAL "rejects")
  # Each broken sound must stop the tool with a message that says what is
  # wrong with it. Cases: name | sound JSON | expected message (regex).
  set(ok_layer [[{"wave": "sine", "freq": 440, "env": {"a": 0.01, "d": 0.1, "s": 0.5, "r": 0.05}}]])
  set(cases
    "silent|{\"length\": 0.5, \"layers\": [{\"wave\": \"sine\", \"gain\": 0}]}|is silent"
    "cut_off|{\"length\": 0.2, \"layers\": [{\"wave\": \"sine\", \"duration\": 0.1, \"env\": {\"s\": 1, \"r\": 1.0}}]}|is cut off"
    "quiet_tail|{\"length\": 2.0, \"layers\": [{\"wave\": \"sine\", \"duration\": 0.1, \"env\": {\"s\": 0, \"d\": 0.1}}]}|goes quiet"
    "late_voice|{\"length\": 0.5, \"layers\": [${ok_layer}, {\"wave\": \"sine\", \"start\": 0.6}]}|outside the sound"
    "typo|{\"length\": 0.5, \"layers\": [{\"wave\": \"sine\", \"frq\": 300}]}|unknown key \"frq\""
    "bad_wave|{\"length\": 0.5, \"layers\": [{\"wave\": \"kazoo\"}]}|unknown wave"
    "template_typo|{\"length\": 1.0, \"layers\": [{\"type\": \"notes\", \"seq\": \"C5:1\", \"voice\": {\"wav\": \"saw\"}}]}|unknown key \"wav\""
    "bad_step|{\"length\": 1.0, \"layers\": [{\"type\": \"notes\", \"seq\": \"C5:one\", \"voice\": {}}]}|bad number"
    "bad_pitch|{\"length\": 1.0, \"layers\": [{\"type\": \"notes\", \"seq\": \"H4:1\", \"voice\": {}}]}|bad pitch"
    "seam_click|{\"length\": 1.0, \"loop\": true, \"crossfade\": 0, \"layers\": [{\"wave\": \"triangle\", \"freq\": 3, \"freq_end\": 3.3}]}|clicks where the loop goes round"
    "too_long|{\"length\": 90, \"layers\": [${ok_layer}]}|length must be")
  # A well-formed sound in the same file, so a case fails for its own fault.
  set(good [[{"length": 0.3, "layers": [{"wave": "sine", "freq": 440, "duration": 0.2, "env": {"a": 0.01, "d": 0.1, "s": 0.5, "r": 0.05}}]}]])
  set(failures "")
  foreach(c IN LISTS cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 sound)
    list(GET parts 2 expect)
    set(params ${WORK}/${MODE}/${name}.json)
    file(WRITE ${params} "{\"sounds\": {\"aaa_good\": ${good}, \"${name}\": ${sound}}}")
    run_synth(${params} ${WORK}/${MODE}/${name} rc text)
    if(rc EQUAL 0)
      string(APPEND failures "  ${name}: accepted\n")
    elseif(NOT text MATCHES "sound \"${name}\".*${expect}")
      string(APPEND failures "  ${name}: wrong message: ${text}")
    endif()
  endforeach()
  # And the good sound alone renders.
  file(WRITE ${WORK}/${MODE}/good.json "{\"sounds\": {\"good\": ${good}}}")
  run_synth(${WORK}/${MODE}/good.json ${WORK}/${MODE}/good rc text)
  if(NOT rc EQUAL 0)
    string(APPEND failures "  good: rejected: ${text}")
  endif()
  if(failures)
    message(FATAL_ERROR "broken sounds not caught:\n${failures}")
  endif()

else()
  message(FATAL_ERROR "MODE must be reproducible or rejects")
endif()

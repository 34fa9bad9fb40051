# Installs the build into a fresh prefix and runs the installed game from outside the source tree:
# it must find its content beside itself, answer --help, and ship its menu entry and icon.
# Called with -DBUILD_DIR=... -DPREFIX=... -DFIXTURES=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

foreach(f bin/courtside bin/courtside-rooms share/courtside/content/scenes/Start.json
          share/applications/courtside.desktop share/icons/hicolor/scalable/apps/courtside.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/courtside.desktop" exec REGEX "^(Exec|Icon)=courtside$")
list(LENGTH exec found)
if(NOT found EQUAL 2)
  message(FATAL_ERROR "the menu entry must run courtside with the courtside icon")
endif()

# Run from a folder without content/, so only the installed content can be found.
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ALSOFT_DRIVERS} null)
unset(ENV{COURTSIDE_CONTENT})
function(run_game expected_rc)
  execute_process(COMMAND "${PREFIX}/bin/courtside" ${ARGN} WORKING_DIRECTORY "${PREFIX}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "courtside ${ARGN}: exit ${rc}, not ${expected_rc}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_game(0 --headless --frames 5 --data "${PREFIX}/data")
run_game(0 --help)
if(NOT out MATCHES "--headless" OR NOT out MATCHES "--content")
  message(FATAL_ERROR "--help does not list the flags: ${out}")
endif()
# COURTSIDE_CONTENT overrides the installed content: the fixture scene exists only there.
set(ENV{COURTSIDE_CONTENT} "${FIXTURES}")
run_game(0 --headless --scene Plain --frames 2 --data "${PREFIX}/data")
unset(ENV{COURTSIDE_CONTENT})
run_game(2 --headless --scene Plain --frames 2 --data "${PREFIX}/data")
file(REMOVE_RECURSE "${PREFIX}")

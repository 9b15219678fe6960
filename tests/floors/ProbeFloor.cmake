# Shows that a floor refuses a header: a probe that includes HEADER, compiled
# with exactly the command that compiles SOURCE (one of the floor's own
# files, read from COMMANDS, the build's compile_commands.json), must fail on
# that include, while the same probe without it compiles, so that the
# failure is the header's and not the command's.
#   cmake -DCOMMANDS=FILE -DSOURCE=FILE -DHEADER=<X> -DWORK=DIR -P ProbeFloor.cmake
file(READ ${COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file STREQUAL SOURCE)
    string(JSON command GET "${commands}" ${i} command)
    string(JSON directory GET "${commands}" ${i} directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "no compile command for ${SOURCE} in ${COMMANDS}")
endif()

# The command, compiling a probe in place of SOURCE and writing nothing.
separate_arguments(words UNIX_COMMAND "${command}")
set(compile "")
set(skip FALSE)
foreach(word IN LISTS words)
  if(skip)
    set(skip FALSE)
  elseif(word MATCHES "^-(o|MF|MT|MQ)$")
    set(skip TRUE)
  elseif(NOT word STREQUAL SOURCE AND NOT word MATCHES "^-(c|MD|MMD)$")
    list(APPEND compile "${word}")
  endif()
endforeach()

function(probe name text)
  file(WRITE ${WORK}/${name}.cpp "${text}")
  execute_process(COMMAND ${compile} -fsyntax-only ${WORK}/${name}.cpp
    WORKING_DIRECTORY ${directory}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${result} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

get_filename_component(stem ${SOURCE} NAME_WE)
probe(plain "#include \"${stem}.h\"\n")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the probe does not compile even without ${HEADER}:\n${out}")
endif()
probe(refused "#include \"${stem}.h\"\n#include ${HEADER}\n")
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE}'s floor compiles an include of ${HEADER}")
endif()
string(REGEX REPLACE "[<>\"]" "" name "${HEADER}")
string(REGEX MATCH "[^\n]*(${name}|may not use)[^\n]*" line "${out}")
if(line STREQUAL "")
  message(FATAL_ERROR "the probe with ${HEADER} failed for another reason:\n${out}")
endif()
message(STATUS "refused: ${line}")

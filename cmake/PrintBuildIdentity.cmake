# cmake -P cmake/PrintBuildIdentity.cmake prints the build id a configure of
# these sources takes (BuildIdentity.cmake), without configuring: setup.py
# names the Python package's version with it before it builds.
get_filename_component(PROJECT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(STRINGS ${PROJECT_SOURCE_DIR}/CMakeLists.txt tolvane_project REGEX "^project\\(")
if(NOT tolvane_project MATCHES "VERSION ([0-9.]+)")
  message(FATAL_ERROR "no version in the project() call of ${PROJECT_SOURCE_DIR}/CMakeLists.txt")
endif()
set(PROJECT_VERSION ${CMAKE_MATCH_1})
include(${CMAKE_CURRENT_LIST_DIR}/BuildIdentity.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${TOLVANE_BUILD}")

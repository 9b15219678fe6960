# The project's libraries are floors: each may link only what its
# tolvane_floor() call names, the floors below it and the outside libraries
# it has business with. At the end of configuration every floor's links are
# checked against that list, so an arrow upwards, or to a library a floor
# must not use, stops the configuration with the offending link named.
#
# Not linking a library hides its headers, but for one that lies in the
# compiler's own include path: CLI11 does (/usr/include/CLI). A floor that
# may not link CLI11 therefore gets a folder of stand-ins for its headers,
# searched first, each of which stops the compile with a message; so an
# include of <CLI/CLI.hpp> in such a floor fails as one of <QImage> does in
# a floor without Qt.

set_property(GLOBAL PROPERTY TOLVANE_FLOORS "")

function(_tolvane_refuse_cli11 target)
  # A build without the programs does not look for CLI11 at all.
  if(NOT TARGET CLI11::CLI11)
    return()
  endif()
  set(refused ${CMAKE_BINARY_DIR}/refused-headers/CLI11)
  if(NOT EXISTS ${refused}/.made)
    get_target_property(include CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
    file(GLOB_RECURSE headers RELATIVE ${include} ${include}/CLI/*)
    foreach(header IN LISTS headers)
      file(WRITE ${refused}/${header}
        "#error \"this floor may not use CLI11: the command line is parsed in lab/cli\"\n")
    endforeach()
    file(WRITE ${refused}/.made "")
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${refused})
endfunction()

# tolvane_floor(TARGET MAY_LINK LIBRARY...)
function(tolvane_floor target)
  cmake_parse_arguments(PARSE_ARGV 1 FLOOR "" "" "MAY_LINK")
  set_property(TARGET ${target} PROPERTY TOLVANE_MAY_LINK "${FLOOR_MAY_LINK}")
  set_property(GLOBAL APPEND PROPERTY TOLVANE_FLOORS ${target})
  if(NOT "CLI11::CLI11" IN_LIST FLOOR_MAY_LINK)
    _tolvane_refuse_cli11(${target})
  endif()
endfunction()

function(_tolvane_check_floors)
  get_property(floors GLOBAL PROPERTY TOLVANE_FLOORS)
  foreach(floor IN LISTS floors)
    get_target_property(allowed ${floor} TOLVANE_MAY_LINK)
    get_target_property(links ${floor} LINK_LIBRARIES)
    get_target_property(interface ${floor} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      # Private links of static libraries appear as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link IN_LIST allowed)
        message(FATAL_ERROR
          "${floor} links ${link}, which is not among the floors and libraries it may link: ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvane_check_floors)

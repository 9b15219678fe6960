# The build's identity, taken as the build is configured: the version, and
# where the sources are a git checkout, the commit and whether the tree was
# modified from it ("0.1.0+1a2b3c4d5e6f", "0.1.0+1a2b3c4d5e6f.modified").
# What the lab says to --version and writes in every sidecar, so that two
# builds can be told apart and merge refuses parts of different ones.
# Sources made by `git archive` (what the install test builds, a source
# tarball) have no .git but carry their commit in ArchiveCommit.txt, which
# git writes on export; a plain checkout leaves its placeholder there.
set(TOLVANE_BUILD "${PROJECT_VERSION}")
find_package(Git QUIET)
# Only the sources' own checkout counts, not one they were unpacked inside.
if(GIT_FOUND)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE tolvane_checkout
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" tolvane_sources)
  if(tolvane_checkout)
    file(REAL_PATH "${tolvane_checkout}" tolvane_checkout)
  endif()
endif()
if(GIT_FOUND AND tolvane_checkout STREQUAL tolvane_sources)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE tolvane_commit
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE tolvane_no_commit
    ERROR_QUIET)
  if(tolvane_no_commit EQUAL 0 AND tolvane_commit)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE tolvane_changes
      ERROR_QUIET)
    set(TOLVANE_BUILD "${PROJECT_VERSION}+${tolvane_commit}")
    if(tolvane_changes)
      string(APPEND TOLVANE_BUILD ".modified")
    endif()
  endif()
endif()
if(TOLVANE_BUILD STREQUAL PROJECT_VERSION)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/ArchiveCommit.txt tolvane_archived LIMIT_COUNT 1)
  if(tolvane_archived MATCHES "^[0-9a-f]+$")
    string(SUBSTRING "${tolvane_archived}" 0 12 tolvane_commit)
    set(TOLVANE_BUILD "${PROJECT_VERSION}+${tolvane_commit}")
  endif()
endif()

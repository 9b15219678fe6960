#!/usr/bin/env bash
# The dependency check, with libqt6opengl6-dev taken off the package list,
# must fail and name that package and a file of the build that needs it.
#   check-deps-test.sh CHECK_SCRIPT BUILD_DIR
set -u
check=$1 build=$2
out=$("$check" test --without libqt6opengl6-dev --cache "$build/CMakeCache.txt" --scan "$build" 2>&1)
status=$?
echo "$out"
if [ "$status" -ne 1 ]; then
  echo "expected exit 1, got $status"
  exit 1
fi
if ! grep -q 'lacks libqt6opengl6-dev (needed for /.*/Qt6OpenGLConfig.cmake)' <<<"$out"; then
  echo "expected the check to name libqt6opengl6-dev and Qt6OpenGLConfig.cmake"
  exit 1
fi

#!/usr/bin/env bash
# The dependency check, with a package taken off the package list, must fail
# and name that package and a file of the build that needs it: a CMake
# package's file (libqt6opengl6-dev) and a program the tests' CMake found
# (poppler-utils).
#   check-deps-test.sh CHECK_SCRIPT BUILD_DIR
set -u
check=$1 build=$2
failed=0
for case in 'libqt6opengl6-dev /.*/Qt6OpenGLConfig.cmake' 'poppler-utils /usr/bin/pdf[a-z]*'; do
  package=${case%% *} file=${case#* }
  out=$("$check" test --without "$package" --cache "$build/CMakeCache.txt" --scan "$build" 2>&1)
  status=$?
  echo "$out"
  if [ "$status" -ne 1 ]; then
    echo "without $package: expected exit 1, got $status"
    failed=1
  elif ! grep -q "lacks $package (needed for $file)" <<<"$out"; then
    echo "expected the check to name $package and a file like $file"
    failed=1
  fi
done
exit $failed

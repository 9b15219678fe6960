#!/usr/bin/env bash
# pip install . works offline against Debian's packages, from the committed
# tree alone: a copy made by git archive goes into a venv that sees the
# system's packages, without build isolation and without the package index.
# Imported from /, the installed module says the lab's build id and makes
# the lab's sweep byte for byte; pip uninstall leaves no file of it.
#   pip-install-test.sh SOURCES LAB WORK
# WORK is emptied first and removed when the test passes; it stays at one
# place so that ccache, which pip's build uses where it is installed, finds
# the same paths from one run to the next.
# Exits 77 (skipped) when SOURCES is not a git checkout.
set -euo pipefail
sources=$1 lab=$2 work=$3
checkout=$(git -C "$sources" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$checkout" ] || [ "$(realpath "$checkout")" != "$(realpath "$sources")" ]; then
  echo "$sources is not a git checkout: nothing to archive" >&2
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"

git -C "$sources" archive --prefix=tolvane/ HEAD | tar -x -C "$work"
/usr/bin/python3 -m venv --system-site-packages "$work/v"
(cd "$work/tolvane" && PIP_NO_INDEX=1 "$work/v/bin/pip" install --no-build-isolation \
  --no-cache-dir --quiet .)

# The archive is of HEAD, so it does not carry the working tree's changes.
build=$("$lab" --version)
build=${build%.modified}
"$lab" sweep --slider 1..2 --seeds 1..3 --generations 40 --quiet --csv "$work/lab.csv"
cd /
"$work/v/bin/python" - "$work" "$build" <<'PY'
import pathlib
import sys

import tolvane

work, build = pathlib.Path(sys.argv[1]), sys.argv[2]
assert pathlib.Path(tolvane.__file__).is_relative_to(work / "v"), tolvane.__file__
assert tolvane.__version__ == build, \
    f"the module says {tolvane.__version__}, the lab {build} (built before the last commit?)"
tolvane.sweep(range(1, 3), seeds=range(1, 4), generations=40).finals.to_csv(work / "module.csv")
assert (work / "module.csv").read_bytes() == (work / "lab.csv").read_bytes()
PY

"$work/v/bin/pip" uninstall --yes --quiet tolvane
left=$(find "$work/v" -iname '*tolvane*')
if [ -n "$left" ]; then
  echo "pip uninstall left: $left" >&2
  exit 1
fi
rm -rf "$work"

#!/usr/bin/env bash
# The README's GNU parallel recipe: a sweep made as 8 shards by parallel,
# then merged, must be the one-machine sweep byte for byte, its rows and
# its tables.
#   parallel-sweep-test.sh LAB PARALLEL
set -euo pipefail
lab=$(realpath "$1")
parallel=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# parallel keeps its notes under HOME: the test's own.
export HOME=$folder PATH=$(dirname "$lab"):$PATH

sweep=(sweep --slider 0..10 --seeds 1..4 --generations 30 --size 24 --quiet)
"$parallel" --will-cite --halt now,fail=1 \
  tolvane-lab "${sweep[@]}" --jobs 1 --shard {}/8 \
  --csv part-{}.csv --summary summary-{}.csv ::: 0 1 2 3 4 5 6 7
tolvane-lab merge --out sweep.csv part-*.csv
tolvane-lab merge --out summary.csv summary-*.csv
tolvane-lab "${sweep[@]}" --csv whole.csv --summary whole-summary.csv
cmp sweep.csv whole.csv
cmp summary.csv whole-summary.csv
echo "the shards parallel made merge into the one-machine sweep"

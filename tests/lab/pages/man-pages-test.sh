#!/usr/bin/env bash
# The manual pages: valid roff that groff formats without a warning, and
# tolvane-lab(1) saying what the lab itself says: each command's section
# names every option and argument its --help lists, and every column of
# every CSV file the lab writes (read back from files it wrote) appears in
# the section of the command that wrote it.
#   man-pages-test.sh LAB LAB_PAGE WINDOW_PAGE
set -euo pipefail
lab=$(realpath "$1")
lab_page=$(realpath "$2")
window_page=$(realpath "$3")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for page in "$lab_page" "$window_page"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: man warns: $warnings"
done

# The page as plain text, wide enough that no name is broken at a line's end.
text=$(groff -man -Tascii -P-cbou -rLL=2000n "$lab_page")
section() {  # the text of the section TOLVANE-LAB $1
  local heading
  heading="TOLVANE-LAB $(tr '[:lower:]' '[:upper:]' <<<"$1")"
  awk -v heading="$heading" '
    /^[^ ]/ { inside = ($0 == heading) }
    inside' <<<"$text"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

commands=$("$lab" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "no commands read from tolvane-lab --help"
for command in $commands; do
  body=$(section "$command")
  if [ -z "$body" ]; then
    fail "no section for $command"
    continue
  fi
  # Each option's line of help starts with its names: "  -h,--help",
  # "  --setup TEXT", or an argument's name ("  parts PART ...").
  while read -r names; do
    for name in ${names//,/ }; do
      grep -qE -- "^ +(-[a-z], )?${name}( |,|\$)" <<<"$body" ||
        fail "$command: $name, which --help lists, is not an item of its section"
    done
  done < <("$lab" "$command" --help | sed -nE 's/^  (-[a-z],)?(--[a-z-]+|[a-z]+)( .*)?$/\1\2/p')
done

# The columns of every CSV file the lab writes, from its header line.
columns_in_section() {  # COMMAND FILE...: each header column in COMMAND's section
  local command=$1 file column
  local body
  body=$(section "$command")
  shift
  for file in "$@"; do
    [ -s "$file" ] || { fail "$command wrote no $file"; continue; }
    for column in $(head -1 "$file" | tr ',' ' '); do
      grep -qw -- "$column" <<<"$body" ||
        fail "$command: column $column of $file is not in its section"
    done
  done
}
measures=$("$lab" run --measures none-such 2>&1 | sed -E 's/.* one of //; s/ or /, /; s/ //g') || true
[ -n "$measures" ] || fail "no measure names read from the lab"
"$lab" run --generations 3 --measures "$measures" --csv run.csv
columns_in_section run run.csv
tables=(--summary summary.csv --survival survival.csv
  --survival-summary survival-summary.csv --stats stats.csv
  --correlation correlation.csv --cluster-sizes cluster-sizes.csv)
small=(sweep --slider 0..1 --seeds 1..2 --generations 4 --size 12 --every 2 --quiet)
"$lab" "${small[@]}" --csv sweep.csv --steps steps.csv "${tables[@]}"
columns_in_section sweep sweep.csv steps.csv summary.csv survival.csv \
  survival-summary.csv stats.csv correlation.csv cluster-sizes.csv
# A shard's tables hold the counts merge makes them of.
mkdir shard measured
(cd shard && "$lab" "${small[@]}" --shard 0/2 "${tables[@]}" --csv sweep.csv)
columns_in_section sweep shard/survival-summary.csv shard/stats.csv
(cd measured && "$lab" "${small[@]}" --shard 0/2 --measures "$measures" \
  --csv sweep.csv --steps steps.csv --stats stats.csv)
columns_in_section sweep measured/steps.csv measured/stats.csv

[ "$failures" -eq 0 ] || exit 1
echo "the manual pages are clean roff and name every option and column"

#!/usr/bin/env bash
# tolvane-lab's bash completion, sourced and asked as bash asks it
# (COMP_WORDS, COMP_CWORD), in a folder of files of several endings: the
# words it offers against the lab's own --help and against what each
# option takes.
#   completion-test.sh LAB COMPLETION
set -uo pipefail
lab=$(realpath "$1")
completion=$(realpath "$2")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
touch a.png b.svg c.pdf d.csv e.txt f.rle g.json
mkdir sub

# The words offered for the command line WORDS, the last the one completed,
# sorted, one line.
offered() {
  bash --norc --noprofile -c '
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _tolvane_lab
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" tolvane-lab "$@" |
    sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {  # EXPECTED WORDS...
  local expected=$1 got
  shift
  got=$(offered "$@")
  [ "$got" = "$expected" ] ||
    fail "tolvane-lab $*<TAB>: offered '$got', not '$expected'"
}

registered=$(bash --norc --noprofile -c 'source "$1" && complete -p tolvane-lab' _ "$completion")
[ "$registered" = "complete -F _tolvane_lab tolvane-lab" ] ||
  fail "sourcing it registers '$registered'"

# What --help says, as the oracle: the commands, and each command's options.
commands=$("$lab" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
expect "$(printf '%s\n' $commands --help --version | sort | tr '\n' ' ' | sed 's/ $//')" ''
for command in $commands; do
  options=$("$lab" "$command" --help | sed -nE 's/^  (-[a-z],)?(--[a-z-]+)( .*)?$/\1\2/p' |
    tr ',' '\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
  expect "$options" "$command" -
done
setups=$("$lab" sweep --help | sed -nE 's/^  --setup TEXT:\{(.*)\}$/\1/p' | tr ',' '\n' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$setups" ] || fail "no set-up names read from sweep --help"

# expected | the command line, the last word the one completed
while IFS='|' read -r expected line; do
  read -ra words <<<"$line"
  [[ $line == *' ' ]] && words+=('')
  expect "$expected" "${words[@]}"
done <<EOF_CASES
sweep|sw
--measures|sweep --me
--shard|sweep --quiet --sh
$setups|sweep --setup 
mix|run --setup m
mix|run --setup = m
$setups|sweep --setup =
pairs,clusters|sweep --measures pairs,cl
pairs,persistence|run --measures pairs,pers
a b|plot --group 
mean median|plot --summary-of 
cycled,died_out_a cycled,died_out_b|plot --ending cycled,died
a.png b.svg c.pdf sub|plot d.csv --out 
a.png b.svg c.pdf sub|sweep --plot-survival 
a.png sub|run --png 
d.csv sub|sweep --csv 
d.csv sub|merge --out m.csv 
d.csv sub|plot 
e.txt f.rle sub|run --land 
sub|run --frames 
|sweep --generations 
|plot --title 
EOF_CASES

[ "$failures" -eq 0 ] || exit 1
echo "the completion offers the commands, options, values and files it should"

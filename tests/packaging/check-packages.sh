#!/usr/bin/env bash
# The Debian packages that make deb builds, checked as a user meets them.
#   check-packages.sh DIR              lintian, then the packages unpacked
#                                      under a temporary folder and used
#                                      from there (no root needed)
#   check-packages.sh --installed DIR  apt installs them (root or sudo),
#                                      they are used as installed, and apt
#                                      removes them: nothing of them stays
# DIR holds tolvane_*.deb and python3-tolvane_*.deb. Used means: the lab's
# version, a sweep with a chart (the picture library found where the
# package puts it), the module imported from / making the lab's sweep byte
# for byte, the manual pages, the completion of a command and an option,
# and the window started offscreen and on an X server, still running after
# 5 s.
# Exit 0 when all holds; 1, with a line for each fault, when not.
set -uo pipefail
installed=false
if [ "${1:-}" = --installed ]; then
  installed=true
  shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--installed] DIR" >&2; exit 2; }
shopt -s nullglob
programs=("$1"/tolvane_*_amd64.deb)
module=("$1"/python3-tolvane_*_amd64.deb)
if [ ${#programs[@]} -ne 1 ] || [ ${#module[@]} -ne 1 ]; then
  echo "$1 does not hold one tolvane and one python3-tolvane package: run make deb" >&2
  exit 1
fi
programs=$(realpath "${programs[0]}") module=$(realpath "${module[0]}")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if $installed; then
  export DEBIAN_FRONTEND=noninteractive
  # man-db too, which reads the manual pages on any desktop, and an X server
  # to start the window on (xvfb, xauth). --reinstall: the packages given,
  # even where the same version is in place.
  "${as_root[@]}" apt-get install -y -qq --reinstall "$programs" "$module" man-db xvfb xauth \
    >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install of the packages failed"; exit 1; }
  root=
else
  # Debian's own check of the packages: no error, no warning.
  lintian --fail-on error,warning \
    "$programs" "$module" >&2 || fail "lintian found errors or warnings (above)"
  root=$work/root
  dpkg-deb -x "$programs" "$root"
  dpkg-deb -x "$module" "$root"
  export PYTHONPATH=$root/usr/lib/python3/dist-packages
fi
bin=$root/usr/bin
pages=$root/usr/share/man/man1

# What each package holds: its files, less the folders that hold them.
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
expect_contents() {  # PACKAGE FILE...
  local package=$1
  shift
  diff <(printf '%s\n' "$@" | sort) <(contents "$package") >"$work/diff" ||
    fail "$(basename "$package") does not hold what it should (< missing, > extra): $(tr '\n' ' ' <"$work/diff")"
}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
python_tag=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
expect_contents "$programs" ./usr/bin/tolvane ./usr/bin/tolvane-lab \
  "./usr/lib/$multiarch/tolvane/libtolvane-pictures.so" \
  ./usr/share/applications/org.tolvane.tolvane.desktop \
  ./usr/share/bash-completion/completions/tolvane-lab \
  ./usr/share/doc/tolvane/changelog.gz ./usr/share/doc/tolvane/copyright \
  ./usr/share/icons/hicolor/scalable/apps/tolvane.svg \
  ./usr/share/man/man1/tolvane-lab.1.gz ./usr/share/man/man1/tolvane.1.gz \
  ./usr/share/metainfo/org.tolvane.tolvane.metainfo.xml
expect_contents "$module" ./usr/lib/python3/dist-packages/tolvane/__init__.py \
  ./usr/lib/python3/dist-packages/tolvane/_executors.py \
  ./usr/lib/python3/dist-packages/tolvane/_files.py \
  ./usr/lib/python3/dist-packages/tolvane/_tables.py \
  "./usr/lib/python3/dist-packages/tolvane/_tolvane$python_tag" \
  ./usr/share/doc/python3-tolvane/changelog.gz ./usr/share/doc/python3-tolvane/copyright
# What the programs load without linking it: the fonts, which dpkg-shlibdeps
# cannot see, and the packages of Qt's plugins (the platforms, the icon's SVG).
depends=$(dpkg-deb -f "$programs" Depends)
for package in fonts-dejavu-core libqt6gui6 libqt6svg6 libqt6charts6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "tolvane does not depend on $package: $depends"
done
depends=$(dpkg-deb -f "$module" Depends)
for package in python3-numpy libstdc++6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "python3-tolvane does not depend on $package: $depends"
done

# The programs, from where the package puts them.
cd "$work"
build=$("$bin/tolvane-lab" --version) || fail "tolvane-lab --version failed"
[[ $build == 0.* ]] || fail "tolvane-lab --version said '$build'"
if "$bin/tolvane-lab" sweep --slider 1..2 --seeds 1..3 --generations 40 --quiet \
  --csv lab.csv --plot lab.png; then
  [ "$(wc -l <lab.csv)" -eq 7 ] || fail "the sweep's table has $(wc -l <lab.csv) lines, not 7"
  [ "$(head -c 8 lab.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the sweep's chart is not a PNG"
else
  fail "the sweep with its chart failed"
fi

# The asserts are the checks: not optimised away.
[ -e lab.csv ] && (cd / && env -u PYTHONOPTIMIZE /usr/bin/python3 - "$work" "$build" "$root" <<'PY'
import pathlib
import sys

import tolvane

work, build, root = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
where = pathlib.Path(root or "/") / "usr/lib/python3/dist-packages/tolvane"
assert pathlib.Path(tolvane.__file__).parent == where, tolvane.__file__
assert tolvane.__version__ == build, f"the module says {tolvane.__version__}, the lab {build}"
tolvane.sweep(range(1, 3), seeds=range(1, 4), generations=40).finals.to_csv(work / "module.csv")
assert (work / "module.csv").read_bytes() == (work / "lab.csv").read_bytes(), \
    "the module's sweep differs from the lab's"
PY
) || fail "the module, imported from /, does not make the lab's sweep"

for page in tolvane-lab tolvane; do
  if $installed; then
    text=$(MANWIDTH=80 man "$page" 2>"$work/man.err")
  else
    text=$(MANWIDTH=80 man -l "$pages/$page.1.gz" 2>"$work/man.err")
  fi
  [[ $text == *"${page^^}(1)"* ]] && [ ! -s "$work/man.err" ] ||
    fail "man $page: $(head -c 300 "$work/man.err")"
done

# The completion as bash meets it: installed, bash-completion loads it on
# the first TAB after tolvane-lab; unpacked, it is sourced.
completion=$root/usr/share/bash-completion/completions/tolvane-lab
offered() {
  bash --norc --noprofile -c '
    if [ -z "$1" ]; then
      source /usr/share/bash-completion/bash_completion
      _completion_loader tolvane-lab
    else
      source "$1"
    fi
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    $(complete -p tolvane-lab | sed "s/.*-F \([^ ]*\) .*/\1/")
    printf "%s\n" "${COMPREPLY[@]}"' _ "$($installed || echo "$completion")" tolvane-lab "$@" |
    sort | tr '\n' ' ' | sed 's/ $//'
}
[ "$(offered sw)" = sweep ] || fail "tolvane-lab sw<TAB> offered '$(offered sw)'"
[ "$(offered sweep --gen)" = --generations ] ||
  fail "tolvane-lab sweep --gen<TAB> offered '$(offered sweep --gen)'"

# The window offscreen, and on an X server through Qt's xcb plugin, whose
# libraries only the packages' dependencies bring.
QT_QPA_PLATFORM=offscreen timeout 5 "$bin/tolvane" >"$work/window.log" 2>&1
status=$?
[ $status -eq 124 ] || fail "the window ended offscreen with $status within 5 s: $(head -c 300 "$work/window.log")"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb timeout 5 "$bin/tolvane" \
  >"$work/window.log" 2>&1
status=$?
[ $status -eq 124 ] || fail "the window ended on X with $status within 5 s: $(head -c 300 "$work/window.log")"

if $installed; then
  cd /
  files=$(dpkg -L tolvane python3-tolvane)
  "${as_root[@]}" apt-get remove -y -qq tolvane python3-tolvane >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get remove failed"; }
  for package in tolvane python3-tolvane; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
    [ -z "$status" ] || [ "$status" = not-installed ] ||
      fail "after apt remove, dpkg says $package is $status"
  done
  # Every path the packages held is gone, but for the folders other
  # packages hold too; and the folders that are theirs alone, with what was
  # made in them after the install (Python's compiled files), are gone whole.
  while read -r path; do
    [ -e "$path" ] || continue
    [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    fail "after apt remove, $path is still there"
  done <<<"$files"
  for folder in /usr/lib/python3/dist-packages/tolvane "/usr/lib/$multiarch/tolvane" \
    /usr/share/doc/tolvane /usr/share/doc/python3-tolvane; do
    [ ! -e "$folder" ] || fail "after apt remove, $folder is still there: $(find "$folder" | head -5 | tr '\n' ' ')"
  done
fi

[ $failures -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "the packages hold what they should and work $($installed && echo installed || echo unpacked)"

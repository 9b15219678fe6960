#!/usr/bin/env bash
# Proves that scripts/install-deps.sh lists every Debian package a build used,
# however much else this machine has installed.
#
#   scripts/check-deps.sh PURPOSE [--without PKG]... [--cache FILE]... [--scan DIR]...
#
# The files a build used outside the source tree are: the CMake package files
# that find_package read (the *_DIR entries of each --cache file), the
# programs that the project found for its tests (its TOLVANE_* entries of
# type FILEPATH, such as poppler's pdfinfo), the headers
# named in the compiler's dependency files under each --scan folder, and the
# shared libraries that the executables under each --scan folder link. Each is
# mapped to the package that owns it (dpkg -S), and that package must lie in
# the dependency closure of PURPOSE's list (install-deps.sh --list PURPOSE)
# plus what every Debian machine has (Essential and required packages).
# The closure follows Depends and Pre-Depends, every alternative of "a | b",
# and virtual packages through Provides; it is read from the installed
# packages' own records, so it works offline. --without PKG drops PKG from
# the list, to show that the check notices.
#
# Exit 0 when every file is covered; 1, with one line a missing package
# naming a file that needs it, when not; 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

usage() { echo "usage: $0 run|python|deb|test [--without PKG]... [--cache FILE]... [--scan DIR]..." >&2; exit 2; }
[ $# -ge 1 ] || usage
purpose=$1
shift
without=() caches=() scans=()
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --without) without+=("$2") ;;
    --cache) caches+=("$2") ;;
    --scan) scans+=("$2") ;;
    *) usage ;;
  esac
  shift 2
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The listed packages, less those taken off.
"$here/install-deps.sh" --list "$purpose" >"$work/listed"
for package in "${without[@]}"; do
  grep -vxF -- "$package" "$work/listed" >"$work/listed.new" || true
  mv "$work/listed.new" "$work/listed"
done

# 1. Files the build used.
: >"$work/files"
for cache in "${caches[@]}"; do
  [ -f "$cache" ] || { echo "check-deps: no CMake cache at $cache" >&2; exit 2; }
  # NAME_DIR names the folder of NAMEConfig.cmake or name-config.cmake.
  sed -n 's/^\([A-Za-z0-9_]*\)_DIR:PATH=\(.*\)/\1 \2/p' "$cache" | while read -r name dir; do
    for config in "$dir/${name}Config.cmake" "$dir/${name,,}-config.cmake"; do
      if [ -f "$config" ]; then echo "$config"; fi
    done
  done >>"$work/files"
  sed -n 's/^TOLVANE_[A-Za-z0-9_]*:FILEPATH=\(\/.*\)/\1/p' "$cache" >>"$work/files"
done
for dir in "${scans[@]}"; do
  [ -d "$dir" ] || { echo "check-deps: no build folder at $dir" >&2; exit 2; }
  find "$dir" -name '*.d' -type f -exec cat {} + |
    tr ' \\' '\n\n' | sed -n 's/:$//; /^\//p' >>"$work/files"
  find "$dir" -type f -perm -u+x -print | while read -r file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    ldd "$file" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p; s/^[[:space:]]*\(\/[^ ]*\) (.*/\1/p'
  done >>"$work/files"
done
build_dirs=()
for dir in "${scans[@]}" "${caches[@]%/*}"; do
  build_dirs+=("$(realpath -m "$dir")")
done
sort -u "$work/files" | xargs -r -d '\n' realpath -m -s | sort -u |
  grep -v -e "^$source_dir/" "${build_dirs[@]/#/-e^}" >"$work/used" || true
[ -s "$work/used" ] || { echo "check-deps: the build used no file outside the source tree; is it built?" >&2; exit 2; }

# 2. Their owners. A file that dpkg knows under another spelling (/lib for
# /usr/lib, a symlink's target) is looked up again under that, one batch of
# look-ups a spelling.
owners() { xargs -r -d '\n' dpkg-query -S 2>/dev/null | grep -v '^diversion by' || true; }
owners <"$work/used" >"$work/owned"
usr_swapped() { case "$1" in /usr/*) echo "${1#/usr}" ;; *) echo "/usr$1" ;; esac; }
for spelling in usr_swapped realpath real_usr_swapped; do
  sed 's/^.*: //' "$work/owned" | sort -u | comm -23 "$work/used" - >"$work/unfound"
  [ -s "$work/unfound" ] || break
  while read -r file; do
    case $spelling in
      usr_swapped) alias=$(usr_swapped "$file") ;;
      realpath) alias=$(realpath -m "$file") ;;
      real_usr_swapped) alias=$(usr_swapped "$(realpath -m "$file")") ;;
    esac
    printf '%s\t%s\n' "$alias" "$file"
  done <"$work/unfound" >"$work/aliases"
  cut -f1 "$work/aliases" | owners |
    awk -v aliases="$work/aliases" 'BEGIN { FS = "\t"; while ((getline line < aliases) > 0) { split(line, f, "\t"); file[f[1]] = f[2] } FS = " " }
      { at = index($0, ": /"); path = substr($0, at + 2); if (path in file) print substr($0, 1, at + 1) file[path] }' >>"$work/owned"
done

# 3. The closure, and every file held against it.
dpkg-query -W -f='${Package}\t${Status}\t${Essential}\t${Priority}\t${Depends}, ${Pre-Depends}\t${Provides}\n' |
  awk -F'\t' -v listed="$work/listed" -v owned="$work/owned" -v used="$work/used" '
    function base(name) { sub(/^[ \t]+/, "", name); sub(/[ \t(].*$/, "", name); sub(/:.*$/, "", name); return name }
    function want(name,   i, n, alts, p) {
      if (name == "" || (name in closure)) return
      closure[name] = 1; queue[++tail] = name
      n = split(providers[name], alts, " ")
      for (i = 1; i <= n; i++) want(alts[i])
    }
    FILENAME == "-" {
      if ($2 !~ /installed$/) next
      depends[$1] = $5
      if ($3 == "yes" || $4 == "required") roots[$1] = 1
      n = split($6, provided, ",")
      for (i = 1; i <= n; i++) providers[base(provided[i])] = providers[base(provided[i])] " " $1
      next
    }
    FILENAME == listed { roots[$1] = 1; next }
    FILENAME == owned {
      at = index($0, ": /")
      owners[substr($0, at + 2)] = substr($0, 1, at - 1)
      next
    }
    FILENAME == used { need[++needs] = $0; next }
    END {
      for (r in roots) want(r)
      for (head = 1; head <= tail; head++) {
        n = split(depends[queue[head]], clauses, ",")
        for (i = 1; i <= n; i++) {
          m = split(clauses[i], alts, "|")
          for (j = 1; j <= m; j++) want(base(alts[j]))
        }
      }
      failed = 0
      for (k = 1; k <= needs; k++) {
        file = need[k]
        if (!(file in owners)) { print "check-deps: " file " belongs to no Debian package"; failed = 1; continue }
        n = split(owners[file], names, ", ")
        covered = 0; missing = ""
        for (i = 1; i <= n; i++) {
          name = base(names[i])
          if (name in closure) covered = 1
          missing = missing (i > 1 ? " or " : "") name
        }
        if (!covered && !(missing in reported)) {
          reported[missing] = 1
          print "check-deps: scripts/install-deps.sh " PURPOSE " lacks " missing " (needed for " file ")"
          failed = 1
        }
      }
      exit failed
    }' PURPOSE="$purpose" - "$work/listed" "$work/owned" "$work/used" >"$work/report" && status=0 || status=$?
cat "$work/report"
if [ "$status" -eq 0 ]; then
  echo "check-deps: $(wc -l <"$work/used") files used by the build, all from packages that '$purpose' installs"
fi
exit "$status"

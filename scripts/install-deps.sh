#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when they are missing.
#   scripts/install-deps.sh run         what building and starting the program
#                                       and tolvane-lab need
#   scripts/install-deps.sh python      that, plus what building the Python
#                                       module and importing it need
#   scripts/install-deps.sh deb         the python list, plus what building the
#                                       Debian packages needs
#   scripts/install-deps.sh test        all those, plus what the tests,
#                                       benchmarks and checks need
#   scripts/install-deps.sh --list P    print purpose P's packages, one a line
# scripts/check-deps.sh proves after a build that these lists are complete.
set -euo pipefail

# Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not
# pull in; the window reads X events (libxcb1-dev, found through pkgconf) to
# learn its frame. The tests open a saved land in Golly's bgolly (golly).
run_packages=(g++ cmake make qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libcli11-dev libxcb1-dev pkgconf)
# The module is for Debian's Python 3, which sees Debian's numpy and pandas.
python_packages=(pybind11-dev python3-dev python3-numpy python3-pandas)
# CPack finds the packages' dependencies with dpkg-shlibdeps (dpkg-dev) among
# the files that file calls ELF.
deb_packages=(dpkg-dev file)
# The Python tests check the statistics against statsmodels and run the
# example notebook (nbclient, ipykernel, matplotlib); the lab's tests read
# PDF charts back with poppler's tools (poppler-utils); groff and man check
# the manual pages (groff-base, man-db), and parallel runs the README's GNU
# parallel recipe. The install test copies the tree with git and runs pip
# install . in a venv, offline (git, python3-venv, python3-pip,
# python3-setuptools, python3-wheel).
# A sweep's shards run on a Dask cluster (python3-distributed) and an MPI
# pool (python3-mpi4py, with Open MPI's mpiexec, openmpi-bin). lintian checks
# the Debian packages.
test_packages=(python3-pytest python3-statsmodels python3-nbclient
  python3-nbformat python3-ipykernel python3-matplotlib poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy
  xvfb xauth xdotool xclip libx11-dev libxtst-dev openbox x11-xserver-utils
  desktop-file-utils appstream golly slurm-wlm munge groff-base man-db parallel
  git python3-venv python3-pip python3-setuptools python3-wheel
  python3-distributed python3-mpi4py openmpi-bin lintian)

list_only=false
if [ "${1:-}" = --list ]; then
  list_only=true
  shift
fi
purpose=${1:-test}
case "$purpose" in
  run) wanted=("${run_packages[@]}") ;;
  python) wanted=("${run_packages[@]}" "${python_packages[@]}") ;;
  deb) wanted=("${run_packages[@]}" "${python_packages[@]}" "${deb_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${python_packages[@]}" "${deb_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--list] run|python|deb|test" >&2; exit 2 ;;
esac
if $list_only; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These Debian packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
  exit 1
fi

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# munge's own set-up makes its key as the munge user through su, which fails
# where that user may not run a shell (a chroot, a locked-down image). With a
# key already in place it only hands the key over to that user.
if [[ " ${missing[*]} " == *" munge "* ]] && [ ! -e /etc/munge/munge.key ]; then
  "${as_root[@]}" install -d -m 0700 /etc/munge
  "${as_root[@]}" sh -c 'umask 077 && head -c 1024 /dev/urandom > /etc/munge/munge.key'
fi

# The packages' services are not wanted: the Slurm test starts daemons of its
# own from a temporary configuration. Debian's policy-rc.d answer 101 keeps
# the install from starting any daemon, and the units that the install
# enabled for every boot are disabled again afterwards, so the machine starts
# nothing more than it did before.
unit_links() {
  find /etc/systemd/system -type l -path '*.wants/*' -printf '%f\n' 2>/dev/null | sort -u
}
links_before=$(unit_links)
policy=/usr/sbin/policy-rc.d
own_policy=false
if [ ! -e "$policy" ]; then
  "${as_root[@]}" sh -c "printf '#!/bin/sh\nexit 101\n' > $policy && chmod 755 $policy"
  own_policy=true
  trap '"${as_root[@]}" rm -f "$policy"' EXIT
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
if $own_policy; then
  "${as_root[@]}" rm -f "$policy"
  trap - EXIT
fi
# A unit is enabled by its links in the .wants folders; without them a later
# upgrade of the package leaves it disabled too.
for unit in $(comm -13 <(echo "$links_before") <(unit_links)); do
  if [ -d /run/systemd/system ]; then
    "${as_root[@]}" systemctl disable --quiet "$unit"
  fi
  "${as_root[@]}" find /etc/systemd/system -type l -path "*.wants/$unit" -delete
  echo "Left $unit disabled, as it was before the install"
done

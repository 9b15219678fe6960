# make run    install what is missing, build, start the program
# make check  the daily loop: build and run the tests that need no real
#             window and no cluster, in the optimised build
# make test   install what is missing, build, run every test (the sanitizer
#             builds included) and the format and lint checks
# make python install what is missing, build the Python module (import
#             tolvane) with the programs, in make run's build (after it,
#             only the module compiles); cmake --install build/app puts
#             them in place
# make deb    install what is missing, build the Debian packages
#             build/deb/tolvane_VERSION_amd64.deb and python3-tolvane_...
# make bench  build and run the benchmarks
SHELL := /bin/bash
JOBS ?= $(shell nproc)
# The folders that make up the two programs, as against tests and benchmarks.
PROGRAM_DIRS = simulation study platform window main lab
SOURCES = $(shell find $(PROGRAM_DIRS) python tests bench -name '*.cpp' -o -name '*.h')
TIDY_SOURCES = $(shell find $(PROGRAM_DIRS) python -name '*.cpp')
MAKEFLAGS += --no-print-directory

.PHONY: run python deb check test bench build build-asan build-tsan format lint deps-run deps-python deps-deb deps-test deps-check clean

run: deps-run
	cmake --preset app >/dev/null
	cmake --build --preset app -j $(JOBS)
	build/app/main/tolvane

python: deps-python
	cmake --preset python >/dev/null
	cmake --build --preset python -j $(JOBS)

deb: deps-deb
	cmake --preset deb >/dev/null
	cmake --build --preset deb -j $(JOBS)
	rm -f build/deb/*.deb
	cd build/deb && cpack

check: deps-test build
	ctest --preset default -j $(JOBS) --label-exclude 'real-window|slurm'

test: deps-test build lint build-asan build-tsan deb deps-check
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
	tests/packaging/check-packages.sh build/deb

bench: deps-test build
	build/default/bench/simulation_bench
	build/default/bench/sweep_bench
	build/default/bench/measures_bench
	build/default/bench/window_paint_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/default/bench/window_paint_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/default/bench/run_speed_bench
	PYTHONPATH=build/default/python /usr/bin/python3 bench/module_bench.py --lab build/default/lab/tolvane-lab
	/usr/bin/python3 bench/start_bench.py --lab build/default/lab/tolvane-lab

build:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

build-tsan:
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)

format:
	clang-format -i $(SOURCES)

# clang-tidy checks its files one after another on one thread: one runs on
# each core, two files at a time.
lint: build
	clang-format --dry-run -Werror $(SOURCES)
	printf '%s\n' $(TIDY_SOURCES) | xargs -P $(JOBS) -n 2 clang-tidy --quiet -p build/default 2> >(grep -v 'warnings generated' >&2)

# Every file the builds used comes from a package that install-deps.sh lists:
# the test builds against the test list, the programs against the run list
# (with the package files that make run's own configuration reads).
# make python builds the module in make run's build, whose configuration
# then reads pybind11's and Python's package files: that build is checked
# against the python list once the module is on in it.
app_purpose = $$(grep -qs '^TOLVANE_PYTHON:BOOL=ON' build/app/CMakeCache.txt && echo python || echo run)
deps-check: build build-asan build-tsan deb
	cmake --preset app >/dev/null
	scripts/check-deps.sh test --cache build/default/CMakeCache.txt --scan build/default
	scripts/check-deps.sh test --cache build/asan/CMakeCache.txt --scan build/asan
	scripts/check-deps.sh test --cache build/tsan/CMakeCache.txt --scan build/tsan
	scripts/check-deps.sh deb --cache build/deb/CMakeCache.txt --scan build/deb
	scripts/check-deps.sh $(app_purpose) --cache build/app/CMakeCache.txt $(addprefix --scan build/default/,$(PROGRAM_DIRS))

deps-run:
	@scripts/install-deps.sh run

deps-python:
	@scripts/install-deps.sh python

deps-deb:
	@scripts/install-deps.sh deb

deps-test:
	@scripts/install-deps.sh test

clean:
	rm -rf build

# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands do all the set-up: `make run` and `make test`.
SHELL := /bin/bash
BUILD_TYPE ?= RelWithDebInfo
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test windows-core-test windows package lint-package bench bench-quality plans sanitize fuzz format clean

all: build

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build build

run: build
	./build/app/zelvar

test: build
	cd build && ctest --output-on-failure

# The core and the tournament file's tests cross-built for Windows with mingw-w64, run under wine.
windows-core-test: deps
	bash scripts/windows-core-test

# The program for Windows: build-windows/Zelvar-<version>-win64.zip and Zelvar-<version>-setup.exe.
# The first run builds Qt for Windows into ~/.cache/zelvar (about an hour, see README).
windows: deps
	bash scripts/build-windows

# The Debian package build-package/zelvar_<version>_<arch>.deb (cmake/package.cmake), built with
# Debian's hardening flags in a build of its own; lint-package checks it as Debian would.
package: deps
	cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZELVAR_HARDENING=ON \
	    -DBUILD_TESTING=OFF
	rm -f build-package/zelvar_*.deb
	cmake --build build-package --target package

lint-package: package
	bash scripts/lint-package build-package/zelvar_*.deb

bench: configure
	cmake --build build --target bench_draw bench_display bench_store bench_room_server
	./build/bench/bench_draw
	./build/bench/bench_display
	./build/bench/bench_store
	./build/bench/bench_room_server

# Both draws over whole tournaments; prints a Markdown table and the search's goals.
bench-quality: configure
	cmake --build build --target bench_quality
	./build/bench/bench_quality

# The table of cyclic plans for the planned draw, printed for core/PlanHints.cpp (about 10 minutes).
plans: configure
	cmake --build build --target plan_table
	./build/bench/plan_table

# The core and tournament file tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the kill test (a game played through the windows, killed a hundred times) under them too.
sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVAR_BUILD_UI=OFF -DZELVAR_SANITIZE=ON
	cmake --build build-sanitize
	cd build-sanitize && ctest --output-on-failure
	cmake -S . -B build-sanitize-ui -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVAR_SANITIZE=ON
	cmake --build build-sanitize-ui --target kill_test
	cd build-sanitize-ui && ctest --output-on-failure -R '^kill_test$$'

# The player file loader and the tournament file reader under libFuzzer, FUZZ_SECONDS seconds each,
# from the seeds in fuzz/; the edges of the core the player file run covered are printed at the end.
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVAR_BUILD_UI=OFF \
	    -DBUILD_TESTING=OFF -DZELVAR_FUZZ=ON
	cmake --build build-fuzz --target fuzz_playerfile fuzz_tourfile
	mkdir -p build-fuzz/corpus build-fuzz/corpus-tourfile
	set -o pipefail; ./build-fuzz/fuzz/fuzz_playerfile -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -dict=fuzz/playerfile.dict -print_final_stats=1 -print_coverage=1 \
	    build-fuzz/corpus fuzz/corpus tests/data 2>&1 | awk -f fuzz/edges.awk
	./build-fuzz/fuzz/fuzz_tourfile -max_total_time=$(FUZZ_SECONDS) -max_len=16384 build-fuzz/corpus-tourfile \
	    fuzz/tourfile-seeds

format:
	clang-format -i core/*.h core/*.cpp store/*.h store/*.cpp ui/*/*.h ui/*/*.cpp app/*.cpp tests/*.cpp bench/*.cpp fuzz/*.cpp

clean:
	rm -rf build build-sanitize build-sanitize-ui build-fuzz build-package

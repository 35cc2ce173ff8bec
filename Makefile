# Two entry points: `make run` and `make test`. Both install what is missing
# first: `make run` only what building and running need, `make test` the
# test tools as well.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
# `make fuzz`: seconds per fuzz target.
FUZZ_SECONDS ?= 300
CMAKE_GEN  := -G Ninja
JOBS       ?= $(shell nproc)
# The version is read from CMakeLists.txt, its one home; the package is
# named as cpack names it: manovo2_<version>_<Debian architecture>.deb.
VERSION    := $(shell sed -n 's/^project.Manovo2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DEB        := manovo2_$(VERSION)_$(shell dpkg --print-architecture).deb
# Extra CMake options for every build tree; CI adds -DMANOVO2_WERROR=ON.
CMAKE_FLAGS ?=

.PHONY: all deps deps-package deps-test configure build build-asan build-fuzz run test test-fast fuzz package bench screenshot clean

all: build

deps:
	@scripts/install-deps.sh build

deps-package:
	@scripts/install-deps.sh package

deps-test:
	@scripts/install-deps.sh test

# Configured again on every build: cheap, and it picks up GoogleTest or
# Google Benchmark once `make test` has installed them.
configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(BUILD_ASAN)/build.ninja: | deps-test
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMANOVO2_SANITIZE=ON -DMANOVO2_BENCH=OFF $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps-test $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)

# The libFuzzer targets need clang; only they are built in this tree.
$(BUILD_FUZZ)/build.ninja: | deps-test
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMANOVO2_FUZZ=ON -DMANOVO2_SANITIZE=ON -DMANOVO2_WITH_QT=OFF -DMANOVO2_BENCH=OFF $(CMAKE_FLAGS)

build-fuzz: deps-test $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all

run: build
	scripts/run.sh $(BUILD)

# Every test, in the normal build and again under the sanitizers (the
# normal build's tests include building and checking the Debian package);
# then each fuzz target replays its corpus and fuzzes a few seconds.
test: deps-test build build-asan build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_FUZZ) && ctest --output-on-failure -j $(JOBS) -L fuzz

test-fast: deps-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: build-fuzz
	scripts/fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The Debian package, into this folder.
package: deps-package build
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/$(DEB) .
	@echo "Built $(DEB): apt install ./$(DEB)"

bench: deps-test build
	scripts/bench.sh $(BUILD)

screenshot: deps-test build
	scripts/screenshot.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(DEB)

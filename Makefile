# Quick start:  make run    (the two programs only, then the desktop program; needs a display)
#               make test   (installs what is needed, builds everything, runs every test)
# Each step says what it does; ninja counts the build's steps as [done/total].
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# What `make run` builds: the two programs and the libraries and files they need, no test.
PROGRAMS   := ravlet ravlet-handheld

.PHONY: all deps configure programs build test test-asan test-tsan run bench clean

all: build

deps:
	@echo "== Checking the Debian packages the build needs (scripts/install-deps)"
	@bash scripts/install-deps

# cmake prints what it finds as it goes; the first configure of a build folder takes the longest.
configure: deps
	@echo "== Configuring $(BUILD)/ (cmake, Ninja, RelWithDebInfo)"
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

programs: configure
	@echo "== Building $(PROGRAMS) into $(BUILD)/bin/"
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

build: configure
	@echo "== Building everything: the programs, the test programs and the benchmarks"
	@cmake --build $(BUILD) -j $(JOBS)

# A test case that fails is run once more on its own, and the run says so: one GUI case in a
# thousand has failed with no output at all when every core is busy starting X servers. A case
# that fails twice fails the run.
test: build
	@echo "== Running every test (ctest -j $(JOBS))"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# The headless tests again with AddressSanitizer and UndefinedBehaviorSanitizer. The crash-point
# sweeps (hundreds of killed children each) run in the normal build only: they test what is on
# disk after a kill, which the sanitizers do not see, and take minutes under them.
# The store asks for memory it may not get and goes on without it, so an allocation too large
# returns null under the sanitizer as it does under libc.
test-asan: deps
	@echo "== Configuring $(BUILD_ASAN)/ (AddressSanitizer and UndefinedBehaviorSanitizer, headless only)"
	@cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVLET_SANITIZE=ON \
	    -DRAVLET_HEADLESS_ONLY=ON $(CMAKE_ARGS)
	@echo "== Building the headless tests into $(BUILD_ASAN)/"
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@echo "== Running the headless tests under the sanitizers"
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS) -L headless -E '^CrashPointTest\.'

# The map picture's loader under ThreadSanitizer: its threads, the decoder's cancel and the view
# that hands its steps on, with the map view's window tests around them. Libraries that are not
# built with it (GTK, GLib, fontconfig) are left out by tests/tsan.supp.
TSAN_TESTS = imaging_tests desktop_mapview_tests desktop_mapview_gui_tests
test-tsan: deps
	@cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVLET_TSAN=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target $(TSAN_TESTS)
	@cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp" \
	    ctest --output-on-failure -j $(JOBS) -R '^(ImagingCodec\.|MapRaster|desktop_mapview_gui_tests$$)'

# The desktop program; it needs a display (see README).
run: programs
	@echo "== Starting $(BUILD)/bin/ravlet"
	@$(BUILD)/bin/ravlet

bench: build
	@echo "Benchmarks: $(BUILD)/bin/ravlet-bench (see bench/README.md)"

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN)

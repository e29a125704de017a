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

.PHONY: all deps configure programs build test test-asan test-asan-gui test-tsan run bench clean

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

test: build
	@echo "== Running every test (ctest -j $(JOBS))"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer, in one build folder:
# test-asan builds everything there and runs the headless tests, test-asan-gui runs the GUI tests
# and the journey from the same build (it builds only what they need when run on its own).
# The crash-point sweeps (hundreds of killed children each) run in the normal build only: they
# test what is on disk after a kill, which the sanitizers do not see, and take minutes under them.
# The store asks for memory it may not get and goes on without it, so an allocation too large
# returns null under the sanitizer as it does under libc.
ASAN_CONFIGURE = cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVLET_SANITIZE=ON $(CMAKE_ARGS)
test-asan: deps
	@echo "== Configuring $(BUILD_ASAN)/ (AddressSanitizer and UndefinedBehaviorSanitizer)"
	@$(ASAN_CONFIGURE)
	@echo "== Building everything into $(BUILD_ASAN)/"
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@echo "== Running the headless tests under the sanitizers"
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS) -L headless -E '^CrashPointTest\.'

# The GUI tests and the journey with the same sanitizers: a use after free in a window passes
# every headless test. Only the programs' own process is checked (the web engine's processes
# are not built with the sanitizers), and leaks are not looked for: GTK, fontconfig and the web
# engine keep memory to the end on purpose. The journey runs its programs through stdbuf, whose
# preloaded library comes before the sanitizer's runtime (verify_asan_link_order=0).
ASAN_GUI_TARGETS = ravlet ravlet-handheld journey_desktop journey_handheld \
    common_wxgui_tests desktop_gui_tests desktop_icons_gui_tests desktop_poipanes_gui_tests \
    desktop_panes_gui_tests desktop_mapview_gui_tests handheld_tileview_gui_tests \
    handheld_program_gui_tests handheld_dialogs_gui_tests
test-asan-gui: deps
	@echo "== Configuring $(BUILD_ASAN)/ (AddressSanitizer and UndefinedBehaviorSanitizer)"
	@$(ASAN_CONFIGURE) >/dev/null
	@echo "== Building the GUI tests, the journey and the two programs into $(BUILD_ASAN)/"
	@cmake --build $(BUILD_ASAN) -j $(JOBS) --target $(ASAN_GUI_TARGETS)
	@echo "== Running the GUI tests and the journey under the sanitizers"
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:allocator_may_return_null=1:verify_asan_link_order=0 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tests/ubsan-gui.supp \
	    ctest --output-on-failure -j $(JOBS) -L gui

# The map picture's loader under ThreadSanitizer: its threads, the decoder's cancel and the view
# that hands its steps on, with the map view's window tests around them. It builds only their
# three test programs and runs their suites (TSAN_SUITES: every suite of the three). Libraries
# that are not built with it (GTK, GLib, fontconfig) are left out by tests/tsan.supp.
TSAN_TESTS  = imaging_tests desktop_mapview_tests desktop_mapview_gui_tests
TSAN_SUITES = Imaging|JpegBands|AreaMapWnd|GlobalMapSize|MainMapHitTest|MapRaster|MapRasterLoad|MapRectToRect|MapTileCache|ObjHdl|MapWindow
test-tsan: deps
	@echo "== Configuring $(BUILD_TSAN)/ (ThreadSanitizer, the map picture's loader)"
	@cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVLET_TSAN=ON $(CMAKE_ARGS) >/dev/null
	@echo "== Building $(TSAN_TESTS) into $(BUILD_TSAN)/"
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target $(TSAN_TESTS)
	@echo "== Running their tests under ThreadSanitizer"
	@cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp" \
	    ctest --output-on-failure -j $(JOBS) -R '^($(TSAN_SUITES))[A-Za-z]*\.'

# The desktop program; it needs a display (see README).
run: programs
	@echo "== Starting $(BUILD)/bin/ravlet"
	@$(BUILD)/bin/ravlet

bench: build
	@echo "Benchmarks: $(BUILD)/bin/ravlet-bench (see bench/README.md)"

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN)

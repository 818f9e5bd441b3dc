# Crate Stack: `make play` builds and starts the game, `make test` builds and
# runs every test. Both first install whatever Debian packages are missing.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the game needs to build and run; the tests and benchmarks add theirs
# (python3 runs the rule checks and the level data scripts).
PLAY_PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
	libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libfontconfig-dev fonts-dejavu-core
# desktop-file-validate and appstreamcli check the installed desktop entry and
# metainfo; strace kills a purchase at each of its writes (tests/crash/kill_purchase.sh).
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev python3 desktop-file-utils appstream strace
PACKAGES := $(PLAY_PACKAGES) $(TEST_PACKAGES)
BENCH_DIR ?= build-bench

# `make sanitize` and `make fuzz` build with Debian's clang 14: ASan, UBSan and
# libFuzzer come in libclang-rt-14-dev, llvm-symbolizer (named stack traces)
# in llvm-14; sqlite3 writes the settings-store fuzz seeds.
SANITIZER_PACKAGES := clang-14 libclang-rt-14-dev llvm-14 sqlite3
SANITIZER_CXX := clang++-14
SAN_DIR ?= build-san
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

# Any report fails: ASan and LSan stop the program, and UBSan does too in
# these builds (-fno-sanitize-recover=all). tests/lsan.supp holds the leaks of
# system libraries, none of ours.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

# `make web` builds the game for a browser into build-web/ with Debian's
# emscripten and Debian's library sources (web/build.sh says how);
# `make web-test` plays it in Debian's Chromium, `make web-serve` serves it,
# `make web-lighthouse` scores it.
WEB_DIR ?= build-web
WEB_PORT ?= 8080
WEB_BIND ?= 127.0.0.1

# `make install` puts the game under PREFIX (default /usr/local), inside
# DESTDIR when given (for packaging: make install DESTDIR=tmp PREFIX=/usr).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: play test power-cut build compile deps play-deps sanitizer-deps sanitize fuzz bench clean install web web-test web-serve web-lighthouse

# The game needs only its own packages, and only the game (with its generated
# pictures and sounds) is built: a player waits for no test or benchmark.
# PLAY_ARGS go to the game (e.g. PLAY_ARGS=--fullscreen).
PLAY_ARGS ?=
play: play-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cratestack
	./$(BUILD_DIR)/cratestack $(PLAY_ARGS)

test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# Power cuts at every point of a purchase, an equip and an Endless run, the
# full table (16 random states per cut point; `make test` runs 2).
power-cut: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cratestack power_cut_shim power_cut_check save_check
	bash tests/crash/power_cut.sh $(BUILD_DIR)/cratestack $(BUILD_DIR)/tests/crash/libpower_cut_shim.so \
		$(BUILD_DIR)/tests/crash/power_cut_check $(BUILD_DIR)/tests/crash/save_check 16

# Benchmarks: their own optimised build in build-bench/, then one table.
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench_table cratestack_bench
	./$(BENCH_DIR)/bench_table

build: deps
	@$(MAKE) --no-print-directory compile

# RelWithDebInfo keeps its asserts here (CMakeLists.txt), so the tests check them.
compile:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The binary, data/, the generated assets, a desktop entry and its icon. The
# game finds its data relative to its own binary, so a DESTDIR tree works too.
install: play-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cratestack
	DESTDIR=$(if $(DESTDIR),$(abspath $(DESTDIR))) cmake --install $(BUILD_DIR)

# The game and every test under ASan and UBSan, leak checks on (the
# benchmark programs are left out: nothing runs them here).
sanitize: sanitizer-deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(SANITIZER_CXX) -DCS_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build $(SAN_DIR) -j $(JOBS) --target cratestack cratestack_tests save_check
	cd $(SAN_DIR) && $(SANITIZER_ENV) SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS) --timeout 900

# Each libFuzzer target for FUZZ_SECONDS on its corpus, under ASan and UBSan;
# a find lands in $(FUZZ_DIR)/fuzz-crashes/ and fails the run.
fuzz: sanitizer-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(SANITIZER_CXX) -DCS_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_scene_loader fuzz_settings_store cratestack
	bash fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

web: play-deps
	bash web/build.sh $(WEB_DIR) $(BUILD_DIR) $(JOBS)

# Debian's python3-websocket is seen only by Debian's own python3. Then
# runs recorded in each build replay in the other to the same report
# (web/test/cross_replay.py), against the desktop build in BUILD_DIR.
web-test:
	@bash web/deps.sh
	/usr/bin/python3 web/test/web_test.py $(WEB_DIR) $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target cratestack
	/usr/bin/python3 web/test/cross_replay.py $(BUILD_DIR)/cratestack $(WEB_DIR)/cmake/cratestack_node.js 100 $(JOBS)

# Brotli or gzip, as the browser accepts (web/serve.py).
web-serve:
	/usr/bin/python3 web/serve.py $(WEB_DIR) $(WEB_PORT) $(WEB_BIND)

# Lighthouse 12.2.3 (web/package.json, from npm) on the served build, with
# Debian's Chromium; prints the four scores.
web-lighthouse:
	@bash web/deps.sh
	/usr/bin/python3 web/lighthouse.py $(WEB_DIR)

# Installs the missing packages when run as root; otherwise prints the exact
# command and stops.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = "0" ]; then \
			echo "Installing:$$missing"; \
			apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
		else \
			echo "Missing packages. Run:"; \
			echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
			exit 1; \
		fi; \
	fi

play-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PLAY_PACKAGES)"

# The same check with clang and its sanitizer runtimes added.
sanitizer-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(SANITIZER_PACKAGES)"

# Every build tree: the everyday one, the benchmarks', the sanitizer and fuzz
# builds and the web build.
clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(SAN_DIR) $(FUZZ_DIR) $(WEB_DIR)

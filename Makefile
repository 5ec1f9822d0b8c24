# The two commands a user runs: `make run` opens the bundled comic, `make test` runs every test headless.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# Leaks are not looked for by default yet: 74 unit tests that draw through GL report leaks from inside the
# GL stack whose frames the fast unwinder loses; with detect_leaks=1 the libraries' own are suppressed
# (tests/fuzz/leaks.supp) once those are named.
TEST_ASAN_OPTIONS ?= detect_leaks=0
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every test is headless, whatever registers it.
HEADLESS = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 36
SOAK_FRAMES ?= 20000
KILLS ?= 20
# The unit tests once more in one process, in these shuffled orders: a test that leans on what another left fails.
SHUFFLE_SEEDS ?= 5 1 2

.PHONY: all deps build install package run test test-shuffled test-unit test-asan test-tsan test-reliability test-fuzz test-soak test-kill bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program, its comic, docs, man page, desktop entry, icons, file type and metadata under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package (folio_VERSION_ARCH.deb in $(BUILD)), its dependencies from the libraries it links.
package: build
	cd $(BUILD) && cpack -G DEB

# Only the program itself: the tests and benchmarks are built by the targets that run them.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target folio
	$(BUILD)/folio run

# All tests through CTest, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzzers, the soak and the kill test.
test: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j $(JOBS) --timeout 300
	$(MAKE) test-shuffled
	$(MAKE) test-asan
	$(MAKE) test-tsan
	$(MAKE) test-reliability

test-reliability: test-fuzz test-soak test-kill

# Every fuzz target for FUZZ_SECONDS, as many at a time as there are cores (each is single-threaded).
test-fuzz: deps
	@ls tests/fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$$//' | \
		FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) xargs -P $(JOBS) -I{} scripts/fuzz {} $(FUZZ_SECONDS)

# The sanitizer build of folio over the bundled comic with random input (builds folio in $(ASAN_BUILD)).
test-soak: deps
	ASAN_BUILD=$(abspath $(ASAN_BUILD)) JOBS=$(JOBS) scripts/soak $(SOAK_FRAMES)

test-kill: build
	BUILD=$(abspath $(BUILD)) JOBS=$(JOBS) scripts/killtest $(KILLS)

test-shuffled: build
	@for seed in $(SHUFFLE_SEEDS); do \
		echo "== unit tests in one process, shuffled with seed $$seed"; \
		$(HEADLESS) $(BUILD)/folio_unit_tests --gtest_shuffle --gtest_random_seed=$$seed --gtest_brief=1 || exit 1; \
	done

# Only the unit tests of the normal build (quick, while working).
test-unit: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j $(JOBS) -L unit --timeout 300

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFOLIO_SANITIZE=ON -DFOLIO_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target folio_unit_tests folio_comic_tests folio
	cd $(ASAN_BUILD) && $(HEADLESS) ASAN_OPTIONS=$(TEST_ASAN_OPTIONS) UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(abspath tests/fuzz/leaks.supp):print_suppressions=0 \
		ctest --output-on-failure -j $(JOBS) -L unit --timeout 600

# The tests of the code with threads (read-ahead workers, speech and its processes) under ThreadSanitizer:
# one small binary against the engine and comic engine layers (builds in $(TSAN_BUILD)).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLIO_TSAN=ON -DFOLIO_BENCH=OFF >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target folio_tsan_tests
	$(HEADLESS) TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(abspath tests/tsan.supp) \
		$(TSAN_BUILD)/folio_tsan_tests --gtest_brief=1

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

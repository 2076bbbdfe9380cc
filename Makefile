# The two commands of the README (run, test) and the configurations CI runs on top of them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
GENERATOR := -G Ninja
# make run talks to the simulated device, so the program can be tried without hardware;
# `make run KORVANE_DEVICE=usb` (or build/korvane-dsp itself) talks to the USB device.
KORVANE_DEVICE ?= simulated

.PHONY: run test deps configure build asan tsan fuzz format format-check

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane-dsp
	KORVANE_DEVICE=$(KORVANE_DEVICE) $(BUILD_DIR)/korvane-dsp

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Address and undefined-behaviour sanitizers over the whole test suite.
asan: deps
	cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=address,undefined >/dev/null
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Thread sanitizer over the whole test suite.
tsan: deps
	cmake -S . -B build-tsan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=thread >/dev/null
	cmake --build build-tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir build-tsan --output-on-failure -j $(JOBS)

# Every libFuzzer target for a bounded time. Each one's whole output goes to build-fuzz/<name>.log and
# only its tail is shown; any fuzzer that fails fails the target, after all have run.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	@failed=0; for target in $$(find build-fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do \
		name=$$(basename $$target); log=build-fuzz/$$name.log; \
		echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
		mkdir -p build-fuzz/corpus/$$name build-fuzz/artifacts/$$name; \
		status=0; $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build-fuzz/artifacts/$$name/ build-fuzz/corpus/$$name \
			$$( [ -d fuzz/seeds/$$name ] && echo fuzz/seeds/$$name ) >$$log 2>&1 || status=$$?; \
		tail -n 15 $$log; \
		if [ $$status -ne 0 ]; then \
			echo "$$name failed (exit $$status); its whole output is in $$log"; failed=1; \
		fi; \
	done; exit $$failed

SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(SOURCES)

format-check: deps
	clang-format --dry-run --Werror $(SOURCES)

# The two commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: all deps build test asan run bench fuzz monkey clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: build
	@ctest --preset debug

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

# `make run ROAD=NAME` plays the road roads/NAME.road headless.
run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@bash scripts/run.sh build/release $(ROAD)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# The long monkey run of a release: 200,000 events over five seeds from the
# title and every stage of every road, under ASan+UBSan (see the README).
MONKEY_EVENTS ?= 200000
MONKEY_SEEDS ?= 101-105
monkey: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target dino_monkey
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  build/asan/apps/monkey/dino_monkey --total-events $(MONKEY_EVENTS) --seeds $(MONKEY_SEEDS) \
	  --jobs $(JOBS) --out out/monkey

clean:
	rm -rf build out

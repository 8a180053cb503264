# Everything a fresh Debian machine needs, in two commands:
#   make run    install what is missing, build, open the viewer
#   make test   install what is missing, build, run every test
#   make bench  install what is missing, build for release, print the benchmark table
PRESET ?= default
BUILD := build/$(PRESET)

.PHONY: all run test check bench build configure frames fuzz soak clean

all: build

configure:
	@tools/install-deps.sh build
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/viewer/kovrel

# Every test, in the plain build and again under AddressSanitizer and UndefinedBehaviorSanitizer.
test:
	@tools/install-deps.sh test
	@$(MAKE) --no-print-directory check PRESET=default
	@$(MAKE) --no-print-directory check PRESET=asan

check:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET)

bench:
	@tools/install-deps.sh bench
	cmake --preset release >/dev/null
	cmake --build --preset release
	BUILD=build/release bash bench/run.sh

frames:
	@tools/install-deps.sh frames
	bash frames/render.sh

# Fuzzes the window description reader; FUZZ_SECONDS sets how long (default 120).
fuzz:
	@tools/install-deps.sh fuzz
	bash tests/fuzz/run.sh

# The long soak: the real window under a long random stream of input (SOAK_EVENTS, default
# 100000); `make test` runs a short one.
soak: build
	SOAK_EVENTS=$${SOAK_EVENTS:-100000} $(BUILD)/tests/soak/soak

clean:
	rm -rf build

# Everything a fresh Debian machine needs, in two commands:
#   make run    install what is missing, build the viewer, open it
#   make test   install what is missing, build, run every test
# Each target installs only the packages it needs (tools/install-deps.sh): the viewer alone needs
# no test, benchmark or frame-making tools, and is built without them.
PRESET ?= default
BUILD := build/$(PRESET)

.PHONY: all run test check bench build frames fuzz soak clean

all: build

build:
	@tools/install-deps.sh build
	cmake --preset $(PRESET) -DBUILD_TESTING=OFF >/dev/null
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
soak:
	@tools/install-deps.sh test
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) --target soak
	SOAK_EVENTS=$${SOAK_EVENTS:-100000} $(BUILD)/tests/soak/soak

clean:
	rm -rf build build-frames

# Everything a fresh Debian machine needs, in two commands:
#   make run    install what is missing, build, open the viewer
#   make test   install what is missing, build, run every test
PRESET ?= default
BUILD := build/$(PRESET)

.PHONY: all run test build configure frames clean

all: build

configure:
	@tools/install-deps.sh build
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/viewer/kovrel

test:
	@tools/install-deps.sh test
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET)

frames:
	@tools/install-deps.sh frames
	bash frames/render.sh

clean:
	rm -rf build

# The two commands of the README, and the steps they are made of.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build demo check install clean

all: build

deps:
	./build-aux/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds everything and runs the main job end to end, then the same job
# through the studio (its project plug-in, no window), the Ada sample's
# component test and its planted fault, then the sample
# system test (two virtual testers on two agents), its planted fault and the
# studio's run of it.
demo: build
	./build-aux/demo $(BUILD)
	./samples/heating-project/studio-run $(BUILD)/stage $(BUILD)/demo/studio
	./samples/ada-cistern/run $(BUILD)/stage $(BUILD)/demo/ada
	./samples/heating-systest/run $(BUILD)/stage $(BUILD)/demo/systest
	./samples/heating-systest/run $(BUILD)/stage $(BUILD)/demo/systest-fault --fault
	./samples/heating-systest/studio-run $(BUILD)/stage $(BUILD)/demo/systest-studio

# Builds everything and runs every test through CTest.
check: build
	cd $(BUILD) && ctest --output-on-failure --timeout 1200 -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local/kolvane)

clean:
	rm -rf $(BUILD)

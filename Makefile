# The project's commands. `make run` starts the launcher, `make test` runs every test.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench install deb docs clean

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-launcher.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-bench.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

deb: build
	@cd $(BUILD) && cpack -B packages && ls packages/*.deb

docs: setup
	@mkdir -p $(BUILD)/docs && ZOMRA_DOCS_OUT=$(BUILD)/docs doxygen docs/Doxyfile && \
	  echo "docs: $(BUILD)/docs/html/index.html"

clean:
	@rm -rf $(BUILD)

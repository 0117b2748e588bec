# make run: install what the program needs, build it alone, start Kestro.
# make test: install what the tests need too, build everything, run the tests.
# Both share the build directory; switching between them builds nothing of the program again.
BUILD ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: program build run test clean

program:
	@./scripts/install-deps.sh program
	$(CONFIGURE) -DKESTRO_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target kestro

build:
	@./scripts/install-deps.sh test
	$(CONFIGURE) -DKESTRO_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

run: program
	./$(BUILD)/bin/kestro

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

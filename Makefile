# Tovmira's two commands: `make run` and `make test`. Both install what is missing first; `make
# run` only what the program needs, `make test` the test tools as well. The builds are the
# configure presets of CMakePresets.json.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= 2
CMAKE_ARGS ?=

# Debian 12 packages: those the program needs to build and run (the JSON library writes
# tovmira-report's JSON), those the tests add, and those the fuzz targets add.
PROGRAM_PACKAGES := cmake ninja-build g++ pkg-config \
                    qt6-base-dev qt6-qpa-plugins libcurl4-openssl-dev libpcre2-dev \
                    nlohmann-json3-dev libboost-dev fonts-wqy-microhei
TEST_PACKAGES    := libgtest-dev libgmock-dev libbenchmark-dev tinyproxy openssl libssl-dev
FUZZ_PACKAGES    := clang libclang-rt-14-dev

.PHONY: deps test-deps fuzz-deps configure build run test test-plain test-asan fuzz clean

# Installs the packages of the list $(1) that are not installed yet, so a warm machine does not
# wait. tinyproxy, when installed here, is left as a program only: the tests start their own, so
# the system service its package enables is stopped and disabled at once.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  sudo=$$([ "$$(id -u)" -eq 0 ] || echo sudo); \
	  $$sudo apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing || exit 1; \
	  if echo " $$missing " | grep -q ' tinyproxy '; then \
	    echo "Disabling the tinyproxy system service (the tests start their own proxy)"; \
	    $$sudo invoke-rc.d tinyproxy stop >/dev/null 2>&1 || true; \
	    $$sudo systemctl disable --now tinyproxy.service >/dev/null 2>&1 || \
	      $$sudo systemctl disable tinyproxy.service >/dev/null 2>&1 || true; \
	    $$sudo update-rc.d tinyproxy disable >/dev/null 2>&1 || true; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PROGRAM_PACKAGES))

test-deps:
	$(call install_missing,$(PROGRAM_PACKAGES) $(TEST_PACKAGES))

fuzz-deps:
	$(call install_missing,$(PROGRAM_PACKAGES) $(FUZZ_PACKAGES))

# A build directory that was configured already (by `make test`, say) is kept as it is.
configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset program -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tovmira

# The whole suite twice: as built for users, then under ASan + UBSan with leak checks.
test: test-plain test-asan

test-plain: test-deps
	cmake --preset plain -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --preset plain --test-dir $(BUILD) -j $(JOBS)

test-asan: test-deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || cmake --preset sanitizer -B $(ASAN_BUILD) $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --preset sanitizer --test-dir $(ASAN_BUILD) -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS seconds each from its seed corpus (clang, libFuzzer).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz: fuzz-deps
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# `make package` and `make screenshot`: the Debian package and the README's picture. The tools
# they need beyond the build are installed only for them: lintian and desktop-file-validate
# check the package.
PACKAGE_PACKAGES    := desktop-file-utils lintian
SCREENSHOT_PACKAGES := xvfb xauth imagemagick

.PHONY: package-deps screenshot-deps package screenshot

package-deps: deps
	$(call install_missing,$(PACKAGE_PACKAGES))

screenshot-deps: test-deps
	$(call install_missing,$(SCREENSHOT_PACKAGES))

# Builds the program, packs it into build/tovmira_<version>_<arch>.deb and checks the package,
# lintian included (Package.Lintian: no error or warning but the maintainer's placeholder address).
package: package-deps build
	cd $(BUILD) && rm -f tovmira_*.deb && cpack -G DEB
	ctest --test-dir $(BUILD) --output-on-failure -R '^Package\.'
	@ls -1 $(abspath $(BUILD))/tovmira_*.deb

# Writes docs/screenshot.png: the window after a query against the local fake fund service.
# The driver uses the tests' fake fund service, so the build directory is configured with tests.
screenshot: screenshot-deps
	cmake --preset plain -B $(BUILD) $(CMAKE_ARGS)
	bash scripts/screenshot.sh $(BUILD)

# `make windows`, `make test-windows` and `make windows-installer`: the Windows build, cross-built
# with mingw-w64 into build-windows/, its tests run under Wine (each test executable started once,
# the window tests on a virtual display), and the NSIS installer build-windows/tovmira-setup.exe.
WINDOWS_BUILD    ?= build-windows
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix wine64 wine nsis googletest xvfb \
                    nlohmann-json3-dev libboost-dev fonts-wqy-microhei librsvg2-bin imagemagick

.PHONY: windows-deps windows test-windows windows-installer screenshot-windows

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

windows: windows-deps
	@[ -f $(WINDOWS_BUILD)/build.ninja ] || cmake -S . -B $(WINDOWS_BUILD) -G Ninja \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: windows
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

windows-installer: windows
	cmake --build $(WINDOWS_BUILD) --target installer
	@ls -l $(abspath $(WINDOWS_BUILD))/tovmira-setup.exe

# docs/screenshot-windows-100.png and -150.png: the Win32 window after a query, under Wine.
screenshot-windows: windows
	bash scripts/screenshot_windows.sh $(WINDOWS_BUILD) docs

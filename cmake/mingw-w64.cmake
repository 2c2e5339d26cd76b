# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads), run under Wine.
# Used by `make windows`: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOVMIRA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOVMIRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOVMIRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOVMIRA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOVMIRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# mingw's GCC 12 at -O3 (Release) sees overlapping copies in string concatenations that cannot
# overlap (the tests' fake service, the hostile suite): a known false -Wrestrict of its inlining.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# Self-contained .exe files: the C and C++ runtimes and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Wide entry points (wmain, wWinMain). Only for targets that define one: CMake's own compiler
# checks and GoogleTest's main are plain main(), which -municode cannot link.
set(TOVMIRA_UNICODE_ENTRY -municode)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

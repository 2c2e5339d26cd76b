# GoogleTest under the names GTest::gtest, GTest::gtest_main and GTest::gmock on both platforms,
# Qt's test library where the window is Qt's, and tovmira_add_tests(), which hands a test program
# to CTest: each of its tests on its own here; under Wine the whole program in one run (starting
# Wine for each test would take minutes), judged by windows/run_test.sh.
if(WIN32)
  # Debian's GoogleTest sources, built by the cross compiler (they name their targets GTest::...).
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  include(GoogleTest)
endif()

# A hanging program under Wine (a modal box nobody answers) fails its test instead of the run.
set(TOVMIRA_WINE_TEST_TIMEOUT 180)

# tovmira_add_tests(TARGET [WINDOW] [TIMEOUT seconds] [PREFIX text]): the tests of the GoogleTest
# program TARGET. WINDOW: they open windows, on Qt's offscreen platform here and on a virtual
# display of their own under Wine, one such program at a time. TIMEOUT limits each test here
# (default 60 s); PREFIX goes before each test's name here (under Wine the test is TARGET).
function(tovmira_add_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "TIMEOUT;PREFIX" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  if(WIN32)
    if(arg_WINDOW)
      # A Wine prefix of their own: Wine's desktop process belongs to a prefix's first program,
      # and one started by a console test has no display to give the windows.
      add_test(NAME ${target}
               COMMAND bash ${PROJECT_SOURCE_DIR}/windows/run_window_test.sh
                       ${CMAKE_BINARY_DIR}/wine-prefix-display $<TARGET_FILE:${target}>)
      set_tests_properties(${target} PROPERTIES RESOURCE_LOCK wine-display)
    else()
      add_test(NAME ${target}
               COMMAND bash ${PROJECT_SOURCE_DIR}/windows/run_test.sh
                       ${CMAKE_BINARY_DIR}/wine-prefix $<TARGET_FILE:${target}>)
    endif()
    set_tests_properties(${target} PROPERTIES TIMEOUT ${TOVMIRA_WINE_TEST_TIMEOUT})
  else()
    set(properties TIMEOUT ${arg_TIMEOUT})
    if(arg_WINDOW)
      list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
  endif()
endfunction()

# The project's warnings on one target.
function(pairstat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
  if(PAIRSTAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Windows programs run under Wine (cmake/wine-run.sh, the Windows
# toolchain's emulator) in a Wine prefix of the build folder, which the
# fixture "wine" makes ready and one wineserver serves for all of them:
# cross-built for Windows, every test; natively, the tests of a Windows tool.
set(PAIRSTAT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(PAIRSTAT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(PAIRSTAT_TESTS_UNDER_WINE ON)
endif()

# The fixture "wine", made once.
function(pairstat_wine_fixture)
  get_property(made GLOBAL PROPERTY pairstat_wine_fixture)
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY pairstat_wine_fixture ON)
  add_test(NAME wine_start COMMAND ${PAIRSTAT_WINE_RUN} --start)
  add_test(NAME wine_stop COMMAND ${PAIRSTAT_WINE_RUN} --stop)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
  pairstat_test_environment(TESTS wine_start wine_stop VARIABLES WINEPREFIX=${PAIRSTAT_WINE_PREFIX})
endfunction()

# A GoogleTest executable from the given sources, linked with the given
# libraries and registered with CTest case by case (under Wine as one test),
# each case run in the tests' environment.
function(pairstat_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pairstat_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  pairstat_discover_gtests(${name})
endfunction()

# The seconds ctest gives a test before it stops it as hung, by kind: one
# case of a GoogleTest executable; a whole program or script (an end-to-end
# run under a display server, an install, a GoogleTest executable run as one
# test). A build daemon would otherwise wait for a hung test until it kills
# the whole build.
set(PAIRSTAT_CASE_TIMEOUT 120)
set(PAIRSTAT_PROGRAM_TIMEOUT 300)

# Registers the cases of a GoogleTest executable with CTest, each run in the
# tests' environment with the given further variables, stopped after
# TIMEOUT seconds (default PAIRSTAT_CASE_TIMEOUT), after the given fixture
# and one at a time with the others that hold the given lock, where these
# are given. The cases are known only when ctest reads the folder, so their
# properties are set by a script that ctest reads after the list of cases:
# gtest_discover_tests would keep only the first entry of a list given as a
# property. The timeout, one value, is given to gtest_discover_tests, which
# sets it case by case, even on a case whose name it leaves out of the list
# (one with unbalanced square brackets).
# Usage: pairstat_discover_gtests(NAME [TIMEOUT SECONDS] [FIXTURE F] [LOCK L] [VARIABLE=VALUE...])
function(pairstat_discover_gtests name)
  if(PAIRSTAT_TESTS_UNDER_WINE)
    pairstat_wine_gtest(${name} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT;FIXTURE;LOCK" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${PAIRSTAT_CASE_TIMEOUT})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
                       TEST_LIST ${name}_cases PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  set(environment ${PAIRSTAT_TEST_ENVIRONMENT} ${ARG_UNPARSED_ARGUMENTS})
  set(fixture "")
  if(ARG_FIXTURE)
    string(APPEND fixture "    FIXTURES_REQUIRED ${ARG_FIXTURE}\n")
  endif()
  if(ARG_LOCK)
    string(APPEND fixture "    RESOURCE_LOCK ${ARG_LOCK}\n")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script} "if(${name}_cases)\n  set_tests_properties(\${${name}_cases} PROPERTIES\n"
       "    ENVIRONMENT [==[${environment}]==]\n${fixture}"
       "    ENVIRONMENT_MODIFICATION [==[${PAIRSTAT_TEST_ENVIRONMENT_MODIFICATION}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Under Wine, a GoogleTest executable is one test, run through the emulator
# with the given further variables: listing its cases would run it under
# Wine after the build, outside the fixture, where the services that Wine
# starts keep the listing's output pipe open; and each case would pay for a
# start of Wine.
function(pairstat_wine_gtest name)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  pairstat_test_environment(TESTS ${name} PROGRAM_OF_THIS_BUILD VARIABLES ${ARGN})
endfunction()

# Runs the given tests (registered with add_test) in the tests' environment
# with the given further variables, each stopped after TIMEOUT seconds
# (default PAIRSTAT_PROGRAM_TIMEOUT: such a test runs a whole program).
# PROGRAM_OF_THIS_BUILD: the tests run a program of this build, which
# cross-built for Windows runs under Wine, after the fixture "wine".
# Usage: pairstat_test_environment(TESTS NAME... [PROGRAM_OF_THIS_BUILD] [VARIABLES VARIABLE=VALUE...]
#                                  [TIMEOUT SECONDS])
function(pairstat_test_environment)
  cmake_parse_arguments(ARG "PROGRAM_OF_THIS_BUILD" "TIMEOUT" "TESTS;VARIABLES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${PAIRSTAT_PROGRAM_TIMEOUT})
  endif()
  set(environment ${PAIRSTAT_TEST_ENVIRONMENT} ${ARG_VARIABLES})
  if(ARG_PROGRAM_OF_THIS_BUILD AND PAIRSTAT_TESTS_UNDER_WINE)
    pairstat_wine_fixture()
    set_tests_properties(${ARG_TESTS} PROPERTIES FIXTURES_REQUIRED wine)
    # Wine keeps the Unix side's QT_ variables (the host's Qt settings) from
    # Windows programs: it hands them WINEQT_NAME as QT_NAME.
    list(TRANSFORM environment REPLACE "^QT_" "WINEQT_")
    list(APPEND environment WINEPREFIX=${PAIRSTAT_WINE_PREFIX})
  endif()
  set_tests_properties(${ARG_TESTS} PROPERTIES
    ENVIRONMENT "${environment}"
    ENVIRONMENT_MODIFICATION "${PAIRSTAT_TEST_ENVIRONMENT_MODIFICATION}"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()

# A static library of the project: its sources, the project's root as its
# public include path (includes name the folder), the project's warnings, and the namespaced alias
# that the program, the tool and the tests link.
function(pairstat_add_library target alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(pairstat::${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
  pairstat_warnings(${target})
endfunction()

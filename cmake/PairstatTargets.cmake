# The project's warnings on one target.
function(pairstat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
  if(PAIRSTAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A GoogleTest executable from the given sources, linked with the given
# libraries and registered with CTest case by case, each case run with
# PAIRSTAT_TEST_ENVIRONMENT.
function(pairstat_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pairstat_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  pairstat_discover_gtests(${name})
endfunction()

# Registers the cases of a GoogleTest executable with CTest, each run with
# PAIRSTAT_TEST_ENVIRONMENT and the given further variables.
function(pairstat_discover_gtests name)
  set(environment ${PAIRSTAT_TEST_ENVIRONMENT} ${ARGN})
  if(environment)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
                         PROPERTIES ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30)
  endif()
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

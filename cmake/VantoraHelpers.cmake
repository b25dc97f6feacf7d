# vantora_add_library(NAME SOURCES... LINKS...) : one static library per subsystem.
function(vantora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# vantora_add_test(NAME SOURCES... LINKS...) : one Qt Test program, run offscreen by CTest.
function(vantora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test vantora_testsupport ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTORA_ADMIN_PASSWORD="
    TIMEOUT 300)
endfunction()

# vantora_test_also_on_postgresql(NAME) : runs the test program NAME a second time, as
# NAME_postgresql, on a database of the throw-away PostgreSQL cluster (tests/support/pgcluster.sh);
# TestDatabase reads VANTORA_TEST_ENGINE. Reported as skipped where PostgreSQL is not installed.
set(VANTORA_PG_TEST_STATE "${CMAKE_BINARY_DIR}/pgtest")
function(vantora_test_also_on_postgresql name)
  add_test(NAME ${name}_postgresql COMMAND ${name})
  set_tests_properties(${name}_postgresql PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTORA_ADMIN_PASSWORD=;VANTORA_TEST_ENGINE=postgresql;VANTORA_TEST_PG_STATE=${VANTORA_PG_TEST_STATE}"
    FIXTURES_REQUIRED vantora_pgcluster
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
endfunction()

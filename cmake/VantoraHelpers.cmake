# Warnings every target of ours is built with; CI makes them errors (VANTORA_WARNINGS_AS_ERRORS).
option(VANTORA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(VANTORA_WARNINGS -Wall -Wextra -Wpedantic)
if(VANTORA_WARNINGS_AS_ERRORS)
  list(APPEND VANTORA_WARNINGS -Werror)
endif()

# vantora_add_library(NAME SOURCES... LINKS...) : one static library.
# Its headers are seen by what links it, and only by that: each library has an include folder of
# its own in the build tree, holding one forwarding header per header of the library under the
# library's source folder ("frontdesk/staystore.h"). A file that includes a header of a library
# its own library does not link therefore fails to compile, even when both sit in one folder.
function(vantora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(include_root "${PROJECT_BINARY_DIR}/include/${name}")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(forwarders "")
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "\\.h$")
      set(forwarder "${include_root}/${folder}/${source}")
      list(APPEND forwarders "${forwarder}")
      file(CONFIGURE OUTPUT "${forwarder}" CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${source}\"\n")
    endif()
  endforeach()
  # A header that moved to another library must not stay visible here.
  file(GLOB_RECURSE existing "${include_root}/*.h")
  foreach(stale IN LISTS existing)
    if(NOT stale IN_LIST forwarders)
      file(REMOVE "${stale}")
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC "${include_root}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${VANTORA_WARNINGS})
endfunction()

# vantora_add_rules_library(NAME SOURCES... LINKS...) : a library of rules and stores, without
# widgets: it may link Qt Core and Sql and other rules libraries, never Qt Widgets or Gui. The test
# rules_libraries_link_no_widgets holds every library made here to that.
set_property(GLOBAL PROPERTY VANTORA_RULES_LIBRARIES "")
function(vantora_add_rules_library name)
  vantora_add_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VANTORA_RULES_LIBRARIES ${name})
endfunction()

# vantora_add_test(NAME SOURCES... LINKS...) : one Qt Test program, run offscreen by CTest, with
# the screen toolkit under the test's control (tests/support).
function(vantora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  vantora_add_test_program(${name} "${ARG_SOURCES}" vantora_testsupport ${ARG_LINKS})
endfunction()

# vantora_add_rules_test(NAME SOURCES... LINKS...) : a test of rules libraries; links no widgets.
function(vantora_add_rules_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  vantora_add_test_program(${name} "${ARG_SOURCES}" vantora_testsupport_rules ${ARG_LINKS})
endfunction()

function(vantora_add_test_program name sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARGN})
  target_compile_options(${name} PRIVATE ${VANTORA_WARNINGS})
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

# Warnings every target of ours is built with; CI makes them errors (VANTORA_WARNINGS_AS_ERRORS).
option(VANTORA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(VANTORA_WARNINGS -Wall -Wextra -Wpedantic)
if(VANTORA_WARNINGS_AS_ERRORS)
  list(APPEND VANTORA_WARNINGS -Werror)
endif()

# Hardening, the flags Debian builds its packages with (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all) for every build of the program: position-independent
# programs, stack protection, glibc's checked string and memory functions, and the relocations made
# read-only once the program is loaded (relro, bind now). The checked functions need the optimiser,
# so Debug builds go without them, and so do builds under a sanitizer, which checks the same calls
# itself; a _FORTIFY_SOURCE the compiler flags already set is kept.
option(VANTORA_HARDENING "Build with Debian's hardening flags" ON)
if(VANTORA_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE|-fsanitize=")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# Precompiled Qt headers for the libraries. Reading the Qt headers it includes was most of a file's
# compile time; now the headers most files include are compiled once for every library that links
# the same Qt modules, by a host target of those modules. The compiler uses a precompiled header only
# where the predefined macros (QT_SQL_LIB, QT_WIDGETS_LIB, ...) are the same as where it was made:
# -Winvalid-pch says when it is not. The test programs are left out, as Qt Test defines the folder
# of each one.
option(VANTORA_PRECOMPILED_HEADERS "Compile the Qt headers most files include once per set of Qt modules" ON)
set(VANTORA_PCH_HEADERS_Core
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QRegularExpression> <QString> <QStringList>
  <QTime> <QTimer> <QVariant> <QVector>)
set(VANTORA_PCH_HEADERS_Sql <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(VANTORA_PCH_HEADERS_Widgets
  <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFormLayout> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMessageBox> <QPushButton>
  <QStyle> <QTableView> <QTableWidget> <QVBoxLayout> <QWidget>)

# The Qt modules a library brings, its own links and those of the libraries it links (made before
# it), kept as the library's property VANTORA_QT_MODULES.
function(vantora_qt_modules_of links out)
  set(modules "")
  foreach(link IN LISTS links)
    if(link MATCHES "^Qt6::(.+)$")
      list(APPEND modules "${CMAKE_MATCH_1}")
    elseif(TARGET ${link})
      get_target_property(linked ${link} VANTORA_QT_MODULES)
      if(linked)
        list(APPEND modules ${linked})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  set(${out} "${modules}" PARENT_SCOPE)
endfunction()

# Reuses, for a library, the precompiled headers of its set of Qt modules, making their host first.
function(vantora_use_precompiled_headers name modules)
  if(NOT VANTORA_PRECOMPILED_HEADERS OR NOT "Sql" IN_LIST modules)
    return()
  endif()
  string(JOIN "_" key ${modules})
  set(host "vantora_pch_${key}")
  if(NOT TARGET ${host})
    set(source "${PROJECT_BINARY_DIR}/pch/${host}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Nothing but the precompiled headers.\n")
    add_library(${host} STATIC EXCLUDE_FROM_ALL "${source}")
    set_target_properties(${host} PROPERTIES AUTOMOC OFF)
    set(headers ${VANTORA_PCH_HEADERS_Core} ${VANTORA_PCH_HEADERS_Sql})
    if("Widgets" IN_LIST modules)
      list(APPEND headers ${VANTORA_PCH_HEADERS_Widgets})
    endif()
    list(TRANSFORM modules PREPEND "Qt6::" OUTPUT_VARIABLE qt_targets)
    target_link_libraries(${host} PRIVATE ${qt_targets})
    # -Wpedantic changes what the compiler predefines: the host takes the options of its users.
    target_compile_options(${host} PRIVATE ${VANTORA_WARNINGS})
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${host})
endfunction()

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
  vantora_qt_modules_of("${ARG_LINKS}" modules)
  set_target_properties(${name} PROPERTIES VANTORA_QT_MODULES "${modules}")
  vantora_use_precompiled_headers(${name} "${modules}")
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

# Build conventions shared by every folder: compiler settings, the staged
# install tree (laid out as KOLVANEDIR), tools, libraries and tests.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-Wall -Wextra)

find_program(DV_CCACHE ccache)
if(DV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${DV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DV_CCACHE})
endif()

option(DV_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(DV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The staged install tree: what KOLVANEDIR points at in tests and the demo.
set(DV_STAGE ${CMAKE_BINARY_DIR}/stage)
set(DV_STAGE_BIN ${DV_STAGE}/bin)
set(DV_STAGE_LOCALE ${DV_STAGE}/lib/locale)
set(DV_STAGE_LIB ${DV_STAGE}/lib)
# Development programs used by the tests only; never installed.
set(DV_DEVBIN ${CMAKE_BINARY_DIR}/devbin)
file(MAKE_DIRECTORY ${DV_STAGE_BIN} ${DV_STAGE_LOCALE} ${DV_DEVBIN})

set(DV_CASETEST ${CMAKE_SOURCE_DIR}/build-aux/casetest.pl)

include(DvFuzz)

# DV_ONLY: a list of folders ("foundation;analysis/cxx") to restrict the
# build to while working on one part; empty builds everything.
set(DV_ONLY "" CACHE STRING "Folders to build (empty: all)")

function(dv_part_wanted path out)
  if(NOT DV_ONLY)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(want ${DV_ONLY})
    string(FIND "${want}/" "${path}/" a)
    string(FIND "${path}/" "${want}/" b)
    if(a EQUAL 0 OR b EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Adds folder `dir` (relative to the current source folder) when it has a
# CMakeLists.txt and is wanted.
function(dv_add_part dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    dv_part_wanted(${rel} wanted)
    if(wanted)
      add_subdirectory(${dir})
    endif()
  endif()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order,
# after the ones listed first (which come in the order given).
function(dv_add_subparts)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  set(ordered ${ARGN})
  foreach(c ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${c} AND NOT c IN_LIST ordered
       AND NOT c STREQUAL "tests")
      list(APPEND ordered ${c})
    endif()
  endforeach()
  foreach(c ${ordered})
    dv_add_part(${c})
  endforeach()
endfunction()

# dv_add_library(name SOURCES...): one static library of a subsystem.
function(dv_add_library name)
  add_library(${name} STATIC ${ARGN})
endfunction()

# dv_add_shared_library(name SOURCES...): a shared library (the studio's
# framework, the report library), staged and installed in lib/.
function(dv_add_shared_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${DV_STAGE_LIB})
  install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# Installed programs in bin/ find the shared libraries of lib/ beside it.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")

# dv_add_tool(name SOURCES...): a deliverable program, staged and installed in bin/.
function(dv_add_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DV_STAGE_BIN})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# dv_add_devtool(name SOURCES...): a development program for the tests.
function(dv_add_devtool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DV_DEVBIN})
endfunction()

# dv_add_script_launcher(name [SCRIPT file] [DEVELOPMENT]): the launcher
# scriptrunner staged and installed as bin/<name>, where it runs <name>.pl
# with the installation's Perl; the script, when given, is staged and
# installed in lib/scripts. DEVELOPMENT puts the launcher and its script side
# by side among the development programs instead (tests; never installed).
function(dv_add_script_launcher name)
  cmake_parse_arguments(A "DEVELOPMENT" "SCRIPT" "" ${ARGN})
  if(A_DEVELOPMENT)
    set(bin_dir ${DV_DEVBIN})
    set(script_dir ${DV_DEVBIN})
  else()
    set(bin_dir ${DV_STAGE_BIN})
    set(script_dir ${DV_STAGE}/lib/scripts)
  endif()
  set(outputs ${bin_dir}/${name})
  set(commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:scriptrunner> ${bin_dir}/${name})
  set(script "")
  if(A_SCRIPT)
    get_filename_component(script ${A_SCRIPT} ABSOLUTE)
    list(APPEND outputs ${script_dir}/${name}.pl)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${script_dir}
                         COMMAND ${CMAKE_COMMAND} -E copy ${script} ${script_dir}/${name}.pl)
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS scriptrunner ${script} VERBATIM)
  add_custom_target(launcher_${name} ALL DEPENDS ${outputs})
  if(NOT A_DEVELOPMENT)
    install(PROGRAMS $<TARGET_FILE:scriptrunner> DESTINATION bin RENAME ${name})
    if(A_SCRIPT)
      install(FILES ${script} DESTINATION lib/scripts RENAME ${name}.pl)
    endif()
  endif()
endfunction()

# The environment every test runs in: the staged tree as KOLVANEDIR, its
# programs and the development programs first on PATH.
set(DV_TEST_ENV
  "LC_ALL=C"
  "KOLVANEDIR=${DV_STAGE}"
  "DV_STAGE=${DV_STAGE}"
  "DV_DEVBIN=${DV_DEVBIN}"
  "DV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "DV_BINARY_DIR=${CMAKE_BINARY_DIR}"
  "PATH=${DV_STAGE_BIN}:${DV_DEVBIN}:$ENV{PATH}")

# dv_add_gtest(name SOURCES... LIBS libs... [LABELS labels...]):
# a GoogleTest program; each test case becomes one CTest test.
function(dv_add_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  # The test code itself needs no optimisation, and expanding gtest's macros
  # at -O3 costs twice the time. Where the program reuses a precompiled Qt
  # header it must stay optimised (-O1) for the header to remain valid.
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT DV_SANITIZE)
    target_compile_options(${name} PRIVATE
      $<IF:$<BOOL:$<TARGET_PROPERTY:DV_PCH_USED>>,-O1,-O0>)
  endif()
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels quick)
  endif()
  # Discovered tests get their properties through a generated script that
  # splits list values, so the environment comes from `env` run in front of
  # the test program (for the listing of the tests too).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${DV_TEST_ENV}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  # Labels are set after discovery, on the list of tests it leaves behind.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# dv_add_cases(dir [PREFIX p] [LABELS labels...] [DEPENDS targets...]):
# every subfolder of `dir` holding a `run` script is one file-based test case
# (see build-aux/casetest.pl for the layout of a case).
function(dv_add_cases dir)
  cmake_parse_arguments(A "" "PREFIX" "LABELS;DEPENDS" ${ARGN})
  get_filename_component(root ${dir} ABSOLUTE)
  file(GLOB_RECURSE runs LIST_DIRECTORIES false ${root}/*/run)
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels quick)
  endif()
  set(prefix ${A_PREFIX})
  if(NOT prefix)
    file(RELATIVE_PATH prefix ${CMAKE_SOURCE_DIR} ${root})
  endif()
  foreach(run ${runs})
    get_filename_component(case ${run} DIRECTORY)
    file(RELATIVE_PATH cname ${root} ${case})
    add_test(NAME ${prefix}/${cname}
      COMMAND ${PERL_EXECUTABLE} ${DV_CASETEST} ${case} ${CMAKE_BINARY_DIR}/casework/${prefix}/${cname})
    set_tests_properties(${prefix}/${cname} PROPERTIES
      LABELS "${labels}" ENVIRONMENT "${DV_TEST_ENV}")
  endforeach()
endfunction()

# Precompiled Qt headers. Parsing Qt's widget headers is most of the time a
# studio source takes to compile, so every studio target with a few C++
# sources that reaches Qt Widgets reuses one precompiled header of the Qt
# classes studio code includes most; the other Qt targets one of Qt Core's.
# A precompiled header serves only code built with the same -fpie setting,
# so there is one for libraries and one for programs (each about 170 MB).
option(DV_PCH "Precompile the common Qt headers of the studio's targets" ON)
set(DV_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QMap>
    <QtCore/QHash> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir> <QtCore/QTextStream>
    <QtCore/QRegularExpression> <QtCore/QVariant> <string> <vector> <memory> <map>)
set(DV_PCH_WIDGETS ${DV_PCH_CORE} <QtGui/QAction> <QtGui/QPainter> <QtGui/QPixmap> <QtWidgets/QWidget>
    <QtWidgets/QDialog> <QtWidgets/QMainWindow> <QtWidgets/QMenu> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QPushButton> <QtWidgets/QComboBox> <QtWidgets/QCheckBox> <QtWidgets/QBoxLayout>
    <QtWidgets/QTreeWidget> <QtWidgets/QTableWidget> <QtWidgets/QTextEdit> <QtWidgets/QMessageBox>
    <QtWidgets/QApplication>)

# The targets that carry the shared precompiled headers: `kind` is widgets
# or core, `shape` pic (libraries) or pie (programs).
function(dv_pch_carrier kind shape out)
  set(name dv_pch_${kind}_${shape})
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/dv_pch_carrier.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "int main() { return 0; }\n")
    endif()
    if(shape STREQUAL "pie")
      add_executable(${name} EXCLUDE_FROM_ALL ${source})
    else()
      add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    endif()
    if(kind STREQUAL "widgets")
      target_link_libraries(${name} PRIVATE Qt6::Widgets)
      target_precompile_headers(${name} PRIVATE ${DV_PCH_WIDGETS})
    else()
      target_link_libraries(${name} PRIVATE Qt6::Core)
      target_precompile_headers(${name} PRIVATE ${DV_PCH_CORE})
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Whether `target` reaches `lib` through the libraries it links, directly or
# through the targets it links.
function(dv_links_to target lib out)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL lib)
      set(found TRUE)
    elseif(TARGET ${t})
      get_target_property(imported ${t} IMPORTED)
      set(deps)
      if(NOT imported)
        get_target_property(direct ${t} LINK_LIBRARIES)
        if(direct)
          list(APPEND deps ${direct})
        endif()
      endif()
      get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND deps ${iface})
      endif()
      foreach(d ${deps})
        if(d MATCHES "^\\$<LINK_ONLY:(.*)>$")
          set(d ${CMAKE_MATCH_1})
        endif()
        if(NOT d MATCHES "^\\$<" AND NOT d MATCHES "^-")
          list(APPEND queue ${d})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(dv_precompile_dir dir)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    # Qt's headers are C++ only: targets with C sources keep their plain build.
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(c_sources)
      continue()
    endif()
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    set(shape pic)
    if(type STREQUAL "EXECUTABLE")
      set(shape pie)
    endif()
    dv_links_to(${t} Qt6::Widgets widgets)
    if(widgets)
      dv_pch_carrier(widgets ${shape} carrier)
    else()
      dv_links_to(${t} Qt6::Core core)
      if(NOT core)
        continue()
      endif()
      dv_pch_carrier(core ${shape} carrier)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${carrier})
    set_property(TARGET ${t} PROPERTY DV_PCH_USED TRUE)
  endforeach()
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub ${subdirs})
    dv_precompile_dir(${sub})
  endforeach()
endfunction()

function(dv_finish_build)
  if(DV_PCH AND NOT DV_FUZZ)
    foreach(top studio bridges)
      dv_part_wanted(${top} wanted)
      if(wanted AND IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${top} AND TARGET stukitcore)
        dv_precompile_dir(${CMAKE_SOURCE_DIR}/${top})
      endif()
    endforeach()
  endif()
endfunction()

# nk_unity(<target>): with NK_UNITY (the default), the target's .cpp files are compiled in groups
# of at most NK_UNITY_SIZE, one translation unit per group, so the Qt, standard and test headers
# are read once per group instead of once per file. The groups are made once for every target, at
# the end of configuring (nk_unity_apply), by scripts/unity_groups.py: a file joins a group only
# when nothing the group's files declare or include can meet a name the file uses; a file with a
# macro or pragma is the last of its group, and after a file-scope using-directive come only files
# under the same directives. Every source and project header the script read is a configure
# dependency: editing any of them makes CMake (through the build) make the groups again before
# anything compiles.
function(nk_unity target)
  if(NK_UNITY)
    set_property(GLOBAL APPEND PROPERTY NK_UNITY_TARGETS ${target})
  endif()
endfunction()

function(nk_unity_apply)
  get_property(_targets GLOBAL PROPERTY NK_UNITY_TARGETS)
  if(NOT _targets)
    return()
  endif()
  set(_dir ${CMAKE_BINARY_DIR}/unity)
  set(_list)
  foreach(_t IN LISTS _targets)
    get_target_property(_sources ${_t} SOURCES)
    get_target_property(_srcdir ${_t} SOURCE_DIR)
    foreach(_s IN LISTS _sources)
      if(_s MATCHES "\\.cpp$")
        cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_srcdir} NORMALIZE)
        string(APPEND _list "${_t}\t${_s}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${_dir}/sources.txt "${_list}")
  execute_process(COMMAND ${NK_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/unity_groups.py
                          ${NK_UNITY_SIZE} ${CMAKE_SOURCE_DIR} ${_dir}/sources.txt
                          ${_dir}/groups.txt ${_dir}/inputs.txt ${_dir}/scan.cache
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "scripts/unity_groups.py failed")
  endif()
  file(STRINGS ${_dir}/groups.txt _lines)
  foreach(_line IN LISTS _lines)
    string(REPLACE "\t" ";" _f "${_line}")
    list(GET _f 0 _t)
    list(GET _f 1 _g)
    list(GET _f 2 _s)
    if(_g STREQUAL "-")
      set_source_files_properties(${_s} TARGET_DIRECTORY ${_t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      set_source_files_properties(${_s} TARGET_DIRECTORY ${_t} PROPERTIES UNITY_GROUP ${_t}_${_g})
    endif()
  endforeach()
  foreach(_t IN LISTS _targets)
    set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
  file(STRINGS ${_dir}/inputs.txt _inputs)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${_inputs} ${CMAKE_SOURCE_DIR}/scripts/unity_groups.py)
endfunction()

# nk_subsystem(<target> <folder> <link deps...>)
# Builds every .cpp directly inside <folder> into one position-independent static library.
# New units join the library by being placed in the folder; no list to edit.
function(nk_subsystem target folder)
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  set(_cpp ${_sources})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    return()
  endif()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set(_deps)
  foreach(_d IN LISTS ARGN)
    if(TARGET ${_d} OR _d MATCHES "::")
      list(APPEND _deps ${_d})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${_deps})
  nk_unity(${target})
  nk_pch(${target} engine)
endfunction()

# nk_test_code(<target>): a test program's own code is compiled without optimisation, whatever the
# build type. Its code sets cases up and checks results; the code
# under test is the libraries', compiled as the build type says. Optimising the tests' code would
# take two thirds of their compile time (the larger part of a whole build) and gain nothing.
function(nk_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  nk_pch(${target} test)
endfunction()

# nk_test(<folder> <libs...>): one GoogleTest executable per test folder.
function(nk_test folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  string(REPLACE "/" "_" _name "test_${folder}")
  add_executable(${_name} ${_sources})
  set(_libs)
  foreach(_d IN LISTS ARGN)
    if(TARGET ${_d} OR _d MATCHES "::")
      list(APPEND _libs ${_d})
    endif()
  endforeach()
  target_link_libraries(${_name} PRIVATE nktestmain ${_libs})
  nk_unity(${_name})
  nk_test_code(${_name})
  set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${_name} PRIVATE
    NK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NK_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NK_PROGRAM_DIR="${NK_PROGRAM_DIR}")
  gtest_discover_tests(${_name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# nk_pch(<target> <kind>): the system and Qt headers most files include, compiled once per kind
# ("engine" for the libraries and benchmarks, "test" for the test programs' own code, which adds
# GoogleTest and QTest) and read by every translation unit of the kind's targets: a header's parse
# was most of a unit's compile time. The first target of a kind makes the header; the others reuse
# it, as their compile options are the kind's. QTest reads whether Qt Network is linked, so a test
# program that links it (through the shell) has a header of its own kind. They are system headers
# only, the same for every file, so no file's meaning changes. In the fuzz build the libraries
# instrumented for the fuzzer have a header of their own kind (tests/fuzz/CMakeLists.txt).
set(NK_PCH_ENGINE
  <QString> <QStringList> <QByteArray> <QHash> <QMap> <QSet> <QFile> <QFileInfo> <QDir>
  <QTimer> <QProcess> <QRegularExpression> <QElapsedTimer> <QEventLoop> <QPointer>
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QToolButton> <QCheckBox>
  <QRadioButton> <QLineEdit> <QFrame> <QMenu> <QMenuBar> <QAction> <QScrollBar> <QListWidget>
  <QPainter> <QImage> <QFontMetrics> <QKeyEvent> <QMouseEvent> <QScreen> <QWindow> <QClipboard>
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <utility> <vector>)
set(NK_PCH_TEST ${NK_PCH_ENGINE} <gtest/gtest.h> <QTest>)

# nk_links(<target> <library> <out>): whether <target> links <library>, directly or through the
# libraries it links.
function(nk_links target library out)
  set(_seen)
  set(_todo ${target})
  set(_found FALSE)
  while(_todo AND NOT _found)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    get_target_property(_ilibs ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_l IN LISTS _libs _ilibs)
      if(_l STREQUAL library)
        set(_found TRUE)
      elseif(TARGET ${_l})
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# nk_pch_holder(<holder> <kind>): the target that makes the kind's header. It links the kind's Qt
# and test libraries alone: a header made with a program's own definitions would be refused by
# every other program of the kind.
function(nk_pch_holder holder kind)
  if(TARGET ${holder})
    return()
  endif()
  add_library(${holder} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PchHolder.cpp)
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${holder} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
  if(kind MATCHES "^test")
    target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gmock Qt6::Test)
    target_compile_options(${holder} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
    target_precompile_headers(${holder} PRIVATE ${NK_PCH_TEST})
  else()
    target_precompile_headers(${holder} PRIVATE ${NK_PCH_ENGINE})
  endif()
  if(kind STREQUAL "test_network")
    target_link_libraries(${holder} PRIVATE Qt6::Network)
  elseif(kind STREQUAL "engine_fuzz")
    target_compile_options(${holder} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

function(nk_pch target kind)
  if(NOT NK_PCH)
    return()
  endif()
  if(kind STREQUAL "test")
    # QTest names the test program's folder; the one program outside tests/ compiles on its own.
    if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/tests")
      return()
    endif()
    nk_links(${target} Qt6::Network _network)
    if(_network)
      set(kind test_network)
    endif()
  endif()
  nk_pch_holder(nkpch_${kind} ${kind})
  target_precompile_headers(${target} REUSE_FROM nkpch_${kind})
endfunction()

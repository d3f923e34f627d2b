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
endfunction()

# nk_test_code(<target>): a test program's own code is compiled without optimisation, with full
# debug information, whatever the build type. Its code sets cases up and checks results; the code
# under test is the libraries', compiled as the build type says. Optimising the tests' code would
# take two thirds of their compile time (the larger part of a whole build) and gain nothing.
function(nk_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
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

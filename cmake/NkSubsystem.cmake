# nk_unity(<target>): with NK_UNITY, the target's .cpp files are compiled in groups of at most
# NK_UNITY_SIZE, one translation unit per group, so the Qt, standard and test headers are read
# once per group. scripts/unity_groups.py makes the groups: files whose file-local names (anonymous
# namespaces, statics) meet never share a group, and a file defining a macro stays alone. The
# groups are made when CMake runs: after giving a file a new file-local name that another file
# also has, re-run cmake (or configure with -DNK_UNITY=OFF).
function(nk_unity target)
  if(NOT NK_UNITY)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity_groups.py
                          ${NK_UNITY_SIZE} ${_sources}
                  OUTPUT_VARIABLE _groups RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "scripts/unity_groups.py failed for ${target}")
  endif()
  string(REPLACE "\n" ";" _groups "${_groups}")
  foreach(_line IN LISTS _groups)
    if(_line MATCHES "^([^|]+)\\|(.+)$")
      if(CMAKE_MATCH_1 STREQUAL "-")
        set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      else()
        set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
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
  set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${_name} PRIVATE
    NK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NK_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NK_PROGRAM_DIR="${NK_PROGRAM_DIR}")
  gtest_discover_tests(${_name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

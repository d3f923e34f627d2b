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
  set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${_name} PRIVATE
    NK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NK_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NK_PROGRAM_DIR="${NK_PROGRAM_DIR}")
  gtest_discover_tests(${_name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

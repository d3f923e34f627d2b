# Longer time limits for the tests named here (see tests/CMakeLists.txt); read by CTest after the
# test executables' discovered tests are defined.
foreach(_walk RandomOperationsKeepTheTreeAndTheModelEqual RandomOperationsAfterARebuildKeepTheTreeAndTheModelEqual)
  foreach(_len 8 14 19 37)
    set_tests_properties("KeyLengths/BTree2Model.${_walk}/KeyLen${_len}  # GetParam() = ${_len}" PROPERTIES TIMEOUT 1800)
  endforeach()
endforeach()

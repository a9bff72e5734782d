file(REMOVE_RECURSE
  "CMakeFiles/test_dissectors.dir/dissectors/test_bthci.cpp.o"
  "CMakeFiles/test_dissectors.dir/dissectors/test_bthci.cpp.o.d"
  "test_dissectors"
  "test_dissectors.pdb"
  "test_dissectors[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_dissectors.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

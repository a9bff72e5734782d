file(REMOVE_RECURSE
  "CMakeFiles/test_engine.dir/engine/test_host.cpp.o"
  "CMakeFiles/test_engine.dir/engine/test_host.cpp.o.d"
  "test_engine"
  "test_engine.pdb"
  "test_engine[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/test_engine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

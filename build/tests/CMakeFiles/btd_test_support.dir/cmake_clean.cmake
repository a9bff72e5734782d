file(REMOVE_RECURSE
  "CMakeFiles/btd_test_support.dir/support/harness.cpp.o"
  "CMakeFiles/btd_test_support.dir/support/harness.cpp.o.d"
  "libbtd_test_support.a"
  "libbtd_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btd_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

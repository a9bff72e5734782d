file(REMOVE_RECURSE
  "CMakeFiles/btd_output.dir/output/writers.cpp.o"
  "CMakeFiles/btd_output.dir/output/writers.cpp.o.d"
  "libbtd_output.a"
  "libbtd_output.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btd_output.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

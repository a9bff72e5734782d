file(REMOVE_RECURSE
  "../test-plugins/no_entry_points.pdb"
  "../test-plugins/no_entry_points.so"
  "CMakeFiles/no_entry_points.dir/plugins/no_entry_points.cpp.o"
  "CMakeFiles/no_entry_points.dir/plugins/no_entry_points.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/no_entry_points.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

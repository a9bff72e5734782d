file(REMOVE_RECURSE
  "../test-plugins/second_plugin.pdb"
  "../test-plugins/second_plugin.so"
  "CMakeFiles/second_plugin.dir/plugins/second_plugin.cpp.o"
  "CMakeFiles/second_plugin.dir/plugins/second_plugin.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/second_plugin.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/btdissect.dir/cli/main.cpp.o"
  "CMakeFiles/btdissect.dir/cli/main.cpp.o.d"
  "CMakeFiles/btdissect.dir/cli/options.cpp.o"
  "CMakeFiles/btdissect.dir/cli/options.cpp.o.d"
  "btdissect"
  "btdissect.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btdissect.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

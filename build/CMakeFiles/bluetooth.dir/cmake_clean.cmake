file(REMOVE_RECURSE
  "plugins/bluetooth.pdb"
  "plugins/bluetooth.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/bluetooth.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

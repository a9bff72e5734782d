file(REMOVE_RECURSE
  "CMakeFiles/btd_dissectors_obj.dir/dissectors/packet-bthci.cpp.o"
  "CMakeFiles/btd_dissectors_obj.dir/dissectors/packet-bthci.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btd_dissectors_obj.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

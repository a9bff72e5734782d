file(REMOVE_RECURSE
  "CMakeFiles/btd_capture.dir/capture/zz_stub.cpp.o"
  "CMakeFiles/btd_capture.dir/capture/zz_stub.cpp.o.d"
  "libbtd_capture.a"
  "libbtd_capture.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btd_capture.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

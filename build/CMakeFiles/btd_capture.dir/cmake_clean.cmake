file(REMOVE_RECURSE
  "libbtd_capture.a"
  "libbtd_capture.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/btd_capture.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

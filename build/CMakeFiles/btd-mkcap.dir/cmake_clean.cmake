
# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/btd-mkcap.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

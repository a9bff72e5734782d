file(REMOVE_RECURSE
  "CMakeFiles/btd_engine.dir/engine/columns.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/columns.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/decoders/data.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/decoders/data.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/decoders/eth.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/decoders/eth.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/decoders/frame.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/decoders/frame.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/decoders/linklayer.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/decoders/linklayer.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/decoders/ppp.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/decoders/ppp.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/registry.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/registry.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/session.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/session.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/startup.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/startup.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/text.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/text.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/tree.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/tree.cpp.o.d"
  "CMakeFiles/btd_engine.dir/engine/tvbuff.cpp.o"
  "CMakeFiles/btd_engine.dir/engine/tvbuff.cpp.o.d"
  "lib/libbtd_engine.pdb"
  "lib/libbtd_engine.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/btd_engine.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

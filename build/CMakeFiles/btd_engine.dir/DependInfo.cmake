
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/engine/columns.cpp" "CMakeFiles/btd_engine.dir/engine/columns.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/columns.cpp.o.d"
  "/work/main/engine/decoders/data.cpp" "CMakeFiles/btd_engine.dir/engine/decoders/data.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/decoders/data.cpp.o.d"
  "/work/main/engine/decoders/eth.cpp" "CMakeFiles/btd_engine.dir/engine/decoders/eth.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/decoders/eth.cpp.o.d"
  "/work/main/engine/decoders/frame.cpp" "CMakeFiles/btd_engine.dir/engine/decoders/frame.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/decoders/frame.cpp.o.d"
  "/work/main/engine/decoders/linklayer.cpp" "CMakeFiles/btd_engine.dir/engine/decoders/linklayer.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/decoders/linklayer.cpp.o.d"
  "/work/main/engine/decoders/ppp.cpp" "CMakeFiles/btd_engine.dir/engine/decoders/ppp.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/decoders/ppp.cpp.o.d"
  "/work/main/engine/registry.cpp" "CMakeFiles/btd_engine.dir/engine/registry.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/registry.cpp.o.d"
  "/work/main/engine/session.cpp" "CMakeFiles/btd_engine.dir/engine/session.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/session.cpp.o.d"
  "/work/main/engine/startup.cpp" "CMakeFiles/btd_engine.dir/engine/startup.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/startup.cpp.o.d"
  "/work/main/engine/text.cpp" "CMakeFiles/btd_engine.dir/engine/text.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/text.cpp.o.d"
  "/work/main/engine/tree.cpp" "CMakeFiles/btd_engine.dir/engine/tree.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/tree.cpp.o.d"
  "/work/main/engine/tvbuff.cpp" "CMakeFiles/btd_engine.dir/engine/tvbuff.cpp.o" "gcc" "CMakeFiles/btd_engine.dir/engine/tvbuff.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

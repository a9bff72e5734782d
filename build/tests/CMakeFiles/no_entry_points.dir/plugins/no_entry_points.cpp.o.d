tests/CMakeFiles/no_entry_points.dir/plugins/no_entry_points.cpp.o: \
 /work/main/tests/plugins/no_entry_points.cpp /usr/include/stdc-predef.h

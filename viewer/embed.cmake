# Writes OUT, a C++ file that holds the viewer's files as strings:
#   cmake -DSRC=viewer -DOUT=file.cpp -P embed.cmake
# The page (page.html), its style (viewer.css) and its script (filter.js
# then viewer.js, in that order) are kept as they are in the repository.
file(READ ${SRC}/page.html page)
file(READ ${SRC}/viewer.css style)
file(READ ${SRC}/filter.js filter)
file(READ ${SRC}/viewer.js viewer)
set(delim "btdviewer")
foreach(part page style filter viewer)
  string(FIND "${${part}}" ")${delim}\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${part} holds the string delimiter )${delim}\"")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "// Made by viewer/embed.cmake from the files of viewer/: do not edit.\n"
  "namespace btd::viewer_assets {\n"
  "extern const char* const page;\nextern const char* const style;\nextern const char* const script;\n"
  "const char* const page = R\"${delim}(${page})${delim}\";\n"
  "const char* const style = R\"${delim}(${style})${delim}\";\n"
  "const char* const script = R\"${delim}(${filter}\n${viewer})${delim}\";\n"
  "} // namespace btd::viewer_assets\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

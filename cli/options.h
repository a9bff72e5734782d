// The command line of btdissect.
#pragma once

#include "output/writers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace btd {

struct Options {
    std::string file;       // -r
    OutputOptions output;   // -V -x -T -e -E
    std::string filter;     // -Y
    bool quiet = false;     // -q: no per-frame output
    std::vector<std::string> stats; // -z, in the order given
    std::string write_file; // -w
    bool two_pass = false;  // -2
    uint64_t count = 0;     // -c (0: all)
    std::string list;       // -G protocols|fields|plugins
    std::string plugin_dir; // --plugin-dir or BTDISSECT_PLUGIN_DIR
    bool help = false;
};

// False with `err` set on a usage error.
bool parse_options(int argc, char** argv, Options& o, std::string& err);
const char* usage_text();

} // namespace btd

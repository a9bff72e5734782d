// The command line of btdissect.
#pragma once

#include "output/writers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace btd {

// -d TABLE==VALUE,DECODER: what TABLE selects by VALUE goes to DECODER ("decode as").
struct DecodeAs {
    std::string table;
    uint32_t value = 0;
    std::string decoder;
};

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
    std::vector<DecodeAs> decode_as; // -d, in the order given
    bool help = false;
};

// False with `err` set on a usage error.
bool parse_options(int argc, char** argv, Options& o, std::string& err);
const char* usage_text();
// Joins each -d decoder to its table, after the plug-ins are loaded; false with `err` set for an
// unknown table or decoder.
bool apply_decode_as(const std::vector<DecodeAs>& list, std::string& err);

} // namespace btd

// btd-mkcap: writes a capture file from a text description of frames (see
// capture/description.cpp for the format).
//
//   btd-mkcap [-o OUT] [DESCRIPTION-FILE|-]
//
// The capture goes to OUT (standard output by default).  Exit status: 0 done,
// 1 a usage error or a description that cannot be read or is not valid,
// 2 the output cannot be written.

#include "capture/capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: btd-mkcap [-o OUT] [DESCRIPTION-FILE|-]\n";

bool read_all(const std::string& path, std::string& text, std::string& err)
{
    std::ostringstream buf;
    if (path == "-") {
        buf << std::cin.rdbuf();
        if (std::cin.bad()) {
            err = std::strerror(errno ? errno : EIO);
            return false;
        }
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            err = std::strerror(errno);
            return false;
        }
        buf << in.rdbuf();
        if (in.bad()) {
            err = std::strerror(errno ? errno : EIO);
            return false;
        }
    }
    text = buf.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out = "-";
    std::string in = "-";
    bool have_in = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "-o") {
            if (i + 1 >= argc) {
                std::cerr << "btd-mkcap: -o needs a file name\n" << kUsage;
                return 1;
            }
            out = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "btd-mkcap: unknown option " << a << "\n" << kUsage;
            return 1;
        } else if (have_in) {
            std::cerr << "btd-mkcap: more than one description file\n" << kUsage;
            return 1;
        } else {
            in = a;
            have_in = true;
        }
    }

    const std::string in_name = in == "-" ? "standard input" : in;
    std::string text, err;
    if (!read_all(in, text, err)) {
        std::cerr << "btd-mkcap: " << in_name << ": " << err << "\n";
        return 1;
    }
    btd::CaptureSpec desc;
    if (!btd::parse_capture_description(text, desc, err)) {
        std::cerr << "btd-mkcap: " << in_name << ": " << err << "\n";
        return 1;
    }
    if (!btd::write_capture(desc, out, err)) {
        std::cerr << "btd-mkcap: " << (out == "-" ? "standard output" : out) << ": " << err << "\n";
        return 2;
    }
    return 0;
}

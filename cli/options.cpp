// Parsing of the command line.
#include "cli/options.h"

#include "host/packet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace btd {

// Turns the argument vector into an Options record in one pass from left to right, then checks the
// combinations that can be judged only when everything has been read. The two small parsers just
// return false on bad text, and parse_options() words the message with the option's name. Decoder
// names are not looked up at that stage: each -d is split and kept as text and a number.
// apply_decode_as() resolves them later and changes the dissector tables, so it depends on the
// decoders being registered by then. After a failed parse, Options still holds what was read
// before the error.
const char* usage_text()
{
    return "Usage: btdissect [options] -r FILE\n"
           "  -r FILE        capture to read (pcap, pcapng, btsnoop; - for standard input)\n"
           "  -V             detail tree after each summary line\n"
           "  -x             hex dump of each data source after the frame\n"
           "  -T text|json|ndjson|fields|html   output format (default text; html: one self-contained page)\n"
           "  -e FIELD       with -T fields: a column per -e (repeatable)\n"
           "  -E header=y    with -T fields: the field names as a first line\n"
           "  -Y EXPR        display filter: only frames that match are written\n"
           "  -q             no per-frame output (statistics and -w only)\n"
           "  -z proto       protocol hierarchy statistics after the frames\n"
           "  -z values,FIELD   how often each value of FIELD occurs\n"
           "  -w FILE        write the frames that pass the filter, and those they need, to a pcap file\n"
           "                 (- for standard output)\n"
           "  -2             two passes: columns from a first pass, trees from the output pass\n"
           "  -c N           stop after N frames\n"
           "  -d TABLE==VALUE,DECODER   decode as: what TABLE (btl2cap.cid, btl2cap.psm) selects by VALUE\n"
           "                 goes to DECODER, e.g. -d btl2cap.cid==0x004f,btrfcomm (repeatable)\n"
           "  -G protocols|fields|plugins   list what is registered, then exit\n"
           "  --plugin-dir DIR   plug-in folder (default: plugins beside the program)\n"
           "  --html-max-frames N   with -T html: the most frames the page holds (default 200000)\n"
           "  -h, --help     this text\n";
}

namespace {

// Leaves `out` as it was on failure, so a default held there survives a bad value.
bool parse_count(const char* s, uint64_t& out)
{
    if (!*s)
        return false;
    // strtoull alone would take leading blanks and a sign, and would turn "-1" into a huge count.
    // Letting only digits through rules that out, and trailing text such as "10x" with it.
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    unsigned long long v = std::strtoull(s, nullptr, 10);
    // Zero is refused because a count of 0 in Options stands for no limit.
    if (errno || v == 0)
        return false;
    out = v;
    return true;
}

// "TABLE==VALUE,DECODER", VALUE decimal or 0x hexadecimal, at most 0xFFFF.
bool parse_decode_as(const std::string& s, DecodeAs& out)
{
    // For "btl2cap.cid==0x004f,btrfcomm", eq is 11 and comma is 19: the table is the first 11
    // characters, the value the 6 from position 13, and the decoder all from position 20.
    size_t eq = s.find("==");
    // The search starts at the "==", so the comma found lies behind it and the length of the value
    // below cannot go negative.
    size_t comma = s.find(',', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || eq == 0 || comma == std::string::npos || comma + 1 >= s.size())
        return false;
    std::string value = s.substr(eq + 2, comma - eq - 2);
    // The base is chosen here and passed on, so leading zeros do not mean octal: "0010" is ten,
    // "0x0010" sixteen.
    int base = value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0 ? 16 : 10;
    std::string digits = base == 16 ? value.substr(2) : value;
    // Eight digits fit an unsigned long in either base, so the conversion cannot overflow before
    // the range check. Leading zeros count towards the eight.
    if (digits.empty() || digits.size() > 8)
        return false;
    for (char c : digits)
        if (!(c >= '0' && c <= '9') && !(base == 16 && std::strchr("abcdefABCDEF", c)))
            return false;
    unsigned long v = std::strtoul(digits.c_str(), nullptr, base);
    if (v > 0xFFFF)
        return false;
    // `out` is filled only after every check has passed.
    out.table = s.substr(0, eq);
    out.value = uint32_t(v);
    out.decoder = s.substr(comma + 1);
    return true;
}

} // namespace

bool apply_decode_as(const std::vector<DecodeAs>& list, std::string& err)
{
    // Entries take effect one by one in the order given. When one fails, those before it are
    // already in their tables, so the caller should treat false as the end of the run.
    for (const DecodeAs& d : list) {
        // Other tables may be registered too, but only these two are accepted, whatever
        // find_dissector_table() would return.
        if (d.table != "btl2cap.cid" && d.table != "btl2cap.psm") {
            err = "-d: unknown table \"" + d.table + "\" (btl2cap.cid or btl2cap.psm)";
            return false;
        }
        // the link layers below L2CAP would decode L2CAP inside itself
        dissector_handle_t handle = d.decoder == "btl2cap" || d.decoder == "btacl" || d.decoder.rfind("bthci", 0) == 0
                                        ? nullptr
                                        : find_dissector(d.decoder.c_str());
        // A refused link layer and a name that is not registered both arrive here as a null handle
        // and get the same message.
        if (!handle || !find_dissector_table(d.table.c_str())) {
            err = "-d: unknown decoder \"" + d.decoder + "\" for " + d.table +
                  " (a decoder of L2CAP payload, such as btrfcomm, btsdp or btbnep)";
            return false;
        }
        dissector_add(d.table.c_str(), d.value, handle);
    }
    return true;
}

bool parse_options(int argc, char** argv, Options& o, std::string& err)
{
    // Read before the arguments, so that --plugin-dir overrides the environment.
    if (const char* env = std::getenv("BTDISSECT_PLUGIN_DIR"))
        o.plugin_dir = env;
    bool max_frames_given = false;
    bool seen_filter = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Help ends the parse at once: later arguments are not looked at and no capture is needed.
        // A bad argument before it is still reported instead.
        if (a == "-h" || a == "--help") {
            o.help = true;
            return true;
        }
        if (a == "-V") {
            o.output.detail = true;
            continue;
        }
        if (a == "-x") {
            o.output.hex = true;
            continue;
        }
        if (a == "-2") {
            o.two_pass = true;
            continue;
        }
        if (a == "-q") {
            o.quiet = true;
            continue;
        }
        // Options with a value: "-r FILE" or "-rFILE"; "--plugin-dir DIR" or "--plugin-dir=DIR".
        std::string opt, val;
        bool has_value = false;
        // The long names are compared whole or up to the "=", so a longer word that merely begins
        // like one falls through to the unknown options.
        if (a == "--plugin-dir" || a.rfind("--plugin-dir=", 0) == 0 || a == "--html-max-frames" ||
            a.rfind("--html-max-frames=", 0) == 0) {
            // Without an "=", find() gives npos and substr() takes the whole argument.
            // "--plugin-dir=" has an empty value, which counts as given, so the next argument is
            // not consumed.
            opt = a.substr(0, a.find('='));
            if (a.size() > opt.size()) {
                val = a.substr(opt.size() + 1);
                has_value = true;
            }
        } else if (a.size() >= 2 && a[0] == '-' && std::strchr("rTeEYcGzwd", a[1]) && a[1] != '\0') {
            // What follows the letter is the value as it stands: "-c5" gives "5", but "-c=5" gives
            // "=5". Flags without a value cannot be joined, so "-Vx" is an unknown option.
            opt = a.substr(0, 2);
            if (a.size() > 2) {
                val = a.substr(2);
                has_value = true;
            }
        } else {
            // A lone "-" counts as an argument here, not as an option; it means standard input
            // only as the value of -r.
            err = a.size() > 1 && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a;
            // A capture named without -r, as other tools take it.
            if (a.empty() || a[0] != '-')
                err += "; did you mean -r " + a + "?";
            return false;
        }
        if (!has_value) {
            if (i + 1 >= argc) {
                err = "option " + opt + " needs a value";
                return false;
            }
            // The next argument is taken even when it begins with a dash, which "-r -" and "-w -"
            // depend on. Advancing i keeps it from being parsed again as an option.
            val = argv[++i];
        }
        if (opt == "-r") {
            // A repeated -r replaces the file named before; only one capture is kept.
            o.file = val;
        } else if (opt == "-T") {
            if (val == "text")
                o.output.format = Format::Text;
            else if (val == "json")
                o.output.format = Format::Json;
            else if (val == "ndjson")
                o.output.format = Format::Ndjson;
            else if (val == "fields")
                o.output.format = Format::Fields;
            else if (val == "html")
                o.output.format = Format::Html;
            else {
                err = "unknown output format \"" + val + "\" (text, json, ndjson, fields or html)";
                return false;
            }
        } else if (opt == "-e") {
            // The order of the -e options is kept. Whether -T fields goes with them is checked
            // after the loop, since it may come later.
            o.output.fields.push_back(val);
        } else if (opt == "-E") {
            if (val == "header=y")
                o.output.fields_header = true;
            else if (val == "header=n")
                o.output.fields_header = false;
            else {
                err = "unknown -E setting \"" + val + "\" (header=y or header=n)";
                return false;
            }
        } else if (opt == "-Y") {
            // One filter: a second one would silently replace the first.
            if (seen_filter) {
                err = "-Y given twice; join the two filters with && or ||";
                return false;
            }
            // A flag of its own, because an empty filter text also counts as given and could not
            // be told from none.
            seen_filter = true;
            o.filter = val;
        } else if (opt == "-z") {
            // Kept as text; the report's name is not checked in this function.
            o.stats.push_back(val);
        } else if (opt == "-w") {
            if (val.empty()) {
                err = "-w needs a file name";
                return false;
            }
            o.write_file = val;
        } else if (opt == "-c") {
            if (!parse_count(val.c_str(), o.count)) {
                err = "-c needs a positive number of frames, not \"" + val + "\"";
                return false;
            }
        } else if (opt == "-G") {
            if (val != "protocols" && val != "fields" && val != "plugins") {
                err = "unknown -G report \"" + val + "\" (protocols, fields or plugins)";
                return false;
            }
            o.list = val;
        } else if (opt == "-d") {
            DecodeAs d;
            if (!parse_decode_as(val, d)) {
                err = "-d needs TABLE==VALUE,DECODER (such as btl2cap.cid==0x004f,btrfcomm), not \"" + val + "\"";
                return false;
            }
            o.decode_as.push_back(d);
        } else if (opt == "--plugin-dir") {
            o.plugin_dir = val;
        } else if (opt == "--html-max-frames") {
            if (!parse_count(val.c_str(), o.output.html_max_frames)) {
                err = "--html-max-frames needs a positive number of frames, not \"" + val + "\"";
                return false;
            }
            // The limit has a default, so its value cannot show whether the option was used; the
            // check for -T html needs this flag.
            max_frames_given = true;
        }
    }
    // From here on the options are judged together, which makes their order on the command line
    // irrelevant.
    o.output.capture_name = o.file == "-" ? "standard input" : o.file;
    if (o.output.format == Format::Fields && o.output.fields.empty()) {
        err = "-T fields needs at least one -e FIELD";
        return false;
    }
    if (max_frames_given && o.output.format != Format::Html) {
        err = "--html-max-frames needs -T html";
        return false;
    }
    if (!o.output.fields.empty() && o.output.format != Format::Fields) {
        err = "-e needs -T fields";
        return false;
    }
    // A -G report needs no capture, so a missing file is an error only without one.
    if (o.list.empty() && o.file.empty()) {
        err = "no capture given (-r FILE)";
        return false;
    }
    return true;
}

} // namespace btd

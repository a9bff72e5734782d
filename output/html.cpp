// -T html: the page, its data blocks and what is learnt of the capture's
// connections on the way (see html.h).
#include "output/html.h"

#include "engine/render.h"
#include "filter/filter.h"
#include "filter/walk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <zlib.h>

namespace btd {

// The viewer's files, embedded at build time (viewer/embed.cmake).
namespace viewer_assets {
extern const char* const page;
extern const char* const style;
extern const char* const script;
} // namespace viewer_assets

namespace {

// Connection handles are 12 bits.
constexpr int kHandles = 0x1000;

// HCI event codes the page learns from.
constexpr int64_t kConnectComplete = 0x03, kDisconnectComplete = 0x05, kRemoteNameComplete = 0x07,
                  kCompletedPackets = 0x13, kLeMeta = 0x3E;
// LE Meta subevents that open a connection: LE Connection Complete and LE
// Enhanced Connection Complete.
constexpr int64_t kLeConnectionComplete = 0x01, kLeEnhancedConnectionComplete = 0x0A;
constexpr int64_t kReadBdAddr = 0x1009;
constexpr int64_t kRfcommUih = 0xEF;

// zlib's default level.  Measured on 200,000 generated frames: level 6 wrote
// a page of 72 MB in 5.1 s, level 1 one of 109 MB in 2.5 s; the smaller page
// is the one a browser opens and keeps.
constexpr int kGzipLevel = 6;

// Packet text, escaped as every writer shows it, as a JSON string that no
// HTML parser can take for markup: '<' is written \u003c.
void json_text(std::string& out, std::string_view s)
{
    std::string shown;
    append_escaped(shown, s);
    std::string quoted;
    append_json_string(quoted, shown);
    for (char c : quoted) {
        if (c == '<')
            out += "\\u003c";
        else
            out.push_back(c);
    }
}

void html_text(std::string& out, std::string_view s)
{
    std::string shown;
    append_escaped(shown, s);
    for (char c : shown) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
}

void hex_of(std::string& out, const guint8* p, size_t n)
{
    if (p)
        append_hex_bytes(out, p, int(n));
}

// An address as the tree shows it.
std::string address_text(const proto_node* n)
{
    std::string s;
    if (n->bytes)
        put_item_value(s, n);
    return s;
}

std::string string_value(const proto_node* n)
{
    if (!n->bytes)
        return {};
    size_t len = size_t(n->bytes_len);
    const void* z = std::memchr(n->bytes, 0, len);
    if (z)
        len = size_t(static_cast<const guint8*>(z) - n->bytes);
    return std::string(reinterpret_cast<const char*>(n->bytes), len);
}

int field_id(const char* name)
{
    auto ids = fields_named(name);
    return ids.empty() ? -1 : ids[0];
}

void base64(std::string& out, const std::string& in)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    for (; i + 3 <= in.size(); i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        out.push_back(digits[v >> 18]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(digits[(v >> 6) & 63]);
        out.push_back(digits[v & 63]);
    }
    if (i < in.size()) {
        uint32_t v = uint32_t(p[i]) << 16 | (i + 1 < in.size() ? uint32_t(p[i + 1]) << 8 : 0);
        out.push_back(digits[v >> 18]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(i + 1 < in.size() ? digits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
}

bool gzip(const std::string& in, std::string& out)
{
    z_stream z{};
    if (deflateInit2(&z, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, uLong(in.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The template's text from `from` up to the marker `mark` (or its end);
// `from` moves past the marker.
std::string_view template_part(std::string_view page, size_t& from, std::string_view mark)
{
    size_t at = mark.empty() ? std::string_view::npos : page.find(mark, from);
    std::string_view part = page.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    from = at == std::string_view::npos ? page.size() : at + mark.size();
    return part;
}

} // namespace

HtmlPage::HtmlPage(std::FILE* out, const OutputOptions& opts)
    : out_(out), opts_(opts), json_(nullptr, [] {
          OutputOptions j;
          j.format = Format::Ndjson;
          j.hex = true;
          return j;
      }())
{
    open_.assign(kHandles, -1);
    ids_ = Ids{field_id("bthci_cmd"),
               field_id("bthci_evt"),
               field_id("btacl"),
               field_id("btsco"),
               field_id("bthci_evt.code"),
               field_id("bthci_evt.connection_handle"),
               field_id("bthci_cmd.connection_handle"),
               field_id("btacl.chandle"),
               field_id("btsco.chandle"),
               field_id("bthci_evt.bd_addr"),
               field_id("bthci_evt.remote_name"),
               field_id("bthci_cmd.local_name"),
               field_id("bthci_evt.local_name"),
               field_id("bthci_evt.com_opcode"),
               field_id("btl2cap.cmd_code"),
               field_id("btsdp.pdu"),
               field_id("btrfcomm.frame_type"),
               field_id("btrfcomm.mcc.cmd"),
               field_id("bthci_evt.link_type"),
               field_id("bthci_evt.le_meta_subevent")};
    kind_of_field_.resize(size_t(field_count()));
    for (int id = 0; id < field_count(); ++id)
        kind_of_field_[size_t(id)] = filter_value_kind(field_info(id)->type);
}

void HtmlPage::write(std::string_view s)
{
    if (write_error_)
        return;
    errno = 0;
    if (std::fwrite(s.data(), 1, s.size(), out_) != s.size())
        write_error_ = errno ? errno : EIO;
}

void HtmlPage::begin()
{
    std::string_view page = viewer_assets::page;
    size_t at = 0;
    write(template_part(page, at, "@TITLE@"));
    std::string title = "btdissect: ";
    html_text(title, opts_.capture_name);
    write(title);
    write(template_part(page, at, "@STYLE@"));
    write(viewer_assets::style);
    write(template_part(page, at, "@DATA@"));
}

int HtmlPage::connection_of(int handle, bool opened)
{
    if (handle < 0 || handle >= kHandles)
        return -1;
    if (opened || open_[size_t(handle)] < 0) {
        Connection c;
        c.handle = handle;
        connections_.push_back(c);
        open_[size_t(handle)] = int(connections_.size() - 1);
    }
    return open_[size_t(handle)];
}

// One walk of the frame's tree: the list's row, what the page learns of the
// connections, and the "filter" key of the frame's line.
void HtmlPage::scan(const FrameView& f)
{
    char kind = '-';
    int64_t code = -1, opcode = -1, rfcomm_type = -1, le_subevent = -1;
    int evt_handle = -1, cmd_handle = -1, acl_handle = -1;
    bool signalling = false, link_is_sco = false;
    std::string addr, remote_name;
    std::string& values = values_;
    values.clear();
    uint32_t index = 0;
    const size_t nfields = kind_of_field_.size();
    walker_.walk(f.tree, [&](const proto_node* n) {
        uint32_t at = index++;
        const header_field_info* h = n->hfi;
        if (!h || unsigned(h->id) >= nfields || field_info(h->id) != h)
            return;
        const int id = h->id;
        // The values the JSON leaves out, as the filter compares them.
        auto value = [&](auto&& put) {
            values += values.empty() ? "[[" : ",[";
            values += std::to_string(at);
            values.push_back(',');
            put();
            values.push_back(']');
        };
        if (kind_of_field_[size_t(id)] == 'N') {
            if (h->type == FT_BOOLEAN || n->text)
                value([&] { values += std::to_string(n->value); });
        } else if (h->type != FT_PROTOCOL && h->type != FT_NONE) {
            // Protocols and labels compare the bytes they cover, which the
            // page has; the rest their own bytes, as the filter reads them.
            value([&] {
                guint8 scratch[6];
                std::span<const guint8> b = filter_item_bytes(n, f.sources, scratch);
                values.push_back('"');
                hex_of(values, b.data(), b.size());
                values.push_back('"');
            });
        }
        // What the list and the sequence view need.
        if (id == ids_.cmd)
            kind = 'c';
        else if (id == ids_.evt)
            kind = 'e';
        else if (id == ids_.acl)
            kind = 'a';
        else if (id == ids_.sco)
            kind = 's';
        else if (id == ids_.evt_code && code < 0)
            code = n->value;
        else if (id == ids_.evt_handle && evt_handle < 0)
            evt_handle = int(n->value);
        else if (id == ids_.cmd_handle && cmd_handle < 0)
            cmd_handle = int(n->value);
        else if (id == ids_.acl_handle && acl_handle < 0)
            acl_handle = int(n->value);
        else if (id == ids_.evt_addr && addr.empty())
            addr = address_text(n);
        else if (id == ids_.remote_name)
            remote_name = string_value(n);
        else if (id == ids_.local_name_cmd || id == ids_.local_name_evt)
            local_name_ = string_value(n);
        else if (id == ids_.com_opcode)
            opcode = n->value;
        else if (id == ids_.l2cap_cmd || id == ids_.sdp_pdu || id == ids_.rfcomm_mcc)
            signalling = true;
        else if (id == ids_.rfcomm_type)
            rfcomm_type = n->value;
        else if (id == ids_.link_type)
            link_is_sco = n->value == 0;
        else if (id == ids_.le_subevent)
            le_subevent = n->value;
    });
    if (rfcomm_type >= 0 && rfcomm_type != kRfcommUih)
        signalling = true;

    // The connection the frame belongs to: a Connect Complete for an ACL
    // link opens one (with the address), data on a handle not seen yet
    // opens one without; events and commands belong to the open one.
    int conn = -1;
    bool seq = false;
    if (kind == 'e' && code != kCompletedPackets && evt_handle >= 0) {
        bool opens = (code == kConnectComplete && !link_is_sco) ||
                     (code == kLeMeta && (le_subevent == kLeConnectionComplete || le_subevent == kLeEnhancedConnectionComplete));
        if (opens || (evt_handle < kHandles && open_[size_t(evt_handle)] >= 0))
            conn = connection_of(evt_handle, opens);
        if (conn >= 0 && opens && !addr.empty())
            connections_[size_t(conn)].address = addr;
        seq = conn >= 0;
    } else if (kind == 'e' && evt_handle < 0 && !addr.empty() && code != kCompletedPackets) {
        // An event about a device (its name, its features, ...) belongs
        // to the open connection with it, the latest first.
        for (size_t i = connections_.size(); i-- > 0;) {
            const Connection& c = connections_[i];
            if (c.address == addr && open_[size_t(c.handle)] == int(i)) {
                conn = int(i);
                seq = true;
                break;
            }
        }
    } else if (kind == 'c' && cmd_handle >= 0 && cmd_handle < kHandles && open_[size_t(cmd_handle)] >= 0) {
        conn = connection_of(cmd_handle, false);
        seq = true;
    } else if (kind == 'a' && acl_handle >= 0) {
        conn = connection_of(acl_handle, false);
        seq = signalling;
    }
    if (conn >= 0) {
        Connection& c = connections_[size_t(conn)];
        if (c.frames++ == 0)
            c.first = f.number;
    }
    if (kind == 'e' && code == kDisconnectComplete && evt_handle >= 0 && evt_handle < kHandles)
        open_[size_t(evt_handle)] = -1;
    if (kind == 'e' && code == kRemoteNameComplete && !addr.empty() && !remote_name.empty())
        names_.emplace_back(addr, remote_name);
    if (kind == 'e' && opcode == kReadBdAddr && !addr.empty())
        local_address_ = addr;

    int dir = -1;
    if (f.info.substr(0, 3) == "<- ")
        dir = 0;
    else if (f.info.substr(0, 3) == "-> ")
        dir = 1;

    // The row: number, time, length, protocol, info, status, direction
    // (0 sent, 1 received, -1 unknown), HCI packet kind, connection,
    // whether the sequence view shows it.
    list_ += list_.empty() ? "[" : ",\n[";
    list_ += std::to_string(f.number);
    char t[40];
    std::snprintf(t, sizeof t, ",%.17g,", f.time);
    list_ += t;
    list_ += std::to_string(f.captured);
    list_.push_back(',');
    json_text(list_, f.protocol);
    list_.push_back(',');
    json_text(list_, f.info);
    list_ += f.status == Status::Ok ? ",0," : f.status == Status::Malformed ? ",1," : ",2,";
    list_ += std::to_string(dir);
    list_ += ",\"";
    list_.push_back(kind);
    list_ += "\",";
    list_ += std::to_string(conn);
    list_ += seq ? ",1]" : ",0]";

    // The frame's line with the filter's values.
    line_.clear();
    json_.json_line(f, line_);
    if (!line_.empty() && line_.back() == '}')
        line_.pop_back();
    line_ += ",\"filter\":";
    line_ += values.empty() ? "[]" : values + "]";
    line_ += "}\n";
    block_ += line_;
}

void HtmlPage::frame(const FrameView& f)
{
    if (written_ >= opts_.html_max_frames) {
        ++left_out_;
        return;
    }
    if (written_ == 0)
        first_time_ = f.time;
    last_time_ = f.time;
    if (block_.empty())
        block_first_ = uint32_t(written_);
    scan(f);
    ++written_;
    if (written_ % kFramesPerBlock == 0)
        write_block();
}

void HtmlPage::write_block()
{
    if (block_.empty())
        return;
    if (!gzip(block_, gz_))
        gz_.clear();
    base64(b64_, gz_);
    std::string head = "<script type=\"application/x-btd-frames\" data-first=\"" + std::to_string(block_first_) +
                       "\" data-count=\"" + std::to_string(std::count(block_.begin(), block_.end(), '\n')) + "\">";
    write(head);
    write(b64_);
    write("</script>\n");
    block_.clear();
}

void HtmlPage::end()
{
    write_block();
    std::string m = "<script type=\"application/json\" id=\"btd-meta\">{\"file\":";
    json_text(m, opts_.capture_name);
    m += ",\"frames\":" + std::to_string(written_) + ",\"left_out\":" + std::to_string(left_out_) +
         ",\"max_frames\":" + std::to_string(opts_.html_max_frames) + ",\"block\":" + std::to_string(kFramesPerBlock);
    char t[80];
    std::snprintf(t, sizeof t, ",\"first_time\":%.17g,\"last_time\":%.17g", first_time_, last_time_);
    m += t;
    auto name_of = [&](const std::string& a) -> const std::string* {
        for (auto it = names_.rbegin(); it != names_.rend(); ++it)
            if (it->first == a)
                return &it->second;
        return nullptr;
    };
    m += ",\"local\":{\"address\":";
    json_text(m, local_address_);
    m += ",\"name\":";
    json_text(m, local_name_);
    m += "},\"connections\":[";
    for (size_t i = 0; i < connections_.size(); ++i) {
        const Connection& c = connections_[i];
        if (i)
            m.push_back(',');
        m += "{\"handle\":" + std::to_string(c.handle) + ",\"address\":";
        json_text(m, c.address);
        m += ",\"name\":";
        const std::string* name = c.address.empty() ? nullptr : name_of(c.address);
        json_text(m, name ? *name : std::string());
        m += ",\"frames\":" + std::to_string(c.frames) + ",\"first\":" + std::to_string(c.first) + "}";
    }
    // Per filter name, the kinds of value of its fields in registration
    // order: N number, E Ethernet address, B bytes, T text.
    m += "],\"fields\":[";
    bool first = true;
    for (const char* name : filter_names()) {
        std::string kinds;
        for (int id : fields_named(name)) {
            char k = kind_of_field_[size_t(id)];
            if (kinds.find(k) == std::string::npos)
                kinds.push_back(k);
        }
        if (!first)
            m.push_back(',');
        first = false;
        m.push_back('[');
        json_text(m, name);
        m.push_back(',');
        json_text(m, kinds);
        m.push_back(']');
    }
    m += "],\"list\":[";
    write(m);
    write(list_);
    write("]}</script>\n");
    std::string_view page = viewer_assets::page;
    size_t at = page.find("@DATA@");
    at = at == std::string_view::npos ? page.size() : at + 6;
    write(template_part(page, at, "@SCRIPT@"));
    write(viewer_assets::script);
    write(template_part(page, at, ""));
}

} // namespace btd

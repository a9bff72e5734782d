// btd-gencap: writes a large deterministic capture of classic Bluetooth
// traffic, for benchmarks.
//
//   btd-gencap [-n FRAMES] [-f pcap|h4|btsnoop] [-o OUT]
//
// Every run with the same FRAMES writes the same bytes.  The traffic repeats
// in cycles; each cycle is one connection to another device: an inquiry, the
// connection set-up, L2CAP signalling (information, echo, connections with
// configuration options), an SDP service search attribute exchange with
// nested data elements, an RFCOMM session (SABM/UA, parameter negotiation
// with credits, modem status, UIH data with and without credits, a PPP
// exchange cut across UIH frames), a BNEP session carrying IPv4 and ARP, SCO
// data, Number of Completed Packets events and the disconnection.  About one
// L2CAP frame in seven is cut into 2 to 4 ACL packets.  Connection handles,
// CIDs, RFCOMM channels and addresses change from cycle to cycle.
//
// Formats: pcap (Ethernet, ethertype 0xB123; the default), h4 (pcap link
// type 201) and btsnoop (datalink 1002).  The capture goes to OUT (standard
// output by default).  Exit status: 0 done, 1 usage error, 2 the output
// cannot be written.

#include "capture/capture.h"
#include "engine/linktypes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kUsage = "usage: btd-gencap [-n FRAMES] [-f pcap|h4|btsnoop] [-o OUT]\n";
constexpr int64_t kStartUsec = 1700000000LL * 1000000;

enum : uint8_t { CMD = 1, ACL = 2, SCO = 3, EVT = 4 };

// ---- byte building ---------------------------------------------------------

void put8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
void put16le(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32le(Bytes& b, uint32_t v)
{
    put16le(b, v);
    put16le(b, v >> 16);
}
void put16be(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32be(Bytes& b, uint32_t v)
{
    put16be(b, v >> 16);
    put16be(b, v);
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
void append(Bytes& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

// RFCOMM frame check: CRC-8 (x^8 + x^2 + x + 1, reflected), initial value
// 0xFF, sent as 0xFF minus the remainder.
uint8_t rfcomm_fcs(const uint8_t* p, size_t n)
{
    static uint8_t table[256];
    static bool ready = false;
    if (!ready) {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xE0 : c >> 1;
            table[i] = uint8_t(c);
        }
        ready = true;
    }
    uint8_t crc = 0xFF;
    for (size_t i = 0; i < n; ++i)
        crc = table[crc ^ p[i]];
    return uint8_t(0xFF - crc);
}

// PPP frame check: FCS-16 (x^16 + x^12 + x^5 + 1, reflected), initial 0xFFFF.
uint16_t ppp_fcs(const Bytes& b)
{
    uint16_t fcs = 0xFFFF;
    for (uint8_t c : b) {
        fcs ^= c;
        for (int k = 0; k < 8; ++k)
            fcs = (fcs & 1) ? uint16_t((fcs >> 1) ^ 0x8408) : uint16_t(fcs >> 1);
    }
    return fcs;
}

// One PPP frame in HDLC-like framing: flag, address, control, protocol,
// information, check sequence, flag; flags, escapes and control characters
// escaped.
Bytes ppp_frame(uint16_t protocol, const Bytes& info)
{
    Bytes body = {0xFF, 0x03};
    put16be(body, protocol);
    append(body, info);
    uint16_t fcs = uint16_t(~ppp_fcs(body));
    put16le(body, fcs);
    Bytes out = {0x7E};
    for (uint8_t c : body) {
        if (c == 0x7E || c == 0x7D || c < 0x20) {
            out.push_back(0x7D);
            out.push_back(uint8_t(c ^ 0x20));
        } else {
            out.push_back(c);
        }
    }
    out.push_back(0x7E);
    return out;
}

// SDP data elements: a header byte (type << 3 | size index) and the value.
Bytes de_uint8(uint8_t v) { return {0x08, v}; }
Bytes de_uint16(uint16_t v)
{
    Bytes b = {0x09};
    put16be(b, v);
    return b;
}
Bytes de_uint32(uint32_t v)
{
    Bytes b = {0x0A};
    put32be(b, v);
    return b;
}
Bytes de_uuid16(uint16_t v)
{
    Bytes b = {0x19};
    put16be(b, v);
    return b;
}
Bytes de_text(const char* s)
{
    Bytes b = {0x25, uint8_t(std::strlen(s) + 1)};
    append(b, s);
    b.push_back(0);
    return b;
}
Bytes de_seq(std::initializer_list<Bytes> items)
{
    Bytes body;
    for (const Bytes& i : items)
        append(body, i);
    Bytes b;
    if (body.size() < 256) {
        b = {0x35, uint8_t(body.size())};
    } else {
        b = {0x36};
        put16be(b, uint32_t(body.size()));
    }
    append(b, body);
    return b;
}

// A small deterministic generator for the variations within a cycle.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ULL;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 16);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

// ---- the traffic -----------------------------------------------------------

class Generator {
public:
    Generator(btd::CaptureWriter& w, uint32_t linktype, uint64_t frames) : w_(w), linktype_(linktype), limit_(frames)
    {
    }

    bool done() const { return count_ >= limit_; }
    const std::string& error() const { return err_; }

    void setup();
    void cycle(uint32_t k);

private:
    // One record.  Nothing is written once the frame count is reached.
    void emit(bool sent, uint8_t type, const Bytes& hci)
    {
        if (done() || !err_.empty())
            return;
        static const uint8_t dst[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        static const uint8_t src[6] = {0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB};
        uint32_t flags = 0;
        if (!btd::hci_link_header(linktype_, type, sent, dst, src, rec_, flags, err_))
            return;
        append(rec_, hci);
        w_.write(rec_.data(), uint32_t(rec_.size()), uint32_t(rec_.size()), ts_, flags);
        ++count_;
        ts_ += 200 + rng_.below(1800);
    }

    void cmd(uint16_t opcode, const Bytes& params)
    {
        Bytes b;
        put16le(b, opcode);
        put8(b, uint32_t(params.size()));
        append(b, params);
        emit(true, CMD, b);
    }
    void evt(uint8_t code, const Bytes& params)
    {
        Bytes b = {code, uint8_t(params.size())};
        append(b, params);
        emit(false, EVT, b);
    }
    void cmd_status(uint16_t opcode)
    {
        Bytes p = {0x00, 0x01};
        put16le(p, opcode);
        evt(0x0F, p);
    }
    void cmd_complete(uint16_t opcode, const Bytes& ret)
    {
        Bytes p = {0x01};
        put16le(p, opcode);
        append(p, ret);
        evt(0x0E, p);
    }

    void acl_packet(bool sent, uint16_t handle, uint16_t pb, const uint8_t* data, size_t n)
    {
        Bytes b;
        put16le(b, (handle & 0x0FFF) | pb);
        put16le(b, uint32_t(n));
        b.insert(b.end(), data, data + n);
        emit(sent, ACL, b);
        if (sent && ++acl_sent_ >= 6) {
            completed(handle, acl_sent_);
            acl_sent_ = 0;
        }
    }

    // An L2CAP frame on `cid`; about one in seven goes out in 2 to 4 ACL packets.
    void l2cap(bool sent, uint16_t cid, const Bytes& payload)
    {
        Bytes f;
        put16le(f, uint32_t(payload.size()));
        put16le(f, cid);
        append(f, payload);
        if (++l2cap_count_ % 7 != 0 || f.size() < 8) {
            acl_packet(sent, handle_, 0x2000, f.data(), f.size());
            return;
        }
        size_t parts = 2 + (l2cap_count_ / 7) % 3;
        size_t at = 0;
        for (size_t i = 0; i < parts; ++i) {
            size_t n = i + 1 == parts ? f.size() - at : (f.size() - at) / (parts - i);
            acl_packet(sent, handle_, i == 0 ? 0x2000 : 0x1000, f.data() + at, n);
            at += n;
        }
    }

    // L2CAP signalling on CID 1: one command per frame.
    void signal(bool sent, uint8_t code, const Bytes& data)
    {
        Bytes p = {code, next_ident()};
        put16le(p, uint32_t(data.size()));
        append(p, data);
        l2cap(sent, 0x0001, p);
    }
    uint8_t next_ident()
    {
        ident_ = uint8_t(ident_ % 255 + 1);
        return ident_;
    }

    void completed(uint16_t handle, uint32_t packets)
    {
        Bytes p = {0x01};
        put16le(p, handle);
        put16le(p, packets);
        evt(0x13, p);
    }

    // A channel opened by the host (local CID `lcid`) to the peer's `rcid`,
    // configured both ways.  `qos` adds a quality-of-service option.
    void open_channel(uint16_t psm, uint16_t lcid, uint16_t rcid, bool qos);
    void close_channel(uint16_t lcid, uint16_t rcid);

    // RFCOMM frames: address (EA, C/R, DLCI), control, length, optional
    // credits, information and the check over address and control (and
    // length for frames other than UIH).
    void rfcomm(bool sent, bool cr, uint8_t dlci, uint8_t control, const Bytes& info, int credits = -1);
    void rfcomm_mcc(bool sent, bool command, uint8_t type, const Bytes& value);
    void sdp_exchange(uint32_t k, uint16_t uuid, uint16_t lcid, uint16_t rcid);
    void rfcomm_open_dlci(uint8_t dlci);
    void rfcomm_session(uint32_t k);
    static constexpr uint8_t SABM = 0x3F, UA = 0x73, DISC = 0x53, UIH = 0xEF, UIH_PF = 0xFF;
    void bnep_session(uint32_t k);
    Bytes ipv4_udp(uint32_t k, uint16_t id, size_t payload);

    btd::CaptureWriter& w_;
    uint32_t linktype_;
    uint64_t limit_;
    uint64_t count_ = 0;
    int64_t ts_ = kStartUsec;
    std::string err_;
    Bytes rec_;
    Rng rng_;
    uint32_t l2cap_count_ = 0;
    uint32_t acl_sent_ = 0;
    uint8_t ident_ = 0;
    uint16_t handle_ = 0x0001;
    uint8_t peer_[6] = {};
    uint16_t rfcomm_lcid_ = 0, rfcomm_rcid_ = 0;
};

void Generator::setup()
{
    cmd(0x0C03, {});                                        // Reset
    cmd_complete(0x0C03, {0x00});
    cmd(0x1009, {});                                        // Read BD_ADDR
    cmd_complete(0x1009, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    cmd(0x0C1A, {0x03});                                    // Write Scan Enable
    cmd_complete(0x0C1A, {0x00});
    cmd(0x0C18, {0x00, 0x20});                              // Write Page Timeout
    cmd_complete(0x0C18, {0x00});
    Bytes name(248, 0);
    std::memcpy(name.data(), "btdissect benchmark", 19);
    cmd(0x0C13, name);                                      // Change Local Name
    cmd_complete(0x0C13, {0x00});
    cmd(0x0C01, {0xFF, 0xFF, 0xFF, 0xFF});
    cmd_complete(0x0C01, {0x00});
}

void Generator::open_channel(uint16_t psm, uint16_t lcid, uint16_t rcid, bool qos)
{
    Bytes d;
    put16le(d, psm);
    put16le(d, lcid);
    signal(true, 0x02, d); // Connection Request
    d.clear();
    put16le(d, rcid);
    put16le(d, lcid);
    put16le(d, 0); // result: successful
    put16le(d, 0); // status
    signal(false, 0x03, d); // Connection Response

    // Configuration Request from the host: MTU, and quality of service.
    d.clear();
    put16le(d, rcid);
    put16le(d, 0); // flags
    d.insert(d.end(), {0x01, 0x02});
    put16le(d, 672);
    if (qos) {
        d.insert(d.end(), {0x03, 0x16, 0x00, 0x01}); // QoS: flags, best effort
        put32le(d, 0x00001000);                      // token rate
        put32le(d, 0x00000800);                      // token bucket size
        put32le(d, 0x00004000);                      // peak bandwidth
        put32le(d, 0xFFFFFFFF);                      // latency
        put32le(d, 0xFFFFFFFF);                      // delay variation
    }
    signal(true, 0x04, d);
    d.clear();
    put16le(d, lcid);
    put16le(d, 0);
    put16le(d, 0); // success
    signal(false, 0x05, d); // Configuration Response
    // The peer's request: MTU and flush timeout.
    d.clear();
    put16le(d, lcid);
    put16le(d, 0);
    d.insert(d.end(), {0x01, 0x02});
    put16le(d, 1013);
    d.insert(d.end(), {0x02, 0x02, 0xFF, 0xFF});
    signal(false, 0x04, d);
    d.clear();
    put16le(d, rcid);
    put16le(d, 0);
    put16le(d, 0);
    d.insert(d.end(), {0x01, 0x02});
    put16le(d, 1013);
    signal(true, 0x05, d);
}

void Generator::close_channel(uint16_t lcid, uint16_t rcid)
{
    Bytes d;
    put16le(d, rcid);
    put16le(d, lcid);
    signal(true, 0x06, d); // Disconnection Request
    signal(false, 0x07, d); // Disconnection Response
}

void Generator::sdp_exchange(uint32_t k, uint16_t uuid, uint16_t lcid, uint16_t rcid)
{
    const uint16_t tid = uint16_t(k * 3 + uuid);
    const uint8_t channel = uint8_t((uuid == 0x1103 ? 16 : 1) + k % 15);
    Bytes pattern = de_seq({de_uuid16(uuid)});
    Bytes ids = de_seq({Bytes{0x0A, 0x00, 0x00, 0xFF, 0xFF}}); // attribute range 0x0000-0xFFFF
    Bytes req = {0x06};
    put16be(req, tid);
    put16be(req, uint32_t(pattern.size() + 2 + ids.size() + 1));
    append(req, pattern);
    put16be(req, 0x0200); // maximum attribute byte count
    append(req, ids);
    req.push_back(0x00); // no continuation
    l2cap(true, rcid, req);

    Bytes record;
    if (uuid == 0x1116) {
        // A network access point: L2CAP PSM 15, BNEP 1.0 with IPv4 and ARP.
        record = de_seq({de_uint16(0x0000), de_uint32(0x00010000 + k), de_uint16(0x0001),
                         de_seq({de_uuid16(0x1116)}), de_uint16(0x0004),
                         de_seq({de_seq({de_uuid16(0x0100), de_uint16(0x000F)}),
                                 de_seq({de_uuid16(0x000F), de_uint16(0x0100),
                                         de_seq({de_uint16(0x0800), de_uint16(0x0806)})})}),
                         de_uint16(0x0100), de_text("Network Access Point"), de_uint16(0x030A), de_uint16(0x0001)});
    } else {
        record = de_seq({de_uint16(0x0000), de_uint32(0x00010000 + k), de_uint16(0x0001),
                         de_seq({de_uuid16(uuid)}), de_uint16(0x0004),
                         de_seq({de_seq({de_uuid16(0x0100)}), de_seq({de_uuid16(0x0003), de_uint8(channel)})}),
                         de_uint16(0x0009), de_seq({de_seq({de_uuid16(uuid), de_uint16(0x0100)})}),
                         de_uint16(0x0100), de_text(uuid == 0x1103 ? "Dial-up Networking" : "Serial Port")});
    }
    Bytes lists = de_seq({record});
    Bytes rsp = {0x07};
    put16be(rsp, tid);
    put16be(rsp, uint32_t(2 + lists.size() + 1));
    put16be(rsp, uint32_t(lists.size()));
    append(rsp, lists);
    rsp.push_back(0x00);
    l2cap(false, lcid, rsp);
}

void Generator::rfcomm(bool sent, bool cr, uint8_t dlci, uint8_t control, const Bytes& info, int credits)
{
    Bytes f = {uint8_t((dlci << 2) | (cr ? 2 : 0) | 1), control};
    if (info.size() < 128) {
        f.push_back(uint8_t(info.size() << 1 | 1));
    } else {
        f.push_back(uint8_t(info.size() << 1));
        f.push_back(uint8_t(info.size() >> 7));
    }
    size_t checked = (control & 0xEF) == 0xEF ? 2 : f.size();
    if (credits >= 0)
        f.push_back(uint8_t(credits));
    append(f, info);
    f.push_back(rfcomm_fcs(f.data(), checked));
    l2cap(sent, sent ? rfcomm_rcid_ : rfcomm_lcid_, f);
}

void Generator::rfcomm_mcc(bool sent, bool command, uint8_t type, const Bytes& value)
{
    Bytes info = {uint8_t(type << 2 | (command ? 2 : 0) | 1), uint8_t(value.size() << 1 | 1)};
    append(info, value);
    // The initiator (the host) sends with C/R 1, the responder with C/R 0.
    rfcomm(sent, sent, 0, 0xEF, info);
}

// Opens DLCI `dlci` with parameter negotiation (credit-based flow control
// offered with 0xF, accepted with 0xE, 7 credits), SABM/UA and modem status
// both ways.
void Generator::rfcomm_open_dlci(uint8_t dlci)
{
    const uint8_t addr = uint8_t(dlci << 2 | 3);
    rfcomm_mcc(true, true, 0x20, {dlci, 0xF0, 0x07, 0x00, 0x7F, 0x00, 0x00, 0x07});
    rfcomm_mcc(false, false, 0x20, {dlci, 0xE0, 0x07, 0x00, 0x7F, 0x00, 0x00, 0x07});
    rfcomm(true, true, dlci, SABM, {});
    rfcomm(false, true, dlci, UA, {});
    rfcomm_mcc(true, true, 0x38, {addr, 0x8D});
    rfcomm_mcc(false, false, 0x38, {addr, 0x8D});
    rfcomm_mcc(false, true, 0x38, {uint8_t(addr & ~2), 0x8D});
    rfcomm_mcc(true, false, 0x38, {uint8_t(addr & ~2), 0x8D});
}

// A multiplexer session with two DLCIs: a serial port carrying AT commands
// and a block of data, and a dial-up networking port carrying only PPP.  The
// two sets of server channels (1-15 and 16-30) never meet, so the PPP
// streams hold nothing but PPP frames.
void Generator::rfcomm_session(uint32_t k)
{
    const uint8_t serial = uint8_t(((1 + k % 15) << 1) | (k & 1));
    const uint8_t dun = uint8_t(((16 + k % 15) << 1) | (k & 1));

    rfcomm(true, true, 0, SABM, {});
    rfcomm(false, true, 0, UA, {});
    rfcomm_open_dlci(serial);

    // AT commands and their answers, with credits on some frames.
    static const char* const at[][2] = {
        {"AT+CGMI\r", "\r\nOK\r\n"},
        {"AT+CGMM\r", "\r\n+CGMM: BT-Phone 3000\r\n\r\nOK\r\n"},
        {"AT+CSQ\r", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
        {"AT+CBC\r", "\r\n+CBC: 0,80\r\n\r\nOK\r\n"},
    };
    for (size_t i = 0; i < 4; ++i) {
        Bytes q, a;
        append(q, at[i][0]);
        append(a, at[i][1]);
        rfcomm(true, true, serial, UIH_PF, q, 1 + int(rng_.below(8)));
        if (i % 2)
            rfcomm(false, false, serial, UIH, a);
        else
            rfcomm(false, false, serial, UIH_PF, a, 2);
    }
    // A larger block of data, with a two-byte length.
    Bytes block(150 + rng_.below(100));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t('A' + (i + k) % 26);
    rfcomm(false, false, serial, UIH_PF, block, 4);
    rfcomm(true, true, serial, UIH_PF, {}, 5); // credits only

    // PPP: LCP configuration both ways, IPCP, then IPv4 datagrams, each
    // frame in one or two UIH frames.
    rfcomm_open_dlci(dun);
    auto ppp = [&](bool sent, uint16_t protocol, const Bytes& info) {
        Bytes stream = ppp_frame(protocol, info);
        if (stream.size() > 24 && rng_.below(2)) {
            size_t cut = 8 + rng_.below(uint32_t(stream.size() - 16));
            rfcomm(sent, sent, dun, UIH, Bytes(stream.begin(), stream.begin() + long(cut)));
            rfcomm(sent, sent, dun, UIH, Bytes(stream.begin() + long(cut), stream.end()));
        } else if (rng_.below(3) == 0) {
            rfcomm(sent, sent, dun, UIH_PF, stream, 1);
        } else {
            rfcomm(sent, sent, dun, UIH, stream);
        }
    };
    const uint8_t id = uint8_t(k);
    Bytes lcp_req = {0x01, id, 0x00, 0x0E, 0x02, 0x06, 0x00, 0x00, 0x00, 0x00, 0x05, 0x06};
    put32be(lcp_req, 0x12345678 ^ k);
    ppp(true, 0xC021, lcp_req);
    Bytes lcp_ack = lcp_req;
    lcp_ack[0] = 0x02;
    ppp(false, 0xC021, lcp_ack);
    Bytes peer_req = {0x01, uint8_t(id + 1), 0x00, 0x08, 0x03, 0x04, 0xC0, 0x23};
    ppp(false, 0xC021, peer_req);
    Bytes peer_ack = peer_req;
    peer_ack[0] = 0x02;
    ppp(true, 0xC021, peer_ack);
    Bytes ipcp = {0x01, id, 0x00, 0x0A, 0x03, 0x06, 0x00, 0x00, 0x00, 0x00};
    ppp(true, 0x8021, ipcp);
    Bytes ipcp_nak = {0x03, id, 0x00, 0x0A, 0x03, 0x06, 10, 64, uint8_t(k >> 8), uint8_t(k)};
    ppp(false, 0x8021, ipcp_nak);
    for (uint16_t i = 0; i < 3; ++i) {
        ppp(true, 0x0021, ipv4_udp(k, uint16_t(k * 8 + i), 20 + rng_.below(60)));
        ppp(false, 0x0021, ipv4_udp(k + 1, uint16_t(k * 8 + i + 4), 20 + rng_.below(100)));
    }

    for (uint8_t d : {dun, serial, uint8_t(0)}) {
        rfcomm(true, true, d, DISC, {});
        rfcomm(false, true, d, UA, {});
    }
}

// An IPv4/UDP datagram of `payload` bytes.
Bytes Generator::ipv4_udp(uint32_t k, uint16_t id, size_t payload)
{
    Bytes b = {0x45, 0x00};
    put16be(b, uint32_t(28 + payload));
    put16be(b, id);
    b.insert(b.end(), {0x00, 0x00, 0x40, 0x11, 0x00, 0x00});
    b.insert(b.end(), {192, 168, uint8_t(k >> 8), uint8_t(k)});
    b.insert(b.end(), {192, 168, 1, 1});
    put16be(b, 49152 + (k & 0x3FFF));
    put16be(b, 53);
    put16be(b, uint32_t(8 + payload));
    put16be(b, 0);
    for (size_t i = 0; i < payload; ++i)
        b.push_back(uint8_t(i * 7 + k));
    return b;
}

void Generator::bnep_session(uint32_t k)
{
    const uint16_t lcid = uint16_t(0x0040 + (k % 2000) * 4 + 3);
    const uint16_t rcid = uint16_t(0x0040 + ((k * 13) % 2000) * 4 + 2);
    open_channel(0x000F, lcid, rcid, false);
    // Setup connection: NAP (0x1116) from PANU (0x1115), and the answer.
    l2cap(true, rcid, {0x01, 0x01, 0x02, 0x11, 0x16, 0x11, 0x15});
    l2cap(false, lcid, {0x01, 0x02, 0x00, 0x00});
    // Network protocol type filter, and its answer.
    l2cap(true, rcid, {0x01, 0x03, 0x00, 0x04, 0x08, 0x00, 0x08, 0x06});
    l2cap(false, lcid, {0x01, 0x04, 0x00, 0x00});

    const uint8_t local[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    for (uint16_t i = 0; i < 4; ++i) {
        // General Ethernet: destination, source, type, IPv4.
        Bytes g = {0x00};
        g.insert(g.end(), peer_, peer_ + 6);
        g.insert(g.end(), local, local + 6);
        put16be(g, 0x0800);
        append(g, ipv4_udp(k, uint16_t(k * 4 + i), 16 + rng_.below(200)));
        l2cap(true, rcid, g);
        // Compressed Ethernet: type, IPv4.
        Bytes c = {0x02};
        put16be(c, 0x0800);
        append(c, ipv4_udp(k + 7, uint16_t(k * 4 + i), 16 + rng_.below(120)));
        l2cap(false, lcid, c);
    }
    // ARP reply, compressed; then the same with an extension header.
    Bytes arp = {0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x02};
    arp.insert(arp.end(), peer_, peer_ + 6);
    arp.insert(arp.end(), {192, 168, 1, 1});
    arp.insert(arp.end(), local, local + 6);
    arp.insert(arp.end(), {192, 168, uint8_t(k >> 8), uint8_t(k)});
    Bytes c = {0x02, 0x08, 0x06};
    append(c, arp);
    l2cap(false, lcid, c);
    Bytes e = {0x82, 0x08, 0x06, 0x00, 0x03, 0x03, 0x00, 0x00};
    append(e, arp);
    l2cap(false, lcid, e);
    close_channel(lcid, rcid);
}

void Generator::cycle(uint32_t k)
{
    handle_ = uint16_t(0x0001 + (k * 37) % 0x0EFF);
    const uint8_t addr[6] = {uint8_t(k), uint8_t(k >> 8), uint8_t(k >> 16), 0xDC, 0x1B, 0x00};
    std::memcpy(peer_, addr, 6);

    // Inquiry: command, status, results, completion.
    cmd(0x0401, {0x33, 0x8B, 0x9E, 0x08, 0x00});
    cmd_status(0x0401);
    for (uint32_t r = 0, n = 1 + k % 3; r < n; ++r) {
        Bytes p = {0x01};
        p.insert(p.end(), addr, addr + 6);
        p[1] = uint8_t(p[1] + r);
        p.insert(p.end(), {0x01, 0x00, 0x00, 0x0C, 0x02, 0x5A});
        put16le(p, 0x1234 + r);
        evt(0x02, p);
    }
    evt(0x01, {0x00});

    // Connection: create, status, complete, slots, remote features.
    Bytes cc(addr, addr + 6);
    cc.insert(cc.end(), {0x18, 0xCC, 0x01, 0x00, 0x00, 0x00, 0x01});
    cmd(0x0405, cc);
    cmd_status(0x0405);
    Bytes done = {0x00};
    put16le(done, handle_);
    done.insert(done.end(), addr, addr + 6);
    done.insert(done.end(), {0x01, 0x00});
    evt(0x03, done);
    Bytes slots;
    put16le(slots, handle_);
    slots.push_back(0x05);
    evt(0x1B, slots);
    Bytes h;
    put16le(h, handle_);
    cmd(0x041B, h);
    cmd_status(0x041B);
    Bytes feat = {0x00};
    put16le(feat, handle_);
    feat.insert(feat.end(), {0xFF, 0xFE, 0x0D, 0x00, 0x08, 0x00, 0x00, 0x00});
    evt(0x0B, feat);

    // L2CAP information and echo.
    signal(true, 0x0A, {0x01, 0x00});
    signal(false, 0x0B, {0x01, 0x00, 0x00, 0x00, 0xA0, 0x02});
    Bytes echo = {'p', 'i', 'n', 'g', uint8_t(k)};
    signal(true, 0x08, echo);
    signal(false, 0x09, echo);

    // SDP: a channel, three service search attribute exchanges, closed again.
    const uint16_t sdp_l = uint16_t(0x0040 + (k % 2000) * 4);
    const uint16_t sdp_r = uint16_t(0x0040 + (k % 2000) * 4 + 1);
    open_channel(0x0001, sdp_l, sdp_r, false);
    sdp_exchange(k, 0x1101, sdp_l, sdp_r);
    sdp_exchange(k, 0x1103, sdp_l, sdp_r);
    sdp_exchange(k, 0x1116, sdp_l, sdp_r);
    close_channel(sdp_l, sdp_r);

    // RFCOMM on its own channel.
    rfcomm_lcid_ = uint16_t(0x0040 + (k % 2000) * 4 + 2);
    rfcomm_rcid_ = uint16_t(0x0040 + ((k * 13) % 2000) * 4 + 3);
    open_channel(0x0003, rfcomm_lcid_, rfcomm_rcid_, true);
    rfcomm_session(k);
    close_channel(rfcomm_lcid_, rfcomm_rcid_);

    bnep_session(k);

    // SCO: voice data on the synchronous link.
    const uint16_t sco = uint16_t(0x0100 + (k * 11) % 0x0E00);
    for (int i = 0; i < 6; ++i) {
        Bytes s;
        put16le(s, sco);
        s.push_back(48);
        for (int b = 0; b < 48; ++b)
            s.push_back(uint8_t(0x80 + ((b * 5 + i + int(k)) & 0x3F)));
        emit(i % 2 == 0, SCO, s);
    }

    if (acl_sent_) {
        completed(handle_, acl_sent_);
        acl_sent_ = 0;
    }
    // Disconnection.
    Bytes disc;
    put16le(disc, handle_);
    disc.push_back(0x13);
    cmd(0x0406, disc);
    cmd_status(0x0406);
    Bytes dc = {0x00};
    put16le(dc, handle_);
    dc.push_back(0x16);
    evt(0x05, dc);
}

} // namespace

int main(int argc, char** argv)
{
    uint64_t frames = 100000;
    std::string out = "-";
    uint32_t linktype = btd::LINKTYPE_ETHERNET;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((a == "-n" || a == "-f" || a == "-o") && i + 1 >= argc) {
            std::fprintf(stderr, "btd-gencap: %s needs a value\n%s", a.c_str(), kUsage);
            return 1;
        }
        if (a == "-n") {
            char* end = nullptr;
            const char* v = argv[++i];
            frames = std::strtoull(v, &end, 10);
            if (!*v || *end || *v == '-') {
                std::fprintf(stderr, "btd-gencap: bad frame count '%s'\n%s", v, kUsage);
                return 1;
            }
        } else if (a == "-f") {
            std::string f = argv[++i];
            if (f == "pcap")
                linktype = btd::LINKTYPE_ETHERNET;
            else if (f == "h4")
                linktype = btd::LINKTYPE_BLUETOOTH_HCI_H4_WITH_PHDR;
            else if (f == "btsnoop")
                linktype = btd::LINKTYPE_BTSNOOP_H4;
            else {
                std::fprintf(stderr, "btd-gencap: unknown format '%s' (pcap, h4 or btsnoop)\n%s", f.c_str(), kUsage);
                return 1;
            }
        } else if (a == "-o") {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "btd-gencap: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return 1;
        }
    }

    btd::CaptureWriter w;
    std::string err;
    const char* shown = out == "-" ? "standard output" : out.c_str();
    if (!w.open(out, linktype, err)) {
        std::fprintf(stderr, "btd-gencap: %s: %s\n", shown, err.c_str());
        return 2;
    }
    Generator g(w, linktype, frames);
    g.setup();
    for (uint32_t k = 0; !g.done() && g.error().empty(); ++k)
        g.cycle(k);
    if (!g.error().empty()) {
        std::fprintf(stderr, "btd-gencap: %s\n", g.error().c_str());
        return 2;
    }
    if (!w.close(err)) {
        std::fprintf(stderr, "btd-gencap: %s: %s\n", shown, err.c_str());
        return 2;
    }
    return 0;
}

// Micro-benchmarks: one frame of each kind decoded through the host and the
// Bluetooth decoders (linked into the program), without a tree (summary
// output), with a tree, and with a tree written as -V text or as JSON.
//
// Frames that depend on earlier ones (a channel's PSM, credit-based flow
// control) get their history decoded once before the timing starts; a
// reassembly is timed as its two fragments.

#include "engine/engine.h"
#include "engine/linktypes.h"
#include "output/writers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" void plugin_init(void);
extern "C" void plugin_reg_handoff(void);
extern "C" const char version[];

namespace {

using Bytes = std::vector<uint8_t>;

void ensure_registered()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    btd::engine_init();
    btd::register_linked_plugin(plugin_init, plugin_reg_handoff, "bluetooth (linked)", version);
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An Ethernet frame of type 0xB123: "out"/"in", the H4 type, the HCI packet in hex.
Bytes frame(bool sent, uint8_t type, const char* hex)
{
    Bytes b = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xb1, 0x23};
    b.push_back(uint8_t(type | (sent ? 0x80 : 0)));
    int hi = -1;
    for (const char* p = hex; *p; ++p) {
        int v = hex_value(*p);
        if (v < 0)
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            b.push_back(uint8_t(hi << 4 | v));
            hi = -1;
        }
    }
    return b;
}

enum Output { NoTree, Tree, Text, Json };

// One reading: the history decoded once, then the timed frames in turn.
class Reading {
public:
    Reading(Output out, const std::vector<Bytes>& history) : session_(false), out_(out)
    {
        null_ = std::fopen("/dev/null", "w");
        btd::OutputOptions o;
        o.format = out == Json ? btd::Format::Json : btd::Format::Text;
        o.detail = out == Text;
        writer_ = new btd::Writer(null_, o);
        std::string err;
        writer_->prepare(err);
        writer_->begin();
        for (const Bytes& b : history)
            decode(b, true);
    }
    ~Reading()
    {
        writer_->end();
        delete writer_;
        std::fclose(null_);
    }

    void decode(const Bytes& b, bool quiet = false)
    {
        btd::Record rec{b.data(), uint32_t(b.size()), uint32_t(b.size()), ts_ += 1000, btd::LINKTYPE_ETHERNET, 0};
        frame_data* fd = session_.add_frame(rec);
        btd::DecodeMode mode{out_ != NoTree, true};
        btd::FrameResult r = session_.decode(fd, rec, mode);
        benchmark::DoNotOptimize(r.info.data());
        if (!quiet && (out_ == Text || out_ == Json)) {
            btd::FrameView v{fd->num, r.rel_time, rec.len, rec.caplen, r.protocol, r.info, r.status, r.tree, r.sources};
            writer_->frame(v);
        }
        session_.end_frame();
    }

private:
    btd::Session session_;
    Output out_;
    std::FILE* null_;
    btd::Writer* writer_;
    int64_t ts_ = 1700000000LL * 1000000;
};

void run(benchmark::State& state, const std::vector<Bytes>& history, const std::vector<Bytes>& frames)
{
    ensure_registered();
    Reading reading(Output(state.range(0)), history);
    size_t bytes = 0;
    for (const Bytes& b : frames)
        bytes += b.size();
    for (auto _ : state)
        for (const Bytes& b : frames)
            reading.decode(b);
    state.SetItemsProcessed(int64_t(state.iterations() * frames.size()));
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// An L2CAP channel of `psm` opened by the host: local CID 0x0040, the peer's 0x0041.
std::vector<Bytes> open_channel(const char* psm_le)
{
    std::string req = std::string("2a 20 0c 00 08 00 01 00 02 01 04 00 ") + psm_le + " 40 00";
    return {
        frame(true, 2, req.c_str()),
        frame(false, 2, "2a 20 10 00 0c 00 01 00 03 01 08 00 41 00 40 00 00 00 00 00"),
    };
}

void BM_HciCommand(benchmark::State& state)
{
    // Create Connection.
    run(state, {}, {frame(true, 1, "05 04 0d 01 02 03 04 05 06 18 cc 01 00 00 00 01")});
}

void BM_HciEvent(benchmark::State& state)
{
    // Command Complete of Read BD ADDR, and an Inquiry Result.
    run(state, {},
        {frame(false, 4, "0e 0a 01 09 10 00 11 22 33 44 55 66"),
         frame(false, 4, "02 0f 01 01 02 03 04 05 06 01 00 00 0c 02 5a 34 12")});
}

void BM_AclReassembly(benchmark::State& state)
{
    // An SDP response in two fragments on the SDP channel.
    std::vector<Bytes> h = open_channel("01 00");
    run(state, h,
        {frame(false, 2,
               "2a 20 1f 00 3d 00 40 00 07 00 01 00 38 00 35 35 33 35 31 09 00 00 0a 00 01 00 00 09 00 01 35 03 "
               "19 11 01"),
         frame(false, 2,
               "2a 10 22 00 09 00 04 35 0c 35 03 19 01 00 35 05 19 00 03 08 03 09 01 00 25 0b 53 65 72 69 61 6c "
               "20 50 6f 72 74 00")});
}

void BM_RfcommUih(benchmark::State& state)
{
    // An RFCOMM channel, the multiplexer and DLCI 6 with credit-based flow
    // control, then UIH data with credits.
    std::vector<Bytes> h = open_channel("03 00");
    h.push_back(frame(true, 2, "2a 20 12 00 0e 00 41 00 03 ef 15 83 11 06 f0 07 00 7f 00 00 07 70"));
    h.push_back(frame(false, 2, "2a 20 12 00 0e 00 40 00 01 ef 15 81 11 06 e0 07 00 7f 00 00 07 aa"));
    run(state, h, {frame(true, 2, "2a 20 11 00 0d 00 41 00 1b ff 11 21 41 54 2b 43 47 4d 49 0d 93")});
}

void BM_RfcommPpp(benchmark::State& state)
{
    // A PPP frame in one UIH frame on DLCI 6.
    std::vector<Bytes> h = open_channel("03 00");
    run(state, h,
        {frame(true, 2,
               "2a 20 23 00 1f 00 41 00 1b ef 37 7e ff 7d 23 c0 21 7d 21 7d 21 7d 20 7d 2a 7d 25 7d 26 7d 32 34 56 "
               "78 79 7d 20 7e 8f")});
}

void BM_SdpResponse(benchmark::State& state)
{
    // A service search attribute response with nested data elements.
    std::vector<Bytes> h = open_channel("01 00");
    run(state, h,
        {frame(false, 2,
               "2a 20 41 00 3d 00 40 00 07 00 01 00 38 00 35 35 33 35 31 09 00 00 0a 00 01 00 00 09 00 01 35 03 19 "
               "11 01 09 00 04 35 0c 35 03 19 01 00 35 05 19 00 03 08 03 09 01 00 25 0b 53 65 72 69 61 6c 20 50 6f "
               "72 74 00")});
}

void BM_Bnep(benchmark::State& state)
{
    // General Ethernet carrying IPv4/UDP, and compressed Ethernet carrying ARP.
    std::vector<Bytes> h = open_channel("0f 00");
    run(state, h,
        {frame(true, 2,
               "2a 20 2f 00 2b 00 41 00 00 00 1b dc 0f 6a 01 11 22 33 44 55 66 08 00 45 00 00 1c 00 01 00 00 40 11 "
               "00 00 c0 a8 01 02 c0 a8 01 01 30 39 00 35 00 08 00 00"),
         frame(false, 2,
               "2a 20 23 00 1f 00 40 00 02 08 06 00 01 08 00 06 04 00 02 01 02 03 04 05 06 c0 a8 01 01 11 22 33 44 "
               "55 66 c0 a8 01 02")});
}

void outputs(benchmark::internal::Benchmark* b)
{
    b->ArgName("out");
    for (int o : {NoTree, Tree, Text, Json})
        b->Arg(o);
}

BENCHMARK(BM_HciCommand)->Apply(outputs);
BENCHMARK(BM_HciEvent)->Apply(outputs);
BENCHMARK(BM_AclReassembly)->Apply(outputs);
BENCHMARK(BM_RfcommUih)->Apply(outputs);
BENCHMARK(BM_RfcommPpp)->Apply(outputs);
BENCHMARK(BM_SdpResponse)->Apply(outputs);
BENCHMARK(BM_Bnep)->Apply(outputs);

} // namespace

BENCHMARK_MAIN();

// btd-floor: the cost of merely reading a capture.  Reads every record of a
// pcap or pcapng file through libpcap (a btsnoop file with plain buffered
// reads, as libpcap cannot read it) and touches every captured byte; prints
// the number of records, the bytes and a checksum of the bytes, so that no
// read can be left out.
//
//   btd-floor FILE

#include <pcap/pcap.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Totals {
    uint64_t records = 0;
    uint64_t bytes = 0;
    uint64_t sum = 0;

    void touch(const uint8_t* p, uint32_t n)
    {
        uint64_t s = 0;
        for (uint32_t i = 0; i < n; ++i)
            s += p[i];
        sum += s;
        bytes += n;
        ++records;
    }
};

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// btsnoop: a 16-byte file header, then records of a 24-byte header and the included bytes.
bool read_btsnoop(std::FILE* f, Totals& t)
{
    uint8_t h[24];
    if (std::fread(h, 1, 16, f) != 16)
        return false;
    std::vector<uint8_t> buf;
    while (std::fread(h, 1, 24, f) == 24) {
        uint32_t incl = be32(h + 4);
        if (incl > 262144)
            return false;
        buf.resize(incl);
        if (std::fread(buf.data(), 1, incl, f) != incl)
            return false;
        t.touch(buf.data(), incl);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: btd-floor FILE\n");
        return 1;
    }
    Totals t;
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 2;
    }
    char magic[8] = {};
    size_t got = std::fread(magic, 1, sizeof magic, f);
    if (got == 8 && std::memcmp(magic, "btsnoop", 8) == 0) {
        std::rewind(f);
        bool ok = read_btsnoop(f, t);
        std::fclose(f);
        if (!ok) {
            std::fprintf(stderr, "btd-floor: %s: damaged btsnoop file\n", argv[1]);
            return 2;
        }
    } else {
        std::rewind(f);
        char err[PCAP_ERRBUF_SIZE] = "";
        pcap_t* p = pcap_fopen_offline(f, err);
        if (!p) {
            std::fprintf(stderr, "btd-floor: %s: %s\n", argv[1], err);
            std::fclose(f);
            return 2;
        }
        struct pcap_pkthdr* h = nullptr;
        const u_char* data = nullptr;
        while (pcap_next_ex(p, &h, &data) == 1)
            t.touch(data, h->caplen);
        pcap_close(p);
    }
    std::printf("%llu records, %llu bytes, checksum %llu\n", (unsigned long long)t.records,
                (unsigned long long)t.bytes, (unsigned long long)t.sum);
    return 0;
}

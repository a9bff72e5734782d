// Test helpers: byte strings joined, ACL packets holding one L2CAP frame,
// and a channel opened for a PSM, for the decoders above L2CAP.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/harness.h"

namespace btd::test {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An ACL packet (direction/type byte first) on `handle` holding one whole L2CAP frame on `cid`.
inline Bytes acl_frame(int handle, bool outgoing, int cid, const Bytes& payload)
{
    size_t l2 = payload.size();
    Bytes b{uint8_t(outgoing ? 0x82 : 0x02), uint8_t(handle), uint8_t(0x20 | (handle >> 8)), uint8_t(l2 + 4),
            uint8_t((l2 + 4) >> 8), uint8_t(l2), uint8_t(l2 >> 8), uint8_t(cid), uint8_t(cid >> 8)};
    return b + payload;
}

// Opens a channel for `psm`: an outgoing Connection Request from `scid`, the incoming response from `dcid`.
// Outgoing data then goes to `dcid`, incoming data to `scid`.
inline void open_l2cap_channel(Capture& cap, int handle, int psm, int scid, int dcid, int id)
{
    cap.hci(acl_frame(handle, true, 1,
                      Bytes{0x02, uint8_t(id), 0x04, 0x00, uint8_t(psm), uint8_t(psm >> 8), uint8_t(scid),
                            uint8_t(scid >> 8)}));
    cap.hci(acl_frame(handle, false, 1,
                      Bytes{0x03, uint8_t(id), 0x08, 0x00, uint8_t(dcid), uint8_t(dcid >> 8), uint8_t(scid),
                            uint8_t(scid >> 8), 0, 0, 0, 0}));
}

} // namespace btd::test

// Pieces shared by the capture readers and writers.
#pragma once

#include <cstdint>

namespace btd {

// The most bytes one record may hold.  It bounds what a reader allocates for
// a record whatever its header claims, and matches the largest snap length
// libpcap accepts for the link types we read.
constexpr uint32_t kMaxRecordBytes = 262144;

// btsnoop timestamps count microseconds from "year 0"; the format puts
// midnight, 1 January 2000 at 0x00E03AB44A676000.  Taken away as it stands,
// that constant would give times since 2000, not 1970, so the Unix epoch is
// 946684800 seconds (1970 to 2000) earlier.
constexpr uint64_t kBtsnoopYear2000Usec = 0x00E03AB44A676000ULL;
constexpr uint64_t kBtsnoopEpochOffsetUsec = kBtsnoopYear2000Usec - 946684800ULL * 1000000; // 0x00DCDDB30F2F8000

// libpcap's DLT_ numbers and the link-type numbers stored in files.
uint32_t linktype_from_dlt(int dlt);
int dlt_from_linktype(uint32_t linktype);

} // namespace btd

// Pieces shared by the capture readers and writers.
#pragma once

#include <cstdint>

namespace btd {

// The most bytes one record may hold.  It bounds what a reader allocates for
// a record whatever its header claims, and matches the largest snap length
// libpcap accepts for the link types we read.
constexpr uint32_t kMaxRecordBytes = 262144;

// btsnoop timestamps count microseconds from midnight, 1 January of year 0
// (Gregorian calendar); the Unix epoch is 719528 days later.  (The other
// constant often quoted with the format, 0x00E03AB44A676000, is 1 January
// 2000, which would put every record 30 years early.)
constexpr uint64_t kBtsnoopEpochOffsetUsec = 719528ULL * 86400 * 1000000; // 0x00DCDDB30F2F8000
static_assert(kBtsnoopEpochOffsetUsec == 0x00DCDDB30F2F8000ULL);

// libpcap's DLT_ numbers and the link-type numbers stored in files.
uint32_t linktype_from_dlt(int dlt);
int dlt_from_linktype(uint32_t linktype);

} // namespace btd

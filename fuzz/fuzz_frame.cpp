// libFuzzer entry of the "frame" target (see fuzz/targets.h).
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    btd::fuzz::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return btd::fuzz::frame_target(data, size);
}

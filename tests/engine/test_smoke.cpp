/*
 * Decodes one event through the harness, checks two columns, then prints tree and JSON unchecked.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

using namespace btd::test;

TEST(EngineSmoke, DemultiplexerColumnsAndItems)
{
    Capture c;
    Decoded d = c.hci("84 0e 04 01 03 0c 00");
    EXPECT_EQ(d.protocol, "EVENT");
    EXPECT_EQ(d.info, "<- ");
    std::cout << d.tree << d.json << "\n";
}

// Hands-free and headset AT lines on RFCOMM: commands and result codes as
// text, the supported features of +BRSF, the indicators of +CIND and +CIEV,
// a line split over two frames, and payloads that stay "data".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace btd::test;

namespace {

using Bytes = std::vector<uint8_t>;

// A UIH frame on `dlci` carrying the text `info`.
Bytes uih_text(int dlci, int cr, std::string_view info)
{
    // Four bytes frame the text: address, control and length in front, one check byte behind. An
    // empty info still gives a valid index for each of them.
    Bytes b(info.size() + 4);
    // The low bit marks the address as complete in one byte. DLCI 2 with cr 1 gives 8 + 2 + 1 =
    // 0x0B; with cr 0 it gives 0x09, still the same DLCI.
    b[0] = uint8_t((dlci << 2) | (cr << 1) | 1);
    b[1] = 0xEF;
    // The length sits above the low bit, which marks a one-byte length, so info must stay at or
    // below 127 bytes. The longest text here, the +CIND test response, has 69 bytes and gives
    // 0x8B.
    b[2] = uint8_t((info.size() << 1) | 1);
    for (size_t i = 0; i < info.size(); ++i)
        b[3 + i] = uint8_t(info[i]);
    // The check byte is the same for every frame and is not computed from the header, so these
    // tests say nothing about checksum verification.
    b[3 + info.size()] = 0x5A;
    return b;
}

// Collects the bare strings of a repeated field in the order all() returns them, so one comparison
// covers count, order and content. A field that is absent gives an empty vector.
std::vector<std::string> texts_of(const Decoded& d, const char* field)
{
    std::vector<std::string> v;
    for (const Item* it : d.all(field))
        v.push_back(it->str);
    return v;
}

TEST(BthfpLines, CommandsAndResultCodes)
{
    struct Case {
        const char* what;
        const char* text;
        int dir;
        std::string info;
        std::vector<std::string> commands, results;
    } cases[] = {
        {"a command", "AT+BRSF=959\r", 0, "<- AT+BRSF=959", {"AT+BRSF=959"}, {}},
        {"a result code and OK", "\r\n+BRSF: 871\r\n\r\nOK\r\n", 1, "-> +BRSF: 871 OK", {}, {"+BRSF: 871", "OK"}},
        {"an indicator event", "\r\n+CIEV: 2,1\r\n", 1, "-> +CIEV: 2,1", {}, {"+CIEV: 2,1"}},
        {"a headset button", "AT+CKPD=200\r", 0, "<- AT+CKPD=200", {"AT+CKPD=200"}, {}},
    };
    for (const auto& c : cases) {
        // A new Capture for each case means no earlier AT line can help: a line starting with "+"
        // must be recognised on its own, unlike the lone OK in OtherPayloadsStayData.
        SCOPED_TRACE(c.what);
        Capture cap;
        Decoded d = cap.call("btrfcomm", uih_text(2, 1, c.text), c.dir);
        EXPECT_EQ(d.status, "ok") << d.tree;
        EXPECT_EQ(d.protocol, "HFP");
        EXPECT_EQ(d.info, c.info);
        EXPECT_EQ(texts_of(d, "bthfp.command"), c.commands);
        EXPECT_EQ(texts_of(d, "bthfp.result"), c.results);
        EXPECT_EQ(d.find("data"), nullptr);
        EXPECT_NE(d.find("btrfcomm"), nullptr);
    }
    Capture cap;
    // str holds just the line, while text is the displayed form with label and explanation, so the
    // meaning of a command is checked through text.
    Decoded d = cap.call("btrfcomm", uih_text(2, 1, "AT+CHUP\r"), 0);
    EXPECT_EQ(d.find("bthfp.command")->text, "Command: AT+CHUP (Hang up)");
}

TEST(BthfpLines, SupportedFeaturesOfBothSides)
{
    Capture cap;
    Decoded hf = cap.call("btrfcomm", uih_text(2, 1, "AT+BRSF=155\r"), 0);
    ASSERT_NE(hf.find("bthfp.hf_features"), nullptr) << hf.tree;
    // 155 is 128 + 16 + 8 + 2 + 1, so bits 0 and 7 are set and bit 2 is clear.
    EXPECT_EQ(hf.find("bthfp.hf_features")->number, 155);
    EXPECT_EQ(hf.find("bthfp.hf_features.bit0")->number, 1);  // EC and/or NR
    EXPECT_EQ(hf.find("bthfp.hf_features.bit2")->number, 0);  // CLI presentation
    EXPECT_EQ(hf.find("bthfp.hf_features.bit7")->number, 1);  // codec negotiation
    // The expected ending is 23 characters long; comparing only the tail leaves the bit pattern in
    // front of it open. Changing the label means changing 23 too.
    EXPECT_EQ(hf.find("bthfp.hf_features.bit7")->text.substr(hf.find("bthfp.hf_features.bit7")->text.size() - 23),
              "Codec negotiation: True");
    Decoded ag = cap.call("btrfcomm", uih_text(2, 0, "\r\n+BRSF: 615\r\n"), 1);
    ASSERT_NE(ag.find("bthfp.ag_features"), nullptr) << ag.tree;
    // 615 is 512 + 64 + 32 + 4 + 2 + 1, so bit 9 is set and bit 3 is clear.
    EXPECT_EQ(ag.find("bthfp.ag_features")->number, 615);
    EXPECT_EQ(ag.find("bthfp.ag_features.bit9")->number, 1); // codec negotiation on the gateway's side
    EXPECT_EQ(ag.find("bthfp.ag_features.bit3")->number, 0); // in-band ring tone
    EXPECT_EQ(ag.find("bthfp.hf_features"), nullptr);
}

TEST(BthfpLines, IndicatorsNamedFromTheTestResponse)
{
    Capture cap;
    cap.call("btrfcomm", uih_text(2, 1, "AT+CIND=?\r"), 0);
    // This response supplies the names by position: service, call, callsetup. It must come before
    // the value frames in the same Capture.
    cap.call("btrfcomm",
             uih_text(2, 0, "\r\n+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3))\r\n\r\nOK\r\n"), 1);
    Decoded values = cap.call("btrfcomm", uih_text(2, 0, "\r\n+CIND: 1,0,2\r\n"), 1);
    auto v = values.all("bthfp.indicator_value");
    // Stops the test here on a wrong count, because v[2] is read below.
    ASSERT_EQ(v.size(), 3u) << values.tree;
    EXPECT_EQ(v[0]->number, 1);
    EXPECT_EQ(v[2]->number, 2);
    EXPECT_NE(v[2]->text.find("(callsetup)"), std::string::npos) << v[2]->text;
    // Indicators count from 1, so "2,1" means the second name, call, with value 1. This is the
    // fourth call on cap, the number again(4) uses below.
    Decoded event = cap.call("btrfcomm", uih_text(2, 0, "\r\n+CIEV: 2,1\r\n"), 1);
    ASSERT_NE(event.find("bthfp.indicator"), nullptr) << event.tree;
    EXPECT_EQ(event.find("bthfp.indicator")->number, 2);
    EXPECT_NE(event.find("bthfp.indicator")->text.find("(call)"), std::string::npos);
    EXPECT_EQ(event.find("bthfp.indicator_value")->number, 1);
    // the names stay with the frame on a later pass
    EXPECT_NE(cap.again(4).find("bthfp.indicator")->text.find("(call)"), std::string::npos);

    // without a test response the values are numbered
    Capture fresh;
    Decoded plain = fresh.call("btrfcomm", uih_text(2, 0, "\r\n+CIND: 1,0\r\n"), 1);
    EXPECT_NE(plain.find("bthfp.indicator_value")->text.find("(indicator 1)"), std::string::npos);
}

TEST(BthfpLines, LineSplitOverTwoFramesStaysTwoTexts)
{
    Capture cap;
    // The "AT+" start is enough to mark the channel as carrying AT lines, even without a closing
    // carriage return. The second half depends on that.
    Decoded first = cap.call("btrfcomm", uih_text(2, 1, "AT+BR"), 0);
    Decoded second = cap.call("btrfcomm", uih_text(2, 1, "SF=959\r"), 0);
    EXPECT_EQ(first.info, "<- AT+BR");
    EXPECT_EQ(second.info, "<- SF=959");
    EXPECT_EQ(texts_of(first, "bthfp.command"), std::vector<std::string>{"AT+BR"});
    // The pieces are not joined: the tail does not begin with AT, so it is listed as a result
    // although it travels in the command's direction.
    EXPECT_EQ(texts_of(second, "bthfp.result"), std::vector<std::string>{"SF=959"});
    // once the channel carried AT lines, bare result codes are text too
    Decoded ok = cap.call("btrfcomm", uih_text(2, 0, "\r\nOK\r\n"), 1);
    EXPECT_EQ(ok.info, "-> OK");
    EXPECT_EQ(cap.again(3).find("bthfp.result")->str, "OK");
}

TEST(BthfpLines, OtherPayloadsStayData)
{
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"OK on a channel that carried no AT line", "\r\nOK\r\n"},
        {"another AT command set", "ATZ\r"},
        {"binary bytes", std::string("AT+\x01\x02", 5)},
        {"text that is no AT line", "hello\r\n"},
        {"a single byte", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture cap;
        // Each payload gets its own Capture; sharing one would let an AT line from one case turn a
        // later OK into text.
        Decoded d = cap.call("btrfcomm", uih_text(3, 1, c.text), 0);
        EXPECT_EQ(d.find("bthfp"), nullptr) << d.tree;
        EXPECT_NE(d.find("data"), nullptr);
        EXPECT_EQ(d.protocol, "RFCOMM");
    }
}

} // namespace

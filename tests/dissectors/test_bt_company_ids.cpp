// The generated company identifier table: known identifiers, its order, its
// lookup by halves, and (where the assigned numbers are at hand) every row
// against the list it was made from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bt-company-ids.h"

namespace {

// The rows of the committed table, in order, before its {0, NULL} row.
size_t rows_before_terminator()
{
    size_t n = 0;
    while (bt_company_id_vals[n].strptr)
        n++;
    return n;
}

} // namespace

TEST(BtCompanyIds, KnownIdentifiers)
{
    EXPECT_STREQ(bt_company_name(0x004C), "Apple, Inc.");
    EXPECT_STREQ(bt_company_name(0x0006), "Microsoft");
    EXPECT_STREQ(bt_company_name(0x000F), "Broadcom Corporation");
    EXPECT_STREQ(bt_company_name(0x0075), "Samsung Electronics Co. Ltd.");
    EXPECT_STREQ(bt_company_name(0x0000), "Ericsson AB");
    // the texts are Latin-1, as every value table's
    EXPECT_STREQ(bt_company_name(0x0225), "Nestl\xE9 Nespresso S.A.");
}

TEST(BtCompanyIds, SortedAndFoundByHalves)
{
    size_t n = rows_before_terminator();
    ASSERT_EQ(n, bt_company_id_count);
    ASSERT_GT(n, 3000u);
    for (size_t i = 1; i < n; i++)
        ASSERT_LT(bt_company_id_vals[i - 1].value, bt_company_id_vals[i].value) << i;
    // every row is found, and identifiers between rows are not
    for (size_t i = 0; i < n; i++) {
        guint16 id = guint16(bt_company_id_vals[i].value);
        ASSERT_EQ(bt_company_name(id), bt_company_id_vals[i].strptr) << id;
        if (i + 1 < n && bt_company_id_vals[i + 1].value > id + 1u) {
            ASSERT_EQ(bt_company_name(guint16(id + 1)), nullptr) << id + 1;
        }
    }
}

TEST(BtCompanyIds, EveryRowOfTheAssignedNumbers)
{
    std::ifstream in(BTD_SOURCE_DIR "/../shared/bluetooth-numbers/company_ids.json");
    if (!in)
        GTEST_SKIP() << "the assigned numbers are not at hand";
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    // Each row is { "code": N, "name": "..." }: read without a JSON library.
    size_t rows = 0;
    for (size_t at = json.find("\"code\""); at != std::string::npos; at = json.find("\"code\"", at)) {
        size_t colon = json.find(':', at);
        ASSERT_NE(colon, std::string::npos);
        unsigned code = unsigned(std::stoul(json.substr(colon + 1, 12)));
        size_t quote = json.find('"', json.find(':', json.find("\"name\"", colon)) + 1);
        ASSERT_NE(quote, std::string::npos);
        std::string name;
        size_t i = quote + 1;
        for (; i < json.size() && json[i] != '"'; ++i) {
            name.push_back(json[i]);
            if (json[i] == '\\' && i + 1 < json.size())
                name.push_back(json[++i]);
        }
        at = i;
        rows++;
        const char *got = bt_company_name(guint16(code));
        ASSERT_NE(got, nullptr) << code;
        // names in plain ASCII without escapes are copied as they are
        bool plain = name.find('\\') == std::string::npos;
        for (unsigned char ch : name)
            plain = plain && ch < 0x80;
        if (plain) {
            EXPECT_EQ(std::string(got), name) << code;
        }
    }
    EXPECT_EQ(rows, bt_company_id_count);
}

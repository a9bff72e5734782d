// The examples of the README: every code block that starts with a "$ "
// command is run as a user would run it from the top of the clone (with
// build/ first on PATH, standard error with standard output), and what it
// prints must be the lines that follow each command in the block.
#include "tests/support/harness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Example {
    int block = 0;
    int line = 0; // of the command in README.md
    std::string command;
    std::string expected;
};

std::vector<Example> readme_examples(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::vector<Example> examples;
    bool in_block = false, runnable = false;
    int block = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("```", 0) == 0) {
            in_block = !in_block;
            block += in_block;
            runnable = in_block && i + 1 < lines.size() && lines[i + 1].rfind("$ ", 0) == 0;
            continue;
        }
        if (!in_block || !runnable)
            continue;
        if (l.rfind("$ ", 0) == 0)
            examples.push_back({block, int(i + 1), l.substr(2), ""});
        else
            examples.back().expected += l + "\n";
    }
    return examples;
}

// Runs `command` as a user would; files it names in /tmp are put in a
// folder of this test's own.
std::string run(std::string command)
{
    static const std::string tmp = btd::test::temp_dir();
    for (size_t at = 0; (at = command.find(" /tmp/", at)) != std::string::npos; at += tmp.size() + 2)
        command.replace(at, 6, " " + tmp + "/");
    std::string quoted = "'";
    for (char c : command)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::string sh = std::string("cd '") + BTD_SOURCE_DIR + "' && PATH='" + BTD_BINARY_DIR + "':\"$PATH\" sh -c " +
                     quoted + " 2>&1";
    std::string out;
    if (FILE* p = popen(sh.c_str(), "r")) {
        std::array<char, 4096> buf;
        for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
            out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(Readme, ExamplesPrintWhatTheProgramPrints)
{
    auto examples = readme_examples(std::string(BTD_SOURCE_DIR) + "/README.md");
    ASSERT_GE(examples.size(), 8u) << "README.md has lost its examples";
    const bool have_captures = exists(std::string(BTD_SOURCE_DIR) + "/../shared/captures");
    // A block that reads the real captures is left out, whole, where they are absent.
    std::vector<int> needs_captures;
    for (const Example& e : examples)
        if (e.command.find("../shared/captures") != std::string::npos)
            needs_captures.push_back(e.block);
    size_t ran = 0;
    for (const Example& e : examples) {
        if (!have_captures && std::find(needs_captures.begin(), needs_captures.end(), e.block) != needs_captures.end())
            continue;
        EXPECT_EQ(run(e.command), e.expected)
            << "README.md line " << e.line << ": $ " << e.command << "\n(update the block to what it prints now)";
        ++ran;
    }
    EXPECT_GT(ran, 0u);
}

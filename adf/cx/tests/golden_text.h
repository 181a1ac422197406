// Golden texts of the dump tests: a dump is compared byte for byte with its
// file under golden/; ZR_GOLDEN_UPDATE=1 writes the file instead. The one
// line that holds an address is masked first.
#ifndef ADF_CX_TESTS_GOLDEN_TEXT_H
#define ADF_CX_TESTS_GOLDEN_TEXT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

inline std::string masked_address(const std::string &text)
{
    static const std::regex address("address = [0-9a-f]+\n");
    return std::regex_replace(text, address, "address = (masked)\n");
}

inline void expect_golden(const std::string &name, const std::string &actual)
{
    const std::string path = std::string(CX_GOLDEN_DIR) + "/" + name;
    const char *update = std::getenv("ZR_GOLDEN_UPDATE");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "no golden file " << path;
    std::ostringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "golden file " << path;
}

#endif

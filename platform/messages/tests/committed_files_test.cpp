/* Checks the message files kept in the source tree: every number written in
 * each file must be found through the reader, so a malformed or misplaced
 * line fails the tests. Passes when there are no files yet. */
#include <portlayer/er.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;

// Reads each line only far enough to get its number and leaves the rest of the format to the
// reader: ERslookup picks the file from the number's facility, so a line kept under the wrong
// facility is normally not found where it is looked for.
TEST(CommittedMessageFiles, EveryNumberIsFound) {
    const fs::path files = MESSAGE_SOURCE_DIR;   // <root>/files of the source tree
    if (!fs::is_directory(files)) return;
    ScopedEnvironment installation("ZR_INSTALLATION", files.parent_path().string());

    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(files)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".msg") continue;
        const fs::path &path = entry.path();
        SCOPED_TRACE(path.string());
        // The language is two directories above the file: files/english/messages/fac002.msg gives
        // "english".
        std::string language = path.parent_path().parent_path().filename().string();
        int32_t code = 0;
        ASSERT_EQ(ERlangcode(language.c_str(), &code), OK) << "unknown language " << language;

        std::ifstream stream(path);
        std::string line;
        for (int line_number = 1; std::getline(stream, line); ++line_number) {
            std::string_view content = line;
            // A blank line makes find_first_not_of return npos, which min turns into the line's
            // length, so remove_prefix stays within the view.
            content.remove_prefix(std::min(content.find_first_not_of(" \t"), content.size()));
            if (content.empty() || content.front() == '#') continue;
            std::string word(content.substr(0, content.find_first_of(" \t")));
            char *end = nullptr;
            unsigned long number = std::strtoul(word.c_str(), &end, 0);
            // unsigned long may be wider than 32 bits, so larger values are refused here, before
            // the cast below would cut them to a different number.
            if (*end != '\0' || number > 0xffffffffUL) {
                ADD_FAILURE() << path.filename().string() << ":" << line_number
                              << ": no message number";
                continue;
            }
            std::array<char, 1024> text;
            int32_t length = 0;
            // Going through uint32_t lets numbers from 0x80000000 up become the negative int32_t
            // with the same bits.
            int32_t status = ERslookup(static_cast<int32_t>(static_cast<uint32_t>(number)), nullptr,
                                       0, nullptr, text.data(), static_cast<int32_t>(text.size()),
                                       code, &length, nullptr, 0, nullptr);
            // One bad line makes the whole file unusable, so the remaining lines would only repeat
            // this failure.
            if (status == ER_BAD_FILE) {
                ADD_FAILURE() << path.filename().string()
                              << " does not parse (its bad line is named on standard error)";
                break;
            }
            EXPECT_EQ(status, OK) << path.filename().string() << ":" << line_number << ": number "
                                  << word;
        }
    }
}

}  // namespace

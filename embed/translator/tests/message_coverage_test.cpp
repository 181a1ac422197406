// Every message number the translator, the embedded run time and the front
// end's reporting layer and database sessions name (a message E_... or a
// plain text) has a text in every language the installation ships. The
// numbers are read from the headers that define them, so a number added
// there is checked at once.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <portlayer/er.h>

namespace {

struct MessageNumber {
    std::string name;
    int32_t number;
};

// The messages and plain texts a header defines, as "constexpr int32_t NAME
// = 0x...;" or "#define NAME 0x...": names starting E_, and every value with
// the plain-text bit.
std::vector<MessageNumber> numbers_of(const std::string &header)
{
    std::ifstream file(header);
    EXPECT_TRUE(file.is_open()) << header;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::regex definition(
        R"((?:constexpr\s+int32_t\s+(\w+)\s*=|#define\s+(\w+))\s+(0x[0-9A-Fa-f]+)\b)");
    std::vector<MessageNumber> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), definition); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        const auto number = static_cast<int32_t>(std::stoul((*it)[3].str(), nullptr, 16));
        if (name.rfind("E_", 0) == 0 || (number & ER_PLAIN_TEXT) != 0)
            found.push_back({name, number});
    }
    return found;
}

// The languages with a message directory under the installation root.
std::vector<std::string> shipped_languages()
{
    const char *root = std::getenv("ZR_INSTALLATION");
    EXPECT_NE(root, nullptr);
    std::vector<std::string> names;
    if (root == nullptr)
        return names;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "files")) {
        if (std::filesystem::is_directory(entry.path() / "messages"))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

int32_t lookup(int32_t number, int32_t language)
{
    char buffer[1000];
    int32_t length = 0;
    CL_ERR_DESC error{};
    return ERslookup(number, nullptr, 0, nullptr, buffer, sizeof buffer, language, &length, &error, 0,
                     nullptr);
}

TEST(MessageTexts, EveryNamedNumberHasATextInEveryShippedLanguage)
{
    struct Header {
        std::string path;
        std::size_t at_least;   // guards against a definition form the reader misses
    };
    const Header headers[] = {
        {ESQL_SOURCE_DIR "/diagnostics.h", 130},
        {ESQL_SOURCE_DIR "/flagger.h", 15},
        {ZR_INCLUDE_DIR "/embed_errors.h", 80},
        {ZR_INCLUDE_DIR "/fe_errors.h", 6},
        {ZR_INCLUDE_DIR "/fe_catalog.h", 8},
        {ZR_INCLUDE_DIR "/fe_objects.h", 34},
        {ZR_INCLUDE_DIR "/fe_copyutil.h", 18},
        {ZR_INCLUDE_DIR "/fe_appcatalog.h", 40},
        {ZR_INCLUDE_DIR "/fe_form_languages.h", 110},
        {ZR_INCLUDE_DIR "/fe_images.h", 10},
        {ZR_INCLUDE_DIR "/fe_formsterm.h", 20},
        {ZR_INCLUDE_DIR "/fe_terminal.h", 10},
        {ZR_INCLUDE_DIR "/fe_built_forms.h", 7},
    };
    const std::vector<std::string> languages = shipped_languages();
    ASSERT_GE(languages.size(), 2u);
    for (const Header &header : headers) {
        const std::vector<MessageNumber> numbers = numbers_of(header.path);
        EXPECT_GE(numbers.size(), header.at_least) << header.path;
        for (const std::string &language : languages) {
            int32_t code = 0;
            ASSERT_EQ(ERlangcode(language.c_str(), &code), 0) << language;
            for (const MessageNumber &message : numbers) {
                std::ostringstream number;
                number << std::hex << std::uppercase << "0x" << message.number;
                EXPECT_EQ(lookup(message.number, code), 0)
                    << message.name << " (" << number.str() << ") in " << language;
            }
        }
    }
}

}  // namespace

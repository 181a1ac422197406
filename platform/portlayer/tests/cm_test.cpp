// The ASCII character tables against the C library's classification in the
// C locale, and case folding through them.
#include <gtest/gtest.h>

#include <cctype>

#include <portlayer/cm.h>

namespace {

// The built-in tables are checked byte by byte against predicates from the C library, then the
// functions that fold case and show control characters are tried on chosen samples. The tests only
// read the tables, so their order is free, but a character set loaded earlier in the same process
// and not undone would make them fail.
struct AttributeRule {
    uint16_t bit;
    const char *name;
    bool (*holds)(int c);
};

// One byte may satisfy several rules: 'A' is upper, name start and hex, while '7' is digit, name
// char and hex. The print bit excludes letters and digits, so a blank has it but 'A' does not.
const AttributeRule kRules[] = {
    {CM_A_UPPER, "upper", [](int c) { return std::isupper(c) != 0; }},
    {CM_A_LOWER, "lower", [](int c) { return std::islower(c) != 0; }},
    {0x0004, "unused", [](int) { return false; }},
    {CM_A_DIGIT, "digit", [](int c) { return std::isdigit(c) != 0; }},
    {CM_A_SPACE, "space", [](int c) { return std::isspace(c) != 0; }},
    {CM_A_PRINT, "print", [](int c) { return std::isprint(c) && !std::isalnum(c); }},
    {CM_A_CONTROL, "control", [](int c) { return std::iscntrl(c) != 0; }},
    {CM_A_NMSTART, "name start", [](int c) { return std::isalpha(c) || c == '_'; }},
    {CM_A_NMCHAR, "name char", [](int c) { return std::isdigit(c) != 0; }},
    {CM_A_HEX, "hex", [](int c) { return std::isxdigit(c) != 0; }},
};

TEST(CharacterTables, AsciiBitsMatchTheCLocale)
{
    for (int c = 0; c < 0x80; ++c)
        for (const AttributeRule &rule : kRules)
            EXPECT_EQ((CM_AttrTab[c] & rule.bit) != 0, rule.holds(c))
                << rule.name << " of byte 0x" << std::hex << c;
}

TEST(CharacterTables, EveryPrintableByteIsStorable)
{
    for (int c = 0x20; c <= 0x7E; ++c)
        EXPECT_NE(CM_AttrTab[c] & CM_A_STORABLE, 0) << "byte 0x" << std::hex << c;
    for (int c : {0x00, 0x09, 0x1F, 0x7F})
        EXPECT_EQ(CM_AttrTab[c] & CM_A_STORABLE, 0) << "byte 0x" << std::hex << c;
}

TEST(CharacterTables, CaseSwapsLettersOnly)
{
    for (int c = 0; c < 256; ++c) {
        // The range test comes first so that bytes from 0x80 up map to themselves whatever the
        // library says of them.
        const int expected = c < 0x80 && std::isupper(c)   ? std::tolower(c)
                             : c < 0x80 && std::islower(c) ? std::toupper(c)
                                                           : c;
        EXPECT_EQ(CM_CaseTab[c], expected) << "byte 0x" << std::hex << c;
        if (c >= 0x80) {
            EXPECT_EQ(CM_AttrTab[c], 0) << "byte 0x" << std::hex << c;
        }
    }
}

TEST(CaseFolding, FoldsInPlaceAndLeavesOtherBytes)
{
    // The characters @ [ ` { border the ASCII letter ranges, so a range check off by one would
    // change them.
    char lower[] = "MiXeD_09 [@`{] \xC9\xE9";
    CVlower(lower);
    EXPECT_STREQ(lower, "mixed_09 [@`{] \xC9\xE9");
    char upper[] = "MiXeD_09 [@`{] \xC9\xE9";
    CVupper(upper);
    EXPECT_STREQ(upper, "MIXED_09 [@`{] \xC9\xE9");
}

TEST(CharacterTables, ControlCharactersHaveAPrintableForm)
{
    // Only the low byte counts: 0x101 and -255 both reduce to 0x01. The caret form flips bit 0x40,
    // so 0x1B gives '[' (0x5B) and 0x7F gives '?' (0x3F).
    const struct {
        int32_t character;
        const char *shown;
    } cases[] = {{0x01, "^A"}, {0x00, "^@"}, {0x1B, "^["}, {0x1F, "^_"}, {0x7F, "^?"},
                 {'A', "A"},   {' ', " "},   {0x101, "^A"}, {-255, "^A"}};
    for (const auto &c : cases)
        EXPECT_STREQ(CMunctrl(c.character), c.shown) << c.character;
    EXPECT_EQ(CMunctrl(0xC1)[0], '\xc1');
    EXPECT_EQ(CMunctrl(0xC1)[1], '\0');
}

}  // namespace

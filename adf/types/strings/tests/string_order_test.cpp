// The order of character values through the compare slots and adu_lexcomp,
// by bytes and by the weights of a collation table, and the loading of
// collation files. The text-order table's signs come from Python's bytes
// comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adf_routines.h"
#include "tests/collation_files.h"
#include "short_texts.h"
#include "tests/started_facility.h"
#include <portlayer/cm.h>

namespace {

using namespace std::string_view_literals;

// Runs pairs of string values through two routes, the compare slot of a type and adu_lexcomp, and
// checks the sign of the answer first by bytes and then by the weights of a loaded collation
// table. The session's adf_collation pointer switches between the two orders: null means bytes, a
// loaded table means weights. The second fixture goes one level lower: it writes collation files,
// loads them and passes the table straight to the weight comparison. Files that cannot give a
// table have to end in a nonzero status and a null pointer.
int sign(int32_t v) { return (v > 0) - (v < 0); }

// Covers only the varying character types used here; a byte type such as DB_VBYTE_TYPE would be
// built by str as a fixed value.
bool is_varying(DB_DT_ID type)
{
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}

// Builds the value in the layout its type calls for, so that a row or a loop needs to name only a
// type and a text.
Value str(DB_DT_ID type, std::string_view text)
{
    return is_varying(type) ? varying(type, text) : text_value(type, text);
}

enum class Through { Slot, Lexcomp };

struct OrderCase {
    Through through;
    DB_DT_ID a_type;
    // A view and not a C string: the rows with the sv suffix carry NULs that count towards the
    // length, such as the three bytes of "a\0b".
    std::string_view a;
    DB_DT_ID b_type;
    std::string_view b;
    int32_t expected;   // a sign, or the exact result where it is fixed
    // Set where the routine must return expected itself and not just a number of that sign. It is
    // honoured only when check_all gets true.
    bool exact;
};

constexpr DB_DT_ID C = DB_CHR_TYPE;
constexpr DB_DT_ID CHA = DB_CHA_TYPE;
constexpr DB_DT_ID VCH = DB_VCH_TYPE;
constexpr DB_DT_ID TXT = DB_TXT_TYPE;

// The rows show how the types differ. CHA and VCH act as if the shorter text were padded with
// blanks, so CHA "ab" equals "ab  ", and VCH "ab" is above "ab\t" because the pad blank (32) is
// above the tab (9). C passes over blanks and NULs. TXT against TXT does not pad, so a text is
// below any longer text it begins. Bytes compare unsigned: 0xE9 is above 'z'.
const OrderCase kOrder[] = {
    {Through::Slot, CHA, "ab", CHA, "ab  ", 0, true},
    {Through::Slot, TXT, "ab", TXT, "ab ", -1, true},
    {Through::Slot, VCH, "ab", VCH, "ab\t", 1, false},
    {Through::Slot, C, "a b", C, "ab", 0, true},
    {Through::Slot, C, "a\0b"sv, C, "ab", 0, true},
    {Through::Lexcomp, C, "a b", C, "ab", 0, true},
    {Through::Lexcomp, C, "a\0b"sv, C, "ab", 0, true},
    {Through::Lexcomp, TXT, "a", TXT, "a ", -1, false},
    {Through::Lexcomp, VCH, "ab", VCH, "ab\0"sv, 1, false},
    {Through::Lexcomp, CHA, "ab", CHA, "ab  ", 0, true},
    {Through::Lexcomp, VCH, "ab", VCH, "ab\t", 1, false},
    {Through::Lexcomp, TXT, "ab", VCH, "ab ", 0, true},    // padding from either side
    {Through::Lexcomp, C, "ab", TXT, "a b", 0, true},      // ignore blanks from either side
    {Through::Lexcomp, TXT, "ab", TXT, "ab\0"sv, -1, false},
    // Text order as Python orders bytes.
    {Through::Slot, TXT, "ab", TXT, "ab", 0, true},
    {Through::Slot, TXT, "ab", TXT, "abc", -1, false},
    {Through::Slot, TXT, "abd", TXT, "abc", 1, false},
    {Through::Slot, TXT, "a", TXT, "b", -1, false},
    {Through::Slot, TXT, "", TXT, "a", -1, false},
    {Through::Slot, TXT, "\xE9", TXT, "z", 1, false},
    {Through::Slot, TXT, "a b", TXT, "ab", -1, false},
    {Through::Slot, TXT, "ab ", TXT, "ab", 1, false},
    {Through::Slot, TXT, "AB", TXT, "ab", -1, false},
    {Through::Slot, TXT, "ab\t", TXT, "ab", 1, false},
};

class StringOrder : public StartedFacility {
protected:
    // Returns the routine's status and leaves its answer in *result: below, equal to or above zero
    // as a sorts before, with or after b.
    DB_STATUS order(const OrderCase &c, int32_t *result)
    {
        Value a = str(c.a_type, c.a);
        Value b = str(c.b_type, c.b);
        if (c.through == Through::Lexcomp)
            return adu_lexcomp(cb(), 0, &a.dv, &b.dv, result);
        // The slot is taken from the first value's type alone, so Slot rows must have the same
        // type on both sides; mixed types belong in Lexcomp rows.
        const ADI_DT_ENTRY &e = entry(c.a_type);
        return e.adi_dt_func[ADI_SLOT_COMPARE].compare(cb(), &a.dv, &b.dv, result);
    }

    // With exact_too false only the signs are checked, because the size of a difference between
    // weights need not match the one between bytes.
    void check_all(bool exact_too)
    {
        for (const OrderCase &c : kOrder) {
            SCOPED_TRACE(testing::Message() << (c.through == Through::Slot ? "slot " : "lexcomp ")
                                            << c.a_type << " '" << c.a << "' against " << c.b_type
                                            << " '" << c.b << "'");
            // 99 has the sign 1, so a routine that returns E_DB_OK without storing an answer fails
            // every row that expects 0 or -1.
            int32_t result = 99;
            ASSERT_EQ(order(c, &result), E_DB_OK);
            EXPECT_EQ(sign(result), sign(c.expected));
            if (exact_too && c.exact) {
                EXPECT_EQ(result, c.expected);
            }
        }
    }

    CollationRoot root;
};

TEST_F(StringOrder, FollowsTheTypeRulesByBytes) { check_all(true); }

// Identity weights rise with the byte values, so each row of the byte test must keep its sign when
// the table is in use.
TEST_F(StringOrder, IdentityWeightsGiveTheSameSigns)
{
    const LoadedTable loaded = root.write_and_load("identity", CollationFile::identity());
    ASSERT_EQ(loaded.status, 0);
    ASSERT_NE(loaded.table, nullptr);
    // This assignment is what moves both routes from bytes to weights. The two checks above keep a
    // null table from getting here, which would merely repeat the byte order.
    cb()->adf_collation = loaded.table;
    check_all(false);
}

TEST_F(StringOrder, CountAboveTheSessionMaximumFails)
{
    // With a maximum of 10 the 11 bytes of b are one too many, while a is acceptable. The operands
    // are swapped between the two calls, so the bad count is met once as the second value and once
    // as the first.
    cb()->adf_maxstring = 10;
    Value a = varying(VCH, "ab");
    Value b = varying(VCH, std::string(11, 'x'));
    int32_t result = 0;
    EXPECT_NE(adu_varcharcmp(cb(), &a.dv, &b.dv, &result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
    EXPECT_NE(adu_lexcomp(cb(), 0, &b.dv, &a.dv, &result), E_DB_OK);
    EXPECT_EQ(code(), E_AD1014_BAD_VALUE);
}

// ---- Collation tables -----------------------------------------------------

class Collation : public StartedFacility {
protected:
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here and each caller has to check the table for null before using it.
    const ADU_COLL_TABLE *load(const CollationFile &file)
    {
        const LoadedTable loaded = root.write_and_load("t", file);
        EXPECT_EQ(loaded.status, 0);
        return loaded.table;
    }

    // adugcmp takes each text as a start and an end pointer, the end one past the last byte. An
    // empty text becomes two equal pointers.
    static int32_t compare(const ADU_COLL_TABLE *table, int32_t mode, std::string_view a,
                           std::string_view b)
    {
        const auto *x = reinterpret_cast<const unsigned char *>(a.data());
        const auto *y = reinterpret_cast<const unsigned char *>(b.data());
        return adugcmp(table, mode, x, x + a.size(), y, y + b.size());
    }

    CollationRoot root;
};

TEST_F(Collation, IgnoredCharacterIsPassedOverInEveryMode)
{
    CollationFile file = CollationFile::identity();
    // An ignored character drops out before weights are compared: "axb" and "abx" both come down
    // to "ab", "xxx" to nothing, and "axa" to "aa", which is below "ab".
    file.weights['x'] = ADU_COLL_IGNORE;
    const ADU_COLL_TABLE *table = load(file);
    ASSERT_NE(table, nullptr);
    for (int32_t mode : {0, 1, 2}) {
        EXPECT_EQ(compare(table, mode, "axb", "ab"), 0) << mode;
        EXPECT_EQ(compare(table, mode, "abx", "ab"), 0) << mode;   // up to the end
        EXPECT_EQ(compare(table, mode, "xxx", ""), 0) << mode;
        EXPECT_LT(compare(table, mode, "axa", "ab"), 0) << mode;
    }
}

TEST_F(Collation, ExpansionAndContraction)
{
    CollationFile file = CollationFile::identity();
    // 'E' weighs like "ae"; "ch" weighs like one character between 'c' and 'd'.
    file.entries.push_back({0, ADU_COLL_EXPAND, 'a' * 16, 'e' * 16});
    // An entry with 'h' first gives its third number when the next character is 'h' and its fourth
    // otherwise. Here the pair "ch" weighs 99 * 16 + 8 = 1592, between 'c' at 1584 and 'd' at
    // 1600.
    file.entries.push_back({'h', 0, 'c' * 16 + 8, 'c' * 16});
    // Characters refer to entries by index, so the order of the two push_back calls matters: 0 is
    // the expansion for 'E', 1 the contraction for 'c'.
    file.weights['E'] = CollationFile::entry_ref(0);
    file.weights['c'] = CollationFile::entry_ref(1);
    const ADU_COLL_TABLE *table = load(file);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(compare(table, 0, "E", "ae"), 0);
    EXPECT_EQ(compare(table, 0, "xEy", "xaey"), 0);
    // The first weights, both 'a', are equal; then 'e' at 1616 beats 'd' at 1600.
    EXPECT_GT(compare(table, 0, "E", "ad"), 0);
    EXPECT_GT(compare(table, 0, "ch", "cz"), 0);    // "ch" sorts after every "c..."
    EXPECT_LT(compare(table, 0, "ch", "d"), 0);
    EXPECT_EQ(compare(table, 0, "c", "c"), 0);      // a contraction at the end
    // 'g' does not complete the pair, so this 'c' keeps 1584 and loses to the 1592 of "ch" before
    // the 'g' is looked at.
    EXPECT_LT(compare(table, 0, "cg", "ch"), 0);
    // Through the compare slot with the table in the session.
    cb()->adf_collation = const_cast<ADU_COLL_TABLE *>(table);
    Value a = varying(TXT, "E");
    Value b = varying(TXT, "ae");
    // Starts at 1 so that the 0 expected below has to come from the routine.
    int32_t result = 1;
    ASSERT_EQ(adu_textcmp(cb(), &a.dv, &b.dv, &result), E_DB_OK);
    EXPECT_EQ(result, 0);
}

TEST_F(Collation, SameRangeTwiceIsEqualWithoutReading)
{
    const unsigned char text[] = "abc";
    // The table is null and both ranges have the same two ends, so the answer must come without
    // looking up a weight.
    EXPECT_EQ(adugcmp(nullptr, 0, text, text + 3, text, text + 3), 0);
}

TEST_F(Collation, TranslationStaysInsideItsString)
{
    CollationFile file = CollationFile::identity();
    // 1000 is the weight of 'c' followed by 'h', 2000 that of 'c' alone, so the number returned
    // tells whether the 'h' was seen.
    file.entries.push_back({'h', 0, 1000, 2000});
    file.weights['c'] = CollationFile::entry_ref(0);
    file.weights['x'] = ADU_COLL_IGNORE;
    const ADU_COLL_TABLE *table = load(file);
    ASSERT_NE(table, nullptr);
    // The byte after each string is one the translation would take.
    const unsigned char bytes[] = {'c', 'h'};
    // The range ends after the 'c', with the 'h' just beyond it. An answer of 1000 would mean that
    // the translation had looked past the end.
    ADU_COLL_CURSOR cursor{table, -1, -1, bytes, bytes, bytes + 1};
    EXPECT_EQ(adultrans(&cursor), 2000);
    const unsigned char ignored[] = {'x', 'x', 'a'};
    // Both characters inside the range are ignored, so the end is reached with nothing to return;
    // the 'a' behind it must not supply a weight.
    ADU_COLL_CURSOR rest{table, -1, -1, ignored, ignored, ignored + 2};
    EXPECT_EQ(adultrans(&rest), ADU_COLL_NO_WEIGHT);
    // With one range used up, the longer one is greater; two empty ranges are equal; otherwise the
    // first differing bytes are subtracted, here 120 - 99 = 21.
    EXPECT_EQ(cmicmpcaselen(bytes, bytes + 1, bytes, bytes), 1);
    EXPECT_EQ(cmicmpcaselen(bytes, bytes, ignored, ignored), 0);
    EXPECT_EQ(cmicmpcaselen(ignored, ignored + 1, bytes, bytes + 1), 'x' - 'c');
}

TEST_F(Collation, BadFilesGiveNoTable)
{
    // Starts from a complete identity file and applies one change, so that each case is refused
    // for the fault its label names.
    const auto bad = [](auto change) {
        CollationFile f = CollationFile::identity();
        change(f);
        return f;
    };
    struct Case {
        const char *what;
        CollationFile file;
    };
    const Case cases[] = {
        {"bad magic", bad([](CollationFile &f) { f.magic = 0x1234; })},
        {"short file", bad([](CollationFile &f) {
             // The file is ended at 1024 bytes, before the weights and the 200 entries it
             // announces are complete.
             f.entries.assign(200, {0, 0, 16, 16});
             f.size = 1024;
         })},
        {"N below 0", bad([](CollationFile &f) { f.count = -3; })},
        {"weight names entry N", bad([](CollationFile &f) {
             f.entries.push_back({'a', 0, 16, 16});
             // One entry was added, with index 0, so index 1 is the first that does not exist.
             f.weights['q'] = CollationFile::entry_ref(1);
         })},
        {"entry names entry N", bad([](CollationFile &f) {
             f.entries.push_back({'a', 0, CollationFile::entry_ref(5), 16});
             f.weights['q'] = CollationFile::entry_ref(0);
         })},
        {"chain loops", bad([](CollationFile &f) {
             // Entry 0 leads to entry 1 when no 'a' follows, and entry 1 leads back to entry 0
             // when a 'b' follows, so a chain can return to its start.
             f.entries.push_back({'a', 0, 16, CollationFile::entry_ref(1)});
             f.entries.push_back({'b', 0, CollationFile::entry_ref(0), 16});
             f.weights['q'] = CollationFile::entry_ref(0);
         })},
        {"entry names itself", bad([](CollationFile &f) {
             // No character refers to this entry, yet the file must be refused: the entries
             // themselves are checked, not just those a weight reaches.
             f.entries.push_back({'a', 0, 16, CollationFile::entry_ref(0)});
         })},
        {"empty file", bad([](CollationFile &f) { f.size = 0; })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedTable loaded = root.write_and_load("bad", c.file);
        EXPECT_NE(loaded.status, 0);
        EXPECT_EQ(loaded.table, nullptr);
    }
    // A block that cannot be read is the read's failure, also after a good close.
    CollationFile short_file = CollationFile::identity();
    short_file.entries.assign(200, {0, 0, 16, 16});
    short_file.size = 1024;
    // The loop above takes any nonzero status; here it has to be the one for a failed read.
    EXPECT_EQ(root.write_and_load("short", short_file).status, CM_COLLATION_READ);
    const LoadedTable missing = root.load("absent");
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.table, nullptr);
    const LoadedTable outside = root.load("../charsets");
    EXPECT_NE(outside.status, 0);
}

TEST_F(Collation, EmptyNameLoadsNothing)
{
    // No name is not an error: the status is 0 and the table null. A caller therefore has to tell
    // a failed load by the status, not by the null pointer.
    for (const char *name : {"", "   "}) {
        const LoadedTable loaded = root.load(name);
        EXPECT_EQ(loaded.status, 0);
        EXPECT_EQ(loaded.table, nullptr);
    }
    // A name with trailing blanks names the file without them.
    root.write("trim", CollationFile::identity());
    const LoadedTable trimmed = root.load("trim  ");
    EXPECT_EQ(trimmed.status, 0);
    EXPECT_NE(trimmed.table, nullptr);
}

TEST_F(Collation, AllocatorFailureIsReturned)
{
    root.write("t", CollationFile::identity());
    ADU_COLL_TABLE *table = nullptr;
    CL_ERR_DESC error{};
    // Reports its failure both ways, by a status and a null pointer. aducolinit must hand back
    // that same status.
    const auto refusing = [](int32_t, int32_t, int32_t, int32_t *status) -> void * {
        *status = 0x1234;
        return nullptr;
    };
    EXPECT_EQ(aducolinit("t", refusing, &table, &error), 0x1234);
    EXPECT_EQ(table, nullptr);
    // Returns null but leaves the status alone, so aducolinit has to supply a nonzero status of
    // its own, 1.
    const auto empty = [](int32_t, int32_t, int32_t, int32_t *) -> void * { return nullptr; };
    EXPECT_EQ(aducolinit("t", empty, &table, &error), 1);
    EXPECT_EQ(table, nullptr);
}

// Every pair of short texts of blanks, NULs, a tab and letters orders alike
// by bytes and by identity weights, for each type's rules.
TEST_F(StringOrder, BytesAndIdentityWeightsAgreeOnShortTexts)
{
    const LoadedTable loaded = root.write_and_load("identity", CollationFile::identity());
    ASSERT_NE(loaded.table, nullptr);
    // Five characters, the NUL included, give 1 + 5 + 25 + 125 = 156 texts, so a varying type runs
    // through 156 * 156 = 24336 pairs.
    const std::vector<std::string> texts = all_texts("a \0\tb"sv, 3);
    for (const DB_DT_ID type : {C, CHA, VCH, TXT}) {
        const bool fixed = type == C || type == CHA;
        for (const std::string &x : texts) {
            // A fixed type has no count beside its bytes, so an empty text would make a value of
            // length 0; such pairs are left to VCH and TXT.
            if (fixed && x.empty())
                continue;
            Value a = str(type, x);
            for (const std::string &y : texts) {
                if (fixed && y.empty())
                    continue;
                Value b = str(type, y);
                int32_t by_bytes = 0;
                int32_t by_weights = 0;
                int32_t lex_bytes = 0;
                int32_t lex_weights = 0;
                const auto compare = entry(type).adi_dt_func[ADI_SLOT_COMPARE].compare;
                // Has to be reset for each pair, since the previous round left the loaded table in
                // the session and the "bytes" results would then be weights too.
                cb()->adf_collation = nullptr;
                ASSERT_EQ(compare(cb(), &a.dv, &b.dv, &by_bytes), E_DB_OK);
                ASSERT_EQ(adu_lexcomp(cb(), 0, &a.dv, &b.dv, &lex_bytes), E_DB_OK);
                cb()->adf_collation = loaded.table;
                ASSERT_EQ(compare(cb(), &a.dv, &b.dv, &by_weights), E_DB_OK);
                ASSERT_EQ(adu_lexcomp(cb(), 0, &a.dv, &b.dv, &lex_weights), E_DB_OK);
                SCOPED_TRACE(testing::Message() << "type " << type << ": '" << x << "' against '"
                                                << y << "'");
                // Only signs can agree: neighbouring letters are 1 apart as bytes and 16 apart as
                // weights.
                EXPECT_EQ(sign(by_bytes), sign(by_weights));
                EXPECT_EQ(sign(lex_bytes), sign(lex_weights));
            }
        }
    }
}

}  // namespace

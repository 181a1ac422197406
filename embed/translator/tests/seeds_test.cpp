// The names the symbol table starts each file with: the C type words at
// their real sizes, the fixed-width integer types, the library-mode names
// of -c, the size -i gives int, ".null", the host functions of library
// mode, their classification by the grammar hook, and the $_sym dump.
#include <string>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "grammar_state.h"
#include "scan/scanner.h"
#include "statements/debug_commands.h"
#include "symbols/symbols.h"
#include "test_support.h"

namespace {

// Each test calls seed() to have gr_mechanism(1) build the table under the flags it wants, then
// looks at the entries through type_name, sym_resolve, the grammar hook or the dump. Flags, int
// size and table are global state shared by the tests, so both set-up and tear-down reset them.
class Seeds : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
    void TearDown() override
    {
        // One test sets int to 2 bytes. The size goes back to 4 before the closing
        // gr_mechanism(1), because seeding reads it; the other order would leave a 2-byte int in
        // the table.
        gr_mechanism(9, "int", 4);
        esqltest::reset_state();
        gr_mechanism(1);
    }
    static void seed(uint32_t flags)
    {
        // The flags decide which names are seeded, so they are set before the call. They replace
        // the old value and are not added to it.
        eq->eq_flags = flags;
        gr_mechanism(1);
    }
};

// Null means that no type of this name is seeded; a variable or tag of the same name does not
// count.
const SYM *type_name(const char *name) { return sym_resolve(nullptr, name, 0, SY_TYPE); }

TEST_F(Seeds, TypeNamesHaveTheSizesOfThisPlatform)
{
    const struct {
        const char *name;
        int32_t btype;
        // The expected st_dsize: bytes for the T_INT and T_FLOAT rows, 0 for the T_CHAR, T_DBV and
        // T_DATE rows.
        int32_t size;
        // True for names that must be missing with flags 0 and present with EQ_COMPATLIB; the
        // other names must look the same in both passes.
        bool library_only;
    } cases[] = {
        {"short", T_INT, 2, false},         {"int", T_INT, 4, false},
        {"long", T_INT, 8, false},          {"void", T_INT, 4, false},
        {"float", T_FLOAT, 4, false},       {"double", T_FLOAT, 8, false},
        {"char", T_CHAR, 0, false},         {"int8_t", T_INT, 1, false},
        {"uint16_t", T_INT, 2, false},      {"int32_t", T_INT, 4, false},
        {"uint64_t", T_INT, 8, false},      {"intptr_t", T_INT, 8, false},
        {"size_t", T_INT, 8, false},        {"ssize_t", T_INT, 8, false},
        {"ptrdiff_t", T_INT, 8, false},     {"i1", T_INT, 1, true},
        {"u_i2", T_INT, 2, true},           {"i4", T_INT, 4, true},
        {"f4", T_FLOAT, 4, true},           {"f8", T_FLOAT, 8, true},
        {"nat", T_INT, 4, true},            {"longnat", T_INT, 4, true},
        {"STATUS", T_INT, 4, true},         {"PTR", T_INT, 8, true},
        {"u_char", T_CHAR, 0, true},        {"DB_DATA_VALUE", T_DBV, 0, true},
        {"DATE", T_DATE, 0, true},
    };
    for (const uint32_t flags : {0u, EQ_COMPATLIB}) {
        seed(flags);
        for (const auto &c : cases) {
            const SYM *s = type_name(c.name);
            // Absence is checked too: "nat" must give null in the first pass. The continue keeps
            // that null from being dereferenced below.
            if (c.library_only && flags == 0) {
                EXPECT_EQ(s, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(s, nullptr) << c.name << " with flags " << flags;
            EXPECT_EQ(s->st_btype, c.btype) << c.name;
            EXPECT_EQ(s->st_dsize, c.size) << c.name;
            // Compared as a whole, so an extra bit such as SY_FORWARD would fail as well.
            EXPECT_EQ(s->st_flags, SY_TYPE | SY_SYSTEM) << c.name;
            EXPECT_EQ(s->st_indir, 0) << c.name;
            EXPECT_EQ(s->st_block, 1) << c.name;
            EXPECT_EQ(s->st_reclev, 0) << c.name;
        }
    }
}

// The entry for "long" carries SY_TYPE and SY_SYSTEM. Asking for SY_SYSTEM alone finds nothing,
// while SY_TYPE | SY_SYSTEM succeeds through its SY_TYPE bit.
TEST_F(Seeds, TheSystemBitTakesNoPartInMatches)
{
    seed(0);
    EXPECT_EQ(sym_resolve(nullptr, "long", 0, SY_SYSTEM), nullptr);
    EXPECT_EQ(sym_resolve(nullptr, "long", 0, SY_VARIABLE), nullptr);
    EXPECT_NE(sym_resolve(nullptr, "long", 0, SY_TYPE | SY_SYSTEM), nullptr);
}

TEST_F(Seeds, TheIntegerSizeOptionSetsIntAndNat)
{
    // Must come before seed(), since the size goes into the entries when they are made.
    gr_mechanism(9, "int", 2);
    gr_mechanism(9, "long", 1);   // only "int" is asked about
    seed(EQ_COMPATLIB);
    EXPECT_EQ(type_name("int")->st_dsize, 2);
    // nat follows int down to 2, while long stays at 8 although 1 was offered for it.
    EXPECT_EQ(type_name("nat")->st_dsize, 2);
    EXPECT_EQ(type_name("long")->st_dsize, 8);
    EXPECT_EQ(type_name("short")->st_dsize, 2);
}

TEST_F(Seeds, TheNullVariableAndTheHostFunctions)
{
    for (const uint32_t flags : {0u, EQ_COMPATLIB}) {
        seed(flags);
        const SYM *null = sym_resolve(nullptr, ".null", 0, SY_VARIABLE);
        ASSERT_NE(null, nullptr);
        // The grammar's pointer must be the very entry the lookup finds, after the second seeding
        // too; one left from the first pass would fail here.
        EXPECT_EQ(gr->gr_null, null);
        EXPECT_EQ(null->st_btype, T_NUL);
        EXPECT_EQ(null->st_dsize, 4);
        EXPECT_EQ(null->st_flags, SY_VARIABLE | SY_SYSTEM);
        for (const char *function : {"ERget", "ERx"}) {
            const SYM *s = sym_resolve(nullptr, function, 0, SY_VARIABLE);
            // Starts as TK_NAME, so an unchanged value shows that the hook did not classify the
            // name.
            int32_t token = TK_NAME;
            // The hook's answer depends on this state, so it is set before each call.
            gr->C_dec = C_DEC_EXPRESSION;
            gr_mechanism(2, function, &token);
            if (flags == 0) {
                EXPECT_EQ(s, nullptr) << function;
                EXPECT_EQ(token, TK_NAME) << function;
                continue;
            }
            ASSERT_NE(s, nullptr) << function;
            EXPECT_EQ(s->st_btype, T_CHAR);
            const auto *value = static_cast<const C_VALUE *>(s->st_value);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->cv_flags, 1);
            EXPECT_STREQ(value->cv_dims, "");
            EXPECT_EQ(token, TK_FUNCTION_NAME) << function;
        }
    }
}

TEST_F(Seeds, TheGrammarHookClassifiesByWhatItExpects)
{
    seed(0);
    // Both names are tags and differ only in base type: T_STRUCT makes "rec" a struct tag, T_INT
    // makes "colour" an enum tag.
    SYM *tag = sym_declare("rec", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    tag->st_btype = T_STRUCT;
    SYM *colour = sym_declare("colour", 0, 1, SY_TAG, 0, SY_SPACE_TAGS);
    colour->st_btype = T_INT;
    const struct {
        int32_t c_dec;
        const char *name;
        int32_t token;
        // A call made at C_DEC_TAG falls back to C_DEC_SPECIFIERS even when the name is no tag, as
        // the int32_t row shows; the other states stay.
        int32_t c_dec_after;
    } cases[] = {
        {C_DEC_SPECIFIERS, "int32_t", TK_TYPEDEF_NAME, C_DEC_SPECIFIERS},
        {C_DEC_SPECIFIERS, "rec", TK_NAME, C_DEC_SPECIFIERS},   // a tag is no type name
        {C_DEC_EXPRESSION, "int32_t", TK_NAME, C_DEC_EXPRESSION},
        {C_DEC_TAG, "rec", TK_STRUCT_TAG, C_DEC_SPECIFIERS},
        {C_DEC_TAG, "colour", TK_ENUM_TAG, C_DEC_SPECIFIERS},
        {C_DEC_TAG, "int32_t", TK_NAME, C_DEC_SPECIFIERS},
    };
    for (const auto &c : cases) {
        // Set afresh for each row, because the row before may have changed it.
        gr->C_dec = c.c_dec;
        int32_t token = TK_NAME;
        EXPECT_EQ(gr_mechanism(2, c.name, &token), 0);
        EXPECT_EQ(token, c.token) << c.name << " at " << c.c_dec;
        EXPECT_EQ(gr->C_dec, c.c_dec_after) << c.name;
    }
}

TEST_F(Seeds, TheSymCommandDumpsThemInTheirFormat)
{
    seed(0);
    esqltest::CapturedStdout out;
    char command[] = "sym";
    // The command handler takes the address of the scan pointer so that it can move it, hence a
    // variable apart from the array.
    char *scan = command;
    sc_dbgcomment(&scan);
    const std::string dump = out.text();
    // "long": hash (108 + 111 + 110 + 103) % 64 = 48.
    const std::size_t at = dump.find("*name:    long*\n");
    ASSERT_NE(at, std::string::npos) << dump;
    // Searches backwards from the entry, since the heading of its bucket is printed before it.
    EXPECT_NE(dump.rfind("syHashtab[048,", at), std::string::npos);
    const std::string fields = "*valu:        *cv_addr:  0x0 \n"
                               "*vis:        1*\n"
                               "*blok:       1*\n"
                               "*levl:       0*\n"
                               "*btyp: INT*\n"
                               "*dims:       0*\n"
                               "*spac:       0*\n"
                               "*hval:      48*\n"
                               "*ndir:       0*\n"
                               "*flag:  T   S  *\n"
                               "*dsiz:       8*\n";
    const std::size_t value = dump.find("*valu:", at);
    ASSERT_NE(value, std::string::npos);
    EXPECT_EQ(dump.substr(value, fields.size()), fields);
    // These lines hold values such as addresses that are not fixed, so only their place between
    // name and value is checked. A missing label gives npos, which is not below value, and fails
    // too.
    for (const char *line : {"*addr: ", "*hash: ", "*type: ", "*prev: ", "*par:  ", "*chld: ", "*sibl: "})
        EXPECT_LT(dump.find(line, at), value) << line;
    EXPECT_NE(dump.find("*name: uint64_t*\n"), std::string::npos);
    EXPECT_NE(dump.find("*name:   .null*\n"), std::string::npos);
    EXPECT_NE(dump.find("*btyp: 50*\n"), std::string::npos);
    EXPECT_NE(dump.find("Name = \"name table\""), std::string::npos);
}

}  // namespace

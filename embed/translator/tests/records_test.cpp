// The record list: a structure variable expanded into its members in
// declaration order, indicator arrays and single indicators, handler
// entries, the dump, and the pending descriptor of a dynamic SELECT loop.
#include <string>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "scan_support.h"
#include "statements/debug_commands.h"
#include "statements/records.h"
#include "symbols/symbols.h"
#include "test_support.h"

namespace {

using esqltest::mentions;
using esqltest::without_addresses;

// r is a structure of the members a, b and c, declared in that order.
class Records : public ::testing::Test {
protected:
    // Checks the list that rec_add fills by comparing the text rec_dump prints, not by looking
    // into the entries. The fixture declares a structure and an indicator variable; add_r turns
    // the structure's members into entries, rec_ind attaches indicators to them, and rec_reset
    // either empties the list (1) or starts the next variable behind the entries already there
    // (0). List and symbol table are global, so they are reset around each test. The last test
    // leaves the list alone and looks at generated code.
    void SetUp() override
    {
        esqltest::reset_state();
        sym_init(0);
        r = sym_declare("r", 0, 1, SY_VARIABLE, 0, SY_SPACE_NAMES);
        r->st_btype = T_STRUCT;
        // No call below names r. Only the second argument, 1 against r's 0, and the place right
        // after r can tie the members to it, so the order of these declarations matters.
        const struct {
            const char *name;
            int32_t btype;
        } members[] = {{"a", T_INT}, {"b", T_CHAR}, {"c", T_FLOAT}};
        for (const auto &m : members)
            sym_declare(m.name, 1, 1, SY_VARIABLE, 0, SY_SPACE_NAMES)->st_btype = static_cast<uint8_t>(m.btype);
        ind = sym_declare("ind", 0, 1, SY_VARIABLE, 0, SY_SPACE_NAMES);
        rec_reset(1);
    }
    // The list is emptied before the symbol table starts afresh, because its entries point to
    // symbols.
    void TearDown() override
    {
        rec_reset(1);
        sym_init(0);
    }
    // Adds r's members as a statement does for ":r".
    void add_r()
    {
        for (SYM *m = sym_first_member(r); m != nullptr; m = sym_next_member(m))
            rec_add((std::string("r.") + sym_name(m)).c_str(), m, m->st_btype);
    }
    std::string dump()
    {
        std::string text;
        {
            // The capture ends with this block, and its text has to be taken before that.
            // Addresses are then masked as 0x#, since they differ from run to run.
            esqltest::CapturedStdout out;
            rec_dump();
            text = out.text();
        }
        return without_addresses(text);
    }
    SYM *r = nullptr;
    SYM *ind = nullptr;
};

TEST_F(Records, AStructureAddsItsMembersInDeclarationOrder)
{
    add_r();
    EXPECT_EQ(rec_count(), 3);
    // Only a variable's first entry carries the member count, here 3; the others show 0. The star
    // marks the first entry of the current variable, and ind=$ an entry without an indicator.
    EXPECT_EQ(dump(), "Record List:\n"
                      " rec_vars = 3\n"
                      " *rec[  0]: member=r.a, count=3, memsym=0x#,\n"
                      "\tind=$, indsym=0x#, typ=INT\n"
                      "  rec[  1]: member=r.b, count=0, memsym=0x#,\n"
                      "\tind=$, indsym=0x#, typ=CHAR\n"
                      "  rec[  2]: member=r.c, count=0, memsym=0x#,\n"
                      "\tind=$, indsym=0x#, typ=FLOAT\n");
}

TEST_F(Records, TheRecCommandPrintsTheDump)
{
    add_r();
    std::string printed;
    {
        esqltest::CapturedStdout out;
        // The command is given without its $_ prefix, in a writable array, because sc_dbgcomment
        // takes the address of a non-const pointer.
        char command[] = "rec";
        char *scan = command;
        sc_dbgcomment(&scan);
        printed = out.text();
    }
    EXPECT_EQ(without_addresses(printed), dump());
}

TEST_F(Records, AnIndicatorArrayGivesEachMemberItsElement)
{
    add_r();
    // The pattern is filled with the member's position counted from 0, so ind becomes ind[0],
    // ind[1] and ind[2].
    rec_ind(0, "ind", "[%d]", ind);
    const std::string text = dump();
    for (const char *element : {"\tind=ind[0], ", "\tind=ind[1], ", "\tind=ind[2], "})
        EXPECT_NE(text.find(element), std::string::npos) << element << text;
}

TEST_F(Records, OneIndicatorServesEveryMember)
{
    add_r();
    // An empty pattern adds no subscript, so all three entries repeat the given text nv, which
    // need not match the symbol's own name.
    rec_ind(0, "nv", "", ind);
    const std::string text = dump();
    std::size_t count = 0;
    for (std::size_t at = text.find("\tind=nv, "); at != std::string::npos; at = text.find("\tind=nv, ", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << text;
}

TEST_F(Records, EachVariableCountsItsOwnMembers)
{
    add_r();
    rec_reset(0);   // the next variable begins
    rec_add("h", nullptr, T_DATAHANDLER);
    rec_dims("handler(&arg)");
    rec_add("lost", nullptr, T_INT);   // neither a symbol nor a handler
    rec_add(nullptr, r, T_INT);
    EXPECT_EQ(rec_count(), 1);
    const std::string text = dump();
    // The earlier variable keeps its entries and its count, but its first entry is now marked with
    // a plus. The handler h follows as entry 3 with a count of 1; the entry without a name was not
    // added, so rec_count, which covers the current variable only, stays at 1.
    EXPECT_NE(text.find(" +rec[  0]: member=r.a, count=3,"), std::string::npos) << text;
    EXPECT_NE(text.find(" *rec[  3]: member=h, count=1, memsym=0x#,\n\tind=$, indsym=0x#, typ=46\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << text;
}

TEST_F(Records, APendingDescriptorIsFetchedOnce)
{
    esqltest::CapturedCode code;
    da_pending(nullptr);   // nothing pending
    da_pending("sqlda");
    EXPECT_EQ(code.text(), "");
    // The first call with null writes the fetch for the remembered name and forgets it; the second
    // finds nothing, so the line appears once.
    da_pending(nullptr);
    da_pending(nullptr);
    EXPECT_EQ(code.text(), "  ZRcsDaGet(0,sqlda);\n");
}

}  // namespace

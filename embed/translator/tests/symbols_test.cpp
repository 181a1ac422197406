// The symbol table of host declarations: redeclarations with and without a
// matching hint, forward declarations, member trees, dotted references,
// the field-reference stack's limit, case, type links without loops, the
// entry memory, the traces of _db_debug and the $_sym command.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "scan_support.h"
#include "statements/debug_commands.h"
#include "symbols/symbols.h"
#include "test_support.h"

namespace {

using esqltest::mentions;

// The block of every entry made by declare(). Lookups at closure 0 find such entries, one at
// closure 2 does not.
constexpr int32_t kBlock = 1;

// Tags go into a name space of their own, everything else into that of the names. The base type is
// stored only after sym_declare returns, so sym_declare cannot compare it; a redeclaration
// announces its type beforehand through sym_set_hint.
SYM *declare(const char *name, int32_t level, int32_t use, int32_t btype = T_INT)
{
    SYM *s = sym_declare(name, level, kBlock, use, 0, use == SY_TAG ? SY_SPACE_TAGS : SY_SPACE_NAMES);
    // A refused declaration returns null, and the entry that was there first keeps its base type.
    if (s != nullptr)
        s->st_btype = static_cast<uint8_t>(btype);
    return s;
}

// Turns a missing entry into text, so that a case can describe its result without a null check.
std::string name_of(const SYM *s) { return s != nullptr ? sym_name(s) : "null"; }

// Starts each test with an empty table and tracing off, as trace lines would land in the captured
// output that many cases compare. Tear-down does the same again, so neither entries nor an enabled
// trace reach the next test.
class Symbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        esqltest::reset_state();
        sym_init(0);
        _db_debug = 0;
    }
    void TearDown() override
    {
        _db_debug = 0;
        sym_init(0);
    }
};

// One case: what it does, the result it describes, and the message it
// reports (empty: none).
struct Case {
    const char *name;
    // Runs while standard output is captured, on a table just emptied. It returns its result as
    // text so that all cases can be compared in one way.
    std::function<std::string()> run;
    std::string result;
    // Looked for within the printed text; some rows give only the message code, others the full
    // wording.
    std::string message;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> rows = {
        {"redeclared with the hint of the first type",
         [] {
             SYM *first = declare("x", 0, SY_VARIABLE);
             // The hint agrees with the T_INT of the first x, so the second declaration is turned
             // down without a message.
             sym_set_hint(nullptr, T_INT, 0);
             SYM *again = declare("x", 0, SY_VARIABLE);
             return std::string(again == nullptr && sym_find("x") == first ? "first kept" : "wrong");
         },
         "first kept", ""},
        {"redeclared with another hint",
         [] {
             SYM *first = declare("x", 0, SY_VARIABLE);
             // T_FLOAT against the stored T_INT: the declaration is refused as before, but now the
             // conflict is reported.
             sym_set_hint(nullptr, T_FLOAT, 0);
             SYM *again = declare("x", 0, SY_VARIABLE, T_FLOAT);
             return std::string(again == nullptr && sym_find("x") == first ? "first kept" : "wrong");
         },
         "first kept", "E_EQ0267 The host variable 'x' is declared again with another type."},
        {"redeclared without a hint",
         [] {
             // Both are T_INT, yet without a hint nothing tells sym_declare so, and the repetition
             // is reported.
             declare("x", 0, SY_VARIABLE);
             return name_of(declare("x", 0, SY_VARIABLE));
         },
         "null", "E_EQ0267"},
        {"a forward declaration completed",
         [] {
             // A repeated forward declaration gives back the same entry. The full one reuses it
             // too and clears SY_FORWARD, so pointers taken earlier stay valid.
             SYM *forward = declare("v", 0, SY_VARIABLE | SY_FORWARD);
             SYM *again = declare("v", 0, SY_VARIABLE | SY_FORWARD);
             SYM *full = declare("v", 0, SY_VARIABLE);
             return std::string(again == forward && full == forward && (full->st_flags & SY_FORWARD) == 0
                                    ? "one entry, complete"
                                    : "wrong");
         },
         "one entry, complete", ""},
        {"a member without a record",
         [] { return name_of(declare("m", 1, SY_VARIABLE)) + " " + name_of(sym_find("m")); },
         "null null", "E_EQ0251 The member 'm' at level 1 belongs to no structure."},
        {"a member after an enumerator and a forward type name",
         [] {
             // Neither an enumerator nor a forward type name can own members, so m at level 1
             // finds no parent.
             declare("red", 0, SY_ENUM_MARK | SY_CONSTANT);
             declare("later_t", 0, SY_TYPE | SY_FORWARD);
             return name_of(declare("m", 1, SY_VARIABLE));
         },
         "null", "E_EQ0251"},
        {"members at levels 1, 2, 2, 1",
         [] {
             // The level alone picks the parent. m1 at 1 goes under rec, m2 at 2 under m1, m3 at 2
             // becomes the sibling of m2, and m4 back at 1 becomes the sibling of m1 under rec.
             SYM *rec = declare("rec", 0, SY_VARIABLE, T_STRUCT);
             SYM *m1 = declare("m1", 1, SY_VARIABLE, T_STRUCT);
             SYM *m2 = declare("m2", 2, SY_VARIABLE);
             SYM *m3 = declare("m3", 2, SY_VARIABLE);
             SYM *m4 = declare("m4", 1, SY_VARIABLE);
             const bool tree = rec->st_child == m1 && m1->st_parent == rec && m1->st_child == m2 &&
                               m2->st_parent == m1 && m2->st_sibling == m3 && m3->st_parent == m1 &&
                               m3->st_sibling == nullptr && m1->st_sibling == m4 && m4->st_parent == rec &&
                               m4->st_sibling == nullptr;
             return std::string(tree ? "rec -> m1 -> (m2, m3); rec -> m4" : "wrong");
         },
         "rec -> m1 -> (m2, m3); rec -> m4", ""},
        {"a member declared twice",
         [] {
             // The second m is refused before it is linked: rec keeps one child, and that child
             // has no sibling.
             SYM *rec = declare("rec", 0, SY_VARIABLE, T_STRUCT);
             SYM *m = declare("m", 1, SY_VARIABLE);
             SYM *again = declare("m", 1, SY_VARIABLE);
             return std::string(again == nullptr && rec->st_child == m && m->st_sibling == nullptr ? "one member"
                                                                                                  : "wrong");
         },
         "one member", "E_EQ0267"},
        {"the same member name in two records",
         [] {
             // Members clash only within one parent, so each record gets its own m.
             declare("r1", 0, SY_VARIABLE, T_STRUCT);
             SYM *a = declare("m", 1, SY_VARIABLE);
             declare("r2", 0, SY_VARIABLE, T_STRUCT);
             SYM *b = declare("m", 1, SY_VARIABLE);
             return std::string(a != nullptr && b != nullptr && a != b ? "two members" : "wrong");
         },
         "two members", ""},
        {"Var and var",
         [] {
             SYM *upper = declare("Var", 0, SY_VARIABLE);
             SYM *lower = declare("var", 0, SY_VARIABLE);
             return std::string(upper != nullptr && lower != nullptr && sym_find("Var") == upper &&
                                        sym_find("var") == lower && sym_find("VAR") == nullptr
                                    ? "two names"
                                    : "wrong");
         },
         "two names", ""},
        {"a type loop",
         [] {
             SYM *s = declare("s", 0, SY_TYPE);
             SYM *t = declare("t", 0, SY_TYPE);
             // The first link, t to s, is accepted. The second would close the ring s, t, s, so it
             // is refused and s keeps a null type.
             sym_type_euc(t, s);
             sym_type_euc(s, t);
             return std::string(t->st_type == s && s->st_type == nullptr ? "t -> s only" : "wrong");
         },
         "t -> s only", "E_EQ0265 The type of 's' would lead back to it through 't'."},
        {"a type linked to itself",
         [] {
             SYM *s = declare("s", 0, SY_TYPE);
             // The shortest possible loop, caught in the same way.
             sym_type_euc(s, s);
             return name_of(s->st_type);
         },
         "null", "E_EQ0265"},
        {"a type link without its entries",
         [] {
             sym_type_euc(declare("s", 0, SY_TYPE), nullptr);
             return name_of(sym_find("s")->st_type);
         },
         "null", "E_EQ0252"},
        {"an empty name looked up",
         [] {
             // With a use of 0 the empty name is reported, yet an entry comes back under a
             // placeholder name. The next row asks with SY_TAG, where an empty name is allowed and
             // nothing is printed.
             SYM *s = sym_lookup("", 0, 0, kBlock);
             return name_of(s);
         },
         "<anonym>", "E_EQ0256"},
        {"an anonymous declaration",
         [] { return name_of(sym_lookup("", 1, SY_TAG, kBlock)); }, "<anonym>", ""},
        {"a delete through a link that is not the entry's",
         [] {
             SYM *a = declare("a", 0, SY_VARIABLE);
             SYM *b = declare("b", 0, SY_VARIABLE);
             // a is removed although b is not the link that leads to it; the mismatch is reported
             // and b stays in the table.
             sym_delete(a, b);
             return name_of(sym_find("a")) + " " + name_of(sym_find("b"));
         },
         "null b", "E_EQ0259"},
    };
    return rows;
}

TEST_F(Symbols, DeclarationsAsTheCasesSay)
{
    for (const Case &c : cases()) {
        // SetUp runs once for the whole loop, so each case needs its own empty table; several of
        // them declare the same names, such as x, m and rec.
        sym_init(0);
        std::string result;
        std::string printed;
        {
            // The capture ends with this block, so failure messages from the checks below reach
            // the real output. The text is therefore read before the block closes.
            esqltest::CapturedStdout out;
            result = c.run();
            printed = out.text();
        }
        EXPECT_EQ(result, c.result) << c.name;
        // A case without a message must print nothing at all, so a stray trace line fails it too.
        if (c.message.empty())
            EXPECT_EQ(printed, "") << c.name;
        else
            EXPECT_TRUE(mentions(printed, c.message)) << c.name << ": " << printed;
    }
}

// a has the type st, whose members are b (with member c) and y; x is a
// variable of its own.
class DottedReferences : public Symbols {
protected:
    // The order of declarations builds the tree: b, c and y attach to st by their levels, and only
    // then does a at level 0 start something new. The base set-up comes first because it empties
    // the table.
    void SetUp() override
    {
        Symbols::SetUp();
        st = declare("st", 0, SY_TAG, T_STRUCT);
        b = declare("b", 1, SY_VARIABLE, T_STRUCT);
        c = declare("c", 2, SY_VARIABLE);
        declare("y", 1, SY_VARIABLE);
        a = declare("a", 0, SY_VARIABLE, T_STRUCT);
        // a gets no members of its own; they are reached through this link, which is why the
        // misses below report st and not a.
        sym_type_euc(a, st);
        declare("x", 0, SY_VARIABLE);
        sym_fclear();
    }
    // Pushes the names from left to right as a.b.c would be read, then resolves the stack. Names
    // that are not declared may be passed too.
    int32_t resolve(std::vector<const char *> names, int32_t closure = 0)
    {
        sym_fclear();
        for (const char *name : names)
            sym_fpush(sym_lookup(name, 0, 0, 0));
        // No entry has this address, so a null or an entry found afterwards shows that
        // sym_resolve_fields did write the result.
        result = reinterpret_cast<SYM *>(1);
        return sym_resolve_fields(&result, closure, SY_VARIABLE);
    }
    SYM *st = nullptr;
    SYM *a = nullptr;
    SYM *b = nullptr;
    SYM *c = nullptr;
    SYM *result = nullptr;
};

TEST_F(DottedReferences, ResolveThroughTypeLinksAndStopAtTheFirstMiss)
{
    // The path goes from a over its type st to b, then to b's own member c.
    EXPECT_EQ(resolve({"a", "b", "c"}), 0);
    EXPECT_EQ(result, c);
    EXPECT_EQ(resolve({"a", "x"}), 2);   // x is no member of a's type
    EXPECT_EQ(result, st);
    EXPECT_EQ(resolve({"nothing"}), 2);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(resolve({"a"}, 2), 2);     // declared in block 1: not visible at closure 2
    EXPECT_EQ(result, nullptr);
    // Gives 3 where "x" gave 2: x is declared elsewhere, "nothing" is not declared at all. Either
    // way the result is st, where the search stopped.
    EXPECT_EQ(resolve({"a", "nothing"}), 3);
    EXPECT_EQ(result, st);
    EXPECT_EQ(resolve({"b"}), 2);        // a member is no top-level name
    EXPECT_EQ(resolve({}), 1);
    EXPECT_EQ(result, nullptr);

    char text[64];
    // The returned pointer marks the end of the text, so the difference is the length: "st.b.c"
    // has 6 characters. The name starts at the tag that owns the member, not at a variable of that
    // type.
    EXPECT_EQ(sym_qual_name(text, sizeof text, c) - text, 6);
    EXPECT_STREQ(text, "st.b.c");
    // a has no children, so its first member comes from the type it is linked to.
    EXPECT_EQ(sym_first_member(a), b);
    EXPECT_EQ(name_of(sym_next_member(b)), "y");
}

TEST_F(Symbols, TheFieldStackReportsItsOverflowOncePerRun)
{
    SYM *x = declare("x", 0, SY_VARIABLE);
    esqltest::CapturedStdout out;
    // Exactly SY_FIELDS pushes fit and print nothing.
    for (int32_t i = 0; i < SY_FIELDS; ++i)
        sym_fpush(x);
    EXPECT_EQ(out.text(), "");
    // The first push too many is reported, the second is silent, and neither changes the count.
    sym_fpush(x);
    sym_fpush(x);
    EXPECT_EQ(sym_fcount(), SY_FIELDS);
    const std::string once = out.text();
    EXPECT_TRUE(mentions(once, "E_EQ0255")) << once;
    // Searches again from just behind the first hit, to show that the code appears once only.
    EXPECT_EQ(once.find("E_EQ0255", once.find("E_EQ0255") + 1), std::string::npos) << once;

    // The pop frees one place, the next push fills it, and the one after overflows again and must
    // be reported anew.
    EXPECT_EQ(sym_fpop(), x);
    sym_fpush(x);   // a push that succeeds ends the run
    sym_fpush(x);
    const std::string twice = out.text();
    // The captured text keeps growing, so the search starts where the earlier text ended.
    EXPECT_NE(twice.find("E_EQ0255", once.size()), std::string::npos) << twice;

    EXPECT_EQ(sym_fitem(0), x);
    // Valid indexes run from 0 to SY_FIELDS - 1. Outside them sym_fitem gives null, while
    // sym_fname gives a text that can still be printed.
    EXPECT_EQ(sym_fitem(SY_FIELDS), nullptr);
    EXPECT_STREQ(sym_fname(0), "x");
    EXPECT_STREQ(sym_fname(-1), "<Field index out-of-bounds>");
    sym_fclear();
    EXPECT_EQ(sym_fpop(), nullptr);
}

TEST_F(Symbols, EntriesComeFromBatchesAndGoBackToTheFreeList)
{
    std::vector<SYM *> made;
    for (int32_t i = 0; i < 150; ++i)
        made.push_back(declare(("v" + std::to_string(i)).c_str(), 0, SY_VARIABLE));
    for (SYM *s : made)
        ASSERT_NE(s, nullptr);
    EXPECT_EQ(sym_find("v149"), made.back());
    // Empties the table and gives the entries back. From here on the pointers in made serve only
    // as addresses to compare and must not be followed.
    sym_init(0);
    EXPECT_EQ(sym_find("v149"), nullptr);
    for (SYM *bucket : syHashtab)
        EXPECT_EQ(bucket, nullptr);
    // Reused: the next entries are among those made before.
    SYM *again = declare("w", 0, SY_VARIABLE);
    // Any of the earlier addresses will do; the order in which entries are reused is left open.
    EXPECT_NE(std::find(made.begin(), made.end(), again), made.end());
}

TEST_F(Symbols, TheTraceShowsTheLookupSteps)
{
    // Declared before tracing is switched on, so the trace holds only the steps of the lookup.
    declare("x", 0, SY_VARIABLE);
    esqltest::CapturedStdout out;
    char command[] = "sym+";
    char *scan = command;
    sc_dbgcomment(&scan);
    sym_resolve(nullptr, "x", 0, SY_VARIABLE);
    const std::string trace = out.text();
    EXPECT_NE(trace.find("sym_resolve(x)\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("sym_lookup(x, block=0, use=0, "), std::string::npos) << trace;
    EXPECT_NE(trace.find("match\n"), std::string::npos) << trace;
    // Only the start of the address is compared, as its value changes from run to run.
    EXPECT_NE(trace.find("sym_find(x)=0x"), std::string::npos) << trace;
    EXPECT_NE(trace.find("syFuseOF(p)=0x1, "), std::string::npos) << trace;

    char off[] = "sym=0";
    scan = off;
    sc_dbgcomment(&scan);
    EXPECT_EQ(_db_debug, 0);
    // The output so far is measured first; with tracing off, the same lookup must add nothing to
    // it.
    const std::size_t before = out.text().size();
    sym_resolve(nullptr, "x", 0, SY_VARIABLE);
    EXPECT_EQ(out.text().size(), before);
}

TEST_F(Symbols, TheSymCommandDumpsOneEntryByItsAddress)
{
    SYM *x = declare("x", 0, SY_VARIABLE);
    declare("y", 0, SY_VARIABLE);
    esqltest::CapturedStdout out;
    char address[32];
    // The command takes the address in hexadecimal without a 0x prefix, between parentheses.
    std::snprintf(address, sizeof address, "sym=(%lx)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(x)));
    char *scan = address;
    sc_dbgcomment(&scan);
    // The whole command was consumed, closing parenthesis included.
    EXPECT_EQ(*scan, '\0');
    const std::string dump = out.text();
    // Position 0 means that the dump starts with the entry itself, with no table heading before
    // it.
    EXPECT_EQ(dump.find("*name:       x*\n"), 0u) << dump;
    EXPECT_EQ(dump.find("*name:       y*"), std::string::npos) << dump;
    EXPECT_NE(dump.find("*flag: V       *\n"), std::string::npos) << dump;

    // 1 is the address of no entry. The command prints nothing, so the captured text still equals
    // the first dump.
    char nowhere[] = "sym=(1)";
    scan = nowhere;
    sc_dbgcomment(&scan);
    EXPECT_EQ(out.text(), dump);
}

// The hook has no return value, so it leaves its arguments here for the test. Null means that it
// has not been called yet.
SYM *adjusted = nullptr;
void *adjusted_value = nullptr;
void note_adjustment(SYM *entry, void *value)
{
    adjusted = entry;
    adjusted_value = value;
}

TEST_F(Symbols, AForwardTypeIsAdjustedWhenItGetsItsType)
{
    // Only the address matters: it shows that the hook receives the st_value of the type.
    static int value_of_t = 0;
    SYM *t = declare("t", 0, SY_TYPE, T_STRUCT);
    t->st_value = &value_of_t;
    SYM *known = declare("known", 0, SY_VARIABLE, T_STRUCT);
    SYM *later = declare("later", 0, SY_VARIABLE, T_FORWARD);
    sym_adjval = note_adjustment;
    // known already has the base type T_STRUCT, so linking it must not call the hook. later is
    // T_FORWARD and is adjusted as soon as it gets its type.
    sym_type_euc(known, t);
    EXPECT_EQ(adjusted, nullptr);
    sym_type_euc(later, t);
    // Taken out before the checks, so that later tests do not call into this one.
    sym_adjval = nullptr;
    EXPECT_EQ(adjusted, later);
    EXPECT_EQ(adjusted_value, &value_of_t);
    EXPECT_EQ(later->st_type, t);
    // value_of_t is a static of this test and not the table's memory, so it is detached before
    // tear-down empties the table.
    t->st_value = nullptr;
}

}  // namespace

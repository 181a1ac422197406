// The 4GL entry points: with no table registered each returns -1 and calls
// nothing; with one, each calls its own slot with its arguments in order
// and gives the slot's result; a later registration replaces the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "embed_4gl.h"

namespace {

// Checks a set of forwarding functions against tables of fake routines whose template arguments
// fix their table and slot. A fake leaves its slot and the text of its arguments in the shared
// `last`, and the tests compare that with a case list holding one real call per slot beside the
// text it should leave. Because `last` keeps just the latest call, it is cleared before a call
// whose record is examined. The registered table outlives a test, so both tests register what they
// need and finish with none registered.
struct Recorded {
    int slot = -1;
    std::string arguments;   // each argument's text and a blank
};
Recorded last;

std::string text(int value) { return std::to_string(value); }
std::string text(const char *value) { return std::string("'") + value + "'"; }
// Other pointers are compared by address, while the overload above puts a string in quotes.
std::string text(const void *value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", value);
    return buffer;
}

template <class... Arguments>
std::string texts(Arguments... arguments)
{
    // The comma fold runs left to right, so texts(7, 2) gives "7 2 ", with a blank after the last
    // argument too.
    std::string all;
    ((all += text(arguments) + " "), ...);
    return all;
}

// The routine of slot `Slot` in table `Table`: records its call and
// returns 100 * Table + Slot.
template <int Table, int Slot>
struct Recorder {
    // Being a template lets one body fit slots of different prototypes: the parameter types are
    // deduced from the table member it initializes.
    template <class... Arguments>
    static int routine(Arguments... arguments)
    {
        last = {Slot, texts(arguments...)};
        return 100 * Table + Slot;
    }
};

template <int Table, int... Slots>
ZRG4_XFERS make_table(std::integer_sequence<int, Slots...>)
{
    // The slots expand as 0 to 20 in order, so a member's position in the table is its slot
    // number.
    return ZRG4_XFERS{Recorder<Table, Slots>::routine...};
}

const ZRG4_XFERS first = make_table<1>(std::make_integer_sequence<int, 21>());
const ZRG4_XFERS second = make_table<2>(std::make_integer_sequence<int, 21>());

short indicator;
int variable;
// Const, so a call passing its address compiles only if the entry point takes a pointer to const.
const int given = 5;
// Borrowed storage: the recorders print this address and read nothing through it.
SQLDA *const sqlda = reinterpret_cast<SQLDA *>(&variable);

struct Case {
    int slot;
    std::function<int()> call;
    std::string arguments;
    int count;   // the arguments the slot takes
};

const Case cases[] = {
    {0, [] { return ZRG4acArrayClear(11); }, texts(11), 1},
    {1, [] { return ZRG4bpByrefParam(&indicator, 1, 30, 4, &variable, "b"); },
     texts(&indicator, 1, 30, 4, &variable, "b"), 6},
    {2, [] { return ZRG4ccCallComp(); }, "", 0},
    {3, [] { return ZRG4chkobj(7, 3, 2, 1); }, texts(7, 3, 2, 1), 4},
    {4, [] { return ZRG4drDelRow(7, 2); }, texts(7, 2), 2},
    {5, [] { return ZRG4fdFillDscr(7, 3, sqlda); }, texts(7, 3, sqlda), 3},
    {6, [] { return ZRG4gaGetAttr(&indicator, 1, 30, 4, &variable, "a"); },
     texts(&indicator, 1, 30, 4, &variable, "a"), 6},
    {7, [] { return ZRG4ggGetGlobal(&indicator, 1, 30, 4, &variable, "g", 9); },
     texts(&indicator, 1, 30, 4, &variable, "g", 9), 7},
    {8, [] { return ZRG4grGetRow(&indicator, 1, 30, 4, &variable, 7, 2); },
     texts(&indicator, 1, 30, 4, &variable, 7, 2), 7},
    {9, [] { return ZRG4i4Inq4GL(&indicator, 1, 30, 4, &variable, 7, -1); },
     texts(&indicator, 1, 30, 4, &variable, 7, -1), 7},
    {10, [] { return ZRG4icInitCall("p", 1); }, texts("p", 1), 2},
    {11, [] { return ZRG4irInsRow(7, 2, 8, 3, 1); }, texts(7, 2, 8, 3, 1), 5},
    {12, [] { return ZRG4rrRemRow(7, 2); }, texts(7, 2), 2},
    {13, [] { return ZRG4rvRetVal(&indicator, 1, 30, 4, &variable); },
     texts(&indicator, 1, 30, 4, &variable), 5},
    {14, [] { return ZRG4s4Set4GL(7, 6, &indicator, 1, 30, 4, &given); },
     texts(7, 6, &indicator, 1, 30, 4, &given), 7},
    {15, [] { return ZRG4saSetAttr("a", &indicator, 1, 30, 4, &given); },
     texts("a", &indicator, 1, 30, 4, &given), 6},
    {16, [] { return ZRG4seSendEvent(7); }, texts(7), 1},
    {17, [] { return ZRG4sgSetGlobal("g", &indicator, 1, 30, 4, &given); },
     texts("g", &indicator, 1, 30, 4, &given), 6},
    {18, [] { return ZRG4srSetRow(7, 2, 8); }, texts(7, 2, 8), 3},
    {19, [] { return ZRG4udUseDscr(3, 1, sqlda); }, texts(3, 1, sqlda), 3},
    {20, [] { return ZRG4vpValParam("v", &indicator, 1, 30, 4, &given); },
     texts("v", &indicator, 1, 30, 4, &given), 6},
};

// Counts arguments by their trailing blanks, which works as long as no string argument in the
// cases contains a blank.
size_t blanks(const std::string &arguments)
{
    return static_cast<size_t>(std::count(arguments.begin(), arguments.end(), ' '));
}

TEST(FourGlForwarders, WithoutATableEveryEntryFailsAndCallsNothing)
{
    ZRG4xfers_proto(nullptr);
    for (const Case &c : cases) {
        // Back to slot -1, so a record left by an earlier call cannot pass for this one's.
        last = {};
        EXPECT_EQ(c.call(), -1) << c.slot;
        EXPECT_EQ(last.slot, -1) << c.slot;
    }
}

TEST(FourGlForwarders, EachEntryCallsItsSlotWithItsArgumentsInOrder)
{
    EXPECT_EQ(ZRG4xfers_proto(&first), &first);
    for (const Case &c : cases) {
        last = {};
        // Slot 7 of the first table gives 107; the second table, registered below, gives 207.
        EXPECT_EQ(c.call(), 100 + c.slot) << c.slot;
        EXPECT_EQ(last.slot, c.slot);
        EXPECT_EQ(last.arguments, c.arguments) << c.slot;
        EXPECT_EQ(blanks(last.arguments), static_cast<size_t>(c.count)) << c.slot;
    }
    EXPECT_EQ(ZRG4xfers_proto(&second), &second);
    for (const Case &c : cases)
        EXPECT_EQ(c.call(), 200 + c.slot) << c.slot;
    ZRG4xfers_proto(nullptr);
}

}  // namespace

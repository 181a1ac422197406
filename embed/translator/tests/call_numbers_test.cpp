// The call numbers of call_numbers.h: each names the routine that its
// number indexes in the call tables.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "codegen/codegen.h"

namespace {

// Checks a list of call numbers against the two generator tables, gen_calls and gen_sqlcalls. A
// list entry pairs a number with its own spelling, routine_at() fetches the table's name for that
// number, and upper() brings the name to capitals before the two are compared. A row inserted or
// moved in a table without its constant shows up here as a wrong name.
struct NamedCall {
    int32_t number;
    const char *name;
};

// The # operator takes the argument as spelled, so the text stays "ZRFLUSH" even if the constant
// is itself a macro.
#define NAMED_CALL(number) {number, #number}
constexpr NamedCall kNamedCalls[] = {
    NAMED_CALL(ZRFLUSH),
    NAMED_CALL(ZRNEXEC),
    NAMED_CALL(ZRNEXTGET),
    NAMED_CALL(ZRPUTDOMIO),
    NAMED_CALL(ZRGETDOMIO),
    NAMED_CALL(ZRRETINIT),
    NAMED_CALL(ZRSEXEC),
    NAMED_CALL(ZRSYNCUP),
    NAMED_CALL(ZRWRITIO),
    NAMED_CALL(ZRXACT),
    NAMED_CALL(ZRVARSTRIO),
    NAMED_CALL(ZRLQSSSETSQLIO),
    NAMED_CALL(ZRLQISINQSQLIO),
    NAMED_CALL(ZRLQSHSETHANDLER),
    NAMED_CALL(ZRBREAK),
    NAMED_CALL(ZREQIQIO),
    NAMED_CALL(ZRERRTEST),
    NAMED_CALL(ZRUTSYS),
    NAMED_CALL(ZREXEXEC),
    NAMED_CALL(ZREXDEFINE),
    NAMED_CALL(ZRENDFRM),
    NAMED_CALL(ZRENDNEST),
    NAMED_CALL(ZRTDATEND),
    NAMED_CALL(ZRTUNEND),
    NAMED_CALL(QAPRINTF),
    NAMED_CALL(ZRCSRETRIEVE),
    NAMED_CALL(ZRCSOPEN),
    NAMED_CALL(ZRCSQUERY),
    NAMED_CALL(ZRCSGETIO),
    NAMED_CALL(ZRCSCLOSE),
    NAMED_CALL(ZRCSDELETE),
    NAMED_CALL(ZRCSERETRIEVE),
    NAMED_CALL(ZRCSERPLACE),
    NAMED_CALL(ZRCSRDO),
    NAMED_CALL(ZRPUTCTRL),
    NAMED_CALL(ZRLQPRIPROCINIT),
    NAMED_CALL(ZRLQPRVPROCVALIO),
    NAMED_CALL(ZRLQPRSPROCSTATUS),
    NAMED_CALL(ZRLQPRVPROCGTTPARM),
    NAMED_CALL(ZRLQESEVSTAT),
    NAMED_CALL(ZRLQLDH_LODATAHANDLER),
    NAMED_CALL(ZRLQLGD_LOGETDATA),
    NAMED_CALL(ZRLQLPD_LOPUTDATA),
    NAMED_CALL(ZRLQLED_LOENDDATA),
    NAMED_CALL(ZRCSDAGET),
    NAMED_CALL(ZRSQCONNECT),
    NAMED_CALL(ZRSQDISCONNECT),
    NAMED_CALL(ZRSQFLUSH),
    NAMED_CALL(ZRSQINIT),
    NAMED_CALL(ZRSQSTOP),
    NAMED_CALL(ZRSQUSER),
    NAMED_CALL(ZRSQPRINT),
    NAMED_CALL(ZRSQMODS),
    NAMED_CALL(ZRSQPARMS),
    NAMED_CALL(ZRSQTPC),
    NAMED_CALL(ZRLQSIDSESSID),
    NAMED_CALL(ZRSQLCDINIT),
    NAMED_CALL(ZRLQCNCONNAME),
    NAMED_CALL(ZRSQEXIMMED),
    NAMED_CALL(ZRSQEXSTMT),
    NAMED_CALL(ZRSQDAIN),
    NAMED_CALL(ZRSQPREPARE),
    NAMED_CALL(ZRSQDESCRIBE),
};
#undef NAMED_CALL

// The GEN_SECOND_TABLE bit picks the table and is masked off to leave the index. Nothing checks
// the range, so the number must belong to an existing row.
const char *routine_at(int32_t number)
{
    if ((number & GEN_SECOND_TABLE) != 0)
        return gen_sqlcalls[number & ~GEN_SECOND_TABLE].g_name;
    return gen_calls[number].g_name;
}

std::string upper(const char *text)
{
    // A null name becomes the empty string, so such a row fails the comparison instead of
    // constructing a string from null.
    std::string result = text != nullptr ? text : "";
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

TEST(CallNumbers, EachNamesTheRoutineItIndexes)
{
    for (const NamedCall &call : kNamedCalls)
        EXPECT_EQ(upper(routine_at(call.number)), call.name) << call.number;
}

TEST(CallNumbers, TheSecondPutdomioRowIsTheSameRoutineAsTheFirst)
{
    // The numbers must differ, or the name check below would only repeat the one for ZRPUTDOMIO.
    EXPECT_NE(ZRPUTDOMIO_SECOND, ZRPUTDOMIO);
    EXPECT_EQ(upper(routine_at(ZRPUTDOMIO_SECOND)), "ZRPUTDOMIO");
}

}  // namespace

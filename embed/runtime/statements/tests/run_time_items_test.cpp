// INQUIRE_SQL and SET_SQL on hand-made sessions: the item tables, names
// looked up, errors of unknown names, host types and values, the handler
// slots, SET actions on sessions, modes, traces and files; the descriptor
// entry a column fills; and the PARAM item parser.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "embed_host_values.h"
#include "embed_items.h"
#include "embed_statements.h"
#include "eqsqlda.h"
#include "tests/error_fixture.h"
#include "tests/message_texts.h"

namespace {

// Only the address of this routine matters: the handler test casts it to the slot type and
// compares pointers, and nothing here calls it through a slot.
int32_t handler_one() { return 1; }

class RunTimeItems : public ErrorRoad {
protected:
    // The traces sit in the global block that ZRglbcb points to, so what one test leaves there
    // would meet the next one. They are cleared first, while ZRglbcb is still as the test left it,
    // and the base teardown comes last.
    void TearDown() override
    {
        // Each record is closed, its name is freed, and then the whole record is overwritten with
        // an empty one, so that no stale file or name pointer remains. The file name test relies
        // on this to close its temporary file.
        for (ZR_TRACE_RECORD *trace : {&ZRglbcb->lg_qry_trace, &ZRglbcb->lg_gca_trace, &ZRglbcb->lg_svr_trace}) {
            if (trace->tr_file != nullptr)
                std::fclose(trace->tr_file);
            if (trace->tr_file_name != nullptr)
                MEfree(trace->tr_file_name);
            *trace = ZR_TRACE_RECORD{};
        }
        // The errormode test ends with ZRret_err installed as the error function, so the setting
        // is given up here and not left to later tests.
        ZRseterr(nullptr);
        ErrorRoad::TearDown();
    }
    // SET of an integer item from a 4-byte variable.
    static void set_integer(int item, int32_t value)
    {
        // The null is the indicator, and the 1 says that the last argument is the address of the
        // value. With 0 there the pointer itself carries the number, as the test of integer
        // lengths shows.
        ZRLQssSetSqlio(item, nullptr, 1, ZR_HT_INTEGER, 4, &value);
    }
    static void set_text(int item, const char *value)
    {
        // A C string goes in with length 0, so its end is found by its NUL.
        ZRLQssSetSqlio(item, nullptr, 1, ZR_HT_CSTRING, 0, value);
    }
    static std::string inquire_text(int item)
    {
        // The start text tells "wrote an empty string" from "wrote nothing": a call that leaves
        // the variable alone returns "untouched". Length 63 leaves the last of the 64 bytes for
        // the NUL.
        char text[64] = "untouched";
        ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, 63, text, item);
        return text;
    }
    static int32_t inquire_integer(int item)
    {
        // The odd start value plays the same part for integers: getting -12345 back means that the
        // inquiry stored nothing, while 0 means that it stored a zero.
        int32_t value = -12345;
        ZRLQisInqSqlio(nullptr, 1, ZR_HT_INTEGER, 4, &value, item);
        return value;
    }
};

TEST_F(RunTimeItems, TheTablesHoldTheirItemsInOrderEndedByZeros)
{
    std::vector<std::string> set, inquire;
    // Both walks stop at the first null name, so the end entry is not counted. With 27 names
    // counted, index 27 is the end entry, which is why it can be read below.
    for (const ZR_ITEM_ENTRY *e = ZRLQsetItems; e->it_name != nullptr; ++e)
        set.push_back(e->it_name);
    for (const ZR_ITEM_ENTRY *e = ZRLQinquireItems; e->it_name != nullptr; ++e)
        inquire.push_back(e->it_name);
    ASSERT_EQ(set.size(), 27u);
    ASSERT_EQ(inquire.size(), 32u);
    // Positions are pinned as well as sizes, so an item added or moved before these places fails
    // here, and the numbers must then be changed with the table.
    EXPECT_EQ(set[15], "printtrace");
    EXPECT_EQ(set[16], "programquit");
    EXPECT_EQ(ZRLQsetItems[27].it_code, 0);
    EXPECT_EQ(ZRLQinquireItems[32].it_type, 0);
    EXPECT_EQ(ZRLQinquireItems[22].it_code, ZR_ITEM_OBJECT_KEY_VALUE);
    EXPECT_EQ(ZRLQinquireItems[22].it_type, ZR_ITEM_OBJECT_KEY);
}

TEST_F(RunTimeItems, HandlersLandInTheirSlotsAndANullRoutineRemovesThem)
{
    const auto routine = reinterpret_cast<ZR_HANDLER_ROUTINE>(handler_one);
    // Five kinds are set, and five different slots must then hold the routine. Clearing kind 5
    // afterwards must empty the message slot and leave the error slot as it was.
    for (int kind : {1, 4, 5, 12, 14})
        ZRLQshSetHandler(kind, routine);
    ZRLQshSetHandler(3, nullptr);   // ignored
    const ZR_LBQ_GLOBAL &g = *ZRglbcb;
    EXPECT_EQ(reinterpret_cast<void *>(g.lg_error_handler), reinterpret_cast<void *>(handler_one));
    EXPECT_EQ(reinterpret_cast<void *>(g.lg_event_handler), reinterpret_cast<void *>(handler_one));
    EXPECT_EQ(reinterpret_cast<void *>(g.lg_message_handler), reinterpret_cast<void *>(handler_one));
    EXPECT_EQ(reinterpret_cast<void *>(g.lg_copy_handler), reinterpret_cast<void *>(handler_one));
    EXPECT_EQ(reinterpret_cast<void *>(g.lg_prompt_handler), reinterpret_cast<void *>(handler_one));
    ZRLQshSetHandler(5, nullptr);
    EXPECT_EQ(g.lg_message_handler, nullptr);
    EXPECT_NE(g.lg_error_handler, nullptr);
}

TEST_F(RunTimeItems, AnUnknownInquireNameIsReportedInEitherLanguage)
{
    int32_t value = 0;
    // No SQLCA has been given yet, so ZRerrtest returns the local number E_LQ00A0 itself.
    ZReqiqio(nullptr, 1, ZR_HT_INTEGER, 4, &value, "bogus");
    EXPECT_EQ(ZRerrtest(), static_cast<int>(E_LQ00A0_INQUIRE_NAME));

    ZRSQLCA area = fresh_area();
    // Once ZRsqInit has taken an SQLCA, the same mistake is told the other way round: ZRerrtest
    // and the negated sqlcode carry the generic number, and the local one moves to sqlerrd[0].
    ZRsqInit(&area);
    ZReqiqio(nullptr, 1, ZR_HT_INTEGER, 4, &value, "bogus");
    EXPECT_EQ(area.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(area.sqlerrd[0], static_cast<int>(E_LQ00A0_INQUIRE_NAME));
    EXPECT_EQ(ZRerrtest(), ZR_GE_BAD_STATEMENT);
}

TEST_F(RunTimeItems, NamesAreTrimmedAndLowerCasedAndSetByNameChecksTheHostType)
{
    session_->lq_rowcount = 42;
    session_->lq_proc_return = 0;
    int32_t value = 0;
    // The name has blanks on both sides and mixed case, and must still find the rowcount item.
    ZReqiqio(nullptr, 1, ZR_HT_INTEGER, 4, &value, " RowCount ");
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ZRerrtest(), 0);
    // This entry takes no indicator argument. The variable still holds 42 from the call before, so
    // reading 0 shows that the item was really stored.
    ZReqinq(1, ZR_HT_INTEGER, 4, &value, "zrret");
    EXPECT_EQ(value, 0);
    session_->lq_error.err_text = owned_text("E_XX0001 it failed");
    char text[40] = "";
    ZReqiqio(nullptr, 1, ZR_HT_CSTRING, 39, text, "errortext");
    EXPECT_STREQ(text, "E_XX0001 it failed");
    session_->lq_error.err_number = 0;

    ZReqstio("no_such_item", nullptr, 1, ZR_HT_INTEGER, 4, &value);
    // Without an SQLCA the pair is local number first, generic second. The test of refusals below,
    // which has one, expects the reverse order.
    EXPECT_EQ(error_numbers(), std::make_pair(static_cast<int32_t>(E_LQ00A1_SET_NAME), ZR_GE_BAD_STATEMENT));
    // The name is known but a string is no host type for rowcount, so the error is about the type,
    // and the count must stay 42.
    ZReqstio("rowcount", nullptr, 1, ZR_HT_CSTRING, 0, "7");
    EXPECT_EQ(error_numbers(), std::make_pair(static_cast<int32_t>(E_LQ00A2_ITEM_TYPE), ZR_GE_CONVERSION));
    EXPECT_EQ(session_->lq_rowcount, 42);
    // A whole value passes on: a type 44 integer descriptor.
    int32_t seven = 7;
    // The descriptor points to seven and describes it as a 4-byte integer, so rowcount becomes 7
    // through its data pointer, not through the host length, which is 0.
    DB_DATA_VALUE dbv{&seven, 4, DB_INT_TYPE, 0};
    ZReqset("ROWCOUNT", 1, ZR_HT_DBV, 0, &dbv);
    EXPECT_EQ(ZRtuples(), 7);
    // ... but not for an item no whole value sets.
    ZRLQssSetSqlio(ZR_ITEM_SAVEPASSWORD, nullptr, 1, ZR_HT_DBV, 0, &dbv);
    // The local number is the one for an unknown name, but the generic one is the conversion
    // error, which tells this case from "no_such_item" above.
    EXPECT_EQ(error_numbers(), std::make_pair(static_cast<int32_t>(E_LQ00A1_SET_NAME), ZR_GE_CONVERSION));
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_SAVEPASSWORD, 0);
    // A first argument of 1 stores the second and returns it. With 0 the second argument is
    // ignored and the stored 99 comes back.
    EXPECT_EQ(ZRerrnum(1, 99), 99);
    EXPECT_EQ(ZRerrnum(0, 0), 99);
}

TEST_F(RunTimeItems, SetActsOnTheErrorModesSessionsAndValues)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // The value is accepted in capitals and reads back in lower case.
    ZRLQssSetSqlio(ZR_ITEM_ERRORTYPE, nullptr, 1, ZR_HT_CSTRING, 0, "DBMSERROR");
    EXPECT_EQ(inquire_text(ZR_ITEM_ERRORTYPE), "dbmserror");
    ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 1, ZR_HT_INTEGER, 4, nullptr);
    // While errortype is "dbmserror", sqlcode holds the negated local number and sqlerrd[0] the
    // generic one. A null address with the by-address flag set is used to raise the error.
    EXPECT_EQ(area.sqlcode, -static_cast<int32_t>(E_LQ0010_NULL_ADDRESS));
    EXPECT_EQ(area.sqlerrd[0], ZR_GE_BAD_STATEMENT);
    // The refusals below expect the generic number first, so the error type has to be put back
    // before the loop.
    set_text(ZR_ITEM_ERRORTYPE, "genericerror");
    EXPECT_EQ(inquire_text(ZR_ITEM_ERRORTYPE), "genericerror");

    // One row is a SET that must fail. The text flag picks the setter; for an integer item the
    // value string is turned into a number first.
    struct Refusal {
        int item;
        bool text;
        const char *value;
        int32_t number;
        int32_t generic;
    };
    const Refusal refusals[] = {
        {ZR_ITEM_ERRORTYPE, true, "bogus", E_LQ00A3_ITEM_VALUE, ZR_GE_BAD_STATEMENT},
        {ZR_ITEM_SESSION, false, "99", E_LQ00BE_NO_SESSION_ID, ZR_GE_BAD_STATEMENT},
        {ZR_ITEM_CONNECTION_NAME, true, "nosuch", E_LQ0042_NO_CONNECTION_NAME, ZR_GE_BAD_STATEMENT},
        {ZR_ITEM_COLUMNTYPE, false, "22", E_LQ00E5_NOT_IN_HANDLER, ZR_GE_BAD_STATEMENT},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.item);
        // The SQLCA is started afresh for each row, so that the numbers checked belong to this
        // row's SET and not to the one before.
        ZRsqInit(&area);
        if (r.text)
            set_text(r.item, r.value);
        else
            set_integer(r.item, std::stoi(r.value));
        EXPECT_EQ(error_numbers(), std::make_pair(r.generic, r.number));
        EXPECT_EQ(area.sqlcode, -r.generic);
        EXPECT_EQ(area.sqlerrd[0], r.number);
        // A refused session number or connection name must not move the program off its current
        // session.
        EXPECT_EQ(ZRlbqcb, session_);
    }
    // The area still holds the error of the last row, so this check needs the columntype row to
    // stay last in the table.
    EXPECT_NE(sqlerrmc(area).find("SET_SQL(columntype)"), std::string::npos) << sqlerrmc(area);

    // Now the same two items succeed: session 2 is chosen by its number, then the fixture's
    // session is chosen back by its name, "db".
    ZR_LBQ_SESSION *other = make(2, "other");
    set_integer(ZR_ITEM_SESSION, 2);
    EXPECT_EQ(ZRlbqcb, other);
    set_text(ZR_ITEM_CONNECTION_NAME, "db");
    EXPECT_EQ(ZRlbqcb, session_);
    EXPECT_EQ(inquire_text(ZR_ITEM_CONNECTION_NAME), "db");
    EXPECT_EQ(inquire_text(ZR_ITEM_CONNECTION_TARGET), "db");
    EXPECT_EQ(inquire_integer(ZR_ITEM_DIFFARCH), 0);
}

TEST_F(RunTimeItems, IntegerValuesAreReadAtTheirLengthsAndByValue)
{
    // A negative 2-byte value shows that the sign is kept when it is widened: -3 stays -3 and does
    // not become 65533.
    const int16_t two = -3;
    ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 1, ZR_HT_INTEGER, 2, &two);
    EXPECT_EQ(session_->lq_rowcount, -3);
    const int64_t eight = 123456;
    ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 1, ZR_HT_INTEGER, 8, &eight);
    EXPECT_EQ(session_->lq_rowcount, 123456);
    // With the by-address flag at 0 the pointer is the number: the 9 is taken from the pointer's
    // own bits and never followed as an address.
    ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 0, ZR_HT_INTEGER, 4, reinterpret_cast<void *>(intptr_t{9}));
    EXPECT_EQ(session_->lq_rowcount, 9);

    // Both values lie outside the 4-byte range, and their low 32 bits are all zero. Plain
    // truncation would store 0, so a count still at 9 proves that they were refused.
    for (const int64_t wide : {int64_t{1} << 40, -(int64_t{1} << 33)}) {
        ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 1, ZR_HT_INTEGER, 8, &wide);
        EXPECT_EQ(error_numbers(), std::make_pair(static_cast<int32_t>(E_LQ00A4_HOST_CONVERSION), ZR_GE_CONVERSION));
        EXPECT_EQ(session_->lq_rowcount, 9);
    }
    const int32_t three = 3;
    // Three bytes is not an integer length, so it is refused as a conversion error even though the
    // value itself would fit.
    ZRLQssSetSqlio(ZR_ITEM_ROWCOUNT, nullptr, 1, ZR_HT_INTEGER, 3, &three);
    EXPECT_EQ(error_numbers().first, static_cast<int32_t>(E_LQ00A4_HOST_CONVERSION));
    // As the translator writes a constant.
    ZRLQssSetSqlio(ZR_ITEM_PRINTCSR, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(1));
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_PRINTCSR, 0);
}

TEST_F(RunTimeItems, ErrormodeInstallsTheErrorFunction)
{
    set_integer(ZR_ITEM_ERRORMODE, 0);
    EXPECT_EQ(ZRglbcb->lg_error_function, ZRno_err);
    set_integer(ZR_ITEM_ERRORMODE, 1);
    EXPECT_EQ(ZRglbcb->lg_error_function, ZRret_err);
}

TEST_F(RunTimeItems, FileNamesChangeOnlyWhileTheirTraceFileIsClosed)
{
    // The trailing blanks are cut before the name is kept.
    set_text(ZR_ITEM_QRYFILE, "first.log   ");
    ASSERT_NE(ZRglbcb->lg_qry_trace.tr_file_name, nullptr);
    EXPECT_STREQ(ZRglbcb->lg_qry_trace.tr_file_name, "first.log");
    // Any open file will do to make the trace count as open. TearDown closes it.
    ZRglbcb->lg_qry_trace.tr_file = std::tmpfile();
    testing::internal::CaptureStdout();
    set_text(ZR_ITEM_QRYFILE, "second.log");
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(ZRglbcb->lg_qry_trace.tr_file_name, "first.log");
    // The notice on standard output must name both the refused file and the one still in use.
    EXPECT_NE(shown.find("second.log"), std::string::npos) << shown;
    EXPECT_NE(shown.find("first.log"), std::string::npos) << shown;
    EXPECT_EQ(ZRerrtest(), 0);   // not an error of the statement
    // This item belongs to the server trace, whose file is closed, so its name can change although
    // the query trace is open.
    set_text(ZR_ITEM_TRACEFILE, "server.log");
    EXPECT_STREQ(ZRglbcb->lg_svr_trace.tr_file_name, "server.log");
}

TEST_F(RunTimeItems, PrintqryBeforeAnyConnectOnlyRecordsTheWish)
{
    reset();   // no session at all
    // The options start with only the errorqry bit. Exact equality with the printqry bit
    // afterwards shows that setting printqry also clears errorqry.
    ZRglbcb->lg_options = ZR_OPT_ERRORQRY;
    ZRLQssSetSqlio(ZR_ITEM_PRINTQRY, nullptr, 1, ZR_HT_INTEGER, 4, ZRLQint(1));
    EXPECT_EQ(ZRglbcb->lg_options, ZR_OPT_PRINTQRY);
    EXPECT_EQ(ZRglbcb->lg_qry_trace.tr_file, nullptr);
    // With no session these items still store a 0, since the helper would otherwise return its
    // -12345.
    EXPECT_EQ(inquire_integer(ZR_ITEM_DIFFARCH), 0);
    EXPECT_EQ(inquire_integer(ZR_ITEM_SESSION), 0);
}

TEST_F(RunTimeItems, InquireReadsKeysQuerytextAndEventsOnlyWhenTheyExist)
{
    char key[20] = "untouched";
    short indicator = 5;
    // No key has been set, so the indicator goes from 5 to -1 and the variable keeps its text.
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CHAR, 16, key, ZR_ITEM_OBJECT_KEY_VALUE);
    EXPECT_EQ(indicator, -1);
    EXPECT_STREQ(key, "untouched");

    // A key into a C string: its bytes and a NUL, never past the variable.
    for (int i = 0; i < ZR_LOGKEY_SIZE; ++i)
        session_->lq_logkey[i] = static_cast<unsigned char>('A' + i);
    // With 3 in the flags both the object key and the table key can be read, as the next two
    // inquiries do.
    session_->lq_logkey_flags = 3;
    char whole[ZR_LOGKEY_SIZE + 1];
    // Length 0 sets no limit, so all 16 bytes arrive, followed by the NUL that the extra byte of
    // the array is for.
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CSTRING, 0, whole, ZR_ITEM_OBJECT_KEY_VALUE);
    EXPECT_EQ(indicator, 0);
    EXPECT_STREQ(whole, "ABCDEFGHIJKLMNOP");
    char small[6] = "zzzzz";
    // Length 4 counts the NUL: three key bytes and the NUL fill it, and the fifth byte must still
    // be 'z'. The strings compared are given a length of 5 so that the NUL inside does not end
    // them.
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, 4, small, ZR_ITEM_TABLE_KEY_VALUE);
    EXPECT_EQ(std::string(small, 5), std::string("ABC\0z", 5));

    indicator = 0;
    ZRLQisInqSqlio(&indicator, 1, ZR_HT_CSTRING, 20, key, ZR_ITEM_QUERYTEXT);
    EXPECT_EQ(indicator, -1);
    // Unlike the key and the query text, these items do write when there is nothing to tell: the
    // text becomes empty, and the integers below become 0.
    for (int item : {ZR_ITEM_DBEVENTNAME, ZR_ITEM_DBEVENTTEXT, ZR_ITEM_DBEVENTTIME, ZR_ITEM_COLUMNNAME})
        EXPECT_EQ(inquire_text(item), "") << item;
    for (int item : {ZR_ITEM_HIGHSTAMP, ZR_ITEM_LOWSTAMP, ZR_ITEM_ZRRET, ZR_ITEM_COLUMNTYPE, ZR_ITEM_DBEVENTASYNC})
        EXPECT_EQ(inquire_integer(item), 0) << item;
    EXPECT_EQ(inquire_integer(99), -12345);   // no such code: nothing
}

TEST_F(RunTimeItems, ADescriptorEntryTakesTheColumnsTypeLengthAndPaddedName)
{
    ZRSQLDA_DECLARE(area, 1) = {};
    // Room for one entry only, which the second column below is meant to exceed.
    area.sqln = 1;
    auto *da = reinterpret_cast<SQLDA *>(&area);
    // A negative type marks a nullable column. Its length 23 holds one null byte and a 2-byte
    // count, so the entry shows 23 - 1 - 2 = 20.
    DB_DATA_VALUE column{nullptr, 23, -DB_VCH_TYPE, 0};
    EXPECT_EQ(ZRsqdSetSqlvar(0, da, 0, "a", &column), 1);
    EXPECT_EQ(area.sqld, 1);
    EXPECT_EQ(area.sqlvar[0].sqltype, -21);
    EXPECT_EQ(area.sqlvar[0].sqllen, 20);
    EXPECT_EQ(area.sqlvar[0].sqlnamel, 1);
    EXPECT_EQ(std::string(area.sqlvar[0].sqlnamec, 34), "a" + std::string(33, ' '));
    // The second column does not fit, so nothing is stored and 0 is returned, but sqld still goes
    // to 2, which tells the program how many entries it needs.
    EXPECT_EQ(ZRsqdSetSqlvar(0, da, 0, "b", &column), 0);
    EXPECT_EQ(area.sqld, 2);

    struct Described {
        DB_DATA_VALUE column;
        short type, length;
    };
    // The lengths follow from the type: nullable char 11 - 1 = 10, text 42 - 2 = 40, nullable
    // integer 5 - 1 = 4. A decimal gives its precision and scale, 10 * 256 + 2 = 2562, and not its
    // 6 bytes. Date, money and long varchar give 0.
    const Described cases[] = {
        {{nullptr, 10, DB_CHR_TYPE, 0}, 20, 10},     {{nullptr, 11, -DB_CHA_TYPE, 0}, -20, 10},
        {{nullptr, 6, DB_DEC_TYPE, 2562}, 10, 2562}, {{nullptr, 12, DB_DTE_TYPE, 0}, 3, 0},
        {{nullptr, 9, -DB_MNY_TYPE, 0}, -5, 0},      {{nullptr, 2002, DB_LVCH_TYPE, 0}, 22, 0},
        {{nullptr, 42, DB_TXT_TYPE, 0}, 21, 40},     {{nullptr, 12, DB_VBYTE_TYPE, 0}, 24, 10},
        {{nullptr, 8, DB_FLT_TYPE, 0}, 31, 8},       {{nullptr, 5, -DB_INT_TYPE, 0}, -30, 4},
    };
    for (const Described &d : cases) {
        // Going back to 0 makes every case fill entry 0 again, as the descriptor has no other.
        area.sqld = 0;
        DB_DATA_VALUE column_copy = d.column;
        EXPECT_EQ(ZRsqdSetSqlvar(0, da, 1, "", &column_copy), 1);
        EXPECT_EQ(area.sqlvar[0].sqltype, d.type) << d.column.db_datatype;
        EXPECT_EQ(area.sqlvar[0].sqllen, d.length) << d.column.db_datatype;
        // With the third argument at 1 the entry's data pointer is the address of the column
        // descriptor itself, so that descriptor must live as long as the entry is used.
        EXPECT_EQ(area.sqlvar[0].sqldata, reinterpret_cast<char *>(&column_copy));
    }
}

TEST(ParamItems, EachItemGivesItsTypeLengthAndIndicatorOrItsErrorText)
{
    // Here used is the number of characters the parser took, or -1 when the item is refused; type,
    // length and indicator count only when it is positive.
    struct Case {
        const char *item;
        int flags;
        int used;
        int type, length, indicator;
        const char *error;
    };
    // Worked lengths: p(12,3) gives 12 * 256 + 3 = 3075, and v20 gives 20 + 2 = 22 for the count.
    // So v2147483646 overflows an int and is refused, while c2147483647 just fits. Flag 1 turns
    // notrim into length -1, and d is taken only with flag 2. Parsing stops after a whole item, so
    // "i4:%i2 rest" uses 6 characters.
    const Case cases[] = {
        {"p(12,3)", 0, 7, 10, 3075, 0, ""},
        {"i4:%i2 rest", 0, 6, 30, 4, 1, ""},
        {"I2:%I2", 0, 6, 30, 2, 1, ""},
        {"c", 0, 1, 32, 0, 0, ""},
        {"c12)", 0, 3, 32, 12, 0, ""},
        {"v20", 0, 3, 21, 22, 0, ""},
        {"f8", 0, 2, 31, 8, 0, ""},
        {"nat", 0, 3, 30, 4, 0, ""},
        {"t", 0, 1, 3, 0, 0, ""},
        {"notrim", 1, 6, 32, -1, 0, ""},
        {"notrim", 0, 6, 32, 0, 0, ""},
        {"d", 2, 1, 43, 0, 0, ""},
        {"qqq", 0, -1, 0, 0, 0, "%qqq"},
        {"d", 0, -1, 0, 0, 0, "%d"},
        {"i4:dxy", 0, -1, 0, 0, 0, ":dxy"},
        {"i3", 0, -1, 0, 0, 0, "%i3"},
        {"f2", 0, -1, 0, 0, 0, "%f2"},
        {"p(1,", 0, -1, 0, 0, 0, "%p(1,"},
        {"p(123,1)", 0, -1, 0, 0, 0, "%p(123"},
        {"nothing", 0, -1, 0, 0, 0, "%nothin"},
        {"notrim", 2, -1, 0, 0, 0, ""},
        {"c99999999999999999999", 0, -1, 0, 0, 0, "%c999999999999999999"},
        {"v2147483646", 0, -1, 0, 0, 0, "%v2147483646"},
        {"c2147483647", 0, 11, 32, 2147483647, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.flags));
        int type = 0, length = 0, indicator = 0;
        // The error text is at most 20 characters and a NUL; the long row of nines is cut to fit.
        char error[21] = "";
        EXPECT_EQ(ZRParProc(c.item, &type, &length, &indicator, error, c.flags), c.used);
        if (c.used > 0) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(indicator, c.indicator);
        }
        // Checked for good items too, whose error text must stay empty.
        EXPECT_STREQ(error, c.error);
    }
}

TEST(RunTimeItemMessages, EveryNumberHasItsTextInEachLanguage)
{
    // A message number these calls can raise is covered only if it has a row here.
    constexpr MessageText messages[] = {
        {E_LQ001F_BAD_PARAM_ITEM, 1},   {E_LQ0020_TOO_MANY_TARGETS, 1}, {E_LQ0021_NO_TARGET_MEMORY, 0},
        {E_LQ0042_NO_CONNECTION_NAME, 1}, {E_LQ0058_CURSOR_NOT_OPEN, 2},  {E_LQ006B_NO_INDICATOR, 1},
        {E_LQ006C_NO_DATA, 1},           {E_LQ006D_NO_DESCRIPTION, 0}, {E_LQ006E_NO_DESCRIPTOR, 0},
        {E_LQ006F_NOT_SELECT, 0},        {E_LQ00A0_INQUIRE_NAME, 1},   {E_LQ00A1_SET_NAME, 1},
        {E_LQ00A2_ITEM_TYPE, 1},         {E_LQ00A3_ITEM_VALUE, 2},     {E_LQ00A4_HOST_CONVERSION, 0},
        {E_LQ00A5_TRACE_FILE_OPEN, 2},   {E_LQ00BE_NO_SESSION_ID, 1},  {E_LQ00E5_NOT_IN_HANDLER, 1},
    };
    expect_message_texts(messages);
}

}  // namespace

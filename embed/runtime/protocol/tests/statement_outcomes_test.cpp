// What a statement leaves for the program, with a scripted peer as the
// server: a server message gives code 700 with its number and text; a
// server error under ZRno_err without an SQLCA is recorded and nothing is
// printed; of two errors in one statement the SQLCA keeps the first unless
// an error handler takes them; the SQLSTATE variable shows "02000" when no
// row qualified; and the next statement starts from a clean area.
#include <gtest/gtest.h>

#include <string>

#include <cmnutil/sqlstate.h>

#include "../../tests/captured_stdout.h"
#include "connect_session_fixture.h"

extern "C" {
ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function);
int32_t ZRno_err(int32_t *number);
}

namespace {

using testpeer::Step;

// A statement answered with the error elements `elements`.
testpeer::Script failed_with(const std::vector<golden::Element> &elements)
{
    return {Step::expect(GCA_QUERY), Step::send(GCA_ERROR, golden::errors(elements)),
            Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))};
}

const golden::Element kMissingTable{ss_encode("42500"), 0, 2753, {"table 'nosuch' does not exist"}};
const golden::Element kDuplicate{ss_encode("23505"), 0, 4500, {"duplicate key in table 't'"}};

class Outcomes : public connect_testing::ConnectStatement {
protected:
    std::string sqlerrmc() const
    {
        return std::string(sqlca_.sqlerrmc, static_cast<std::size_t>(sqlca_.sqlerrml));
    }

    static std::string sqlstate() { return std::string(ZRglbcb->lg_sqlstate, 5); }
};

TEST_F(Outcomes, AServerMessageGivesCode700WithItsNumberAndText)
{
    testpeer::Peer &p = peer({Step::expect(GCA_QUERY),
                              Step::send(GCA_ERROR, golden::errors({{ss_encode("00000"), 1, 5001,
                                                                    {"order 17 shipped"}}})),
                              Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    {
        CapturedStdout out;
        sql("execute procedure ship");
        EXPECT_EQ(out.text(), "");   // the SQLCA takes it
    }
    EXPECT_EQ(sqlca_.sqlcode, 700);
    EXPECT_EQ(sqlca_.sqlerrd[0], 5001);
    EXPECT_EQ(sqlerrmc(), "order 17 shipped");
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);   // a message is no error
    CapturedStdout out;
    ZRsqPrint(&sqlca_);
    EXPECT_EQ(out.text(), "MESSAGE 5001: order 17 shipped\n");
    received(p);
}

TEST_F(Outcomes, UnderZRnoErrAServerErrorWithoutAnSqlcaIsRecordedAndNotPrinted)
{
    testpeer::Peer &p = peer(failed_with({kMissingTable}));
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    static int after_errors;
    after_errors = 0;
    ZRLIBQgdata->gd_after_error = [] { ++after_errors; };
    ZRseterr(ZRno_err);
    CapturedStdout out;
    ZRwritio(0, nullptr, 1, 32, 0, "select a from nosuch");   // DRAL, as front-end code
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(after_errors, 0);
    EXPECT_EQ(ZRerrtest(), 2753);
    EXPECT_EQ(ZRlbqcb->lq_error.err_other, 31000);
    received(p);
}

TEST_F(Outcomes, TheFirstErrorOfAStatementStaysUnlessAHandlerTakesThem)
{
    testpeer::Script script = failed_with({kMissingTable, kDuplicate});
    const testpeer::Script second = failed_with({kMissingTable, kDuplicate});
    script.insert(script.end(), second.begin(), second.end());
    testpeer::Peer &p = peer(script);
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);

    sql("insert into t select * from nosuch");
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2753);
    EXPECT_NE(sqlerrmc().find("nosuch"), std::string::npos) << sqlerrmc();
    EXPECT_EQ(sqlstate(), "42500");

    static int handled;
    handled = 0;
    ZRglbcb->lg_error_handler = []() -> int32_t { return ++handled; };
    sql("insert into t select * from nosuch");
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(sqlca_.sqlcode, -40200);
    EXPECT_EQ(sqlca_.sqlerrd[0], 4500);
    EXPECT_NE(sqlerrmc().find("duplicate"), std::string::npos) << sqlerrmc();
    EXPECT_EQ(sqlstate(), "42500");   // the first failure state stays
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    received(p);
}

TEST_F(Outcomes, NoQualifyingRowShowsInTheSqlstateVariableAndTheNextAreaIsClean)
{
    testpeer::Script script = failed_with({kMissingTable});
    script.push_back(Step::expect(GCA_QUERY));
    script.push_back(Step::send(GCA_RESPONSE, golden::response(0, 0)));
    testpeer::Peer &p = peer(script);
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    char state[6] = "xxxxx";

    ZRsqGdInit(32, state);
    sql("select a from nosuch");
    EXPECT_STREQ(state, "42500");
    EXPECT_GT(sqlca_.sqlerrml, 0);

    ZRsqGdInit(32, state);
    sql("update t set a = 1 where id = 99");
    EXPECT_STREQ(state, "02000");
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(sqlca_.sqlerrd[2], 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0);
    EXPECT_EQ(sqlca_.sqlerrml, 0);
    EXPECT_EQ(std::string(sqlca_.sqlerrmc, 70), std::string(70, ' '));
    EXPECT_EQ(std::string(&sqlca_.sqlwarn.sqlwarn0, 8), std::string(8, ' '));
    received(p);
}

}  // namespace

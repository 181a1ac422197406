// A check's list of a database column's values against the stand-in
// server: a tool session on a database whose parts(partno integer) holds
// 1, 2 and NULL, forms built in code whose field is checked against the
// column, the list the parse loads, the values the check lets through, and
// the statements a syntax-only parse or a refused name does not send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "fe_session.h"
#include "form_builder.h"
#include "recorded_errors.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;
using Values = std::vector<std::string>;

class ColumnListsServer : public ToolSessionServer {
protected:
    void SetUp() override
    {
        ToolSessionServer::SetUp();
        ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
        for (const char *statement : {"create table parts (partno integer)", "insert into parts values (1)",
                                      "insert into parts values (2)", "insert into parts values (null)",
                                      "create table blobs (b byte(4))", "commit"})
            ASSERT_EQ(run(statement), 0) << statement;
        tag_ = FEbegintag();
    }

    void TearDown() override
    {
        FDsetparse(0);
        FEendtag();
        ZRUGtagFree(tag_);
        FEtmz_exit();
        ToolSessionServer::TearDown();
    }

    // A form whose field `spec` has the check `text`, completed: 1 done.
    int32_t complete(const FieldSpec &spec, const char *text)
    {
        field_ = simple_field(spec, 0);
        FDgettype(field_)->flvalstr = FEsalloc(text);
        FRAME *frame = frame_of("lists", {field_});
        ZRFDsgvSetGetlistVar(0);
        return FDcrfrm(&frame);
    }

    // The list the field's check tests against, or null.
    const VL_LIST *list() const
    {
        const auto *root = static_cast<const VL_NODE *>(FDgettype(field_)->flvalchk);
        return root != nullptr && root->vl_kind == VL_INLIST ? root->vl_right.list : nullptr;
    }

    // The list's elements as the integers they hold, "null" for a NULL.
    Values elements() const
    {
        Values values;
        for (const VL_ELEMENT *e = list()->vl_first; e != nullptr; e = e->vle_next) {
            const DB_DATA_VALUE &v = e->vle_value;
            const auto *bytes = static_cast<const unsigned char *>(v.db_data);
            int32_t number = 0;
            std::memcpy(&number, bytes, sizeof number);
            values.push_back(v.db_datatype < 0 && (bytes[v.db_length - 1] & 1) != 0 ? "null"
                                                                                     : std::to_string(number));
        }
        return values;
    }

    // Whether the check lets the value `text` through.
    bool accepts(const char *text)
    {
        put(simple(field_)->flval.fldata, text);
        return vl_evalfld(&simple(field_)->fltype) == 1;
    }

    static Codes codes_shown()
    {
        Codes codes;
        for (const std::string &text : errors_shown)
            codes.push_back(text.substr(text.find("E_"), 8));
        errors_shown.clear();
        return codes;
    }

    RecordedErrors recorded_;
    FIELD *field_ = nullptr;

private:
    FE_TAG tag_ = 0;
};

const FieldSpec kCode{"code", DB_INT_TYPE, 4, "i6", 6};
const FieldSpec kRatio{"ratio", DB_FLT_TYPE, 8, "f8.2", 8};

TEST_F(ColumnListsServer, TheColumnsValuesAreLoadedAndANullRowNeverMatches)
{
    const struct {
        FieldSpec field;
        const char *check;
        const char *select;   // as the server's log shows it
        std::vector<std::pair<const char *, bool>> values;
    } cases[] = {
        {kCode, "code in parts.partno", "SELECT partno FROM parts WHERE 1 = 1",
         {{"2", true}, {"1", true}, {"3", false}, {"0", false}}},
        {kCode, "code in fred.parts.partno", "SELECT partno FROM fred.parts WHERE 1 = 1", {{"2", true}, {"3", false}}},
        {kCode, "code in \"parts\".\"partno\"", "SELECT \\\"partno\\\" FROM \\\"parts\\\" WHERE 1 = 1",
         {{"1", true}, {"3", false}}},
        // The column's values are converted for a float field at load time.
        {kRatio, "ratio in parts.partno", "SELECT partno FROM parts WHERE 1 = 1", {{"2", true}, {"2.5", false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.check);
        const std::size_t before = sent().size();
        ASSERT_EQ(complete(c.field, c.check), 1) << testing::PrintToString(codes_shown());
        EXPECT_NE(ZRFDggvGetGetlistVar(), nullptr);
        // The column is selected whole, and the form layer commits what the
        // load opened.
        const Sent statements = sent_since(before);
        EXPECT_NE(std::find(statements.begin(), statements.end(), c.select), statements.end())
            << testing::PrintToString(statements);
        EXPECT_EQ(statements.back(), "GCA_COMMIT");
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(list()->vl_lflags, VL_LIST_FROM_DATABASE);
        if (c.field.datatype == DB_INT_TYPE) {
            EXPECT_EQ(elements(), (Values{"1", "2", "null"}));
        }
        for (const auto &[value, accepted] : c.values) {
            SCOPED_TRACE(value);
            EXPECT_EQ(accepts(value), accepted);
            EXPECT_EQ(codes_shown(), accepted ? Codes{} : Codes{"E_FD2198"});
        }
    }
}

TEST_F(ColumnListsServer, ASyntaxOnlyParseQueriesNothing)
{
    FDsetparse(1);
    const std::size_t before = sent().size();
    ASSERT_EQ(complete(kCode, "code in fred.parts.partno"), 1) << testing::PrintToString(codes_shown());
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(ZRFDggvGetGetlistVar(), nullptr);
    EXPECT_EQ(sent_since(before), Sent{});
}

TEST_F(ColumnListsServer, ABadNameOrAMissingTableOrColumnIsRefused)
{
    const struct {
        const char *check;
        Codes codes;
        const char *told;   // in the first report
        bool queried;
    } cases[] = {
        {"code in \"\".partno", {"E_VL0027", "E_FD1F49"}, "'\"\"' is not a valid table name", false},
        {"code in parts.\"\"", {"E_VL0029", "E_FD1F49"}, "'\"\"' is not a valid column name", false},
        {"code in \"\".parts.partno", {"E_VL0028", "E_FD1F49"}, "'\"\"' is not a valid owner name", false},
        {"code in parts.nosuch", {"E_VL000A", "E_FD1F49"}, "Table 'parts' has no column 'nosuch'", true},
        {"code in nosuch.partno", {"E_VL000A", "E_FD1F49"}, "Table 'nosuch' has no column 'partno'", true},
        {"code in dba.parts.partno", {"E_VL000A", "E_FD1F49"}, "Table 'dba.parts' has no column 'partno'", true},
        {"code in blobs.b", {"E_VL0026", "E_FD1F49"}, "Column 'b' of table 'blobs' has type byte(4)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.check);
        const std::size_t before = sent().size();
        EXPECT_EQ(complete(kCode, c.check), 0);
        ASSERT_FALSE(errors_shown.empty());
        EXPECT_NE(errors_shown.front().find(c.told), std::string::npos) << errors_shown.front();
        EXPECT_EQ(codes_shown(), c.codes);
        EXPECT_EQ(sent_since(before).empty(), !c.queried);
        // Nothing is left open on the session.
        EXPECT_EQ(run("select partno from parts"), 0);
    }
}

}  // namespace

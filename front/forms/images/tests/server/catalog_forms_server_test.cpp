// Forms loaded from the catalogs of the stand-in server: from their
// encoded rows, from the text catalogs, the user's or the DBA's, and the
// damaged and inconsistent rows that make a load fail.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "catalog/tests/server/tool_session_fixture.h"
#include "embed_items.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_images.h"
#include "fe_memory.h"
#include "image_support.h"
#include "recorded_errors.h"

namespace {

// The id that ties the object row to the form, trim, field and encoded rows. The damaged rows
// further down spell it as a literal 100, so the two have to change together.
constexpr int32_t kForm = 100;

// One zr_fields row.
struct FieldRow {
    // The place among siblings: qty and items are 0 and 1 in the frame, a and b are 0 and 1 in
    // their table.
    int32_t seq;
    const char *name;
    // In the rows below 0 is a simple field, 1 a table field and 2 a column of a table field.
    int32_t kind;      // fltype
    // The place in the form's whole list of rows, columns included, so the order form runs from 0
    // to 3. The arrival-order case sets it to 0 throughout, together with a total of 0.
    int32_t subseq;
    const char *format = "-i5";
    int32_t datatype = 30;
    int32_t length = 4;
    int32_t width = 5;
    const char *check = "";
    int32_t lines = 1;      // fldatawidth: lines per row of a table field
    int32_t data_line = 2;  // fldatalin
};

// Builds an insert without column names, so the values have to follow the column order of
// zr_fields. One position depends on the kind: a table field puts its lines there, other kinds
// repeat the width. For qty the row starts 0, 'qty', 30, 4, 0, 5, 1, 5, 2, 10, 5, 2; for items the
// eleventh value is 1, from lines, not its width 2.
std::string field_sql(const FieldRow &f)
{
    return "insert into zr_fields values (" + std::to_string(f.seq) + ", '" + f.name + "', " +
           std::to_string(f.datatype) + ", " + std::to_string(f.length) + ", 0, " + std::to_string(f.width) +
           ", 1, " + std::to_string(f.width) + ", 2, 10, " + std::to_string(f.kind == 1 ? f.lines : f.width) + ", " +
           std::to_string(f.data_line) + ", 0, 'T', 0, 0, 0, 0, 0, 0, 0, '', '" + f.format + "', '', '" + f.check +
           "', " + std::to_string(f.kind) + ", " + std::to_string(f.subseq) + ", " + std::to_string(kForm) + ");";
}

// The order form's text-catalog rows: qty, a table field items of two
// columns, and `trims` trim rows of which the frame names two.
std::vector<FieldRow> order_fields()
{
    return {{0, "qty", 0, 0},
            {1, "items", 1, 1, "", 0, 3, 2},
            {0, "a", 2, 2, "c3", 20, 3, 3},
            {1, "b", 2, 3, "c4", 20, 4, 4}};
}

// A frame's dump without what completion sets: the mode and the checksums.
std::string stored_members(const std::string &dump)
{
    // The leading space makes the pattern match a whole key, and the key goes together with its
    // digits: " size=40x10 mode=2 flags=" becomes " size=40x10 flags=". Both sides of a comparison
    // must pass through here.
    return std::regex_replace(dump, std::regex(" (mode|sum)=[0-9]+"), "");
}

// Fixture that fills the catalogs by hand and then loads forms through a session. A test starts
// the session, calls object() to name the form and its owner, adds text_rows(), encoded_rows() or
// both, and calls FDfrcreate.
class CatalogForms : public ToolSessionServer {
protected:
    void SetUp() override
    {
        ToolSessionServer::SetUp();
        tag_ = FEbegintag();
    }
    void TearDown() override
    {
        // The tag is ended before its memory is freed, and the server goes last, in the reverse
        // order of SetUp. Frames made during a test must not be used after this point.
        FEendtag();
        ZRUGtagFree(tag_);
        ToolSessionServer::TearDown();
    }

    // Works on the server's database file directly and not through the session under test, so rows
    // added here are no part of a transaction the test has opened.
    bool sql(const std::string &text) { return dbserver_testing::run_sql(server().database_file("db"), text); }

    void object(const char *owner)
    {
        ASSERT_TRUE(sql("insert into zr_objects values (" + std::to_string(kForm) + ", 1601, 'orders', '" + owner +
                        "', 0, 1, '', 0, '', '', 0, '');"));
    }

    // The text catalogs of the order form.
    void text_rows(const std::vector<FieldRow> &fields = order_fields(), int32_t trims = 2, int32_t total = 4)
    {
        // The zr_forms row names two trims whatever `trims` says, so passing 3 makes the catalogs
        // disagree on purpose. `total` is stored as given too and counts every zr_fields row: qty,
        // items, a and b make 4.
        ASSERT_TRUE(sql("insert into zr_forms values (40, 10, 0, 0, 2, 0, 2, 9, 0, 0, 0, 0, 0, 1, 0, " +
                        std::to_string(total) + ", " + std::to_string(kForm) + ");"));
        for (int32_t i = 0; i < trims; ++i)
            ASSERT_TRUE(sql("insert into zr_trim values (0, " + std::to_string(i) + ", 'Text', 0, 0, 0, 0, " +
                            std::to_string(kForm) + ");"));
        for (const FieldRow &f : fields)
            ASSERT_TRUE(sql(field_sql(f)));
    }

    // The encoded rows of the image of `frame`, cut at 1960 bytes, inserted
    // in the order of `order` (cfseq values).
    void encoded_rows(FRAME *frame, const std::vector<int32_t> &order)
    {
        // Takes the image from the same store the image tests use, so what the server hands back
        // can be compared with the frame it came from.
        const std::vector<uint8_t> image = images_test::stored_image(frame);
        for (int32_t seq : order) {
            const std::size_t from = static_cast<std::size_t>(seq) * 1960;
            // The inner min keeps the unsigned subtraction from wrapping when seq lies past the
            // end. For an image of 5028 bytes, seq 2 starts at 3920 and takes 1108 bytes; seq 3
            // would start at 5880 and take 0.
            const std::size_t size = std::min<std::size_t>(1960, image.size() - std::min(from, image.size()));
            std::string hex;
            for (std::size_t i = 0; i < size; ++i) {
                // Two hex digits and the NUL that snprintf adds.
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02X", image[from + i]);
                hex += pair;
            }
            // Every row repeats the size of the whole image beside its own size. The damaged-rows
            // test relies on this when it adds a row with another total.
            ASSERT_TRUE(sql("insert into zr_encoded_forms values (" + std::to_string(kForm) + ", " +
                            std::to_string(seq) + ", " + std::to_string(size) + ", " + std::to_string(image.size()) +
                            ", X'" + hex + "');"));
        }
    }

    // The order form with a trim long enough for three encoded rows.
    static FRAME *long_form()
    {
        // The plain form is 1032 bytes and fits one row. The longer text takes 4001 bytes with its
        // NUL, padded to 4004, in place of 8, which makes 5028 bytes: rows of 1960, 1960 and 1108.
        FRAME *frame = images_test::order_form();
        frame->frtrim[1]->trmstr = FEsalloc(std::string(4000, 'x').c_str());
        return frame;
    }

    static std::vector<std::string> codes() { return error_codes_shown(); }

    FE_TAG tag_ = 0;
    RecordedErrors recorded_;
};

TEST_F(CatalogForms, EncodedRowsInAnyOrderComeBeforeTheTextCatalogs)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    EXPECT_EQ(ZRFDesEncodeSize(), 1960);
    object("fred");
    // Complete text catalogs are present as well, so the first load has a real choice. Their trims
    // read 'Text', which differs from the encoded form and tells which source was used.
    text_rows();
    FRAME *stored = long_form();
    const std::string expected = images_test::dump(stored);
    // The last row goes in first, so a load that joined the rows as inserted, and not by cfseq,
    // would give a broken image.
    encoded_rows(stored, {2, 0, 1});
    FRAME *frame = FDfrcreate("orders");
    ASSERT_NE(frame, nullptr) << ::testing::PrintToString(codes());
    EXPECT_EQ(stored_members(images_test::dump(frame)), stored_members(expected));
    EXPECT_EQ(frame->frscr, nullptr);
    // The mode is checked here by itself because stored_members has cut it out of the comparison
    // above.
    EXPECT_EQ(frame->frmode, 2);
    EXPECT_NE(frame->frfld[0]->fld_var.flregfld->fltype.flfmt, nullptr);
    EXPECT_EQ(item(ZR_ITEM_TRANSACTION), 0);   // the lookup's transaction committed

    // Without the encoded catalog the text catalogs make the form.
    ASSERT_TRUE(sql("drop table zr_encoded_forms;"));
    frame = FDfrcreate("orders");
    ASSERT_NE(frame, nullptr) << ::testing::PrintToString(codes());
    EXPECT_STREQ(frame->frtrim[1]->trmstr, "Text");
    ASSERT_EQ(frame->frfldno, 2);
    const TABLEFLD *table = frame->frfld[1]->fld_var.fltblfld;
    EXPECT_EQ(table->tfcols, 2);
    EXPECT_STREQ(table->tfflds[1]->flhdr.fldname, "b");
    // The catalog row holds an empty check string, and the loaded field is expected to have a null
    // pointer there, not an empty string.
    EXPECT_EQ(frame->frfld[0]->fld_var.flregfld->fltype.flvalstr, nullptr);
}

TEST_F(CatalogForms, ALoadInsideAnOpenTransactionLeavesItOpen)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    object("fred");
    text_rows();
    ASSERT_TRUE(sql("create table scratch (a integer);"));
    ASSERT_EQ(ZRUIbeginXaction(), 0);
    ASSERT_EQ(run("insert into scratch values (1)"), 0);
    // Confirms that the transaction is open before the load; without this the same check
    // afterwards would prove nothing.
    ASSERT_EQ(item(ZR_ITEM_TRANSACTION), 1);
    ASSERT_NE(FDfrcreate("orders"), nullptr) << ::testing::PrintToString(codes());
    EXPECT_EQ(item(ZR_ITEM_TRANSACTION), 1);
    // The caller's work is still its own to end.
    EXPECT_EQ(ZRUIabortXaction(), 0);
    // The count tells who ended the work: had the load committed, the inserted row would have
    // survived the abort and the count would be 1.
    EXPECT_EQ(column("db", "select count(*) from scratch"), std::vector<std::string>{"0"});
}

TEST_F(CatalogForms, UserWithoutTheFormGetsTheDbas)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    // The form belongs to the DBA alone while the session runs as fred, so the load succeeds only
    // by falling back to the DBA's forms.
    object("dba");
    text_rows();
    ASSERT_NE(FDfrcreate("orders"), nullptr) << ::testing::PrintToString(codes());
    ASSERT_EQ(run("commit"), 0);
    EXPECT_EQ(FDfrcreate("other"), nullptr);
    EXPECT_EQ(codes(), std::vector<std::string>{"E_FD1F41"});
}

// The fallback goes one way: a user without the form gets the DBA's, but the DBA is not given
// fred's, even though the catalog rows are complete.
TEST_F(CatalogForms, DbaWithoutTheFormGetsNoneOfAnotherUser)
{
    ASSERT_EQ(FEtamris("db", "-udba", nullptr), 0);
    object("fred");
    text_rows();
    EXPECT_EQ(FDfrcreate("orders"), nullptr);
    EXPECT_EQ(codes(), std::vector<std::string>{"E_FD1F41"});
}

TEST_F(CatalogForms, DamagedEncodedRowsFailWithoutATextCatalogAttempt)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    object("fred");
    // The text catalogs are valid in every case, so a null frame shows that damaged encoded rows
    // end the load and do not lead to the text catalogs. The exact one-code comparison below also
    // rules out a second error from such an attempt.
    text_rows();
    struct Case {
        const char *row;   // one more zr_encoded_forms row
        const char *code;
    };
    // Each row is form id, cfseq, size, total and bytes. It is added to a sound single row of 1032
    // bytes, so the extra row is the only thing wrong: 1961, for instance, is one byte over the
    // row size of 1960.
    const Case cases[] = {
        {"(100, 0, 4, 1032, X'00000000')", "E_FD1F42"},   // a second first row
        {"(100, -1, 4, 1032, X'00000000')", "E_FQ0009"},
        {"(100, 1, 1961, 1032, X'00')", "E_FQ0009"},
        {"(100, 3, 4, 1032, X'00000000')", "E_FQ0009"},   // past cftotdat
        {"(100, 1, 4, 9999, X'00000000')", "E_FQ0009"},   // another total
    };
    for (const Case &c : cases) {
        // Clears the rows of the case before, so that faults do not add up from one case to the
        // next.
        ASSERT_TRUE(sql("delete from zr_encoded_forms;"));
        encoded_rows(images_test::order_form(), {0});
        ASSERT_TRUE(sql(std::string("insert into zr_encoded_forms values ") + c.row + ";"));
        EXPECT_EQ(FDfrcreate("orders"), nullptr) << c.row;
        EXPECT_EQ(codes(), std::vector<std::string>{c.code}) << c.row;
    }
}

// Each case breaks one rule of otherwise matching text catalogs and names the error expected
// first. A null code marks a case that has to load.
TEST_F(CatalogForms, InconsistentTextCatalogsAreRefused)
{
    struct Case {
        const char *what;
        std::vector<FieldRow> fields;
        int32_t trims;
        int32_t total;
        const char *code;
    };
    std::vector<FieldRow> one_column = order_fields();
    // Drops column b. The case passes a total of 3 to match the rows left, so the count of rows
    // agrees and only the table's own column count is wrong.
    one_column.pop_back();
    std::vector<FieldRow> last_table = {{0, "qty", 0, 0}, {1, "items", 1, 1, "", 0, 3, 2}, {0, "a", 2, 2, "c3", 20, 3, 3}};
    std::vector<FieldRow> wide = order_fields();
    // Index 3 is column b. The table has two columns, so the valid places are 0 and 1, and 2 is
    // the first one outside.
    wide[3].seq = 2;
    std::vector<FieldRow> outside = order_fields();
    // Moves qty to place 7, while a total of 4 allows places 0 to 3.
    outside[0].subseq = 7;
    std::vector<FieldRow> blank_format = order_fields();
    blank_format[0].format = "";
    // With a total of 0 and all places 0 the rows count in the order they arrive. The columns
    // follow their table, and qty comes last but still has to become field 0 by its seq, which is
    // why the check below finds the table at frfld[1].
    std::vector<FieldRow> arrival = {{1, "items", 1, 0, "", 0, 3, 2},
                                     {0, "a", 2, 0, "c3", 20, 3, 3},
                                     {1, "b", 2, 0, "c4", 20, 4, 4},
                                     {0, "qty", 0, 0}};
    const Case cases[] = {
        {"three trim rows", order_fields(), 3, 4, "E_FD1F43"},
        {"one column of two", one_column, 2, 3, "E_FD1F50"},
        {"one column of two, last", last_table, 2, 3, "E_FD1F50"},
        {"a column at its table's count", wide, 2, 4, "E_FD1F51"},
        {"a row outside the work list", outside, 2, 4, "E_FD1F45"},
        {"a blank format", blank_format, 2, 4, "E_FD1F47"},
        {"arrival order", arrival, 2, 0, nullptr},
    };
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    // Dropping the encoded catalog sends every load in this test to the text catalogs.
    ASSERT_TRUE(sql("drop table zr_encoded_forms;"));
    object("fred");
    for (const Case &c : cases) {
        // Only the three text catalogs are emptied. The object row is inserted once and has to
        // stay, or the form would not be found at all.
        ASSERT_TRUE(sql("delete from zr_forms; delete from zr_trim; delete from zr_fields;"));
        text_rows(c.fields, c.trims, c.total);
        FRAME *frame = FDfrcreate("orders");
        if (c.code == nullptr) {
            ASSERT_NE(frame, nullptr) << c.what << ::testing::PrintToString(codes());
            const TABLEFLD *table = frame->frfld[1]->fld_var.fltblfld;
            EXPECT_STREQ(table->tfflds[0]->flhdr.fldname, "a");
            EXPECT_STREQ(table->tfflds[1]->flhdr.fldname, "b");
        } else {
            EXPECT_EQ(frame, nullptr) << c.what;
            const std::vector<std::string> shown = codes();
            ASSERT_FALSE(shown.empty()) << c.what;
            // Only the first code is compared, so a case may report further errors after it. The
            // check for an empty list has to come first, because front() needs an element.
            EXPECT_EQ(shown.front(), c.code) << c.what;
        }
    }
}

}  // namespace

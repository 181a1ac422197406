// The query generator against the stand-in server: master and detail rows
// interleaved through a spill stream, a detail's qualification recorded on
// the first master row and replayed on the others, the texts each form
// writes, cursors, repeat and singleton queries, bad descriptors that leave
// no statement open, failing spill streams, and describing a query.
#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <portlayer/me.h>

#include "catalog/tests/server/tool_session_fixture.h"
#include "embed_statements.h"
#include "fe_query.h"
#include "fe_session.h"

namespace {

constexpr int kText = QG_TEXT;

// A value descriptor with room of its own.
struct Value {
    // The descriptor points into this object's own data, so a copy would still refer to the first
    // object's buffer. Make a Value in place and pass it by reference. The length given must not
    // exceed the 40 bytes of data.
    DB_DATA_VALUE dv{};
    char data[40]{};
    Value(DB_DT_ID type, int32_t length)
    {
        dv.db_data = data;
        dv.db_datatype = type;
        dv.db_length = length;
    }
    int32_t integer() const
    {
        // Copied bytewise, since a char array need not be aligned for an integer.
        int32_t v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
};

// The element keeps just the pointer, so the string has to live as long as the descriptor is used;
// the tests pass literals.
QDESC_ELEM text(const char *t) { return {const_cast<char *>(t), 0, 0, kText}; }
// The element refers to the value's descriptor and not to its present contents. A value that
// changes between two queries can therefore serve as a parameter of both.
QDESC_ELEM value(Value &v, unsigned char kind = QG_VALUE) { return {&v.dv, 0, 0, kind}; }
QDESC_ELEM qual(QG_QUALFN &fn, unsigned char kind = QG_QUAL) { return {&fn, 0, 0, kind}; }
constexpr QDESC_ELEM kEnd = {nullptr, 0, 0, QG_END};

// A call-back that counts its calls and sends one text (or answers).
struct Qualifier {
    // Counting the calls is how a test tells a qualification that was asked for again from one
    // that was replayed.
    int calls = 0;
    const char *sends = nullptr;
    int32_t answer = 0;
    // The call-back data is this object's address, so a Qualifier must stay where it was made; a
    // copy's fn would count on the first one.
    QG_QUALFN fn{this, &Qualifier::call, 0};
    static int32_t call(void *data, QG_SEND send, QG_SENDCTX *ctx)
    {
        auto *self = static_cast<Qualifier *>(data);
        ++self->calls;
        if (self->sends != nullptr) {
            QDESC_ELEM e = text(self->sends);
            // An error from send goes back unchanged and hides the answer, so the generator learns
            // of its own failure first.
            if (const int32_t status = send(ctx, &e); status != 0)
                return status;
        }
        // The answer is the test's choice: 0 for a normal end, QG_NO_QUAL for no qualification, or
        // another number as an error.
        return self->answer;
    }
};

class QueryServer : public ToolSessionServer {
protected:
    void SetUp() override
    {
        ToolSessionServer::SetUp();
        // The old value is copied before TMPDIR is set, as the pointer from getenv may not survive
        // the change. An empty string later stands for "was not set".
        if (const char *old = std::getenv("TMPDIR"))
            old_tmpdir_ = old;
        spill_dir_ = scratch() / "spill";
        std::filesystem::create_directory(spill_dir_);
        ::setenv("TMPDIR", spill_dir_.c_str(), 1);
        ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
        // Set only after the session was opened, so that TearDown does not close one that never
        // started.
        open_ = true;
        ASSERT_EQ(run("create table m (id integer, name varchar(10))"), 0);
        ASSERT_EQ(run("create table d (mid integer, line integer)"), 0);
        ASSERT_EQ(run("insert into m values (1, 'one')"), 0);
        ASSERT_EQ(run("insert into m values (2, 'two')"), 0);
        ASSERT_EQ(run("insert into d values (1, 10)"), 0);
        ASSERT_EQ(run("insert into d values (1, 20)"), 0);
    }
    void TearDown() override
    {
        // The session is closed and TMPDIR put back before the base class takes down its own part.
        if (open_)
            FEtmz_exit();
        if (old_tmpdir_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        ToolSessionServer::TearDown();
    }

    int spill_files() const
    {
        // An unlinked file has no directory entry, so 0 is also the right count while a spilled
        // query is still being read.
        int n = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(spill_dir_))
            ++n;
        return n;
    }

    static int rowcount()
    {
        // The -1 would show up in a comparison if the inquiry stored nothing.
        int32_t count = -1;
        ZReqinq(1, 30, 4, &count, "rowcount");
        return count;
    }

    // The statements sent since `before` holding `part`.
    std::vector<std::string> sent_with(std::size_t before, const std::string &part) const
    {
        std::vector<std::string> found;
        for (const std::string &s : sent_since(before))
            if (s.find(part) != std::string::npos)
                found.push_back(s);
        return found;
    }

    // The lines of the server's log that hold `part`.
    std::vector<std::string> logged(const std::string &part) const
    {
        // The whole log is read on each call, so tests take the number of matches before a step
        // and compare it with the number after.
        std::vector<std::string> found;
        std::ifstream log(scratch() / "server.log");
        for (std::string line; std::getline(log, line);)
            if (line.find("] < ") != std::string::npos && line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::filesystem::path spill_dir_;
    std::string old_tmpdir_;
    bool open_ = false;
};

// The master of m and its detail of d, as the tests use it.
struct MasterDetail {
    // The id is both an output of the master and the parameter in the detail's where list. Each
    // master row therefore sets the value for the detail query that follows it.
    Value id{30, 4};
    // The 12 bytes are a two-byte count and up to 10 characters, as the column is varchar(10). The
    // text starts at data + 2.
    Value name{21, 12};
    Value line{30, 4};
    Qualifier positive;
    // The empty last entry, with a null value pointer, ends the output list.
    QDESC_OUT master_out[3] = {{&id.dv, 0, 0, 0, nullptr}, {&name.dv, 0, 0, 0, nullptr}, {}};
    QDESC_OUT detail_out[2] = {{&line.dv, 0, 0, 0, nullptr}, {}};
    QDESC_ELEM master_target[2] = {text("select id, name from m"), kEnd};
    QDESC_ELEM master_order[2] = {text(" order by id"), kEnd};
    QDESC_ELEM detail_target[2] = {text("select line from d"), kEnd};
    // Two fixed texts, a parameter and a call-back make up one clause: where mid = the id, and
    // then whatever the call-back sends, here "line > 0".
    QDESC_ELEM detail_where[5] = {text(" where mid = "), value(id, QG_PARAM), text(" and "), qual(positive.fn), kEnd};
    QDESC_ELEM detail_order[2] = {text(" order by line"), kEnd};
    QDESC detail{};
    QDESC master{};
    MasterDetail()
    {
        positive.sends = "line > 0";
        detail.qg_lang = QG_LANG_SQL;
        detail.qg_out = detail_out;
        detail.qg_target = detail_target;
        detail.qg_where = detail_where;
        detail.qg_order = detail_order;
        master.qg_lang = QG_LANG_SQL;
        master.qg_out = master_out;
        master.qg_target = master_target;
        master.qg_order = master_order;
        // The descriptors point at arrays and values inside this struct, so it must not be copied.
        // The detail is run through the master and is not started by itself.
        master.qg_detail = &detail;
    }
    ~MasterDetail() { ZRQG_free(&master); }
};

// Steps through a full run row by row, then starts the same descriptor again and cuts that run
// short. The call-back count shows which detail queries were written from the recording.
TEST_F(QueryServer, MasterAndDetailRowsComeInterleavedAndTheQualificationIsReplayed)
{
    MasterDetail q;
    const std::size_t before = sent().size();
    int32_t status = 0;
    EXPECT_EQ(ZRQG_inquery(&q.master), 0);
    ASSERT_EQ(ZRQG_generate(&q.master, 'C', &status), 0);
    EXPECT_EQ(status, QG_STATUS_ROW);
    EXPECT_EQ(q.id.integer(), 1);
    // The two count bytes are skipped. The buffer starts out zeroed, so "one" is followed by a
    // null and can be compared as a C string.
    EXPECT_STREQ(q.name.data + 2, "one");
    EXPECT_EQ(q.line.integer(), 10);
    EXPECT_EQ(ZRQG_inquery(&q.master), 1);
    EXPECT_EQ(spill_files(), 0) << "the spill file is unlinked while it is read";
    // After 1/10 come the second line of master 1, the end of its details, master 2 without
    // details, and the end. The line stays 20 in the last two steps because no further detail row
    // is written to it.
    const struct {
        int32_t status;
        int32_t id;
        int32_t line;
    } then[] = {{QG_STATUS_ROW, 1, 20}, {QG_STATUS_DETAIL, 1, 20}, {QG_STATUS_DETAIL, 2, 20}, {QG_STATUS_END, 2, 20}};
    for (const auto &step : then) {
        ASSERT_EQ(ZRQG_generate(&q.master, 'B', &status), 0);
        EXPECT_EQ(status, step.status);
        EXPECT_EQ(q.id.integer(), step.id);
        EXPECT_EQ(q.line.integer(), step.line);
    }
    EXPECT_EQ(ZRQG_inquery(&q.master), 0);
    // The count at the end is 2, not the 0 rows of the last detail query.
    EXPECT_EQ(rowcount(), 2);
    // Two detail queries were sent but the call-back ran once: the second took "line > 0" from the
    // recording. Both texts are equal because the id is sent as a parameter, shown as ~V.
    EXPECT_EQ(q.positive.calls, 1);
    EXPECT_EQ(sent_with(before, "from d"),
              (std::vector<std::string>{"select line from d where mid =  ~V  and line > 0 order by line",
                                        "select line from d where mid =  ~V  and line > 0 order by line"}));
    EXPECT_EQ(spill_files(), 0);

    // Action D skips the rest of the detail rows; a second run calls the
    // call-back once more, as the recording ended with the first.
    ASSERT_EQ(ZRQG_generate(&q.master, 'C', &status), 0);
    ASSERT_EQ(status, QG_STATUS_ROW);
    // From 1/10, D passes over 1/20 and the end of master 1's details. It arrives at master 2,
    // which has no details and so reports QG_STATUS_DETAIL at once.
    ASSERT_EQ(ZRQG_generate(&q.master, 'D', &status), 0);
    EXPECT_EQ(status, QG_STATUS_DETAIL);
    EXPECT_EQ(q.id.integer(), 2);
    ASSERT_EQ(ZRQG_generate(&q.master, 'A', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(q.positive.calls, 2);
    // An ordinary statement must work after A, which shows that the run left nothing open on the
    // session.
    EXPECT_EQ(run("select 1"), 0);
}

TEST_F(QueryServer, IdleSpilledAndEmptyQueriesEnd)
{
    MasterDetail q;
    int32_t status = 0;
    // Ending a query that is not running is no error, while asking it for the next row is. Both
    // set the status to the end.
    EXPECT_EQ(ZRQG_generate(&q.master, 'A', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(ZRQG_generate(&q.master, 'B', &status), QG_NOT_RUNNING);
    EXPECT_EQ(status, QG_STATUS_END);

    // No id is above 5, so the start reports the end without a row and no detail query has a
    // master to follow.
    QDESC_ELEM none[2] = {text("select id, name from m where id > 5"), kEnd};
    q.master.qg_target = none;
    ASSERT_EQ(ZRQG_generate(&q.master, 'C', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(ZRQG_inquery(&q.master), 0);
    EXPECT_EQ(spill_files(), 0);
}

// Checks the wording for each action, first with the generator's own handling of rows, then with a
// row buffer from the caller, and last how parameters and an immediate select run.
TEST_F(QueryServer, TheFormsWriteTheirTexts)
{
    Qualifier empty;
    empty.answer = QG_NO_QUAL;
    Value id{30, 4};
    Value low{30, 4};
    Value high{30, 4};
    int32_t two = 2;
    int32_t zero = 0;
    // With low at 0 the parameter query below, id > low, finds both rows of m.
    std::memcpy(low.data, &zero, 4);
    std::memcpy(high.data, &two, 4);
    QDESC_OUT out[2] = {{&id.dv, 0, 0, 0, nullptr}, {}};
    QDESC_ELEM target[2] = {text("id"), kEnd};
    QDESC_ELEM from[2] = {text("m"), kEnd};
    QDESC_ELEM where[2] = {qual(empty.fn, QG_QUAL_PLAIN), kEnd};
    QDESC_ELEM order[1] = {kEnd};
    QDESC q{};
    q.qg_lang = QG_LANG_SQL;
    q.qg_out = out;
    q.qg_target = target;
    q.qg_from = from;
    q.qg_where = where;
    q.qg_order = order;
    // E writes the keywords around the lists. C and F send the bare lists, with the from list
    // last: "id", "1=1", "m". The 1=1 comes from the call-back's answer that there is no
    // qualification.
    const struct {
        int action;
        const char *text;
    } cases[] = {
        {'E', "select id from m where  1=1 "},
        {'C', "id 1=1 m"},
        {'F', "id 1=1 m"},
    };
    for (const auto &c : cases) {
        const std::size_t before = sent().size();
        int32_t status = 0;
        // The plain form's text is the lists as they stand: here no SQL.
        const int32_t error = ZRQG_generate(&q, c.action, &status);
        EXPECT_EQ(error != 0, c.action != 'E') << char(c.action);
        // Only E gets as far as a row. That run is ended here, before the next case starts the
        // same descriptor.
        if (status == QG_STATUS_ROW)
            ZRQG_generate(&q, 'A', &status);
        EXPECT_EQ(sent_since(before).at(0), c.text) << char(c.action);
    }
    // With the caller's row buffer the keyword form is used: F is distinct.
    char buffer[8];
    // The buffer belongs to the caller and has to last until the descriptor is freed. It changes
    // the text of F from the bare lists to a select distinct.
    ASSERT_EQ(ZRQG_vzk(&q, buffer, sizeof buffer), 0);
    const std::size_t before = sent().size();
    int32_t status = 0;
    ASSERT_EQ(ZRQG_generate(&q, 'F', &status), 0);
    ZRQG_generate(&q, 'A', &status);
    EXPECT_EQ(sent_since(before).at(0), "select distinct id from m where  1=1 ");
    ZRQG_free(&q);

    // Parameters, unnumbered in a plain query; and a select run as an
    // immediate statement.
    QDESC_ELEM select[2] = {text("select id from m where id > "), kEnd};
    QDESC_ELEM params[2] = {value(low, QG_PARAM), kEnd};
    QDESC_ELEM immediate[2] = {{const_cast<char *>("select id from m where id > 1"), 0, 0, QG_IMMEDIATE}, kEnd};
    // The first run compares with low, which is 0, and gives 2 rows. The second has its condition,
    // id > 1, in the text and gives 1; it also shows that the where list may be null.
    const struct {
        unsigned char flags;
        QDESC_ELEM *target;
        QDESC_ELEM *where;
        int rows;
    } runs[] = {{0, select, params, 2}, {QG_MODIFIER3, immediate, nullptr, 1}};
    for (const auto &r : runs) {
        // A fresh, zeroed descriptor for each run, so that no state is carried over from the run
        // before.
        QDESC p{};
        p.qg_lang = QG_LANG_SQL;
        p.qg_flags = r.flags;
        p.qg_out = out;
        p.qg_target = r.target;
        p.qg_where = r.where;
        ASSERT_EQ(ZRQG_generate(&p, 'C', &status), 0);
        int rows = 0;
        while (status == QG_STATUS_ROW) {
            ++rows;
            ASSERT_EQ(ZRQG_generate(&p, 'B', &status), 0);
        }
        EXPECT_EQ(rows, r.rows);
        EXPECT_EQ(rowcount(), r.rows);
        ZRQG_free(&p);
    }
}

// Runs one repeat query twice and looks for a single definition in the server's log. The bounds 1
// and 2 take in both rows of m.
TEST_F(QueryServer, ARepeatQueryIsDefinedOnceAndNumbersItsParameters)
{
    Value id{30, 4};
    Value low{30, 4};
    Value high{30, 4};
    int32_t one = 1;
    int32_t two = 2;
    std::memcpy(low.data, &one, 4);
    std::memcpy(high.data, &two, 4);
    QDESC_OUT out[2] = {{&id.dv, 0, 0, 0, nullptr}, {}};
    QDESC_ELEM target[4] = {text("id"), kEnd};
    QDESC_ELEM from[2] = {text("m"), kEnd};
    QDESC_ELEM where[5] = {text("id >="), value(low, QG_PARAM), text(" and id <="), value(high, QG_PARAM), kEnd};
    QDESC q{};
    // The name and the two ids stay the same over both runs, so the second run can use the query
    // that the first one defined.
    q.qg_name = const_cast<char *>("qgrepeat");
    q.qg_id1 = 101;
    q.qg_id2 = 7;
    q.qg_flags = QG_REPEAT;
    q.qg_lang = QG_LANG_SQL;
    q.qg_out = out;
    q.qg_target = target;
    q.qg_from = from;
    q.qg_where = where;
    // Counted beforehand, so definitions already in the log do not matter.
    const std::size_t defines = logged("GCA_DEFINE").size();
    for (int run_no = 0; run_no < 2; ++run_no) {
        int32_t status = 0;
        int rows = 0;
        ASSERT_EQ(ZRQG_generate(&q, 'E', &status), 0);
        while (status == QG_STATUS_ROW) {
            ++rows;
            ASSERT_EQ(ZRQG_generate(&q, 'B', &status), 0);
        }
        EXPECT_EQ(rows, 2) << run_no;
    }
    const std::vector<std::string> defined = logged("GCA_DEFINE");
    ASSERT_EQ(defined.size(), defines + 1);
    // The parameters are numbered from $0 in the order of the where list: low is $0 and high is
    // $1.
    EXPECT_NE(defined.back().find("select id from m where id >= $0= ~V  and id <= $1= ~V "), std::string::npos)
        << defined.back();
    ZRQG_free(&q);

    // Action G makes the values markers.
    QDESC g = q;
    g.qg_flags = 0;
    // The descriptor is a copy of q, so the state is cleared to give it one of its own. The output
    // list is cleared as well, because action G supplies it.
    g.qg_state = nullptr;
    g.qg_out = nullptr;
    QDESC_ELEM select[2] = {text("select id from m where id >="), kEnd};
    QDESC_ELEM tail[2] = {value(low, QG_PARAM), kEnd};
    g.qg_target = select;
    g.qg_where = tail;
    g.qg_from = nullptr;
    const std::size_t before_g = sent().size();
    int32_t status = 0;
    ASSERT_EQ(ZRQG_generate(&g, 'G', &status), 0);
    // The same kind of element that was sent as a value above is written as a question mark here,
    // since the query is prepared and not run.
    EXPECT_EQ(sent_with(before_g, "prepare").at(0),
              "prepare zr_qg into zrsqlda using names from select id from m where id >= ? ");
    // Both blocks were allocated by action G and are the caller's to free.
    MEfree(g.qg_argv[1]);
    MEfree(g.qg_out);
}

// Reads the ids through a cursor, then runs a copy of the descriptor as a singleton select.
// Ordering by id fixes which row comes first.
TEST_F(QueryServer, ACursorAndASingletonSelect)
{
    Value id{30, 4};
    QDESC_OUT out[2] = {{&id.dv, 0, 0, 0, nullptr}, {}};
    QDESC_ELEM target[2] = {text("id"), kEnd};
    QDESC_ELEM from[2] = {text("m"), kEnd};
    QDESC_ELEM order[2] = {text("id"), kEnd};
    QDESC q{};
    q.qg_name = const_cast<char *>("qgcursor");
    q.qg_id1 = 5;
    q.qg_id2 = 6;
    q.qg_flags = QG_CURSOR;
    q.qg_lang = QG_LANG_SQL;
    q.qg_out = out;
    q.qg_target = target;
    q.qg_from = from;
    q.qg_order = order;
    int32_t status = 0;
    std::vector<int32_t> ids;
    ASSERT_EQ(ZRQG_generate(&q, 'E', &status), 0);
    while (status == QG_STATUS_ROW) {
        // The id is saved before B is called, because the next row is written to the same value.
        ids.push_back(id.integer());
        ASSERT_EQ(ZRQG_generate(&q, 'B', &status), 0);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(rowcount(), 2);
    EXPECT_EQ(run("select 1"), 0);
    ZRQG_free(&q);

    QDESC s = q;
    // Without this the copy would share the state pointer of q.
    s.qg_state = nullptr;
    s.qg_flags = QG_SINGLETON;
    // The select matches two rows, but the singleton run delivers just the first, id 1. The next B
    // reports the end.
    ASSERT_EQ(ZRQG_generate(&s, 'E', &status), 0);
    EXPECT_EQ(status, QG_STATUS_ROW);
    EXPECT_EQ(id.integer(), 1);
    EXPECT_EQ(ZRQG_generate(&s, 'B', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(item(0), 0);
    EXPECT_EQ(item(2), 0);
    EXPECT_EQ(run("select 1"), 0);
    ZRQG_free(&s);
}

// Each case breaks the descriptor at a different point: a call-back in a repeat query, an unknown
// element kind, and a call-back that fails. The session must stay usable after each one.
TEST_F(QueryServer, ABadDescriptorSendsJunkQuietlyAndLeavesNoStatementOpen)
{
    Qualifier failing;
    failing.answer = 12345;
    Qualifier fine;
    Value id{30, 4};
    QDESC_OUT out[2] = {{&id.dv, 0, 0, 0, nullptr}, {}};
    QDESC_ELEM repeat_where[2] = {qual(fine.fn, QG_QUAL_PLAIN2), kEnd};
    QDESC_ELEM odd[3] = {text("select id from m"), {nullptr, 0, 0, 99}, kEnd};
    // The call-back's 12345 must reach the caller as it is, not turned into one of the generator's
    // own codes.
    QDESC_ELEM failing_where[3] = {text(" where "), qual(failing.fn), kEnd};
    QDESC_ELEM target[2] = {text("select id from m"), kEnd};
    const struct {
        unsigned char flags;
        QDESC_ELEM *target;
        QDESC_ELEM *where;
        int32_t error;
    } cases[] = {
        {QG_REPEAT, target, repeat_where, QG_BAD_ELEMENT},
        {0, odd, nullptr, QG_BAD_ELEMENT},
        {0, target, failing_where, 12345},
    };
    for (const auto &c : cases) {
        QDESC q{};
        q.qg_name = const_cast<char *>("qgbad");
        q.qg_flags = c.flags;
        q.qg_lang = QG_LANG_SQL;
        q.qg_out = out;
        q.qg_target = c.target;
        q.qg_where = c.where;
        // The log grows from case to case, so each case checks that it added exactly one line
        // holding the junk text.
        const std::size_t junk = logged("$junk$").size();
        int32_t status = 0;
        EXPECT_EQ(ZRQG_generate(&q, 'C', &status), c.error);
        EXPECT_EQ(status, QG_STATUS_END);
        EXPECT_EQ(logged("$junk$").size(), junk + 1) << c.error;
        EXPECT_EQ(ZRQG_inquery(&q), 0);
        EXPECT_EQ(run("select 1"), 0) << c.error;
        ZRQG_free(&q);
    }
    // The repeat query is refused before its call-back is asked for anything.
    EXPECT_EQ(fine.calls, 0);
}

TEST_F(QueryServer, DescribingAQueryGivesItsColumns)
{
    ASSERT_EQ(run("create table t3 (a integer, b varchar(20), c decimal(10,2))"), 0);
    // Builds a table of 40 columns, c0 to c39, to check that a long select list is described to
    // its last column.
    std::string wide = "create table t40 (";
    for (int i = 0; i < 40; ++i)
        wide += (i ? ", c" : "c") + std::to_string(i) + " integer";
    ASSERT_EQ(run((wide + ")").c_str()), 0);
    QDESC_ELEM target[2] = {text("select a, b, c from t3"), kEnd};
    QDESC q{};
    q.qg_lang = QG_LANG_SQL;
    q.qg_target = target;
    int32_t status = 0;
    ASSERT_EQ(ZRQG_generate(&q, 'G', &status), 0);
    EXPECT_EQ(status, QG_STATUS_END);
    ASSERT_NE(q.qg_argv[1], nullptr);
    ASSERT_NE(q.qg_out, nullptr);
    // The described values form one array, parallel to qg_out, with one entry for each column in
    // select order.
    const DB_DATA_VALUE *v = q.qg_argv[1];
    EXPECT_EQ(std::abs(v[0].db_datatype), 30);
    // A negative type has one byte more in its length, which is taken off before comparing: 5 with
    // a negative type and 4 with a positive one both pass.
    EXPECT_EQ(v[0].db_length - (v[0].db_datatype < 0), 4);
    EXPECT_EQ(std::abs(v[1].db_datatype), 21);
    // A varchar(20) takes 22 bytes, the two-byte count included.
    EXPECT_EQ(v[1].db_length - (v[1].db_datatype < 0), 22);
    EXPECT_EQ(std::abs(v[2].db_datatype), 10);
    // The precision stands in the high byte and the scale in the low one: 10 * 256 + 2 = 2562. Ten
    // digits and a sign, two to a byte, take 6 bytes.
    EXPECT_EQ(v[2].db_prec, 10 * 256 + 2);
    EXPECT_EQ(v[2].db_length - (v[2].db_datatype < 0), 6);
    const char *base = static_cast<const char *>(v[0].db_data);
    // The values share one block, each starting at a multiple of four bytes. A first value of 4
    // bytes puts the second at 4, and one of 5 bytes puts it at 8.
    EXPECT_EQ(static_cast<const char *>(v[1].db_data) - base, (v[0].db_length + 3) / 4 * 4);
    EXPECT_STREQ(q.qg_out[0].qgo_name, "a");
    EXPECT_STREQ(q.qg_out[2].qgo_name, "c");
    EXPECT_EQ(q.qg_out[2].qgo_vector, 1);
    // The entry after the last column has a null value pointer, which ends the list.
    EXPECT_EQ(q.qg_out[3].qgo_value, nullptr);

    QDESC_ELEM all[2] = {text("select * from t40"), kEnd};
    QDESC w{};
    w.qg_lang = QG_LANG_SQL;
    w.qg_target = all;
    ASSERT_EQ(ZRQG_generate(&w, 'G', &status), 0);
    EXPECT_STREQ(w.qg_out[39].qgo_name, "c39");
    EXPECT_EQ(w.qg_out[40].qgo_value, nullptr);
    // The described values and the output list are the caller's.
    for (QDESC *described : {&q, &w}) {
        MEfree(described->qg_argv[1]);
        MEfree(described->qg_out);
    }

    // Action G on a DRAL descriptor is answered with error 1.
    QDESC dral{};
    dral.qg_dral = nullptr;
    dral.qg_lang = QG_LANG_DRAL;
    EXPECT_EQ(ZRQG_generate(&dral, 'G', &status), 1);
}

// Spill streams that fail.
void *no_stream(int32_t) { return nullptr; }
// Its address serves as a stream handle that is not null; the variable itself is not read or
// written.
int g_stream;
void *some_stream(int32_t) { return &g_stream; }
int32_t ok(void *) { return 0; }
int32_t no_read(void *, char *, int32_t *count)
{
    *count = 0;
    // Reports failure with a count of 0, so no bytes are taken as read.
    return 1;
}
int32_t no_write(void *, const char *) { return 1; }

// The master has a detail, so its rows go through a spill stream. One set of routines fails on
// opening, the other opens and then fails on the first write, and each failure has its own error
// code.
TEST_F(QueryServer, AFailingSpillStreamIsReported)
{
    const QG_STREAMS failing_open = {no_stream, ok, no_read, no_write, ok};
    const QG_STREAMS failing_write = {some_stream, ok, no_read, no_write, ok};
    const struct {
        const QG_STREAMS *routines;
        int32_t error;
    } cases[] = {{&failing_open, QG_SPILL_OPEN}, {&failing_write, QG_SPILL_WRITE}};
    for (const auto &c : cases) {
        MasterDetail q;
        // The routines are installed before the query is started, as the start is what opens and
        // writes the stream.
        ZRQG_streamrtns(c.routines);
        int32_t status = 0;
        EXPECT_EQ(ZRQG_generate(&q.master, 'C', &status), c.error);
        EXPECT_EQ(status, QG_STATUS_END);
        // The failure comes while the master query is being read, so this checks that the query
        // was closed on the way out.
        EXPECT_EQ(run("select 1"), 0);
    }
}

}  // namespace

// Server information, session privileges and the server callbacks, against
// a server block whose request list answers what each test sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adf_routines.h"
#include "tests/started_facility.h"

namespace {

// The request routines read their answers from here. The members are static because the request
// list takes plain function pointers that carry no test object, so a value set by one test is
// still there for the next until SetUp puts it back.
struct Answers {
    static inline int32_t clock = 0;
    static inline std::string current = "0";
    static inline std::string maximum = "0";
    static inline std::string statistics = "N";
    static inline int mask_calls = 0;
    static inline DB_STATUS clock_status = E_DB_OK;

    // Copies four raw bytes, which is why the entry is declared as a 4-byte integer. The status is
    // set apart from the value, so a test can make the request fail.
    static DB_STATUS bintim(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *result, int32_t *)
    {
        std::memcpy(result->db_data, &clock, 4);
        return clock_status;
    }
    // Blanks the whole result first, then lays the text at its front: "16" in 32 bytes becomes
    // "16" and 30 blanks. The text must not be longer than db_length, since the copy is bounded by
    // the text's own size.
    static DB_STATUS fill(const std::string &text, DB_DATA_VALUE *result)
    {
        std::memset(result->db_data, ' ', static_cast<size_t>(result->db_length));
        std::memcpy(result->db_data, text.data(), text.size());
        return E_DB_OK;
    }
    static DB_STATUS current_mask(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *r, int32_t *)
    {
        // Counted so that a test can show that a privilege was answered without asking for the
        // masks.
        ++mask_calls;
        return fill(current, r);
    }
    static DB_STATUS max_mask(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *r, int32_t *)
    {
        ++mask_calls;
        return fill(maximum, r);
    }
    static DB_STATUS table_stats(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *r, int32_t *)
    {
        return fill(statistics, r);
    }
};

// A request list of four entries: the list header holds the first, the
// others follow it.
struct RequestList {
    ADF_DBMSINFO_LIST list;
    // Must stay directly behind the list: SetUp fills these as e[1] to e[3], counting on from the
    // header's own entry.
    ADF_DBMSINFO more[3];
};

void request(ADF_DBMSINFO &e, const char *name, ADF_DBMSINFO_FUNC f, DB_DT_ID type, int32_t length)
{
    // Clears the fields not set below, among them the input count, which has to be 0 for the entry
    // to be accepted.
    e = {};
    e.dbi_func = f;
    std::strncpy(e.dbi_reqname, name, sizeof e.dbi_reqname);
    e.dbi_lenspec_rule = ADI_FIXED;
    e.dbi_length = length;
    e.dbi_dtr = type;
}

class ServerInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ADF_DBMSINFO_LIST &l = requests.list;
        // The length covers the header's entry and the three behind it, not just the list type.
        l.dbi_length = sizeof requests;
        l.dbi_type = ADF_DBMSINFO_LIST_TYPE;
        l.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
        l.dbi_num_entries = entries;
        ADF_DBMSINFO *e = l.dbi_entries;
        request(e[0], "_bintim", Answers::bintim, DB_INT_TYPE, 4);
        request(e[1], "current_priv_mask", Answers::current_mask, DB_CHA_TYPE, 32);
        request(e[2], "max_priv_mask", Answers::max_mask, DB_CHA_TYPE, 32);
        request(e[3], "table_statistics", Answers::table_stats, DB_CHA_TYPE, 32);
        // Runs after the entries are filled and before start-up reads them, so a derived fixture
        // can change what start-up sees.
        adjust(e);
        ASSERT_EQ(block.start(&l), E_DB_OK);
        ADF_CB &c = s.cb;
        c.adf_srv_cb = block.get();
        s.default_widths();
        c.adf_qlang = DB_SQL;
        c.adf_maxstring = 4096;
        ASSERT_EQ(adg_init(&c), E_DB_OK);
        c.adf_constants = nullptr;
        // The answers are set back here because they outlive the test that changed them.
        Answers::clock = 951782400;
        Answers::current = "0";
        Answers::maximum = "0";
        Answers::statistics = "N";
        Answers::mask_calls = 0;
        Answers::clock_status = E_DB_OK;
    }
    // A test's own change to the entries before start-up.
    virtual void adjust(ADF_DBMSINFO *) {}

    ADF_CB *cb() { return &s.cb; }
    int32_t code() const { return s.err().ad_errcode; }

    // dbmsinfo of a request into a varchar(34): status and text.
    std::pair<DB_STATUS, std::string> info(const std::string &name)
    {
        Value req = varying(DB_VCH_TYPE, name);
        // 36 bytes are a 2-byte count and 34 characters. With the 0xEE fill an unwritten count
        // would read as 0xEEEE, so it cannot pass for an empty answer.
        Value out(DB_VCH_TYPE, 36, 0xEE);
        const DB_STATUS st = adu_dbmsinfo(cb(), &req.dv, &out.dv);
        // After a failure the result may be unwritten, so its count is not decoded.
        if (st != E_DB_OK)
            return {st, std::string()};
        uint16_t n = 0;
        std::memcpy(&n, out.bytes.data(), 2);
        return {st, std::string(reinterpret_cast<char *>(out.bytes.data()) + 2, n)};
    }

    // Returns the first character of the 32-byte answer: Y, R or N. A failed call is reported with
    // its error code in hex, but the test goes on with whatever the result holds.
    std::string priv(Value name)
    {
        Value out(DB_CHA_TYPE, 32, 0);
        EXPECT_EQ(adu_sesspriv(cb(), &name.dv, &out.dv), E_DB_OK) << std::hex << code();
        return std::string(1, static_cast<char>(out.bytes[0]));
    }

    int entries = 4;
    // The server block points at these entries instead of copying them, so they must outlive it.
    // Members are destroyed in reverse order, so the block declared below goes first.
    RequestList requests{};
    ServerBlock block;
    TestSession s;
};

TEST_F(ServerInfo, DbmsinfoAnswersCaseBlindAndUnknownIsEmpty)
{
    EXPECT_EQ(info("_BiNtIm"), std::make_pair(E_DB_OK, std::string("951782400")));
    EXPECT_EQ(info("nosuch"), std::make_pair(E_DB_OK, std::string()));
    // 33 characters are one more than a request name field holds; such a name is simply unknown,
    // not an error.
    EXPECT_EQ(info(std::string(33, 'a')), std::make_pair(E_DB_OK, std::string()));
    EXPECT_EQ(info("_bin").second, "");   // the name must end right after the request
    // A failing request routine is not the same as an unknown name: its status comes back to the
    // caller.
    Answers::clock_status = E_DB_ERROR;
    EXPECT_EQ(info("_bintim").first, E_DB_ERROR);
}

// An unknown name gives a zero count in bytes 0 and 1, even in a char result. Byte 2 keeps its
// 0xEE, so neither text nor padding was written.
TEST_F(ServerInfo, NoMatchWritesOnlyTheCount)
{
    Value req = varying(DB_VCH_TYPE, "nosuch");
    Value out(DB_CHA_TYPE, 8, 0xEE);
    ASSERT_EQ(adu_dbmsinfo(cb(), &req.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.bytes[0], 0);
    EXPECT_EQ(out.bytes[1], 0);
    EXPECT_EQ(out.bytes[2], 0xEE);
}

TEST_F(ServerInfo, BadEntriesAreRefused)
{
    // The entries are spoiled after start-up, through the block's pointer to them, because
    // start-up itself refuses an entry with inputs. e[1] is current_priv_mask.
    ADF_DBMSINFO *e = block->adf_reqs;
    e[1].dbi_num_inputs = 1;
    EXPECT_EQ(info("current_priv_mask").first, E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    // Each spoiled field is put right before the next one is spoiled, so that every refusal has a
    // single cause.
    e[1].dbi_num_inputs = 0;
    e[1].dbi_lenspec_rule = 3;
    EXPECT_EQ(info("current_priv_mask").first, E_DB_SEVERE);
    e[1].dbi_lenspec_rule = ADI_FIXED;
    // One more than the session's adf_maxstring of 4096.
    e[1].dbi_length = 4097;
    // The first refusal left the same code behind; clearing it makes the check below speak for
    // this call.
    s.cb.adf_errcb.ad_errcode = 0;
    EXPECT_EQ(info("current_priv_mask").first, E_DB_SEVERE);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    // A count beyond the request's own buffer is not read.
    Value req = varying(DB_VCH_TYPE, "_bintim");
    // Byte 0 is part of the count before the text. On a little-endian machine the count goes from
    // 7 to 200 while the buffer keeps its size.
    req.bytes[0] = 200;
    Value out(DB_VCH_TYPE, 34);
    EXPECT_EQ(adu_dbmsinfo(cb(), &req.dv, &out.dv), E_DB_SEVERE);
}

// The masks arrive as decimal text, and trace is the bit of value 16. Set in the current mask it
// gives Y, set only in the maximum mask R, and in neither N.
TEST_F(ServerInfo, SessionPrivilegeFromTheMasks)
{
    Answers::current = "16";
    EXPECT_EQ(priv(text_value(DB_CHA_TYPE, "trace")), "Y");
    Answers::current = "0";
    Answers::maximum = "16";
    EXPECT_EQ(priv(text_value(DB_CHA_TYPE, "trace")), "R");
    // Mask 1 has a different bit set, so a maximum mask that is merely not zero does not give R.
    Answers::maximum = "1";
    EXPECT_EQ(priv(text_value(DB_CHA_TYPE, "trace")), "N");
    Answers::current = "16";
    EXPECT_EQ(priv(varying(DB_VCH_TYPE, "trace", 34)), "Y");
    // "TRACE" and 27 blanks fill 32 characters: case and trailing blanks do not count in a
    // privilege name.
    EXPECT_EQ(priv(text_value(DB_CHA_TYPE, "TRACE" + std::string(27, ' '))), "Y");
    // The calls above have raised the counter. From zero it shows that an unknown privilege is
    // answered N before any mask is requested.
    Answers::mask_calls = 0;
    EXPECT_EQ(priv(text_value(DB_CHA_TYPE, "nosuch")), "N");
    EXPECT_EQ(Answers::mask_calls, 0);
}

TEST_F(ServerInfo, SessionPrivilegeErrors)
{
    // An integer cannot hold a privilege name, and this has its own code. A wrong result type and
    // a mask that is not a number share the other one.
    Value name = integer(5);
    Value out(DB_CHA_TYPE, 32);
    EXPECT_EQ(adu_sesspriv(cb(), &name.dv, &out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1097_PRIV_NAME_TYPE);
    Value trace = text_value(DB_CHA_TYPE, "trace");
    Value number_out = integer(0);
    EXPECT_EQ(adu_sesspriv(cb(), &trace.dv, &number_out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1096_PRIV_REQUEST);
    // Mask text without digits must give an error, not count as mask 0, which would read as N.
    Answers::current = "abc";
    EXPECT_EQ(adu_sesspriv(cb(), &trace.dv, &out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1096_PRIV_REQUEST);
}

class ServerInfoWithoutMasks : public ServerInfo {
    // Replaces the count of 4 set by SetUp, so start-up sees just _bintim and both masks go
    // unanswered.
    void adjust(ADF_DBMSINFO *) override { requests.list.dbi_num_entries = 1; }
};

TEST_F(ServerInfoWithoutMasks, UnansweredMaskIsRefused)
{
    // adu_dbmsinfo answers an unknown request with OK and an empty text. adu_sesspriv has to treat
    // that lack of a mask as an error and not as "no privilege".
    Value trace = text_value(DB_CHA_TYPE, "trace");
    Value out(DB_CHA_TYPE, 32);
    EXPECT_EQ(adu_sesspriv(cb(), &trace.dv, &out.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1096_PRIV_REQUEST);
}

TEST_F(ServerInfo, TableStatisticsGivesTheFlag)
{
    Value flag = integer(7, 2);
    // Starts at -1 so that the 0 expected for "N" must have been written by the call.
    Value out = integer(-1);
    ASSERT_EQ(adu_zrtblstat(cb(), &flag.dv, &out.dv), E_DB_OK);
    EXPECT_EQ(out.as<int32_t>(), 0);
    Answers::statistics = "Yes";
    ASSERT_EQ(adu_zrtblstat(cb(), &flag.dv, &out.dv), E_DB_OK);
    // With "Yes" the result is the flag operand itself, 7, widened from two bytes to four.
    EXPECT_EQ(out.as<int32_t>(), 7);
}

// Test callbacks: each answers what the test sets.
struct Callbacks {
    // Shared by all the callbacks and not reset by SetUp, so a test that installs them must set it
    // first.
    static inline DB_STATUS answer = 0;
    static inline int32_t request = 0;
    static DB_STATUS restab(void *, void *, void *) { return answer; }
    // Serves two slots; r tells which routine called, 3 for allocated and 4 for overflow pages.
    // The sum shows that both operands arrived, and it is written even when the answer is a
    // failure.
    static DB_STATUS pages(int32_t *a, int32_t *b, int32_t r, void *result)
    {
        request = r;
        const int32_t total = *a + *b;
        std::memcpy(result, &total, 4);
        return answer;
    }
    static DB_STATUS periph(int32_t, ADU_PERIPH_REQUEST *) { return answer; }
};

template <class F>
ADF_FEXI_FUNC as_callback(F f)
{
    // The step through void (*)() is the usual way to convert between unrelated function types
    // without a compiler warning. The pointer must be turned back into the routine's real type
    // before it is called.
    return reinterpret_cast<ADF_FEXI_FUNC>(reinterpret_cast<void (*)()>(f));
}

TEST_F(ServerInfo, CallbacksFailCleanlyWhenMissing)
{
    Value owner = varying(DB_VCH_TYPE, "me");
    Value table = varying(DB_VCH_TYPE, "t");
    Value name(DB_VCH_TYPE, 66);
    Value a = integer(1);
    Value b = integer(2);
    Value pages = integer(0);
    // Start-up leaves the callback slots empty, so each routine must report its own "no callback"
    // code and not call through a null pointer.
    EXPECT_EQ(adu_restab(cb(), &owner.dv, &table.dv, &name.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2100_NO_RESTAB);
    EXPECT_EQ(adu_allocated_pages(cb(), &a.dv, &b.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2102_NO_ALLOC_PAGES);
    EXPECT_EQ(adu_overflow_pages(cb(), &a.dv, &b.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2104_NO_OVFL_PAGES);
    // This routine gets no session block, so its status is all there is to check.
    EXPECT_EQ(adu_peripheral(0, nullptr), E_DB_ERROR);
}

TEST_F(ServerInfo, CallbacksReportTheirFailures)
{
    ASSERT_EQ(adg_add_fexi(cb(), 0, as_callback(Callbacks::restab)), E_DB_OK);
    ASSERT_EQ(adg_add_fexi(cb(), 1, as_callback(Callbacks::periph)), E_DB_OK);
    // The same function goes into slots 3 and 4; what it stores in request tells the two apart.
    ASSERT_EQ(adg_add_fexi(cb(), 3, as_callback(Callbacks::pages)), E_DB_OK);
    ASSERT_EQ(adg_add_fexi(cb(), 4, as_callback(Callbacks::pages)), E_DB_OK);
    Value owner = varying(DB_VCH_TYPE, "me");
    Value name(DB_VCH_TYPE, 66);
    // Operands of one and two bytes, although the callback takes pointers to 4-byte integers: the
    // values must be widened before the call. 1 and 2 give 3.
    Value a = integer(1, 1);
    Value b = integer(2, 2);
    // Three bytes is no integer width. As first or second operand it is reported with the code
    // used for a failed callback.
    Value odd(DB_INT_TYPE, 3);
    Value pages = integer(0);
    Callbacks::answer = 0;
    EXPECT_EQ(adu_restab(cb(), &owner.dv, &owner.dv, &name.dv), E_DB_OK);
    ASSERT_EQ(adu_overflow_pages(cb(), &a.dv, &b.dv, &pages.dv), E_DB_OK);
    EXPECT_EQ(pages.as<int32_t>(), 3);
    EXPECT_EQ(Callbacks::request, 4);
    EXPECT_EQ(adu_allocated_pages(cb(), &odd.dv, &b.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2103_ALLOC_PAGES_FAILED);
    EXPECT_EQ(adu_overflow_pages(cb(), &a.dv, &odd.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2105_OVFL_PAGES_FAILED);
    Callbacks::answer = 1;
    EXPECT_EQ(adu_restab(cb(), &owner.dv, &owner.dv, &name.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2101_RESTAB_FAILED);
    EXPECT_EQ(adu_allocated_pages(cb(), &a.dv, &b.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2103_ALLOC_PAGES_FAILED);
    EXPECT_EQ(Callbacks::request, 3);
    EXPECT_EQ(adu_overflow_pages(cb(), &a.dv, &b.dv, &pages.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2105_OVFL_PAGES_FAILED);
    // The callback's answer of 1 is expected back as it is.
    EXPECT_EQ(adu_peripheral(0, nullptr), 1);
}

}  // namespace

namespace {

// The instances of server information, privileges and the callbacks,
// called through adf_func, give what the direct call gives.
TEST_F(ServerInfo, InstancesGiveTheDirectCallsResult)
{
    struct Case {
        InstanceCall call;
        DB_STATUS status;
    };
    Answers::current = "16";
    Answers::statistics = "Y";
    // A zero-length second operand for the instances that take one.
    const Value none(DB_INT_TYPE, 0);
    // The last four expect E_DB_ERROR because this test installs no callbacks; the instance and
    // the direct call must then fail alike.
    const Case cases[] = {
        {{397, adu_dbmsinfo, nullptr, varying(DB_VCH_TYPE, "_bintim"), none,
         Value(DB_VCH_TYPE, 34)}, E_DB_OK},
        {{954, adu_sesspriv, nullptr, text_value(DB_CHA_TYPE, "trace"), none,
         Value(DB_CHA_TYPE, 32)}, E_DB_OK},
        {{955, adu_zrtblstat, nullptr, integer(3), none, integer(0)}, E_DB_OK},
        {{605, nullptr, adu_restab, varying(DB_TXT_TYPE, "me"), varying(DB_TXT_TYPE, "t"),
         Value(DB_VCH_TYPE, 66)}, E_DB_ERROR},
        {{606, nullptr, adu_restab, varying(DB_VCH_TYPE, "me"), varying(DB_VCH_TYPE, "t"),
         Value(DB_VCH_TYPE, 66)}, E_DB_ERROR},
        {{652, nullptr, adu_allocated_pages, integer(1), integer(2), integer(0)}, E_DB_ERROR},
        {{653, nullptr, adu_overflow_pages, integer(1), integer(2), integer(0)}, E_DB_ERROR},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expect_lookup_matches_routine(s, c.call), c.status) << c.call.id;
}

}  // namespace

// A started facility whose "_bintim" request answers a settable count of
// seconds, with no query-constants block, so that every read asks it; and
// date values written and read field by field.
#ifndef ADF_TESTS_DATE_CLOCK_H
#define ADF_TESTS_DATE_CLOCK_H

#include <cstring>
#include <fstream>
#include <string>

#include "adf_routines.h"
#include "started_facility.h"
#include <portlayer/tm.h>

// The three members are static, so the facility's callback and the test body share them, and their
// values outlive a test; DateFacility::SetUp resets them each time.
struct TestClock {
    static inline int32_t seconds = 0;
    static inline int32_t reads = 0;
    static inline DB_STATUS failure = E_DB_OK;

    static DB_STATUS answer(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *result, int32_t *)
    {
        // Counted before the failure check, so a read that is made to fail still counts.
        ++reads;
        if (failure != E_DB_OK)
            return failure;
        const int32_t v = seconds;
        if (result->db_length == 2) {
            // Keeps the low 16 bits: 897926400 is 0x35854500, so a 2-byte result gets 0x4500,
            // which is 17664.
            const auto s = static_cast<int16_t>(v);
            std::memcpy(result->db_data, &s, 2);
        } else {
            std::memcpy(result->db_data, &v, static_cast<size_t>(result->db_length < 4 ? result->db_length : 4));
        }
        return E_DB_OK;
    }
};

class DateFacility : public ::testing::Test {
protected:
    // Seconds since 1970 in UTC; in the New York zone that SetUp chooses, this is noon, daylight
    // time.
    static constexpr int32_t k1998_06_15_1600 = 897'926'400;

    void SetUp() override
    {
        list.dbi_length = sizeof list;
        list.dbi_type = ADF_DBMSINFO_LIST_TYPE;
        list.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
        list.dbi_num_entries = 1;
        ADF_DBMSINFO &e = list.dbi_entries[0];
        e.dbi_func = TestClock::answer;
        std::strncpy(e.dbi_reqname, "_bintim", sizeof e.dbi_reqname);
        e.dbi_lenspec_rule = ADI_FIXED;
        e.dbi_length = 4;
        e.dbi_dtr = DB_INT_TYPE;
        // The list must be filled in before this call, and adg_init below needs the started block
        // in adf_srv_cb.
        ASSERT_EQ(block.start(&list), E_DB_OK);
        ADF_CB &c = s.cb;
        c.adf_srv_cb = block.get();
        s.default_widths();
        c.adf_qlang = DB_SQL;
        c.adf_maxstring = 4096;
        ASSERT_EQ(adg_init(&c), E_DB_OK);
        c.adf_year_cutoff = 50;
        c.adf_constants = nullptr;
        // Reset after adg_init, so that reads made while the session is set up are not counted.
        TestClock::seconds = k1998_06_15_1600;
        TestClock::reads = 0;
        TestClock::failure = E_DB_OK;
        zone("America/New_York");
    }

    ADF_CB *cb() { return &s.cb; }
    int32_t code() const { return s.err().ad_errcode; }

    // Uses a named zone; a test without zoneinfo is skipped.
    void zone(const char *name)
    {
        // A skip or failed assertion returns from zone alone. Called from SetUp, it also keeps the
        // test body from running; called from a test body, the statements after the call still
        // run.
        if (!std::ifstream(std::string("/usr/share/zoneinfo/") + name).good())
            GTEST_SKIP() << "no zoneinfo for " << name;
        ASSERT_EQ(TMtz_named(name, &s.cb.adf_tzcb), 0);
    }

    // Declared before the session, so it is destroyed after the session that points to it.
    ServerBlock block;
    TestSession s;
    ADF_DBMSINFO_LIST list{};
};

// Takes 12 bytes in host byte order: status, high day, then year, month and low day of two bytes
// each, and four of time. memcpy lets b be unaligned.
inline ADU_DATE_VALUE read_value(const unsigned char *b)
{
    ADU_DATE_VALUE d{};
    d.dn_status = b[0];
    d.dn_highday = static_cast<int8_t>(b[1]);
    std::memcpy(&d.dn_year, b + 2, 2);
    std::memcpy(&d.dn_month, b + 4, 2);
    std::memcpy(&d.dn_lowday, b + 6, 2);
    std::memcpy(&d.dn_time, b + 8, 4);
    return d;
}

inline Value value_of(const ADU_DATE_VALUE &d)
{
    std::vector<unsigned char> bytes(AD_DN_LENGTH);
    bytes[0] = d.dn_status;
    bytes[1] = static_cast<unsigned char>(d.dn_highday);
    std::memcpy(&bytes[2], &d.dn_year, 2);
    std::memcpy(&bytes[4], &d.dn_month, 2);
    std::memcpy(&bytes[6], &d.dn_lowday, 2);
    std::memcpy(&bytes[8], &d.dn_time, 4);
    return Value(DB_DTE_TYPE, std::move(bytes));
}

inline ADU_DATE_VALUE day(int16_t y, int16_t m, uint16_t d, uint8_t bits = 0x1d)
{
    ADU_DATE_VALUE v{};
    v.dn_status = bits;
    v.dn_year = y;
    v.dn_month = m;
    v.dn_lowday = d;
    return v;
}

// Status 0x3d is day()'s default 0x1d with bit 0x20 added.
inline ADU_DATE_VALUE instant(int16_t y, int16_t m, uint16_t d, int32_t ms)
{
    ADU_DATE_VALUE v = day(y, m, d, 0x3d);
    v.dn_time = ms;
    return v;
}

// Days are split into a signed high byte and an unsigned low 16 bits: 70000 becomes 1 and 4464, -1
// becomes -1 and 65535. They must fit in 24 signed bits.
inline ADU_DATE_VALUE span(uint8_t parts, int16_t years, int16_t months, int32_t days, int32_t ms)
{
    ADU_DATE_VALUE v{};
    v.dn_status = static_cast<uint8_t>(AD_DN_INTERVAL | parts);
    v.dn_year = years;
    v.dn_month = months;
    v.dn_highday = static_cast<int8_t>(days >> 16);
    v.dn_lowday = static_cast<uint16_t>(days & 0xFFFF);
    v.dn_time = ms;
    return v;
}

inline Value text_value(const std::string &t, DB_DT_ID type = DB_CHA_TYPE)
{
    return Value(type, std::vector<unsigned char>(t.begin(), t.end()));
}

#endif

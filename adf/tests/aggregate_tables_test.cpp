// Aggregates against tables: every aggregate instance through its own
// begin, next and end steps, and decimal, float and integer results checked
// against the answers of Python (aggregate_cases.py).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "aggregate_fixture.h"
#include <portlayer/mh.h>

namespace {

// One decimal group: the instance, precision and scale of the arguments, the values as text, then
// precision and scale of the result and its expected text.
struct DecimalCase {
    int16_t id;
    int16_t p, s;
    // Each text needs exactly s digits after the point, since decimal() ignores the point itself:
    // "1.5" at scale 2 would be packed as 0.15.
    std::vector<std::string> values;
    int16_t rp, rs;
    const char *want;
};

// One average: 87 takes floats of the given length, any other id takes integers of that length.
struct MeanCase {
    int16_t id;
    int32_t length;
    std::vector<double> values;
    double mean;
};

#include "aggregate_cases.inc"

// The step routines of a group of instances.
struct Steps {
    // Instances that share all three step routines and differ in argument type.
    std::vector<int16_t> ids;
    // Compared with the begin routine in the lookup entry, while next and end are compared with
    // what adf_agbegin leaves in the work block.
    DB_STATUS (*begin)(ADF_CB *, ADF_AG_WORK *);
    DB_STATUS (*next)(ADF_CB *, DB_DATA_VALUE *, ADF_AG_WORK *);
    DB_STATUS (*end)(ADF_CB *, ADF_AG_WORK *, DB_DATA_VALUE *);
};

// The security-label steps are left out.
const Steps kSteps[] = {
    {{81, 82, 83, 84, 85, 86, 258, 259, 479, 498, 532, 582, 920}, adu_B0a_noagwork, adu_N1a_any,
     adu_E0a_anycount},
    {{90, 91, 92, 93, 94, 95, 260, 261, 480, 499, 534, 583, 921, 396}, adu_B0a_noagwork,
     adu_N2a_count, adu_E0a_anycount},
    {{464}, adu_B0a_noagwork, adu_N0d_tot_date, adu_E3d_avg_date},
    {{465}, adu_B0a_noagwork, adu_N0d_tot_date, adu_E4d_sum_date},
    {{103}, adu_B0d_minmax_date, adu_N5d_min_date, adu_E0d_minmax_date},
    {{97}, adu_B0d_minmax_date, adu_N6d_max_date, adu_E0d_minmax_date},
    {{482, 501}, adu_B0l_minmax_logk, adu_N5l_min_logk, adu_E0l_minmax_logk},
    {{481, 500}, adu_B0l_minmax_logk, adu_N6l_max_logk, adu_E0l_minmax_logk},
    {{533}, adu_B0n_agg_dec, adu_N3n_avg_dec, adu_E3n_avg_dec},
    {{537}, adu_B0n_agg_dec, adu_N4n_sum_dec, adu_E4n_sum_dec},
    {{536}, adu_B0n_agg_dec, adu_N5n_min_dec, adu_E0n_minmax_dec},
    {{535}, adu_B0n_agg_dec, adu_N6n_max_dec, adu_E0n_minmax_dec},
    {{102, 264, 107, 265}, adu_B0s_minmax_str, adu_N5s_min_str, adu_E0s_minmax_str},
    {{96, 262, 101, 263}, adu_B0s_minmax_str, adu_N6s_max_str, adu_E0s_minmax_str},
    {{87}, adu_B0a_noagwork, adu_N3f_avg_f, adu_E3f_avg_f},
    {{108}, adu_B0a_noagwork, adu_N4f_sum_f, adu_E4f_sum_f},
    {{104}, adu_B0a_noagwork, adu_N5f_min_f, adu_E0f_minmax_f},
    {{98}, adu_B0a_noagwork, adu_N6f_max_f, adu_E0f_minmax_f},
    {{88}, adu_B0a_noagwork, adu_N3i_avg_i, adu_E3i_avg_i},
    {{109}, adu_B0a_noagwork, adu_N4i_sum_i, adu_E4i_sum_i},
    {{105}, adu_B0a_noagwork, adu_N5i_min_i, adu_E0i_minmax_i},
    {{99}, adu_B0a_noagwork, adu_N6i_max_i, adu_E0i_minmax_i},
    {{89}, adu_B0a_noagwork, adu_N3m_avg_mny, adu_E3m_avg_mny},
    {{110}, adu_B0a_noagwork, adu_N4m_sum_mny, adu_E4m_sum_mny},
    {{106}, adu_B0a_noagwork, adu_N5m_min_mny, adu_E0m_minmax_mny},
    {{100}, adu_B0a_noagwork, adu_N6m_max_mny, adu_E0m_minmax_mny},
};

// A value of each argument type an aggregate takes.
Value sample(DB_DT_ID type)
{
    switch (type) {
    case DB_CHR_TYPE:
    case DB_CHA_TYPE: return text_value(type, "abc");
    case DB_TXT_TYPE:
    case DB_VCH_TYPE: return varying(type, "abc", 6);
    // An interval, because the date sum and average skip absolute dates.
    case DB_DTE_TYPE: return interval_days(2);
    case DB_FLT_TYPE: return flt(1.5);
    // Packed into (5 + 2) / 2 = 3 bytes.
    case DB_DEC_TYPE: return decimal("1.50", 5, 2);
    case DB_INT_TYPE: return integer(3);
    case DB_MNY_TYPE: return money(150);
    case DB_LOGKEY_TYPE: return Value(type, 16, 7);
    case DB_TABKEY_TYPE: return Value(type, 8, 7);
    default: return Value(type, 8, 0);   // labels: any and count do not read them
    }
}

// Takes each listed instance through a whole group of two equal values. It checks which routines
// were chosen and that each step succeeds, not the resulting value.
TEST_F(Aggregates, EveryInstanceRunsItsOwnSteps)
{
    for (const Steps &steps : kSteps) {
        for (const int16_t id : steps.ids) {
            SCOPED_TRACE(::testing::Message() << "instance " << id);
            const ADI_FI_LKUP_ENTRY &entry = Adi_fi_lkup[id];
            // The entry is used through this pointer below, so an id without an instance has to
            // stop the test here.
            ASSERT_NE(entry.adi_fi, nullptr);
            EXPECT_EQ(entry.adi_agbgn.agbegin, steps.begin);
            const ADI_FI_ENTRY &fi = *entry.adi_fi;
            // An instance that asks for no work area still gets one byte. The length is also cast
            // to an unsigned size in begin(), where a negative one would become huge.
            ASSERT_EQ(begin(id, std::max(fi.adi_agwsdv_len, 1)), E_DB_OK) << std::hex << code();
            // begin() cleared the block first, so these pointers can only come from adf_agbegin.
            EXPECT_EQ(work.adf_agnext, steps.next);
            EXPECT_EQ(work.adf_agend, steps.end);

            // An instance without arguments, such as 396, is given a null pointer instead of a
            // value; the integer made for it only fills the argument place in the length
            // calculation.
            Value value = sample(fi.adi_numargs > 0 ? fi.adi_dt[0] : DB_INT_TYPE);
            // The second call runs the step on a state that already holds a value, which min and
            // max treat differently from an empty one.
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(adf_agnext(cb(), fi.adi_numargs > 0 ? &value.dv : nullptr, &work),
                          E_DB_OK)
                    << std::hex << code();
            DB_DATA_VALUE shape{nullptr, 0, fi.adi_dtresult, 0};
            // The result's length and precision follow from the instance's length rule and the
            // argument, so the result buffer fits whatever type the instance returns.
            ASSERT_EQ(adi_0calclen(cb(), &fi.adi_lenspec, &value.dv, nullptr, &shape), E_DB_OK);
            Value result(fi.adi_dtresult, shape.db_length, 0, shape.db_prec);
            EXPECT_EQ(adf_agend(cb(), &work, &result.dv), E_DB_OK) << std::hex << code();
        }
    }
}

TEST_F(Aggregates, DecimalsAsPythonComputesThem)
{
    for (const DecimalCase &c : kDecimalCases) {
        SCOPED_TRACE(::testing::Message() << "instance " << c.id << " over decimal(" << c.p << ", "
                                          << c.s << "), first " << c.values.front());
        std::vector<Value> values;
        for (const std::string &v : c.values)
            values.push_back(decimal(v, c.p, c.s));
        // A zero may be written without its decimals, so this text suits any result scale.
        Value result = decimal("0", c.rp, c.rs);
        ASSERT_EQ(run(c.id, values, result, 16), E_DB_OK) << std::hex << code();
        const Value want = decimal(c.want, c.rp, c.rs);
        // Compared as numbers of the same precision and scale rather than byte by byte.
        EXPECT_EQ(MHpkcmp(result.bytes.data(), c.rp, c.rs, want.bytes.data(), c.rp, c.rs), 0)
            << "want " << c.want;
    }
}

TEST_F(Aggregates, AveragesAsPythonComputesThem)
{
    for (const MeanCase &c : kMeanCases) {
        SCOPED_TRACE(::testing::Message() << "instance " << c.id << " over " << c.values.size()
                                          << " values of " << c.length << " bytes");
        std::vector<Value> values;
        // A 4-byte float is rounded to single precision before it is averaged, so the expected
        // mean has to be that of the rounded values.
        for (const double v : c.values)
            values.push_back(c.id == 87 ? (c.length == 4 ? flt4(static_cast<float>(v)) : flt(v))
                                        : integer(static_cast<int32_t>(v), c.length));
        Value result = flt(0);
        ASSERT_EQ(run(c.id, values, result), E_DB_OK) << std::hex << code();
        // Exact equality: a mean that differs in its last bit fails.
        EXPECT_EQ(result.as<double>(), c.mean);
    }
}

}  // namespace

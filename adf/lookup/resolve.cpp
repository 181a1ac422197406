// Operator resolution: which instance of an operator best fits the argument
// types of a call (adi_resolve), and the result type of an instance on given
// argument types (adi_res_type). The expression compiler and the front end's
// datatype layer resolve every operator and function they meet through these.
#include <cstdint>

#include "services/dispatch.h"
#include <portlayer/bt.h>

namespace {

constexpr int32_t kAnyScore = 99;

struct Weight {
    DB_DT_ID type;
    int32_t weight;
};

// How much an instance's argument type costs in its score; a lower score is
// preferred among instances that need as many coercions.
constexpr Weight kWeights[] = {
    {DB_FLT_TYPE, 3},  {DB_DEC_TYPE, 4},   {DB_INT_TYPE, 5},    {DB_CHR_TYPE, 6},
    {DB_TXT_TYPE, 7},  {DB_CHA_TYPE, 8},   {DB_VCH_TYPE, 9},    {DB_LTXT_TYPE, 10},
    {DB_BYTE_TYPE, 11}, {DB_VBYTE_TYPE, 12}, {DB_SEC_TYPE, 13}, {DB_SECID_TYPE, 15},
    {DB_NODT, 0},
};

int32_t weight(DB_DT_ID type)
{
    for (const Weight &w : kWeights)
        if (w.type == type)
            return w.weight;
    const ADI_DT_ENTRY *entry = adf::find_datatype(type);
    return entry != nullptr && (entry->adi_dtstat_bits & AD_USER_DEFINED) != 0 ? 2 : 1;
}

// The score of an instance: its argument types' weights, plus 1 when its two
// argument types differ (so every one-argument instance gets it); an
// argument of any type scores 99 at once.
int32_t score(const ADI_FI_ENTRY &fi)
{
    int32_t sum = 0;
    for (int i = 0; i < fi.adi_numargs && i < 2; ++i) {
        if (fi.adi_dt[i] == DB_ALL_TYPE)
            return kAnyScore;
        sum += weight(fi.adi_dt[i]);
    }
    return fi.adi_dt[0] != fi.adi_dt[1] ? sum + 1 : sum;
}

// The coercions an instance needs for the given types, or -1 when a given
// type can reach the instance's type neither as it is nor by an implicit
// coercion.
int32_t cost(const ADI_FI_ENTRY &fi, const DB_DT_ID *given, int32_t count)
{
    int32_t coerced = 0;
    for (int32_t i = 0; i < count; ++i) {
        const DB_DT_ID wanted = fi.adi_dt[i];
        if (wanted == given[i] || wanted == DB_ALL_TYPE || given[i] == DB_ALL_TYPE)
            continue;
        const ADI_DT_ENTRY *entry = adf::find_datatype(given[i]);
        if ((entry->adi_dtstat_bits & AD_IMPLICIT_COERCE) == 0 ||
            zrBTtest(adf::dt_index(wanted), entry->adi_dtcoerce) == 0)
            return -1;
        ++coerced;
    }
    return coerced;
}

bool is_long(DB_DT_ID type) { return type == DB_LVCH_TYPE || type == DB_LBYTE_TYPE; }

}  // namespace

extern "C" DB_STATUS adi_resolve(ADF_CB *cb, ADI_RESOLVE_BLOCK *rb)
{
    rb->adi_fidesc = nullptr;
    const int32_t count = rb->adi_num_dts;
    if (count < 0 || count > 2)
        return adu_error(cb, E_AD2060_BAD_DT_COUNT, 0);
    DB_DT_ID given[2] = {DB_NODT, DB_NODT};
    for (int32_t i = 0; i < count; ++i) {
        given[i] = adf_base_id(rb->adi_dt[i]);
        if (given[i] != DB_ALL_TYPE && adf::find_datatype(given[i]) == nullptr)
            return adf::unknown_datatype(cb);
    }

    int16_t opid = rb->adi_op_id;
    bool same_types = false;
    if (opid == ADI_SAME_TYPE_OP) {
        if (count > 0 && is_long(given[0])) {
            int16_t fiid = 0;
            const DB_STATUS status = adi_ficoerce(cb, given[0], given[1], &fiid);
            if (status != E_DB_OK)
                return status;
            return adi_fidesc(cb, fiid, &rb->adi_fidesc);
        }
        opid = ADI_EQ_OP;
        same_types = true;
    }

    ADI_FI_TAB tab{};
    if (const DB_STATUS status = adi_fitab(cb, opid, &tab); status != E_DB_OK)
        return status;
    if (tab.adi_lntab == 0)
        return adu_error(cb, E_AD2062_NO_FUNC_FOUND, 0);

    const ADI_FI_ENTRY *best = nullptr;
    int32_t best_cost = 0, best_score = 0, ties = 0;
    bool right_count = false;
    for (int32_t i = 0; i < tab.adi_lntab; ++i) {
        const ADI_FI_ENTRY &fi = tab.adi_tab_fi[i];
        if (fi.adi_numargs != count)
            continue;
        right_count = true;
        if (same_types && fi.adi_dt[0] != fi.adi_dt[1])
            continue;
        const int32_t c = cost(fi, given, count);
        if (c < 0)
            continue;
        const int32_t s = score(fi);
        if (best == nullptr || c < best_cost || (c == best_cost && s < best_score)) {
            best = &fi;
            best_cost = c;
            best_score = s;
            ties = 1;
            if (c == 0)
                break;
        } else if (c == best_cost && s == best_score) {
            ++ties;
        }
    }
    if (!right_count)
        return adu_error(cb, E_AD2061_BAD_OP_COUNT, 0);
    if (best == nullptr)
        return adu_error(cb, E_AD2062_NO_FUNC_FOUND, 0);
    if (ties > 1)
        return adu_error(cb, E_AD2063_FUNC_AMBIGUOUS, 0);
    rb->adi_fidesc = best;
    return E_DB_OK;
}

extern "C" DB_STATUS adi_res_type(ADF_CB *cb, const ADI_FI_ENTRY *fi, DB_DT_ID first,
                                  DB_DT_ID second, DB_DT_ID *result)
{
    if (fi == nullptr)
        return E_DB_OK;
    if (fi->adi_fiopid == ADI_ZR_IFTRUE_OP) {
        *result = second < 0 ? second : static_cast<DB_DT_ID>(-second);
        return E_DB_OK;
    }
    bool nullable;
    if (fi->adi_fitype == ADI_AGG_FUNC) {
        // Aggregates over no rows give null in SQL, except the counting ones.
        const int16_t op = fi->adi_fiopid;
        nullable = cb->adf_qlang == DB_SQL && op != ADI_ANY_OP && op != ADI_COUNT_OP &&
                   op != ADI_COUNT_STAR_OP;
    } else {
        nullable = (fi->adi_numargs >= 1 && first < 0) || (fi->adi_numargs >= 2 && second < 0);
    }
    const DB_DT_ID type = adf_base_id(fi->adi_dtresult);
    *result = nullable ? static_cast<DB_DT_ID>(-type) : type;
    return E_DB_OK;
}

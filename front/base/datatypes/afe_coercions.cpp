// Coercion tests of the front end: whether a value of one datatype can be
// coerced into another (the front end's own quick rules for dates, strings
// and numbers, else the facility's coercion table), and which of two
// datatypes the front end prefers for a result; the coercion instance and
// target length of one datatype into another, and the display length.
#include <algorithm>
#include <array>

#include "adf_errors.h"
#include "adf_tables.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

constexpr std::array<int32_t, 5> kDateAndStrings = {DB_DTE_TYPE, DB_CHA_TYPE, DB_VCH_TYPE,
                                                    DB_CHR_TYPE, DB_TXT_TYPE};
constexpr std::array<int32_t, 3> kExactAndFloat = {DB_DEC_TYPE, DB_INT_TYPE, DB_FLT_TYPE};
constexpr std::array<int32_t, 5> kNumbers = {DB_MNY_TYPE, DB_DEC_TYPE, DB_INT_TYPE, DB_FLT_TYPE,
                                             DB_LTXT_TYPE};

template <std::size_t N>
bool among(int32_t type, const std::array<int32_t, N> &types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The front end's rules: true when they allow the coercion; false leaves
// the question to the facility.
bool quick_coercion(int32_t a, int32_t b)
{
    if (among(a, kDateAndStrings))
        return among(b, kDateAndStrings) || b == DB_LTXT_TYPE;
    if (a == DB_LTXT_TYPE)
        return true;
    if (among(a, kExactAndFloat))
        return among(b, kNumbers);
    return false;
}

// The rank of a datatype for afe_preftype; a higher one is preferred.
struct Rank {
    int32_t type;
    int32_t rank;
};
constexpr std::array<Rank, 9> kRanks = {{
    {DB_NODT, 0}, {DB_FLT_TYPE, 2}, {DB_DEC_TYPE, 3}, {DB_INT_TYPE, 4}, {DB_CHR_TYPE, 5},
    {DB_TXT_TYPE, 6}, {DB_CHA_TYPE, 7}, {DB_VCH_TYPE, 8}, {DB_LTXT_TYPE, 9},
}};
constexpr int32_t kOtherRank = 1;

int32_t rank_of(DB_DT_ID datatype)
{
    const int32_t type = adf_base_id(datatype);
    const auto *found = std::find_if(kRanks.begin(), kRanks.end(),
                                     [type](const Rank &entry) { return entry.type == type; });
    return found != kRanks.end() ? found->rank : kOtherRank;
}

}  // namespace

extern "C" int32_t afe_tycoerce(ADF_CB *cb, DB_DT_ID a, DB_DT_ID b)
{
    if (quick_coercion(adf_base_id(a), adf_base_id(b)))
        return 1;
    int16_t fiid = 0;
    return adi_ficoerce(cb, a, b, &fiid) == E_DB_OK ? 1 : 0;
}

extern "C" DB_STATUS afe_cancoerce(ADF_CB *cb, const DB_DATA_VALUE *a, const DB_DATA_VALUE *b,
                                   int32_t *yes)
{
    if (a == nullptr || b == nullptr || yes == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    *yes = afe_tycoerce(cb, a->db_datatype, b->db_datatype);
    return E_DB_OK;
}

extern "C" int32_t afe_preftype(DB_DT_ID a, DB_DT_ID b) { return rank_of(b) > rank_of(a) ? 1 : 0; }

extern "C" DB_STATUS afe_ficoerce(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *to, int16_t *fiid)
{
    if (from == nullptr || to == nullptr || fiid == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    DB_STATUS status = adi_ficoerce(cb, from->db_datatype, to->db_datatype, fiid);
    if (status != E_DB_OK)
        return status;
    const ADI_FI_ENTRY *entry = nullptr;
    status = adi_fidesc(cb, *fiid, &entry);
    if (status != E_DB_OK)
        return status;
    return adi_0calclen(cb, &entry->adi_lenspec, from, nullptr, to);
}

extern "C" DB_STATUS afe_dplen(ADF_CB *cb, DB_DATA_VALUE *value, int32_t *length)
{
    if (value == nullptr || length == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    DB_DATA_VALUE proper = afe::base_view(*value);
    DB_DATA_VALUE display{nullptr, 0, DB_LTXT_TYPE, 0};
    int16_t fiid = 0;
    const DB_STATUS status = afe_ficoerce(cb, &proper, &display, &fiid);
    if (status == E_DB_OK)
        *length = display.db_length;
    return status;
}

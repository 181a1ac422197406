// The entries of a descriptor area that describe a result column or a
// form's field: the value's host type and length as a program sees them,
// and its name, blank-padded. Dynamic SQL's describe and the forms
// statements' describe both fill entries here.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "embed_statements.h"
#include "eqsqlda.h"

namespace {

constexpr std::size_t kSqlNameSize = sizeof(ZRSQLVAR{}.sqlnamec);

}  // namespace

extern "C" {

int ZRsqdSetSqlvar(int, SQLDA *sqlda, int keep_pointers, const char *name, DB_DATA_VALUE *column)
{
    ++sqlda->sqld;
    if (sqlda->sqld > sqlda->sqln)
        return 0;
    ZRSQLVAR &var = sqlda->sqlvar[sqlda->sqld - 1];
    if (keep_pointers != 0)
        var.sqldata = reinterpret_cast<char *>(column);
    const bool nullable = column->db_datatype < 0;
    const int32_t base = std::abs(column->db_datatype);
    int32_t type = base;
    int32_t length = column->db_length - (nullable ? 1 : 0);
    switch (base) {
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        type = DB_VCH_TYPE;
        length -= 2;
        break;
    case DB_VBYTE_TYPE:
        length -= 2;
        break;
    case DB_DTE_TYPE:
    case DB_MNY_TYPE:
    case DB_LVCH_TYPE:
        length = 0;
        break;
    case DB_DEC_TYPE:
        length = column->db_prec;
        break;
    case DB_CHR_TYPE:
        type = DB_CHA_TYPE;
        break;
    default:
        break;
    }
    var.sqltype = static_cast<short>(nullable ? -type : type);
    var.sqllen = static_cast<short>(length);
    const std::string_view given = name != nullptr ? name : "";
    const std::size_t used = std::min(given.size(), kSqlNameSize);
    var.sqlnamel = static_cast<short>(used);
    std::memset(var.sqlnamec, ' ', kSqlNameSize);
    std::memcpy(var.sqlnamec, given.data(), used);
    return 1;
}

}  // extern "C"

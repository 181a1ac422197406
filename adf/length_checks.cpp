// Length checks: a datatype has a user length (what a declaration writes, the
// 10 of char(10)) and an internal length (the bytes a value occupies, the null
// byte not counted). adc_lenchk validates either form and gives the other;
// the built-in datatypes share adc_1lenchk_qmx, boolean has its own routine.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "dispatch.h"
#include "adf_routines.h"

namespace {

// How a datatype's lengths are formed.
enum class Form : uint8_t {
    Fixed,       // one internal length, no user length
    Label,       // as Fixed, but the user may also write the internal length
    Decimal,     // 1 to 16 bytes, tied to the precision word
    Bit,         // a user length in bits
    BitVarying,  // bits, behind a 4-byte count
    String,      // 1 to the maximum string length
    Varying,     // as String, behind a 2-byte count
    LongText,    // any length from 1, behind a 2-byte count
    Integer,     // 1, 2 or 4 bytes
    Float,       // 4 or 8 bytes, or a precision in bits
};

struct LengthForm {
    DB_DT_ID id;
    Form form;
    int32_t size;  // Fixed and Label: the internal length
};

constexpr LengthForm kForms[] = {
    {DB_DTE_TYPE, Form::Fixed, 12},      {DB_MNY_TYPE, Form::Fixed, 8},
    {DB_LOGKEY_TYPE, Form::Fixed, 16},   {DB_TABKEY_TYPE, Form::Fixed, 8},
    {DB_LVCH_TYPE, Form::Fixed, 32},     {DB_LBYTE_TYPE, Form::Fixed, 32},
    {DB_SEC_TYPE, Form::Label, 24},      {DB_SECID_TYPE, Form::Label, 8},
    {DB_DEC_TYPE, Form::Decimal, 0},     {DB_BIT_TYPE, Form::Bit, 0},
    {DB_VBIT_TYPE, Form::BitVarying, 0}, {DB_CHA_TYPE, Form::String, 0},
    {DB_BYTE_TYPE, Form::String, 0},     {DB_CHR_TYPE, Form::String, 0},
    {DB_VCH_TYPE, Form::Varying, 0},     {DB_VBYTE_TYPE, Form::Varying, 0},
    {DB_TXT_TYPE, Form::Varying, 0},     {DB_LTXT_TYPE, Form::LongText, 0},
    {DB_INT_TYPE, Form::Integer, 0},     {DB_FLT_TYPE, Form::Float, 0},
};

constexpr int32_t kMaxDecimalLength = 16;
constexpr int32_t kMaxDecimalPrecision = 31;
constexpr int32_t kMaxBits = 16064;
constexpr int32_t kMaxVaryingBits = 16032;
constexpr int32_t kMaxBitBytes = 2008;
constexpr int32_t kVaryingCount = 2;      // bytes of a varying string's count
constexpr int32_t kBitCount = 4;          // bytes of a bit varying value's count
constexpr int32_t kMaxSinglePrecision = 7;
constexpr int32_t kMaxDoublePrecision = 53;

// The length written into the result before the checks run.
int32_t default_length(const LengthForm &f, bool user)
{
    switch (f.form) {
    case Form::Fixed:
    case Form::Label:
        return user ? f.size : 0;
    case Form::Varying:
    case Form::LongText:
        return user ? 3 : 1;
    case Form::Integer:
        return 2;
    case Form::Float:
        return 4;
    default:
        return 1;
    }
}

int16_t default_precision(Form form)
{
    switch (form) {
    case Form::Decimal:
        return DB_PREC_WORD(1, 0);
    case Form::Bit:
    case Form::BitVarying:
        return 1;
    default:
        return 0;
    }
}

// What a successful check gives: the other form of the length and, for
// decimal and the bit types, the precision word.
struct Checked {
    DB_STATUS status;
    int32_t length;
    int16_t precision;
};

Checked refuse(ADF_CB *cb, int32_t code) { return {adu_error(cb, code, 0), 0, 0}; }
Checked give(int32_t length, int16_t precision = 0) { return {E_DB_OK, length, precision}; }

// A user length that must be given: 0 is 0x22008, one outside first..last
// 0x22006.
bool user_length_ok(ADF_CB *cb, int32_t length, int32_t first, int32_t last, Checked &refused)
{
    if (length == 0) {
        refused = refuse(cb, E_AD2008_LENGTH_REQUIRED);
        return false;
    }
    if (length < first || length > last) {
        refused = refuse(cb, E_AD2006_BAD_USER_LENGTH);
        return false;
    }
    return true;
}

// A bit length: user lengths in bits, internal lengths in bytes with the
// bits of the last byte as the precision (8 for a full byte).
Checked check_bits(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv, int32_t max_bits,
                   int32_t count_bytes)
{
    const int32_t length = dv.db_length;
    if (user) {
        if (length == 0)
            return refuse(cb, E_AD2008_LENGTH_REQUIRED);
        if (length < 1 || length > max_bits)
            return refuse(cb, E_AD2005_BAD_LENGTH);
        const auto precision = static_cast<int16_t>(length % 8 == 0 ? 8 : length % 8);
        return give((length + 7) / 8 + count_bytes, precision);
    }
    if (length < 0 || length > kMaxBitBytes)
        return refuse(cb, E_AD2005_BAD_LENGTH);
    int32_t bits = (length - count_bytes) * 8;
    if (dv.db_prec != 0)
        bits += dv.db_prec - 8;
    return give(bits, dv.db_prec);
}

// Decimal: the length must be 1 to 16 and match the precision word
// (precision p, scale s): p 1 to 31, length p / 2 + 1, s 0 to p.
Checked check_decimal(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv)
{
    const int32_t length = dv.db_length;
    Checked refused{};
    if (user) {
        if (!user_length_ok(cb, length, 1, kMaxDecimalLength, refused))
            return refused;
    } else if (length < 1 || length > kMaxDecimalLength) {
        return refuse(cb, E_AD2005_BAD_LENGTH);
    }
    const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
    const int32_t scale = DB_PREC_TO_SCALE(dv.db_prec);
    if (precision < 1 || precision > kMaxDecimalPrecision || length != precision / 2 + 1)
        return refuse(cb, E_AD200B_BAD_DEC_PRECISION);
    if (scale < 0 || scale > precision)
        return refuse(cb, E_AD200C_BAD_DEC_SCALE);
    return give(length, dv.db_prec);
}

// Float: 4 or 8 bytes. A user length given with a result descriptor may also
// be a precision in bits: 1 to 7 gives 4 bytes, 8 to 53 gives 8.
Checked check_float(ADF_CB *cb, bool user, bool has_result, int32_t length)
{
    if (length == 4 || length == 8)
        return give(length);
    if (!user || !has_result)
        return refuse(cb, E_AD2005_BAD_LENGTH);
    if (length < 1 || length > kMaxDoublePrecision)
        return refuse(cb, E_AD2006_BAD_USER_LENGTH);
    return give(length <= kMaxSinglePrecision ? 4 : 8);
}

Checked check(ADF_CB *cb, const LengthForm &f, bool user, bool has_result, const DB_DATA_VALUE &dv)
{
    const int32_t length = dv.db_length;
    const int32_t max = cb->adf_maxstring;
    Checked refused{};
    switch (f.form) {
    case Form::Fixed:
        if (user)
            return length != 0 ? refuse(cb, E_AD2007_NO_LENGTH_TAKEN) : give(f.size);
        return length != f.size ? refuse(cb, E_AD2005_BAD_LENGTH) : give(0);
    case Form::Label:
        if (user)
            return length != 0 && length != f.size ? refuse(cb, E_AD2007_NO_LENGTH_TAKEN)
                                                   : give(f.size);
        return length != f.size ? refuse(cb, E_AD1098_BAD_SECLABEL_LEN) : give(0);
    case Form::Integer:
        if (user && length == 0)
            return refuse(cb, E_AD2008_LENGTH_REQUIRED);
        if (length == 1 || length == 2 || length == 4)
            return give(length);
        return refuse(cb, user ? E_AD2006_BAD_USER_LENGTH : E_AD2005_BAD_LENGTH);
    case Form::Decimal:
        return check_decimal(cb, user, dv);
    case Form::String:
        if (user)
            return user_length_ok(cb, length, 1, max, refused) ? give(length) : refused;
        return length < 1 || length > max ? refuse(cb, E_AD2005_BAD_LENGTH) : give(length);
    case Form::Varying:
        if (user)
            return user_length_ok(cb, length, 1, max, refused) ? give(length + kVaryingCount)
                                                               : refused;
        return length < kVaryingCount || length > max + kVaryingCount
                   ? refuse(cb, E_AD2005_BAD_LENGTH)
                   : give(length - kVaryingCount);
    case Form::LongText:
        if (user)
            return user_length_ok(cb, length, 1, INT32_MAX - kVaryingCount, refused)
                       ? give(length + kVaryingCount)
                       : refused;
        return length < kVaryingCount ? refuse(cb, E_AD2005_BAD_LENGTH)
                                      : give(length - kVaryingCount);
    case Form::Bit:
        return check_bits(cb, user, dv, kMaxBits, 0);
    case Form::BitVarying:
        return check_bits(cb, user, dv, kMaxVaryingBits, kBitCount);
    case Form::Float:
        return check_float(cb, user, has_result, length);
    }
    return refuse(cb, E_AD9999_INTERNAL_ERROR);
}

void write_defaults(DB_DATA_VALUE *result, DB_DT_ID id, int32_t length, int16_t precision)
{
    if (result == nullptr)
        return;
    result->db_datatype = id;
    result->db_length = length;
    result->db_prec = precision;
}

}  // namespace

extern "C" DB_STATUS adc_lenchk(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                                DB_DATA_VALUE *result)
{
    decltype(ADI_ROUTINE::lenchk) routine = nullptr;
    if (const DB_STATUS status = adf::find_routine(cb, *dv, &ADI_ROUTINE::lenchk, ADI_SLOT_LENCHK,
                                                   "adc_lenchk", &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, user_length_given, dv, result);

    // A user length never counts the null byte; an internal length does.
    DB_DATA_VALUE base =
        adf::base_type(*dv, user_length_given ? dv->db_length : dv->db_length - 1);
    const DB_STATUS status = routine(cb, user_length_given, &base, result);
    if (!DB_FAILURE_MACRO(status) && result != nullptr) {
        result->db_datatype = static_cast<DB_DT_ID>(-adf::base_id(result->db_datatype));
        if (user_length_given)
            result->db_length += 1;
    }
    return status;
}

extern "C" DB_STATUS adc_1lenchk_qmx(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                                     DB_DATA_VALUE *result)
{
    const bool user = user_length_given != 0;
    const DB_DT_ID id = dv->db_datatype;
    const LengthForm *f = std::find_if(std::begin(kForms), std::end(kForms),
                                       [id](const LengthForm &form) { return form.id == id; });
    if (f == std::end(kForms)) {
        write_defaults(result, id, 0, 0);
        return adf::internal_error(cb);
    }
    write_defaults(result, id, default_length(*f, user), default_precision(f->form));
    const Checked checked = check(cb, *f, user, result != nullptr, *dv);
    if (checked.status == E_DB_OK && result != nullptr) {
        result->db_length = checked.length;
        if (f->form == Form::Decimal || f->form == Form::Bit || f->form == Form::BitVarying)
            result->db_prec = checked.precision;
    }
    return checked.status;
}

// Boolean values are 4 bytes and take no user length.
extern "C" DB_STATUS adc_2lenchk_bool(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                                      DB_DATA_VALUE *result)
{
    write_defaults(result, dv->db_datatype, 0, 0);
    if (user_length_given)
        return adf::internal_error(cb);
    if (dv->db_length != 4)
        return adf::bad_length(cb);
    return E_DB_OK;
}

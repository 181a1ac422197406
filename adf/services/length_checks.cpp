// Length checks: a datatype has a user length (what a declaration writes, the
// 10 of char(10)) and an internal length (the bytes a value occupies, the null
// byte not counted). adc_lenchk validates either form and gives the other;
// the built-in datatypes share adc_1lenchk_qmx, whose switch hands each
// class of length to its datatype family; boolean has its own routine.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "services/dispatch.h"
#include "types/families.h"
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

adf::LengthCheck check(ADF_CB *cb, const LengthForm &f, bool user, bool has_result,
                       const DB_DATA_VALUE &dv)
{
    const int32_t length = dv.db_length;
    switch (f.form) {
    case Form::Fixed:
        if (user)
            return length != 0 ? adf::refuse_length(cb, E_AD2007_NO_LENGTH_TAKEN)
                               : adf::give_length(f.size);
        return length != f.size ? adf::refuse_length(cb, E_AD2005_BAD_LENGTH) : adf::give_length(0);
    case Form::Label:
        if (user)
            return length != 0 && length != f.size
                       ? adf::refuse_length(cb, E_AD2007_NO_LENGTH_TAKEN)
                       : adf::give_length(f.size);
        return length != f.size ? adf::refuse_length(cb, E_AD1098_BAD_SECLABEL_LEN)
                                : adf::give_length(0);
    case Form::Integer:
        return adf::check_integer_length(cb, user, length);
    case Form::Decimal:
        return adf::check_decimal_length(cb, user, dv);
    case Form::String:
        return adf::check_string_length(cb, user, false, length);
    case Form::Varying:
        return adf::check_string_length(cb, user, true, length);
    case Form::LongText:
        return adf::check_longtext_length(cb, user, length);
    case Form::Bit:
        return adf::check_bit_length(cb, user, dv, false);
    case Form::BitVarying:
        return adf::check_bit_length(cb, user, dv, true);
    case Form::Float:
        return adf::check_float_length(cb, user, has_result, length);
    }
    return adf::refuse_length(cb, E_AD9999_INTERNAL_ERROR);
}

}  // namespace

extern "C" DB_STATUS adc_lenchk(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                                DB_DATA_VALUE *result)
{
    adf::Slot<ADI_SLOT_LENCHK>::Routine routine = nullptr;
    if (const DB_STATUS status = adf::find_routine<ADI_SLOT_LENCHK>(cb, *dv, &routine);
        status != E_DB_OK)
        return status;
    if (dv->db_datatype > 0)
        return routine(cb, user_length_given, dv, result);

    // A user length never counts the null byte; an internal length does.
    DB_DATA_VALUE base =
        adf::base_type(*dv, user_length_given ? dv->db_length : dv->db_length - 1);
    const DB_STATUS status = routine(cb, user_length_given, &base, result);
    if (!DB_FAILURE_MACRO(status) && result != nullptr) {
        result->db_datatype = static_cast<DB_DT_ID>(-adf_base_id(result->db_datatype));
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
        adf::write_defaults(result, id, 0, 0);
        return adf::internal_error(cb);
    }
    adf::write_defaults(result, id, default_length(*f, user), default_precision(f->form));
    const adf::LengthCheck checked = check(cb, *f, user, result != nullptr, *dv);
    if (checked.status == E_DB_OK && result != nullptr) {
        result->db_length = checked.length;
        if (f->form == Form::Decimal || f->form == Form::Bit || f->form == Form::BitVarying)
            result->db_prec = checked.precision;
    }
    return checked.status;
}

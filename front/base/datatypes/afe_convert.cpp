// The front end's conversion of a value into another type (afe_cvinto):
// nulls first, then fast paths for numbers, fixed and varying strings and
// dates, the facility's conversions of decimals under an exception handler,
// and adc_cvinto for the rest, whose refusals are reworded to name both
// types; and the same conversion under the handler that turns arithmetic
// exceptions into errors. Forms, the display formats and the embedded run
// time convert every value through here.
#include <algorithm>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "adf_errors.h"
#include "adf_routines.h"
#include "adf_tables.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

constexpr int32_t kTypeWithPlainText = 45;

unsigned char *bytes_of(const DB_DATA_VALUE &dv) { return static_cast<unsigned char *>(dv.db_data); }

// The null byte of a nullable target during a conversion: cleared while
// the value proper is written, and put back as it was unless the
// conversion succeeded (also when an exception unwinds past it).
class TargetNullByte {
public:
    explicit TargetNullByte(const DB_DATA_VALUE &target)
    {
        if (target.db_datatype < 0 && target.db_length > 0 && target.db_data != nullptr) {
            byte_ = bytes_of(target) + target.db_length - 1;
            saved_ = *byte_;
            *byte_ = 0;
        }
    }
    ~TargetNullByte()
    {
        if (byte_ != nullptr && !kept_)
            *byte_ = saved_;
    }
    TargetNullByte(const TargetNullByte &) = delete;
    TargetNullByte &operator=(const TargetNullByte &) = delete;

    void keep_cleared() { kept_ = true; }

private:
    unsigned char *byte_ = nullptr;
    unsigned char saved_ = 0;
    bool kept_ = false;
};

// The type text of a value for a conversion error; a plain text for a
// type that has none.
std::string type_text(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    AFE_TYPEDESC desc{};
    if (afe_tyoutput(cb, &dv, &desc) == E_DB_OK)
        return desc.afe_type_text;
    const std::string plain = ERget(adf_base_id(dv.db_datatype) == kTypeWithPlainText
                                        ? AFE_TEXT_TYPE_45
                                        : AFE_TEXT_NO_TYPE_TEXT);
    return plain.substr(0, AFE_PLAIN_TYPE_LENGTH);
}

// E_AF2001 naming the source's and the target's types.
DB_STATUS conversion_error(ADF_CB *cb, const DB_DATA_VALUE &source, const DB_DATA_VALUE &target)
{
    const std::string from = type_text(cb, source);
    const std::string into = type_text(cb, target);
    return afe_error(cb, E_AF2001_CANNOT_CONVERT, 4, static_cast<int>(from.size()), from.data(),
                     static_cast<int>(into.size()), into.data());
}

bool refused_as_internal(ADF_CB *cb)
{
    return cb != nullptr && cb->adf_errcb.ad_errclass == ADF_INTERNAL_ERROR;
}

// The facility's conversion; an internal-class refusal becomes E_AF2001.
DB_STATUS facility_conversion(ADF_CB *cb, DB_DATA_VALUE &from, DB_DATA_VALUE &into,
                              const DB_DATA_VALUE &source, const DB_DATA_VALUE &target)
{
    const DB_STATUS status = adc_cvinto(cb, &from, &into);
    if (DB_FAILURE_MACRO(status) && refused_as_internal(cb))
        return conversion_error(cb, source, target);
    return status;
}

// Any string into char or c: as much as fits, then blanks.
DB_STATUS into_fixed(const DB_DATA_VALUE &from, const DB_DATA_VALUE &into)
{
    const afe::StringText text = afe::string_text(from);
    const int32_t room = std::max(into.db_length, 0);
    const int32_t moved = std::min(text.length, room);
    unsigned char *out = bytes_of(into);
    afe::move_bytes(out, text.text, moved);
    if (room > moved)
        std::memset(out + moved, ' ', static_cast<std::size_t>(room - moved));
    return E_DB_OK;
}

// Any string into a varying string: a fixed string without its trailing
// blanks, as much as fits behind the count.
DB_STATUS into_varying(ADF_CB *cb, const DB_DATA_VALUE &from, const DB_DATA_VALUE &into)
{
    if (into.db_length < afe::kCountBytes)
        return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
    const afe::StringText text = afe::string_text(from);
    int32_t moved = text.length;
    if (afe::is_fixed_string(from.db_datatype))
        while (moved > 0 && text.text[moved - 1] == ' ')
            --moved;
    moved = std::min(moved, into.db_length - afe::kCountBytes);
    unsigned char *out = bytes_of(into);
    afe::move_bytes(out + afe::kCountBytes, text.text, moved);
    afe::store_count(out, moved);
    return E_DB_OK;
}

// A string into a date: the facility reads the text as a char value.
DB_STATUS string_to_date(ADF_CB *cb, const DB_DATA_VALUE &from, DB_DATA_VALUE &into)
{
    const afe::StringText text = afe::string_text(from);
    DB_DATA_VALUE view{text.text, text.length, DB_CHA_TYPE, 0};
    return adu_14strtodate(cb, &view, &into);
}

// Whether a null of one type may go into a nullable target of another:
// the types coerce, or the facility copies one into the other (integers
// into strings, for one). A failure leaves the facility's error recorded.
bool null_fits(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into)
{
    int16_t fiid = 0;
    return afe_tycoerce(cb, from, into) != 0 || adi_cpficoerce(cb, from, into, &fiid) == E_DB_OK;
}

bool is_number(int32_t type) { return type == DB_INT_TYPE || type == DB_FLT_TYPE; }

// The conversion of the values proper; `source` and `target` are the
// caller's descriptors, for the wording of a conversion error.
DB_STATUS convert(ADF_CB *cb, DB_DATA_VALUE &from, DB_DATA_VALUE &into,
                  const DB_DATA_VALUE &source, const DB_DATA_VALUE &target)
{
    const int32_t s = from.db_datatype;
    const int32_t t = into.db_datatype;
    if (s == t && from.db_length == into.db_length &&
        (s != DB_DEC_TYPE || from.db_prec == into.db_prec)) {
        afe::move_bytes(into.db_data, from.db_data, from.db_length);
        return E_DB_OK;
    }
    if (is_number(s)) {
        if (t == DB_DEC_TYPE)
            return afe::guarded_cvinto(cb, &from, &into);
        if (is_number(t))
            return zrafCvtNum(cb, from.db_datatype, from.db_length, from.db_data,
                              into.db_datatype, into.db_length, into.db_data);
        return facility_conversion(cb, from, into, source, target);
    }
    if (s == DB_DEC_TYPE)
        return afe::guarded_cvinto(cb, &from, &into);
    if (afe::is_string(s)) {
        if (afe::is_fixed_string(t))
            return into_fixed(from, into);
        if (afe::is_varying_string(t))
            return into_varying(cb, from, into);
        if (t == DB_DTE_TYPE)
            return string_to_date(cb, from, into);
    }
    if (s == DB_DTE_TYPE) {
        if (afe::is_string(t))
            return adu_6datetostr(cb, &from, &into);
        if (t == DB_DTE_TYPE)   // dates of the same length were copied above
            return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
    }
    return facility_conversion(cb, from, into, source, target);
}

}  // namespace

namespace {

// The work of afe_cvinto.
DB_STATUS convert_value(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *target)
{
    if (source == nullptr || target == nullptr)
        return adu_error(cb, E_AD9999_INTERNAL_ERROR, 0);
    if (adf_is_null(source)) {
        if (target->db_datatype > 0)
            return afe::record_without_text(cb, E_AD1012_NULL_TO_NONNULL);
        if (target->db_length < 1 || target->db_data == nullptr)
            return adu_error(cb, E_AD2005_BAD_LENGTH, 0);
        if (!null_fits(cb, source->db_datatype, target->db_datatype))
            return refused_as_internal(cb) ? conversion_error(cb, *source, *target) : E_DB_ERROR;
        bytes_of(*target)[target->db_length - 1] = ADF_NVL_BIT;
        return E_DB_OK;
    }

    DB_DATA_VALUE from = afe::base_view(*source);
    TargetNullByte null_byte(*target);
    DB_DATA_VALUE into = afe::base_view(*target);
    const DB_STATUS status = convert(cb, from, into, *source, *target);
    if (!DB_FAILURE_MACRO(status))
        null_byte.keep_cleared();
    return status;
}

}  // namespace

extern "C" DB_STATUS afe_cvinto(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *target)
{
    return afe::entry_guarded(cb, [&] { return convert_value(cb, source, target); });
}

extern "C" DB_STATUS ZRAFcwhConvertWithHandler(ADF_CB *cb, DB_DATA_VALUE *source,
                                               DB_DATA_VALUE *target)
{
    return afe::guarded_conversion(cb, ZRAFcehConversionErrorHandler, afe_cvinto, source, target);
}

// Column specifications: the descriptor of a datatype name such as "c10",
// "float8" or "varchar" with parameters such as (20) or, for decimal,
// (precision, scale) (adi_encode_colspec). The front end turns the types of
// table definitions and of its own forms into descriptors this way.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/dispatch.h"
#include "lookup/table_walks.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>

namespace {


// Two names equal when case and trailing blanks (up to ADI_MAXNAME) do not
// count.
bool same_spec_name(std::string_view a, std::string_view b)
{
    // Positions past the end of a name read as blanks, which is what makes trailing blanks not
    // count.
    for (std::size_t i = 0; i < ADI_MAXNAME; ++i) {
        const unsigned char x = i < a.size() ? adf::folded(a[i]) : ' ';
        const unsigned char y = i < b.size() ? adf::folded(b[i]) : ' ';
        if (x != y)
            return false;
    }
    // The loop compares only ADI_MAXNAME characters, so a longer name is refused rather than
    // matched on its beginning.
    return a.size() <= ADI_MAXNAME && b.size() <= ADI_MAXNAME;
}

bool is_digit(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_DIGIT) != 0; }

DB_STATUS report_int(ADF_CB *cb, int32_t code, int32_t value)
{
    return adu_error(cb, code, 2, static_cast<int>(sizeof value), &value);
}

}  // namespace

extern "C" DB_STATUS adi_encode_colspec(ADF_CB *cb, const char *name, int32_t count,
                                        const int32_t *params, int32_t flags, DB_DATA_VALUE *dv)
{
    // Every later read of params is guarded by count > 0, so a null array must force the count to
    // 0.
    if (params == nullptr || count < 0)
        count = 0;
    const std::string_view whole = name == nullptr ? std::string_view{} : std::string_view{name};

    // A run of digits at the end may be a length suffix ("c10").
    std::size_t split = whole.size();
    // "c10" splits at 1 into the stem "c" and the number 10; "varchar" has no digits at its end
    // and stays whole.
    while (split > 0 && is_digit(whole[split - 1]))
        --split;
    const bool has_number = split < whole.size();
    int32_t number = 0;
    // The digits run to the terminating NUL, so name + split is a complete string. A failed
    // conversion is reported before any name is looked up.
    if (has_number && CVal(name + split, &number) != 0)
        return adu_error(cb, E_AD2006_BAD_USER_LENGTH, 0);
    const std::string_view part = whole.substr(0, split);

    const ADI_DT_ENTRY *entry = nullptr;
    bool suffix = false;
    if (Adf_globs != nullptr) {
        // The first entry that matches either way wins. Within an entry the stem is tried before
        // the whole name, so table order decides between a type plus length and a type whose own
        // name ends in digits.
        for (const ADI_DT_ENTRY &e : adf::named_datatypes(*Adf_globs)) {
            const std::string_view entry_name = adf::table_name(e.adi_dtname);
            if (has_number && same_spec_name(entry_name, part)) {
                entry = &e;
                suffix = true;
                break;
            }
            if (same_spec_name(entry_name, whole)) {
                entry = &e;
                break;
            }
        }
    }
    if (entry == nullptr)
        return adu_error(cb, E_AD2003_BAD_DTNAME, 0);

    // User-defined types skip these three checks; if one has both a suffix and parameters, the
    // parameter gives the length below.
    if ((entry->adi_dtstat_bits & AD_USER_DEFINED) == 0) {
        if (suffix && entry->adi_dtsuffix == 0)
            return adu_error(cb, E_AD2070_NO_EMBED_ALLOWED, 0);
        if (count > 0 && entry->adi_dtparams == 0)
            return adu_error(cb, E_AD2071_NO_PARAMS_ALLOWED, 0);
        if (suffix && count > 0)
            return adu_error(cb, E_AD2072_EMBED_AND_PARAMS, 0);
    }
    const DB_DT_ID type = entry->adi_dtid;
    // A nullable type is the negated id; the tests below use the unsigned type.
    const DB_DT_ID id = (flags & ADI_COLSPEC_NULLABLE) != 0 ? static_cast<DB_DT_ID>(-type) : type;
    if (type == DB_FLT_TYPE && suffix && number != 4 && number != 8)
        return adu_error(cb, E_AD2006_BAD_USER_LENGTH, 0);
    if (type == DB_DEC_TYPE && (cb->adf_proto_level & AD_DECIMAL_PROTO) == 0)
        return adu_error(cb, E_AD2003_BAD_DTNAME, 0);

    int32_t length = 0;
    int32_t prec = 0;
    if (count > 0 && type == DB_DEC_TYPE) {
        const int32_t p = params[0];
        if (p < 1 || p > DB_MAX_DECPREC)
            return report_int(cb, E_AD2073_BAD_DEC_PRECISION, p);
        // A default scale goes through the same range check, so it too must not exceed the given
        // precision.
        const int32_t s = count >= 2 ? params[1] : entry->adi_dtdefscale;
        if (s < 0 || s > p) {
            int32_t scale = s, precision = p;
            return adu_error(cb, E_AD2074_BAD_DEC_SCALE, 4, static_cast<int>(sizeof scale), &scale,
                             static_cast<int>(sizeof precision), &precision);
        }
        // Precision goes in the high byte and scale in the low: (10, 2) gives 10 * 256 + 2 = 2562,
        // with a length of 10 / 2 + 1 = 6 bytes.
        prec = p * 256 + s;
        length = p / 2 + 1;
    } else if (count > 0) {
        // Only the first parameter counts for other types, and prec stays 0.
        length = params[0];
    } else if (suffix) {
        length = number;
    } else {
        length = entry->adi_dtdeflen;
        prec = entry->adi_dtdefprec * 256 + entry->adi_dtdefscale;
    }

    // Only a zero the caller wrote, as suffix or parameter, returns here without adc_lenchk; a
    // default length of 0 still goes through it.
    if ((flags & ADI_COLSPEC_ZERO_LENGTH) != 0 && (suffix || count > 0) && length == 0) {
        dv->db_length = 0;
        dv->db_datatype = id;
        dv->db_prec = static_cast<int16_t>(prec);
        return E_DB_OK;
    }
    DB_DATA_VALUE user{nullptr, length, id, static_cast<int16_t>(prec)};
    return adc_lenchk(cb, 1, &user, dv);
}

// The string functions of the instance table: concatenation, left, right,
// shift, length, size, locate, case, charextract, soundex and the rest. They
// read their arguments and write their results through the string helpers.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include "types/strings/string_helpers.h"
#include <portlayer/cm.h>

using namespace adf::strings;
using adf::bytes_of;
using adf::load;
using adf::store;

namespace {

// The counted text of the first argument and the integer of the second, as
// left, right, shift and charextract take them.
DB_STATUS text_and_integer(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second, Text *text,
                           int32_t *n)
{
    const DB_STATUS status = integer_argument(cb, *second, n);
    return status != E_DB_OK ? status : counted_text(cb, first, text);
}

// Copies `n` bytes of text into a function's result and finishes it.
DB_STATUS write_result(ADF_CB *cb, const DB_DATA_VALUE &result, const unsigned char *from,
                       int32_t n)
{
    unsigned char *data = nullptr;
    int32_t room = 0;
    if (const DB_STATUS status = result_area(cb, result, &data, &room); status != E_DB_OK)
        return status;
    n = std::clamp(n, 0, room);
    if (n > 0)
        std::memmove(data, from, static_cast<std::size_t>(n));
    finish(result, n, filler_of(result.db_datatype));
    return E_DB_OK;
}

// c, text, char and varchar.
bool is_character_type(DB_DT_ID type)
{
    return type == DB_CHR_TYPE || type == DB_TXT_TYPE || type == DB_CHA_TYPE ||
           type == DB_VCH_TYPE;
}

// lowercase and uppercase: the bytes with attribute `from_case` become
// their partner in the case table.
DB_STATUS change_case(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result, uint16_t from_case)
{
    if (!is_character_type(result->db_datatype))
        return not_a_string(cb);
    Text text{};
    if (const DB_STATUS status = counted_text(cb, dv, &text); status != E_DB_OK)
        return status;
    unsigned char *data = nullptr;
    int32_t room = 0;
    if (const DB_STATUS status = result_area(cb, *result, &data, &room); status != E_DB_OK)
        return status;
    const int32_t n = std::min(text.count, room);
    if (n > 0)
        std::memmove(data, text.data, static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (CM_AttrTab[data[i]] & from_case)
            data[i] = CM_CaseTab[data[i]];
    finish(*result, n, ' ');
    return E_DB_OK;
}


char soundex_code(unsigned char upper)
{
    switch (upper) {
    case 'B': case 'F': case 'P': case 'V':
        return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return '2';
    case 'D': case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M': case 'N':
        return '5';
    case 'R':
        return '6';
    default:
        return '0';
    }
}

constexpr int32_t kSoundexSize = 4;

struct StructureName {
    int32_t code;
    const char *name;
};

constexpr StructureName kStructures[] = {
    {3, "HEAP"}, {5, "ISAM"}, {7, "HASH"}, {11, "BTREE"}, {13, "RTREE"},
};

constexpr char kXyzzy[] = "Nothing happens.";

}  // namespace

// The first operand's counted text (a c operand's trimmed text, one blank
// when it is all blank), then the second's trimmed text, as far as the
// result holds them.
extern "C" DB_STATUS adu_4strconcat(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                    DB_DATA_VALUE *result)
{
    Text a{}, b{};
    DB_STATUS status = first->db_datatype == DB_CHR_TYPE ? trimmed_text(cb, first, &a)
                                                         : counted_text(cb, first, &a);
    if (status == E_DB_OK)
        status = trimmed_text(cb, second, &b);
    if (status != E_DB_OK)
        return status;
    static constexpr unsigned char kBlank = ' ';
    if (first->db_datatype == DB_CHR_TYPE && a.count == 0 && first->db_length > 0)
        a = {&kBlank, 1};
    unsigned char *data = nullptr;
    int32_t room = 0;
    if (status = result_area(cb, *result, &data, &room); status != E_DB_OK)
        return status;
    room = std::min(room, kMostText);
    unsigned char joined[kMostText];
    const int32_t first_part = std::min(a.count, room);
    const int32_t second_part = std::min(b.count, room - first_part);
    if (first_part > 0)
        std::memcpy(joined, a.data, static_cast<std::size_t>(first_part));
    if (second_part > 0)
        std::memcpy(joined + first_part, b.data, static_cast<std::size_t>(second_part));
    return adu_movestring(cb, reinterpret_cast<const char *>(joined), first_part + second_part,
                          result);
}

// The first n bytes of the counted text; a negative n takes it all.
extern "C" DB_STATUS adu_6strleft(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                  DB_DATA_VALUE *result)
{
    Text text{};
    int32_t n = 0;
    if (const DB_STATUS status = text_and_integer(cb, first, second, &text, &n); status != E_DB_OK)
        return status;
    return write_result(cb, *result, text.data, n < 0 ? text.count : std::min(n, text.count));
}

// The last n bytes of the counted text; n below 1 takes nothing.
extern "C" DB_STATUS adu_10strright(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                    DB_DATA_VALUE *result)
{
    Text text{};
    int32_t n = 0;
    if (const DB_STATUS status = text_and_integer(cb, first, second, &text, &n); status != E_DB_OK)
        return status;
    const int32_t r = std::max(std::min({n, text.count, room_of(*result)}), 0);
    return write_result(cb, *result, text.data + text.count - r, r);
}

// n fillers in front of the text (n >= 0), or the text without its first
// |n| bytes (n < 0).
extern "C" DB_STATUS adu_11strshift(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                    DB_DATA_VALUE *result)
{
    Text text{};
    int32_t n = 0;
    DB_STATUS status = text_and_integer(cb, first, second, &text, &n);
    unsigned char *data = nullptr;
    int32_t room = 0;
    if (status == E_DB_OK)
        status = result_area(cb, *result, &data, &room);
    if (status != E_DB_OK)
        return status;
    const unsigned char filler = filler_of(result->db_datatype);
    int32_t written = 0;
    if (n >= 0) {
        written = std::min(n, room);
        const int32_t copied = std::min(text.count, room - written);
        if (copied > 0)
            std::memmove(data + written, text.data, static_cast<std::size_t>(copied));
        std::memset(data, filler, static_cast<std::size_t>(written));
        written += copied;
    } else {
        const int32_t skipped = n < -text.count ? text.count : -n;
        written = std::min(text.count - skipped, room);
        if (written > 0)
            std::memmove(data, text.data + skipped, static_cast<std::size_t>(written));
    }
    finish(*result, written, filler);
    return E_DB_OK;
}

extern "C" DB_STATUS adu_7strlength(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t size = 0;
    const DB_STATUS status = adu_size(cb, dv, &size);
    return status != E_DB_OK ? status : integer_result(cb, *result, size);
}

// The capacity: the declared length, less the count of a counted type; 0
// for the long types.
extern "C" DB_STATUS adu_12strsize(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const Layout layout = layout_of(dv->db_datatype);
    if (layout == Layout::Other)
        return not_a_string(cb);
    return integer_result(cb, *result, layout == Layout::Long ? 0 : room_of(*dv));
}

// The 1-based position of the first exact match of the pattern; no match
// (or an empty pattern) gives the capacity of the text plus 1.
extern "C" DB_STATUS adu_8strlocate(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                    DB_DATA_VALUE *result)
{
    if (!is_character_type(first->db_datatype) || !is_character_type(second->db_datatype))
        return adu_error(cb, E_AD2085_LOCATE_ARGS, 0);
    Text s{}, p{};
    DB_STATUS status = counted_text(cb, first, &s);
    if (status == E_DB_OK)
        status = counted_text(cb, second, &p);
    if (status != E_DB_OK)
        return status;
    int32_t position = room_of(*first) + 1;
    if (p.count > 0 && p.count <= s.count) {
        for (int32_t i = 0; i + p.count <= s.count; ++i) {
            if (std::memcmp(s.data + i, p.data, static_cast<std::size_t>(p.count)) == 0) {
                position = i + 1;
                break;
            }
        }
    }
    return integer_result(cb, *result, position);
}

extern "C" DB_STATUS adu_9strlower(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return change_case(cb, dv, result, CM_A_UPPER);
}

extern "C" DB_STATUS adu_15strupper(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return change_case(cb, dv, result, CM_A_LOWER);
}

// The n-th byte (from 1) of the counted text, or the source's filler when
// there is none.
extern "C" DB_STATUS adu_16strindex(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                    DB_DATA_VALUE *result)
{
    Text text{};
    int32_t n = 0;
    if (const DB_STATUS status = text_and_integer(cb, first, second, &text, &n); status != E_DB_OK)
        return status;
    const unsigned char byte =
        n >= 1 && n <= text.count ? text.data[n - 1] : filler_of(first->db_datatype);
    return adu_movestring(cb, reinterpret_cast<const char *>(&byte), 1, result);
}

// The letter, then the codes of later letters that differ from the code
// before them; a vowel, H, W, Y or a non-letter ends a run of one code.
extern "C" DB_STATUS adu_19strsoundex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    Text text{};
    DB_STATUS status = counted_text(cb, dv, &text);
    unsigned char *data = nullptr;
    int32_t room = 0;
    if (status == E_DB_OK)
        status = result_area(cb, *result, &data, &room);
    if (status != E_DB_OK)
        return status;
    const int32_t size = std::min(room, kSoundexSize);
    std::memset(data, '0', static_cast<std::size_t>(size));
    int32_t written = 0;
    char previous = 0;
    for (int32_t i = 0; i < text.count && written < size; ++i) {
        unsigned char byte = text.data[i];
        if ((CM_AttrTab[byte] & CM_A_ALPHA) == 0) {
            previous = 0;
            continue;
        }
        if (CM_AttrTab[byte] & CM_A_LOWER)
            byte = CM_CaseTab[byte];
        const char code = soundex_code(byte);
        if (written == 0)
            data[written++] = byte;
        else if (code != '0' && code != previous)
            data[written++] = static_cast<unsigned char>(code);
        previous = code;
    }
    finish(*result, size, ' ');
    return E_DB_OK;
}

// The name of a storage structure's code, blank for an unknown code.
extern "C" DB_STATUS adu_17structure(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t code = 0;
    if (const DB_STATUS status = integer_argument(cb, *dv, &code); status != E_DB_OK)
        return status;
    const char *name = "";
    for (const StructureName &s : kStructures)
        if (s.code == code)
            name = s.name;
    return adu_movestring(cb, name, static_cast<int32_t>(std::strlen(name)), result);
}

// The counted text, trailing blanks and all.
extern "C" DB_STATUS adu_notrm(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    Text text{};
    const DB_STATUS status = counted_text(cb, dv, &text);
    return status != E_DB_OK ? status
                             : adu_movestring(cb, reinterpret_cast<const char *>(text.data),
                                              text.count, result);
}

// The trimmed text, stored by the result's rules.
extern "C" DB_STATUS adu_1strtostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    Text text{};
    const DB_STATUS status = trimmed_text(cb, dv, &text);
    return status != E_DB_OK ? status
                             : adu_movestring(cb, reinterpret_cast<const char *>(text.data),
                                              text.count, result);
}

extern "C" DB_STATUS adu_xyzzy(ADF_CB *cb, DB_DATA_VALUE *, DB_DATA_VALUE *result)
{
    return adu_movestring(cb, kXyzzy, static_cast<int32_t>(sizeof kXyzzy - 1), result);
}

// Security labels (datatype 60, 24 bytes) and short security labels
// (datatype 61, 8-byte ids): compares, copies, conversions to and from text,
// bytes and each other, hex, length, least upper bound, the session label,
// disjointness and the read-access test.
//
// A label is opaque here: its validity, order, dominance, bound and text are
// asked of the portability layer's SL routines. Two values of each type are
// the facility's own and never reach SL or the server: the top (every byte
// 0xFF) above all others and the bottom (every byte 0) below all others. An
// id means something only to the server's security-object service, which is
// asked for the label of an id and the id of a label (security_objects.cpp).
// Every operand's type and length are checked before a byte is read.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "adf_errors.h"
#include "adf_routines.h"
#include "adf_security.h"
#include "services/dispatch.h"
#include "types/strings/string_helpers.h"
#include "types/type_helpers.h"
#include <portlayer/sl.h>

namespace {

using adf::bytes_of;
using adf::strings::finish;

constexpr int32_t kLabel = ADF_SECLABEL_LENGTH;
constexpr int32_t kId = ADF_SECID_LENGTH;
constexpr int32_t kCountBytes = 2;            // varchar, text, longtext
constexpr int32_t kExportedText = 128;        // char length of a label exported as text

using LabelBytes = std::array<unsigned char, kLabel>;

DB_STATUS misuse(ADF_CB *cb) { return adu_error(cb, E_AD9004_SECLABEL_INTERNAL, 0); }
DB_STATUS wrong_length(ADF_CB *cb) { return adu_error(cb, E_AD1098_BAD_SECLABEL_LEN, 0); }
DB_STATUS invalid_label(ADF_CB *cb) { return adu_error(cb, E_AD1095_BAD_SECLABEL, 0); }

bool labels_off() { return SLhaslabels() != 0; }

bool is_label(const DB_DATA_VALUE &dv) { return dv.db_datatype == DB_SEC_TYPE && dv.db_length == kLabel; }
bool is_id(const DB_DATA_VALUE &dv) { return dv.db_datatype == DB_SECID_TYPE && dv.db_length == kId; }

// 1 top, -1 bottom, 0 ordinary, over `length` bytes.
int32_t extreme_of(const void *bytes, int32_t length)
{
    const auto *data = static_cast<const unsigned char *>(bytes);
    const auto all = [data, length](unsigned char byte) {
        return std::all_of(data, data + length, [byte](unsigned char b) { return b == byte; });
    };
    if (all(0xFF))
        return 1;
    if (all(0x00))
        return -1;
    return 0;
}

// The relation (1 first above, 0 equal, -1 first below) that the extremes of
// two values decide; nothing when both are ordinary.
std::optional<int32_t> extreme_relation(int32_t first, int32_t second)
{
    if (first == second && first != 0)
        return 0;
    if (first == 1 || second == -1)
        return 1;
    if (second == 1 || first == -1)
        return -1;
    return std::nullopt;
}

DB_DATA_VALUE label_value(LabelBytes &label)
{
    return {label.data(), kLabel, DB_SEC_TYPE, 0};
}

// A result that takes a label: datatype 60 (else 0x29004) of a label's
// length (else 0x21098).
DB_STATUS check_label_result(ADF_CB *cb, const DB_DATA_VALUE &result)
{
    if (result.db_datatype != DB_SEC_TYPE)
        return misuse(cb);
    return result.db_length == kLabel ? E_DB_OK : wrong_length(cb);
}

// The label of an id, from the security-object service.
DB_STATUS label_of_id(ADF_CB *cb, DB_DATA_VALUE *id, LabelBytes &label)
{
    if (id->db_datatype != DB_SECID_TYPE)
        return misuse(cb);
    DB_DATA_VALUE out = label_value(label);
    return adu_1sop_find(cb, id, &out);
}

// The id of a label into an id result, from the service; the bottom id while
// labels are not in force.
DB_STATUS id_of_label(ADF_CB *cb, LabelBytes &label, DB_DATA_VALUE *result)
{
    if (!is_id(*result))
        return misuse(cb);
    if (labels_off()) {
        std::memset(result->db_data, 0, kId);
        return E_DB_OK;
    }
    DB_DATA_VALUE in = label_value(label);
    return adu_1sop_find(cb, &in, result);
}

// ---- Text --------------------------------------------------------------

// Where a text result's characters go: char and c use their whole length,
// varchar, text and longtext the length less their count. A result is
// finished with blanks or its count by `finish`.
struct TextOut {
    char *text;
    int32_t room;
};

DB_STATUS text_out(ADF_CB *cb, DB_DATA_VALUE *result, TextOut *out)
{
    switch (result->db_datatype) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        out->room = result->db_length;
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        out->room = result->db_length - kCountBytes;
        break;
    default:
        return adu_error(cb, E_AD5001_BAD_STRING_TYPE, 0);
    }
    if (out->room < 0)
        return adf::bad_length(cb);
    return adu_3straddr(cb, result, &out->text);
}

// A label into text: its 24 bytes unchanged into a room of exactly 24, else
// its external text (empty while labels are not in force), a text cut to the
// room ending in '>'.
DB_STATUS label_to_text(ADF_CB *cb, const unsigned char *label, DB_DATA_VALUE *result)
{
    TextOut out{};
    if (const DB_STATUS status = text_out(cb, result, &out); status != E_DB_OK)
        return status;
    if (out.room == kLabel) {
        std::memcpy(out.text, label, kLabel);
        finish(*result, kLabel, ' ');
        return E_DB_OK;
    }
    if (labels_off()) {
        finish(*result, 0, ' ');
        return E_DB_OK;
    }
    SL_TEXT text{out.room, 0, out.text};
    const int32_t status = SLexternal(label, &text, nullptr);
    if (status != 0 && status != SL_TRUNCATED)
        return adu_error(cb, E_AD1063_SL_EXTERNAL, 0);
    const int32_t produced = std::clamp(text.sl_length, 0, out.room);
    if (status == SL_TRUNCATED && out.room > 0)
        out.text[out.room - 1] = '>';
    finish(*result, produced, ' ');
    return E_DB_OK;
}

// Text into a label: 24 bytes that SL takes for a label are the label;
// anything else is parsed as external text (0x21061 when it is none).
DB_STATUS text_to_label(ADF_CB *cb, DB_DATA_VALUE *dv, LabelBytes &label)
{
    char *text = nullptr;
    int32_t size = 0;
    if (const DB_STATUS status = adu_3straddr(cb, dv, &text); status != E_DB_OK)
        return status;
    if (const DB_STATUS status = adu_size(cb, dv, &size); status != E_DB_OK)
        return status;
    if (size == kLabel) {
        const int32_t valid = SLisvalid(text);
        if (valid == 0 || valid == SL_LOWEST) {
            std::memcpy(label.data(), text, kLabel);
            return E_DB_OK;
        }
    }
    const SL_TEXT external{size, size, text};
    if (SLinternal(&external, label.data(), nullptr) != 0)
        return adu_error(cb, E_AD1061_SL_INTERNAL, 0);
    return E_DB_OK;
}

// ---- Comparison ----------------------------------------------------------

// Dominance of two ordinary labels by SLcompare: the relation, or nothing
// for disjoint labels. A label SL refuses is 0x21095, a status SL never
// gives 0x29004.
DB_STATUS dominance(ADF_CB *cb, const void *a, const void *b, std::optional<int32_t> *relation)
{
    switch (SLcompare(a, b)) {
    case SL_EQUAL:
        *relation = 0;
        return E_DB_OK;
    case SL_DOMINATES:
        *relation = 1;
        return E_DB_OK;
    case SL_DOMINATED:
        *relation = -1;
        return E_DB_OK;
    case SL_DISJOINT:
        *relation = std::nullopt;
        return E_DB_OK;
    case SL_BAD_LABEL:
        return invalid_label(cb);
    default:
        return misuse(cb);
    }
}

enum class Comparison { kEq, kNe, kLt, kGt, kLe, kGe };

// The comparison instances the executors hand to the raw compares: the one
// on two labels and the three where an id takes part.
struct RawInstance {
    Comparison comparison;
    int16_t labels;
    int16_t with_ids[3];
};

constexpr RawInstance kRawInstances[] = {
    {Comparison::kEq, 577, {917, 937, 938}}, {Comparison::kNe, 576, {914, 939, 940}},
    {Comparison::kLt, 578, {915, 945, 946}}, {Comparison::kGt, 579, {918, 947, 948}},
    {Comparison::kLe, 580, {916, 943, 944}}, {Comparison::kGe, 581, {919, 941, 942}},
};

std::optional<Comparison> comparison_of(int16_t fiid, bool labels)
{
    for (const RawInstance &i : kRawInstances) {
        if (labels ? i.labels == fiid : std::find(std::begin(i.with_ids), std::end(i.with_ids), fiid) != std::end(i.with_ids))
            return i.comparison;
    }
    return std::nullopt;
}

int32_t outcome_of(Comparison comparison, int32_t relation)
{
    switch (comparison) {
    case Comparison::kEq: return relation == 0;
    case Comparison::kNe: return relation != 0;
    case Comparison::kLt: return relation < 0;
    case Comparison::kGt: return relation > 0;
    case Comparison::kLe: return relation <= 0;
    case Comparison::kGe: return relation >= 0;
    }
    return 0;
}

// A raw compare's outcome: -1 for operands that no relation orders (disjoint
// or incomparable), otherwise whether the comparison holds.
int32_t raw_outcome(Comparison comparison, std::optional<int32_t> relation)
{
    return relation ? outcome_of(comparison, *relation) : -1;
}

// ---- Results -----------------------------------------------------------------

DB_STATUS store_int32(ADF_CB *cb, DB_DATA_VALUE *result, int32_t value)
{
    if (result->db_length != 4)
        return misuse(cb);
    adf::store(result->db_data, value);
    return E_DB_OK;
}

// The least upper bound of two labels: the top or the other label of a
// bottom one without asking SL, else SLlub's (0x21062 when it fails).
DB_STATUS upper_bound(ADF_CB *cb, const LabelBytes &a, const LabelBytes &b, LabelBytes &out)
{
    const int32_t ea = extreme_of(a.data(), kLabel);
    const int32_t eb = extreme_of(b.data(), kLabel);
    if (ea == 1 || eb == -1) {
        out = a;
        return E_DB_OK;
    }
    if (eb == 1 || ea == -1) {
        out = b;
        return E_DB_OK;
    }
    if (SLlub(a.data(), b.data(), out.data()) != 0)
        return adu_error(cb, E_AD1062_SL_LUB, 0);
    return E_DB_OK;
}

// A lub argument as a label: a label as it is, an id through the service.
DB_STATUS lub_argument(ADF_CB *cb, DB_DATA_VALUE *dv, LabelBytes &label)
{
    if (dv->db_datatype == DB_SECID_TYPE)
        return label_of_id(cb, dv, label);
    if (dv->db_datatype != DB_SEC_TYPE)
        return adu_error(cb, E_AD1062_SL_LUB, 0);
    if (dv->db_length != kLabel)
        return wrong_length(cb);
    std::memcpy(label.data(), dv->db_data, kLabel);
    return E_DB_OK;
}

// Writes a label's 48 hex digits, as many as the varchar result holds (an
// even number), behind their count: a text result that is not counted is
// refused.
DB_STATUS write_hex(ADF_CB *cb, const unsigned char *label, DB_DATA_VALUE *result)
{
    TextOut checked{};
    if (const DB_STATUS status = text_out(cb, result, &checked); status != E_DB_OK)
        return status;
    if (adf::strings::layout_of(result->db_datatype) != adf::strings::Layout::Counted)
        return misuse(cb);
    return adf::hex_digits(cb, reinterpret_cast<const char *>(label), kLabel, result);
}

DB_STATUS external_length(ADF_CB *cb, const unsigned char *label, DB_DATA_VALUE *result)
{
    int32_t length = 0;
    if (!labels_off() && SLextlen(label, &length) != 0)
        return adu_error(cb, E_AD1064_SL_EXTLEN, 0);
    return store_int32(cb, result, length);
}

// Bytes into a label: a byte value whole, a byte varying value by its count;
// exactly a label's length (0x21098) of bytes that SL takes for a label
// (0x21095).
DB_STATUS bytes_to_label(ADF_CB *cb, DB_DATA_VALUE *dv, LabelBytes &label)
{
    const unsigned char *data = bytes_of(*dv);
    int32_t length = dv->db_length;
    if (dv->db_datatype == DB_VBYTE_TYPE) {
        if (dv->db_length < kCountBytes)
            return wrong_length(cb);
        length = adf::load<uint16_t>(dv->db_data);
        if (length > dv->db_length - kCountBytes)
            return wrong_length(cb);
        data += kCountBytes;
    } else if (dv->db_datatype != DB_BYTE_TYPE) {
        return misuse(cb);
    }
    if (length != kLabel)
        return wrong_length(cb);
    const int32_t valid = SLisvalid(data);
    if (valid != 0 && valid != SL_LOWEST)
        return invalid_label(cb);
    std::memcpy(label.data(), data, kLabel);
    return E_DB_OK;
}

// A function of a label's bytes into a result (write_hex, external_length).
using LabelFunction = DB_STATUS (*)(ADF_CB *, const unsigned char *, DB_DATA_VALUE *);

// The function on a label operand's own bytes.
DB_STATUS on_label(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result, LabelFunction function)
{
    if (!is_label(*dv))
        return misuse(cb);
    return function(cb, bytes_of(*dv), result);
}

// The function on the label of an id operand, from the service.
DB_STATUS on_label_of_id(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result,
                         LabelFunction function)
{
    LabelBytes label{};
    if (const DB_STATUS status = label_of_id(cb, dv, label); status != E_DB_OK)
        return status;
    return function(cb, label.data(), result);
}

// A value read as a label (text_to_label, bytes_to_label) into a label
// result, which is checked first and written only when the read succeeds.
using LabelReader = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, LabelBytes &);

DB_STATUS read_into_label(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result, LabelReader read)
{
    if (const DB_STATUS status = check_label_result(cb, *result); status != E_DB_OK)
        return status;
    LabelBytes label{};
    if (const DB_STATUS status = read(cb, dv, label); status != E_DB_OK)
        return status;
    std::memcpy(result->db_data, label.data(), kLabel);
    return E_DB_OK;
}

// Copies a value into a result of its length; `refuse` reports any other.
DB_STATUS copy_same_length(ADF_CB *cb, const DB_DATA_VALUE &dv, DB_DATA_VALUE *result,
                           DB_STATUS (*refuse)(ADF_CB *))
{
    if (dv.db_length != result->db_length || dv.db_length < 0)
        return refuse(cb);
    std::memmove(result->db_data, dv.db_data, static_cast<std::size_t>(dv.db_length));
    return E_DB_OK;
}

// An export type of the facility's choosing: char text or a label.
void export_as(DB_DATA_VALUE *result, DB_DT_ID type, int32_t length)
{
    result->db_datatype = type;
    result->db_length = length;
    result->db_prec = 0;
}

void export_copy(const DB_DATA_VALUE &dv, DB_DATA_VALUE *result)
{
    *result = dv;
    result->db_prec = 0;
}

}  // namespace

extern "C" {

int32_t adu_seclbl_extreme(const DB_DATA_VALUE *dv) { return extreme_of(dv->db_data, kLabel); }

int32_t adu_secid_extreme(const DB_DATA_VALUE *dv)
{
    if (dv->db_datatype != DB_SEC_TYPE)
        return extreme_of(dv->db_data, kId);
    const int32_t extreme = extreme_of(dv->db_data, kLabel);
    if (extreme == 0 && !labels_off() && SLisvalid(dv->db_data) == SL_LOWEST)
        return -1;
    return extreme;
}

// ---- Compare slots and raw compares -----------------------------------------

// The collation order of two labels: -1, 0 or 1.
DB_STATUS adu_1seclbl_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    if (a->db_length != b->db_length || a->db_length != kLabel)
        return misuse(cb);
    if (const auto relation = extreme_relation(adu_seclbl_extreme(a), adu_seclbl_extreme(b))) {
        *result = *relation;
        return E_DB_OK;
    }
    switch (SLcollate(a->db_data, b->db_data)) {
    case SL_EQUAL:
        *result = 0;
        return E_DB_OK;
    case SL_AFTER:
        *result = 1;
        return E_DB_OK;
    case SL_BEFORE:
        *result = -1;
        return E_DB_OK;
    case SL_BAD_LABEL:
        return invalid_label(cb);
    default:
        return misuse(cb);
    }
}

// The collation order of two ids: the service orders two ordinary ones.
DB_STATUS adu_1secid_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    if (!is_id(*a) || !is_id(*b))
        return misuse(cb);
    if (const auto relation = extreme_relation(adu_secid_extreme(a), adu_secid_extreme(b))) {
        *result = *relation;
        return E_DB_OK;
    }
    if (adu_4sop_collate(cb, a, b, result) != E_DB_OK)
        return misuse(cb);
    return E_DB_OK;
}

DB_STATUS adu_10seclbl_rawcmp(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                              int32_t *outcome)
{
    const std::optional<Comparison> comparison = comparison_of(fiid, true);
    if (!comparison || a->db_length != b->db_length || a->db_length != kLabel)
        return misuse(cb);
    std::optional<int32_t> relation = extreme_relation(adu_seclbl_extreme(a), adu_seclbl_extreme(b));
    if (!relation) {
        if (const DB_STATUS status = dominance(cb, a->db_data, b->db_data, &relation); status != E_DB_OK)
            return status;
    }
    *outcome = raw_outcome(*comparison, relation);
    return E_DB_OK;
}

DB_STATUS adu_10secid_rawcmp(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                             int32_t *outcome)
{
    const std::optional<Comparison> comparison = comparison_of(fiid, false);
    const auto operand = [](const DB_DATA_VALUE &dv) { return is_label(dv) || is_id(dv); };
    if (!comparison || !operand(*a) || !operand(*b))
        return misuse(cb);
    std::optional<int32_t> relation = extreme_relation(adu_secid_extreme(a), adu_secid_extreme(b));
    if (!relation) {
        int32_t answer = 0;
        if (adu_3sop_rawcmp(cb, a, b, &answer) != E_DB_OK)
            return misuse(cb);
        if (answer != -2)
            relation = answer;
    }
    *outcome = raw_outcome(*comparison, relation);
    return E_DB_OK;
}

// ---- Copies and conversions ----------------------------------------------------

DB_STATUS adu_2seclbltoseclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return copy_same_length(cb, *dv, result, wrong_length);
}

DB_STATUS adu_2secidtosecid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return copy_same_length(cb, *dv, result, misuse);
}

DB_STATUS adu_3seclbltostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (dv->db_length != kLabel)
        return wrong_length(cb);
    return label_to_text(cb, bytes_of(*dv), result);
}

// An id into text: its 8 bytes unchanged into a room of exactly 8, else its
// label's text.
DB_STATUS adu_3secidtostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (dv->db_length != kId)
        return misuse(cb);
    TextOut out{};
    if (const DB_STATUS status = text_out(cb, result, &out); status != E_DB_OK)
        return status;
    if (out.room == kId) {
        std::memcpy(out.text, dv->db_data, kId);
        finish(*result, kId, ' ');
        return E_DB_OK;
    }
    LabelBytes label{};
    if (const DB_STATUS status = label_of_id(cb, dv, label); status != E_DB_OK)
        return status;
    return label_to_text(cb, label.data(), result);
}

DB_STATUS adu_4strtoseclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return read_into_label(cb, dv, result, text_to_label);
}

DB_STATUS adu_4strtosecid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (!is_id(*result))
        return misuse(cb);
    LabelBytes label{};
    if (!labels_off()) {
        if (const DB_STATUS status = text_to_label(cb, dv, label); status != E_DB_OK)
            return status;
    }
    return id_of_label(cb, label, result);
}

DB_STATUS adu_11secidtolbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result->db_datatype != DB_SEC_TYPE || dv->db_datatype != DB_SECID_TYPE)
        return misuse(cb);
    return adu_1sop_find(cb, dv, result);
}

DB_STATUS adu_12seclbltoid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (!is_label(*dv) || result->db_datatype != DB_SECID_TYPE)
        return misuse(cb);
    LabelBytes label{};
    std::memcpy(label.data(), dv->db_data, kLabel);
    return id_of_label(cb, label, result);
}

DB_STATUS adu_11seclbl_byte(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (dv->db_datatype != DB_SEC_TYPE || result->db_datatype != DB_BYTE_TYPE)
        return misuse(cb);
    return copy_same_length(cb, *dv, result, wrong_length);
}

DB_STATUS adu_14secid_byte(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (dv->db_datatype != DB_SECID_TYPE || result->db_datatype != DB_BYTE_TYPE)
        return misuse(cb);
    if (result->db_length != kLabel)
        return wrong_length(cb);
    LabelBytes label{};
    if (const DB_STATUS status = label_of_id(cb, dv, label); status != E_DB_OK)
        return status;
    std::memcpy(result->db_data, label.data(), kLabel);
    return E_DB_OK;
}

DB_STATUS adu_12byte_seclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return read_into_label(cb, dv, result, bytes_to_label);
}

DB_STATUS adu_15byte_secid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result->db_datatype != DB_SECID_TYPE)
        return misuse(cb);
    LabelBytes label{};
    if (const DB_STATUS status = bytes_to_label(cb, dv, label); status != E_DB_OK)
        return status;
    return id_of_label(cb, label, result);
}

// ---- Export types ------------------------------------------------------------

DB_STATUS adu_5seclbl_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (dv->db_datatype != DB_SEC_TYPE || entry == nullptr)
        return misuse(cb);
    const int32_t attributes = entry->adi_dtstat_bits;
    if (attributes & AD_SHORT_SECLABEL)
        export_as(result, DB_CHA_TYPE, kExportedText);
    else if (cb->adf_proto_level & AD_SECLABEL_PROTO)
        export_copy(*dv, result);
    else if (attributes & AD_NEEDS_CONVERT)
        export_as(result, DB_CHA_TYPE, kExportedText);
    else
        export_copy(*dv, result);
    return E_DB_OK;
}

DB_STATUS adu_5secid_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const ADI_DT_ENTRY *entry = adf::find_datatype(dv->db_datatype);
    if (dv->db_datatype != DB_SECID_TYPE || entry == nullptr)
        return misuse(cb);
    const int32_t attributes = entry->adi_dtstat_bits;
    const bool capable = (cb->adf_proto_level & AD_SECLABEL_PROTO) != 0;
    if (attributes & AD_SHORT_SECLABEL) {
        if (capable)
            export_as(result, DB_SEC_TYPE, kLabel);
        else
            export_as(result, DB_CHA_TYPE, kExportedText);
    } else if (!capable && (attributes & AD_NEEDS_CONVERT)) {
        export_as(result, DB_CHA_TYPE, kExportedText);
    }
    return E_DB_OK;
}

// ---- Functions ------------------------------------------------------------

DB_STATUS adu_6seclbl_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return on_label(cb, dv, result, write_hex);
}

DB_STATUS adu_6secid_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return on_label_of_id(cb, dv, result, write_hex);
}

DB_STATUS adu_7seclbl_extlen(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return on_label(cb, dv, result, external_length);
}

DB_STATUS adu_7secid_extlen(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return on_label_of_id(cb, dv, result, external_length);
}

DB_STATUS adu_8seclbl_lub(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result)
{
    if (const DB_STATUS status = check_label_result(cb, *result); status != E_DB_OK)
        return status;
    LabelBytes a{}, b{}, bound{};
    if (const DB_STATUS status = lub_argument(cb, first, a); status != E_DB_OK)
        return status;
    if (const DB_STATUS status = lub_argument(cb, second, b); status != E_DB_OK)
        return status;
    if (const DB_STATUS status = upper_bound(cb, a, b, bound); status != E_DB_OK)
        return status;
    std::memcpy(result->db_data, bound.data(), kLabel);
    return E_DB_OK;
}

DB_STATUS adu_8secid_lub(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result)
{
    if (first->db_datatype != DB_SECID_TYPE || second->db_datatype != DB_SECID_TYPE)
        return misuse(cb);
    LabelBytes bound{};
    DB_DATA_VALUE bound_value = label_value(bound);
    if (const DB_STATUS status = adu_8seclbl_lub(cb, first, second, &bound_value); status != E_DB_OK)
        return status;
    return id_of_label(cb, bound, result);
}

// The session's label, as the server answers the "security_label" request:
// exactly a label's bytes, else 0x21065 with nothing written.
DB_STATUS adu_9seclbl_sess(ADF_CB *cb, DB_DATA_VALUE *result)
{
    if (const DB_STATUS status = check_label_result(cb, *result); status != E_DB_OK)
        return status;
    static constexpr char kRequest[] = "security_label";
    constexpr uint16_t kRequestCount = sizeof kRequest - 1;
    unsigned char name[kCountBytes + kRequestCount + 2] = {};
    adf::store(name, kRequestCount);
    std::memcpy(name + kCountBytes, kRequest, kRequestCount);
    DB_DATA_VALUE request{name, sizeof name, DB_VCH_TYPE, 0};
    // Room for more than a label, so that a longer answer shows as longer.
    unsigned char answer[kCountBytes + kLabel + 8] = {};
    DB_DATA_VALUE work{answer, sizeof answer, DB_VCH_TYPE, 0};
    if (adu_dbmsinfo(cb, &request, &work) != E_DB_OK || adf::load<uint16_t>(answer) != kLabel)
        return adu_error(cb, E_AD1065_SESSION_LABEL, 0);
    std::memcpy(result->db_data, answer + kCountBytes, kLabel);
    return E_DB_OK;
}

// zrmacaccess(value, mode): 1 when mode 1 finds read access granted, else 0;
// a failed request gives 0 and its status.
DB_STATUS adu_13secid_mac(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result)
{
    if ((first->db_datatype != DB_SEC_TYPE && first->db_datatype != DB_SECID_TYPE) ||
        second->db_datatype != DB_INT_TYPE || result->db_datatype != DB_INT_TYPE)
        return misuse(cb);
    int32_t mode = 0;
    const int32_t width = result->db_length;
    if (!adf::read_int(second->db_data, second->db_length, &mode) ||
        (width != 1 && width != 2 && width != 4))
        return misuse(cb);
    int32_t granted = 0;
    DB_STATUS status = E_DB_OK;
    if (mode == 1) {
        status = adu_5sop_mac_read(cb, first);
        granted = status == E_DB_OK ? 1 : 0;
        if (status == ADF_SOP_REFUSED)
            status = E_DB_OK;
    }
    if (const DB_STATUS stored = adf::strings::integer_result(cb, *result, granted); stored != E_DB_OK)
        return stored;
    return status;
}

DB_STATUS adu_13seclbl_disjoint(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                DB_DATA_VALUE *result)
{
    if (first->db_length != second->db_length || first->db_length != kLabel)
        return misuse(cb);
    int32_t disjoint = 0;
    if (adu_seclbl_extreme(first) == 0 && adu_seclbl_extreme(second) == 0) {
        std::optional<int32_t> relation;
        if (const DB_STATUS status = dominance(cb, first->db_data, second->db_data, &relation);
            status != E_DB_OK)
            return status;
        disjoint = relation ? 0 : 1;
    }
    return store_int32(cb, result, disjoint);
}

}  // extern "C"

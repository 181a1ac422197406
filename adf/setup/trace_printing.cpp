// Values, descriptors, datatype names and instruction codes printed in a
// fixed, readable form for traces and debugging. One routine builds a
// value's text piece by piece; the pieces go either into a 2,048-byte area
// handed to a caller's print routine, or to a caller's printf-like routine.
// A value's bytes always travel as an argument under a precision format
// ("%.Ns"), so at most N bytes print and a '%' in a value is only data.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "services/dispatch.h"
#include "lookup/instance_lookup.h"
#include "lookup/table_walks.h"
#include "ade.h"
#include "adf_trace.h"
#include <portlayer/cv.h>
#include <portlayer/sl.h>
#include <portlayer/tr.h>

namespace {

using adf::load;

// Turns values, descriptors, type names and instruction codes into readable trace text. value_text
// picks the form by data type and sends its pieces to a sink; adu_2prvalue and adu_prvalarg differ
// only in the sink they build, and adu_prvalue sends the finished pieces on to the trace output.
// adu_prdv puts a descriptor line in front of the same value text. adu_prinstr works apart from
// these: it finds negative codes in a fixed table and the others through the server block in
// Adf_globs. Values are only read, and their lengths are checked before their bytes are used.
constexpr int32_t kArea = 2048;           // bytes of one formatted piece
constexpr int32_t kMaxFormatNumber = 9999;  // numbers in built formats have four digits
constexpr int32_t kTextCount = 2;         // bytes of a varying string's count
constexpr int32_t kDateLength = 12;
constexpr int32_t kObjectKeyLength = 16;
constexpr int32_t kTableKeyLength = 8;
constexpr int32_t kCouponHead = 12;       // tag and length words of a long value
constexpr int32_t kDataFormLimit = 100;   // bytes of a long value's data form printed
// Serves both as the size of the text buffer and as the room reported to SLexternal, so the two
// cannot drift apart.
constexpr int32_t kLabelTextRoom = 70;
constexpr int32_t kShortLabelLength = 8;

constexpr char kNoDescriptor[] = "< Pointer to DB_DATA_VALUE is NULL >";
// This text and kNullValue end their own line, while kNoDescriptor does not; adu_prdv depends on
// the difference when it decides where to add a newline.
constexpr char kNoData[] = "< pointer to data is NULL >\n";
constexpr char kNullValue[] = "< NULL >\n";
constexpr char kUnknownType[] = "< unknown type: don't know how to interpret data >";
constexpr char kBadLabel[] = "< Security Label with unknown/invalid format >";
constexpr char kEmpty[] = "<empty string>";

// Datatype names by |id|, 0 to 99; null: printed by number.
constexpr int kNamedIds = 100;
struct TypeName {
    int id;
    const char *name;
};
// Searched from the front, so the order is free as long as ids stay unique. Two ids may share a
// name, as 11 and 54 do. An id of kNamedIds or more would never be found, because type_name stops
// before the search.
constexpr TypeName kTypeNames[] = {
    {1, "DB_BOO_TYPE"},     {3, "DB_DTE_TYPE"},    {5, "DB_MNY_TYPE"},    {10, "DB_DEC_TYPE"},
    {11, "DB_LOGKEY_TYPE"}, {12, "DB_TABKEY_TYPE"}, {14, "DB_BIT_TYPE"},   {15, "DB_VBIT_TYPE"},
    {16, "DB_LBIT_TYPE"},   {17, "DB_CPN_TYPE"},   {20, "DB_CHA_TYPE"},   {21, "DB_VCH_TYPE"},
    {22, "DB_LVCH_TYPE"},   {23, "DB_BYTE_TYPE"},  {24, "DB_VBYTE_TYPE"}, {25, "DB_LBYTE_TYPE"},
    {30, "DB_INT_TYPE"},    {31, "DB_FLT_TYPE"},   {32, "DB_CHR_TYPE"},   {37, "DB_TXT_TYPE"},
    {41, "DB_LTXT_TYPE"},   {54, "DB_LOGKEY_TYPE"}, {55, "DB_TABKEY_TYPE"}, {60, "DB_SEC_TYPE"},
    {61, "DB_SECID_TYPE"},
};

// Looks up the id without its nullable sign, so -37 and 37 give the same name. Null tells the
// caller to print the number instead.
const char *type_name(int32_t id)
{
    const int32_t a = adf_base_id(id);
    if (a >= kNamedIds)
        return nullptr;
    for (const TypeName &t : kTypeNames)
        if (t.id == a)
            return t.name;
    return nullptr;
}

// Names of the compiled-expression instructions and instruction classes.
struct InstrName {
    int16_t code;
    const char *name;
};
// Only negative codes are looked up here, so an entry with a code of zero or more would never be
// reached.
constexpr InstrName kInstrNames[] = {
    {ADE_AND, "ADE_AND"},
    {ADE_OR, "ADE_OR"},
    {ADE_NOT, "ADE_NOT"},
    {ADE_MECOPY, "ADE_MECOPY"},
    {ADE_AGBGN, "ADE_AGBGN"},
    {ADE_AGEND, "ADE_AGEND"},
    {ADE_KEYBLD, "ADE_KEYBLD"},
    {ADE_CALCLEN, "ADE_CALCLEN"},
    {ADE_COMPARE, "ADE_COMPARE"},
    {ADE_NAGEND, "ADE_NAGEND"},
    {ADE_PMDRAL, "ADE_PMDRAL"},
    {ADE_NO_PMDRAL, "ADE_NO_PMDRAL"},
    {ADE_PMFLIPFLOP, "ADE_PMFLIPFLOP"},
    {ADE_PMENCODE, "ADE_PMENCODE"},
    {ADE_BYCOMPARE, "ADE_BYCOMPARE"},
    {ADE_REDEEM, "ADE_REDEEM"},
    {ADE_0CXI_IGNORE, "ADE_0CXI_IGNORE"},
    {ADE_1CXI_SET_SKIP, "ADE_1CXI_SET_SKIP"},
    {ADE_2CXI_SKIP, "ADE_2CXI_SKIP"},
    {ADE_3CXI_CMP_SET_SKIP, "ADE_3CXI_CMP_SET_SKIP"},
    {ADE_4CXI_CMP_SET_SKIP, "ADE_4CXI_CMP_SET_SKIP"},
};

// A precision format for n bytes between `open` and `close`, n cut to four
// digits: "'%.12s'".
struct BytesFormat {
    // The longest use is "SL:'%.9999s'", 12 characters and the terminator, so 24 bytes suffice.
    // Longer texts for open or close need this size checked again.
    char text[24];
    BytesFormat(int32_t n, const char *open, const char *close)
    {
        // The doubled percent sign leaves a single one in the built format. A negative n becomes 0
        // and 20000 becomes 9999. open and close become part of a format themselves, so they must
        // not contain a percent sign.
        std::snprintf(text, sizeof text, "%s%%.%ds%s", open, std::clamp(n, 0, kMaxFormatNumber),
                      close);
    }
};

// Pieces into the 2,048-byte area, each handed to a print routine.
class AreaSink {
public:
    explicit AreaSink(ADU_PRINT_TEXT print) : print_(print) {}
    static constexpr bool kMarksEmpty = false;    // an empty string prints as ''
    static constexpr bool kLabelQuotes = true;    // a label prints as SL:'...'

    // Fixed texts go to the routine as they are, without passing through the area.
    void text(const char *t) { print_(t); }
    template <class... A>
    void format(const char *f, A... args)
    {
        char area[kArea];
        // Keeps at most 2047 characters and the terminator; the rest of a longer piece is dropped,
        // not sent as a second piece. The area lives only for this call, so the print routine must
        // use or copy the text before it returns.
        std::snprintf(area, sizeof area, f, args...);
        print_(area);
    }

private:
    ADU_PRINT_TEXT print_;
};

// Pieces handed as format and arguments to a printf-like routine.
class ArgSink {
public:
    ArgSink(ADU_PRINT_ARG print, void *arg) : print_(print), arg_(arg) {}
    static constexpr bool kMarksEmpty = true;     // an empty string prints as <empty string>
    static constexpr bool kLabelQuotes = false;

    // The text travels as an argument, so the caller's routine never takes it for a format.
    void text(const char *t) { print_(arg_, "%s", t); }
    template <class... A>
    void format(const char *f, A... args)
    {
        // Nothing is formatted or cut to kArea here. The values must match the format exactly,
        // because the template passes them on unchecked.
        print_(arg_, f, args...);
    }

private:
    ADU_PRINT_ARG print_;
    // Handed back unchanged as the first argument of every print call.
    void *arg_;
};

template <class Sink>
void bytes(Sink &sink, const unsigned char *p, int32_t n, const char *open = "'",
           const char *close = "'")
{
    // The check is on the length alone, so an empty label or number text would be marked in the
    // same way as an empty string.
    if (Sink::kMarksEmpty && n == 0) {
        sink.text(kEmpty);
        return;
    }
    // The precision lets p lack a terminator, since no more than n bytes are read. A zero byte
    // among them ends the printed text early.
    const BytesFormat f(n, open, close);
    sink.format(f.text, reinterpret_cast<const char *>(p));
}

// A number's text from CVfa (32 characters, right-justified).
template <class Sink>
void float_text(Sink &sink, double v, int32_t precision)
{
    // Room for 32 characters and a terminator.
    char text[33] = {};
    int16_t n = 0;
    CVfa(v, 32, precision, 'f', '.', text, &n);
    // Empty delimiters print the number without quotes, but its leading blanks stay: 12.34 comes
    // out behind 27 of them.
    bytes(sink, reinterpret_cast<const unsigned char *>(text), n, "", "");
}

template <class Sink>
void label_text(Sink &sink, const unsigned char *label)
{
    // The caller must supply SL_LABEL_SIZE readable bytes, as all of them are copied. SLexternal
    // then works on the copy and not on the value itself.
    unsigned char copy[SL_LABEL_SIZE];
    std::memcpy(copy, label, sizeof copy);
    char area[kLabelTextRoom];
    SL_TEXT text{kLabelTextRoom, 0, area};
    const int32_t status = SLexternal(copy, &text, nullptr);
    // A truncated text still counts as a result and prints as far as it goes; any other non-zero
    // status, or a negative length, gives the bad-label text.
    if ((status != 0 && status != SL_TRUNCATED) || text.sl_length < 0) {
        sink.text(kBadLabel);
        return;
    }
    // Holds the read within area, whatever length was returned.
    const int32_t n = std::min(text.sl_length, kLabelTextRoom);
    if (Sink::kLabelQuotes)
        bytes(sink, reinterpret_cast<const unsigned char *>(area), n, "SL:'", "'");
    else
        bytes(sink, reinterpret_cast<const unsigned char *>(area), n, "", "");
}

// The value's text; a value shorter than its type needs prints as of an
// unknown type.
template <class Sink>
void value_text(Sink &sink, const DB_DATA_VALUE *dv)
{
    // The order matters: the descriptor must exist before its data pointer is read, and both must
    // be present before the null test and the type switch.
    if (dv == nullptr) {
        sink.text(kNoDescriptor);
        return;
    }
    if (dv->db_data == nullptr) {
        sink.text(kNoData);
        return;
    }
    if (adf_is_null(dv)) {
        sink.text(kNullValue);
        return;
    }
    const auto *p = static_cast<const unsigned char *>(dv->db_data);
    // The extra byte of a nullable value is not data: a nullable integer of length 5 has n = 4. A
    // nullable value of length 0 gives -1 and is turned away below.
    const int32_t n = dv->db_datatype < 0 ? dv->db_length - 1 : dv->db_length;
    if (n < 0) {
        sink.text(kUnknownType);
        return;
    }
    switch (adf_base_id(dv->db_datatype)) {
    case DB_BOO_TYPE: {
        // Looks at up to four bytes and accepts a non-zero one in any position; with no bytes at
        // all the result is FALSE.
        const bool set = std::any_of(p, p + std::min(n, 4), [](unsigned char c) { return c != 0; });
        sink.text(set ? "TRUE" : "FALSE");
        return;
    }
    case DB_DTE_TYPE:
        // A break in this switch leads to the unknown-type text at the end, while a case that has
        // printed its value returns.
        if (n < kDateLength)
            break;
        // The status byte is sign-extended before it prints in hexadecimal: 0x1D shows as 1d, 0x80
        // as ffffff80. The date goes out as two pieces, so the print routine is called twice.
        sink.format("dn_status = %x\tdn_highday = %d\tdn_time = %d\n",
                    static_cast<int>(static_cast<int8_t>(p[0])),
                    static_cast<int>(static_cast<int8_t>(p[1])), load<int32_t>(p + 8));
        sink.format("dn_year = %d\tdn_month = %d\tdn_lowday = %d",
                    static_cast<int>(load<int16_t>(p + 2)), static_cast<int>(load<int16_t>(p + 4)),
                    static_cast<int>(load<uint16_t>(p + 6)));
        return;
    case DB_MNY_TYPE:
        if (n < 8)
            break;
        // The stored amount counts hundredths, so 1234.0 becomes 12.34.
        float_text(sink, load<double>(p) / 100.0, 2);
        return;
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(dv->db_prec), scale = DB_PREC_TO_SCALE(dv->db_prec);
        char text[DB_MAX_DECPREC + 8] = {};
        int32_t length = 0;
        // Packed digits and the sign take precision / 2 + 1 bytes: 2 for precision 3, 3 for
        // precision 4. Both bounds are tested before CVpka runs, so it neither reads past the
        // value nor gets a width, precision + 5, that text cannot hold.
        if (n < precision / 2 + 1 || precision > DB_MAX_DECPREC ||
            CVpka(p, precision, scale, '.', precision + 5, scale, 1, text, &length) != 0)
            break;
        bytes(sink, reinterpret_cast<const unsigned char *>(text), length, "", "");
        return;
    }
    case DB_LOGKEY_TYPE:
        if (n < kObjectKeyLength)
            break;
        // The words print in the reverse of their stored order, starting with the one at offset
        // 12.
        sink.format("olk_db_id = %x\tolk_rel_id = %x\n", load<uint32_t>(p + 12), load<uint32_t>(p + 8));
        sink.format("olk_high_id = %x\tolk_low_id = %x\n", load<uint32_t>(p + 4), load<uint32_t>(p));
        return;
    case DB_TABKEY_TYPE:
        if (n < kTableKeyLength)
            break;
        sink.format("tlk_high_id = %x\ttlk_low_id = %x\n", load<uint32_t>(p + 4), load<uint32_t>(p));
        return;
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        bytes(sink, p, n);
        return;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE: {
        if (n < kTextCount)
            break;
        // The stored count is limited to the bytes really present: a count of 200 in a 4-byte
        // value prints 2. It is loaded unsigned, so it cannot be negative.
        bytes(sink, p + kTextCount, std::min<int32_t>(load<uint16_t>(p), n - kTextCount));
        return;
    }
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE: {
        if (n < kCouponHead)
            break;
        const int32_t tag = load<int32_t>(p);
        // The head prints for both forms, and a tag other than ADP_P_COUPON is shown as
        // ADP_P_DATA.
        sink.format("%s/length = (%d., %0d.):  ", tag == ADP_P_COUPON ? "ADP_P_COUPON" : "ADP_P_DATA",
                    load<int32_t>(p + 4), load<int32_t>(p + 8));
        if (tag == ADP_P_COUPON) {
            if (n < ADP_COUPON_SIZE)
                break;
            sink.format("(%d.,%d.,%d.,%d.,%d.)", load<int32_t>(p + 12), load<int32_t>(p + 16),
                        load<int32_t>(p + 20), load<int32_t>(p + 24), load<int32_t>(p + 28));
            return;
        }
        // The smallest of the stored length, the print limit and the bytes behind the head. Length
        // 100 in a 32-byte value gives 20, and a negative stored length gives 0.
        const int32_t shown =
            std::max(0, std::min({load<int32_t>(p + 8), kDataFormLimit, n - kCouponHead}));
        sink.format("(first %d. of value) ", shown);
        bytes(sink, p + kCouponHead, shown);
        return;
    }
    case DB_INT_TYPE: {
        int32_t v = 0;
        // A width that read_int refuses ends as an unknown type, and v is not printed.
        if (n < 1 || !adf::read_int(p, n == 4 || n == 2 ? n : 1, &v))
            break;
        sink.format("%d", v);
        return;
    }
    case DB_FLT_TYPE:
        // Four bytes are read as a float, eight or more as a double; other lengths do not match
        // either form.
        if (n == 4)
            float_text(sink, load<float>(p), 4);
        else if (n >= 8)
            float_text(sink, load<double>(p), 4);
        else
            break;
        return;
    case DB_SECID_TYPE: {
        if (n < kShortLabelLength)
            break;
        sink.format("sid_high_id = %x\tsid_low_id = %x\n", load<uint32_t>(p + 4), load<uint32_t>(p));
        // Only the value's own bytes are read; the rest of the label is zeros.
        unsigned char label[SL_LABEL_SIZE] = {};
        // Capped at the label size so that a longer value cannot overrun the array. The zero fill
        // matters because label_text copies a whole label.
        std::memcpy(label, p, static_cast<size_t>(std::min<int32_t>(n, SL_LABEL_SIZE)));
        label_text(sink, label);
        return;
    }
    case DB_SEC_TYPE:
        if (n < SL_LABEL_SIZE)
            break;
        // The length check above guarantees the full label that label_text reads.
        label_text(sink, p);
        return;
    default:
        break;
    }
    // Reached by types without a case, by values too short for their type and by conversions that
    // failed.
    sink.text(kUnknownType);
}

// Gives TRdisplay the signature of a text print routine; the fixed "%s" keeps percent signs in a
// piece as plain characters.
void trace_text(const char *text) { TRdisplay("%s", text); }

// The word before a varying value's count in a descriptor's print.
const char *counted_name(DB_DT_ID type)
{
    // The default stands for DB_LTXT_TYPE, since adu_prdv calls this for the four counted types
    // only.
    switch (adf_base_id(type)) {
    case DB_VCH_TYPE: return "varchar";
    case DB_VBYTE_TYPE: return "varbyte";
    case DB_TXT_TYPE: return "text";
    default: return "longtext";
    }
}

}  // namespace

extern "C" {

void adu_prtype(DB_DATA_VALUE *dv)
{
    if (dv == nullptr)
        return;
    // The sign of the id alone marks a nullable type: -37 prints as "Nullable DB_TXT_TYPE". The
    // prefix also precedes an id that has no name.
    if (dv->db_datatype < 0)
        TRdisplay("Nullable ");
    if (const char *name = type_name(dv->db_datatype))
        TRdisplay("%s", name);
    else
        TRdisplay("<dt %d>", static_cast<int>(dv->db_datatype));
}

// print may be called several times for one value, so it must append and not treat each call as a
// complete text.
void adu_2prvalue(ADU_PRINT_TEXT print, DB_DATA_VALUE *dv)
{
    AreaSink sink(print);
    value_text(sink, dv);
}

// arg is not looked at here; it reaches print with each piece.
void adu_prvalarg(ADU_PRINT_ARG print, void *arg, DB_DATA_VALUE *dv)
{
    ArgSink sink(print, arg);
    value_text(sink, dv);
}

void adu_prvalue(DB_DATA_VALUE *dv) { adu_2prvalue(trace_text, dv); }

void adu_prdv(DB_DATA_VALUE *dv)
{
    if (dv == nullptr) {
        // The newline is added here because the text has none of its own.
        TRdisplay("%s\n", kNoDescriptor);
        return;
    }
    TRdisplay("type: %d (", static_cast<int>(dv->db_datatype));
    adu_prtype(dv);
    // db_prec packs precision in its high byte and scale in its low byte: 769 prints as [3,1].
    TRdisplay(");    prec: [%d,%d]   length: %d\n", dv->db_prec / 256, dv->db_prec % 256,
              dv->db_length);
    // value_text would also catch missing data and nulls, but they are handled here because their
    // texts already end the line; going on would add a second newline. A null also needs its
    // "value: " label.
    if (dv->db_data == nullptr) {
        TRdisplay("%s", kNoData);
        return;
    }
    if (adf_is_null(dv)) {
        TRdisplay("value: %s", kNullValue);
        return;
    }
    const int32_t n = dv->db_datatype < 0 ? dv->db_length - 1 : dv->db_length;
    // Read for every type but printed only for the counted ones; the length test keeps a shorter
    // value from being read past its end. The count shows as stored, even when it exceeds the
    // bytes that value_text prints.
    const int count = n >= kTextCount ? load<uint16_t>(dv->db_data) : 0;
    switch (adf_base_id(dv->db_datatype)) {
    case DB_BOO_TYPE: case DB_MNY_TYPE: case DB_DEC_TYPE: case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE: case DB_CHA_TYPE: case DB_BYTE_TYPE: case DB_INT_TYPE:
    case DB_FLT_TYPE: case DB_CHR_TYPE:
        TRdisplay("value: ");
        break;
    case DB_VCH_TYPE: case DB_VBYTE_TYPE: case DB_TXT_TYPE: case DB_LTXT_TYPE:
        TRdisplay("%s count: %d\n", counted_name(dv->db_datatype), count);
        break;
    // Dates, long values and labels get no introduction, because their own text names its parts.
    default:
        break;
    }
    adu_prvalue(dv);
    TRdisplay("\n");
}

void adu_prinstr(int16_t *code)
{
    if (code == nullptr)
        return;
    const int16_t c = *code;
    // The sign separates the two kinds of code: -1001 is an instruction from the table, 50 is a
    // function instance.
    if (c < 0) {
        for (const InstrName &i : kInstrNames)
            if (i.code == c) {
                TRdisplay("%s", i.name);
                return;
            }
        TRdisplay("< unknown CX instr %d >", static_cast<int>(c));
        return;
    }
    const ADF_GLOBS *globs = Adf_globs;
    // Without a server block no instance can be resolved, so every code from zero up prints as
    // unknown. A non-null entry therefore also means that globs may be used below.
    const ADI_FI_LKUP_ENTRY *entry = globs != nullptr ? adf::lookup_entry(*globs, c) : nullptr;
    if (entry == nullptr) {
        TRdisplay("< unknown fiid %d >", static_cast<int>(c));
        return;
    }
    const ADI_FI_ENTRY *fi = entry->adi_fi;
    // An instance has no name of its own in the trace; it prints that of its operation, so 50
    // shows as "+" and so does any other instance of that operation.
    if (const ADI_OP_ENTRY *op = adf::find_operation(*globs, fi->adi_fiopid)) {
        // One byte beyond the longest name, for the terminator that "%s" needs.
        char name[ADI_MAXNAME + 1];
        adf::copy_name(adf::table_name(op->adi_opname), name, sizeof name);
        TRdisplay("%s", name);
    } else
        TRdisplay("< unknown operator %d>", static_cast<int>(fi->adi_fiopid));
}

}  // extern "C"

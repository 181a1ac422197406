// The dumps of compiled expressions, for debugging: the full dump (a boxed
// header, every constant with its value, every instruction with its
// operands) and the brief one (a line per constant and per instruction).
// Both engines' CXs print through the same code: a first-engine CX piece by
// piece through the server block's message-display routine or the trace
// output, a second-engine CX onto standard output, its operands taken from
// the descriptors they name. Every piece is formatted into a 500-byte
// buffer and cut there; no value is read past its length.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <portlayer/cv.h>
#include <portlayer/si.h>
#include <portlayer/sl.h>
#include <portlayer/tr.h>

#include "ade.h"
#include "adf.h"
#include "adf_tables.h"
#include "cx/layout.h"
#include "cx/second_engine.h"
#include "lookup/instance_lookup.h"
#include "lookup/table_walks.h"

namespace {

using namespace adf::cx;

// Also the room for the text of a security label. A longer piece is cut by vsnprintf, so long
// output has to be printed in several calls.
constexpr std::size_t kPieceSize = 500;
constexpr int32_t kShownCharacters = 24;   // of a string value
constexpr int kDisplaySlot = 2;            // of ADF_FEXI_TABLE

constexpr const char kEqualsRule[] =
    "===============================================================================\n";
constexpr const char kMinusRule[] =
    "-------------------------------------------------------------------------------\n";

// Where the pieces of a dump go: the message-display routine of a server
// block (or, when it does not take a piece, the trace output), or standard
// output.
class Printer {
public:
    // Without a server block or a callback table the routine stays null, and each piece then goes
    // to the trace output.
    static Printer to_server(const ADF_GLOBS *globs)
    {
        Printer p;
        if (globs != nullptr && globs->adf_fexi != nullptr)
            // The slot holds the routine under the callbacks' generic type.
            p.display_ = reinterpret_cast<ADE_DISPLAY_FUNC>(
                reinterpret_cast<void (*)()>(globs->adf_fexi->adf_fexi[kDisplaySlot].adf_func));
        return p;
    }
    static Printer to_standard_output()
    {
        Printer p;
        p.standard_output_ = true;
        return p;
    }

    // The attribute lets the compiler check the arguments against the format; the numbers are 2
    // and 3 because the hidden object pointer counts as the first.
    void operator()(const char *format, ...) const __attribute__((format(printf, 2, 3)))
    {
        char piece[kPieceSize];
        va_list args;
        va_start(args, format);
        std::vsnprintf(piece, sizeof piece, format, args);
        va_end(args);
        if (standard_output_) {
            // The finished piece is passed as an argument, not as the format, because a printed
            // value may contain percent signs.
            SIprintf("%s", piece);
            return;
        }
        // A return of 0 means that the routine took the piece. Any other result falls through to
        // the trace output, so the text is not lost.
        if (display_ != nullptr && display_(piece) == 0)
            return;
        TRdisplay("The ADF message display routine did not display this message.\n");
        TRdisplay("The ADF message is :%s", piece);
        TRdisplay("\n");
    }

private:
    Printer() = default;
    ADE_DISPLAY_FUNC display_ = nullptr;
    bool standard_output_ = false;
};

// ---- Types and values ------------------------------------------------

struct TypeName {
    int32_t type;
    const char *name;
};

// Searched by type_name with the base type, that is with the sign of a nullable type already
// removed.
constexpr TypeName kTypeNames[] = {
    {DB_BOO_TYPE, "DB_BOO_TYPE"},   {DB_DTE_TYPE, "DB_DTE_TYPE"},     {DB_MNY_TYPE, "DB_MNY_TYPE"},
    {DB_DEC_TYPE, "DB_DEC_TYPE"},   {DB_LOGKEY_TYPE, "DB_LOGKEY_TYPE"},
    {DB_TABKEY_TYPE, "DB_TABKEY_TYPE"}, {DB_CHA_TYPE, "DB_CHA_TYPE"}, {DB_VCH_TYPE, "DB_VCH_TYPE"},
    {DB_INT_TYPE, "DB_INT_TYPE"},   {DB_FLT_TYPE, "DB_FLT_TYPE"},     {DB_CHR_TYPE, "DB_CHR_TYPE"},
    {DB_TXT_TYPE, "DB_TXT_TYPE"},   {DB_LTXT_TYPE, "DB_LTXT_TYPE"},   {DB_SEC_TYPE, "DB_SEC_TYPE"},
    {DB_SECID_TYPE, "DB_SECID_TYPE"},
};

// A null result is normal for a type without an entry; print_type then shows the bare numbers.
const char *type_name(int32_t type)
{
    for (const TypeName &t : kTypeNames)
        if (t.type == type)
            return t.name;
    return nullptr;
}

// "Nullable " for a nullable type, its name and its length (a decimal's
// precision and scale first), or the type and length as stored.
void print_type(const Printer &p, int32_t type, int32_t length, int16_t prec)
{
    // The sign of the type marks it nullable, so it is stripped for the search and tested again
    // for the prefix. The length is printed as stored: a nullable 4-byte integer shows as
    // "Nullable DB_INT_TYPE(5)", its null byte counted.
    const int32_t base = adf_base_id(type);
    const char *name = base < 100 ? type_name(base) : nullptr;
    if (name == nullptr) {
        p("<dt %d ln %d>", type, length);
        return;
    }
    const char *nullable = type < 0 ? "Nullable " : "";
    if (base == DB_DEC_TYPE)
        p("%sDB_DEC_TYPE(%d,%d,%d)} ", nullable, DB_PREC_TO_PREC(prec), DB_PREC_TO_SCALE(prec),
          length);
    else
        p("%s%s(%d)} ", nullable, name, length);
}

// A value's bytes without its null byte; nothing past them is ever read.
struct Bytes {
    const unsigned char *data;
    // Every read of a value goes by this length, so it must never be negative; bytes_of sees to
    // that.
    int32_t length;

    // As many of the first sizeof(T) bytes as there are, into a zeroed T.
    template <class T>
    T as() const
    {
        // The copy needs no alignment of the data, and a value shorter than T reads as if filled
        // up with zero bytes.
        T v{};
        std::memcpy(&v, data, std::min(static_cast<std::size_t>(length), sizeof v));
        return v;
    }
    // A 16-bit count at the start, 0 when there is no room for one.
    int32_t count() const { return length >= 2 ? as<uint16_t>() : 0; }
    // Goes by the length found: 4 or more bytes read as a 4-byte integer, exactly 2 as a 2-byte
    // one, and anything else, 3 included, as a single signed byte. An empty value gives 0.
    int32_t integer() const
    {
        return length >= 4 ? as<int32_t>() : length == 2 ? as<int16_t>() : as<int8_t>();
    }
    // Anything shorter than 8 bytes is taken for a 4-byte float.
    double real() const { return length >= 8 ? as<double>() : as<float>(); }
};

// The null byte is the last byte of a nullable value, so the data starts at the same place and
// only the length shrinks. A length of 0 or less gives an empty value.
Bytes bytes_of(const DB_DATA_VALUE &dv)
{
    const int32_t length = dv.db_length - (dv.db_datatype < 0 ? 1 : 0);
    return {static_cast<const unsigned char *>(dv.db_data), length > 0 ? length : 0};
}

void print_security_label(const Printer &p, const Bytes &b)
{
    char text[kPieceSize];
    SL_TEXT external{static_cast<int32_t>(sizeof text), 0, text};
    // The value must be long enough before SLexternal reads it, and the returned length must lie
    // within `text` before it is used for printing.
    if (b.length < SL_LABEL_SIZE || SLexternal(b.data, &external, nullptr) != 0 ||
        external.sl_length < 0 || external.sl_length > external.sl_room) {
        p("< Security Label with unknown/invalid format >");
        return;
    }
    // The length is given as the precision too, so printing stops there even without a terminating
    // zero.
    p("SL:'%*.*s'", external.sl_length, external.sl_length, text);
}

// The value's text by its type, or the mark of a null value. The dumps'
// values are constants, whose data lies in the CX.
void print_value_text(const Printer &p, const DB_DATA_VALUE &dv)
{
    // Has to come first: the branches below would print whatever bytes a null value happens to
    // hold.
    if (adf_is_null(&dv)) {
        p("< NULL >\n");
        return;
    }
    const Bytes b = bytes_of(dv);
    // Shared by the branches that have a number converted to text; only one of them runs in a
    // call.
    char text[64];
    switch (adf_base_id(dv.db_datatype)) {
    case DB_BOO_TYPE:
        p("%s", b.as<uint32_t>() != 0 ? "TRUE" : "FALSE");
        return;
    case DB_DTE_TYPE: {
        const auto d = b.as<ADU_DATE_VALUE>();
        p("dn_status = %x\tdn_highday = %d\tdn_time = %d\n", d.dn_status, d.dn_highday, d.dn_time);
        p("dn_year = %d\tdn_month = %d\tdn_lowday = %d", d.dn_year, d.dn_month, d.dn_lowday);
        return;
    }
    case DB_MNY_TYPE: {
        int16_t length = 0;
        // Money is stored as a count of hundredths in a double, so 12345 prints as 123.45.
        CVfa(b.as<double>() / 100.0, 32, 2, 'f', '.', text, &length);
        p("$ %10s", text);
        return;
    }
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
        const int32_t scale = DB_PREC_TO_SCALE(dv.db_prec);
        // Copied into a full 16 bytes so that the conversion never reads past a value that is
        // shorter than its precision calls for.
        const auto packed = b.as<std::array<unsigned char, 16>>();
        int32_t length = 0;
        // A precision above DB_MAX_DECPREC is not converted; the text then stays empty and prints
        // as ten blanks.
        text[0] = '\0';
        if (precision <= DB_MAX_DECPREC)
            CVpka(packed.data(), precision, scale, '.', precision + 5, scale, 0, text, &length);
        p("%10s", text);
        return;
    }
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        // The precision limits how many bytes are read, and the width of 24 pads shorter values on
        // the left.
        p("'%24.*s'", b.length < kShownCharacters ? b.length : kShownCharacters, b.data);
        return;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE: {
        // Three limits apply: the stored count, the 24 characters shown, and the bytes that follow
        // the count. A count of 30 in a value of 12 bytes is first cut to 24 and then to 10.
        int32_t shown = b.count() < kShownCharacters ? b.count() : kShownCharacters;
        if (shown > b.length - 2)
            shown = b.length > 2 ? b.length - 2 : 0;
        p("'%.*s'", shown, b.data + 2);
        return;
    }
    case DB_INT_TYPE:
        p("%d", b.integer());
        return;
    case DB_FLT_TYPE: {
        // Both float lengths are printed with four decimals, as real() has already widened the
        // value to a double.
        int16_t length = 0;
        CVfa(b.real(), 32, 4, 'f', '.', text, &length);
        p("%10s", text);
        return;
    }
    case DB_SEC_TYPE:
        print_security_label(p, b);
        return;
    case DB_SECID_TYPE: {
        const auto ids = b.as<std::array<int32_t, 2>>();
        p("low_id=%d, high_id=%d", ids[0], ids[1]);
        return;
    }
    default:
        p("< unknown type: don't know how to interpret data >");
        return;
    }
}

// The full dump's value: its type, a label, the value text.
void print_full_value(const Printer &p, const DB_DATA_VALUE &dv)
{
    // The type is printed as stored, with its sign; the name and length follow from print_type.
    p("type: %d (", dv.db_datatype);
    print_type(p, dv.db_datatype, dv.db_length, dv.db_prec);
    // Tested before the labels, so that no character count is printed for a null value.
    if (adf_is_null(&dv)) {
        p("value: < NULL >\n");
        return;
    }
    // The varying types show their stored count here, which can be larger than the number of
    // characters print_value_text goes on to show. Types without a case get no label.
    switch (adf_base_id(dv.db_datatype)) {
    case DB_BOO_TYPE: case DB_MNY_TYPE: case DB_DEC_TYPE: case DB_CHA_TYPE: case DB_INT_TYPE:
    case DB_FLT_TYPE: case DB_CHR_TYPE:
        p("value: ");
        break;
    case DB_VCH_TYPE: p("varchar count: %d\n", bytes_of(dv).count()); break;
    case DB_TXT_TYPE: p("text count: %d\n", bytes_of(dv).count()); break;
    case DB_LTXT_TYPE: p("longtext count: %d\n", bytes_of(dv).count()); break;
    default: break;
    }
    print_value_text(p, dv);
    p("\n");
}

// ---- Instructions ----------------------------------------------------

constexpr const char *kSpecialNames[] = {
    "ADE_AND",      "ADE_OR",        "ADE_NOT",        "ADE_MECOPY",    "ADE_AGBGN",
    "ADE_AGEND",    "ADE_KEYBLD",    "ADE_CALCLEN",    "ADE_COMPARE",   "ADE_NAGEND",
    "ADE_PMDRAL",   "ADE_NO_PMDRAL", "ADE_PMFLIPFLOP", "ADE_PMENCODE",  "ADE_BYCOMPARE",
    "ADE_ESC_CHAR", "ADE_PNAME",     "ADE_DBDV",       "ADE_TMCVT",     "ADE_REDEEM",
    "ADE_ANDL",     "ADE_ORL",
};
// Indexed by ADE_0CXI_IGNORE less the code, so the names must follow the codes downwards.
constexpr const char *kClassNames[] = {
    "ADE_0CXI_IGNORE", "ADE_1CXI_SET_SKIP", "ADE_2CXI_SKIP", "ADE_3CXI_CMP_SET_SKIP",
    "ADE_4CXI_CMP_SET_SKIP",
};

// Sorts the code by range: special instructions, null-handling instructions, other negative codes,
// and then function instances, which need the server block's tables. Whatever cannot be named is
// printed as its number, so the dump goes on.
void print_instruction_name(const Printer &p, const ADF_GLOBS *globs, int16_t code)
{
    if (is_special(code)) {
        // The codes run downwards from ADE_AND, which has index 0. A new special instruction needs
        // its name at the matching place in the table.
        p("%s", kSpecialNames[ADE_AND - code]);
        return;
    }
    if (code <= ADE_0CXI_IGNORE && code >= ADE_4CXI_CMP_SET_SKIP) {
        p("%s", kClassNames[ADE_0CXI_IGNORE - code]);
        return;
    }
    if (code < 0) {
        p("< unknown CX instr %d >", code);
        return;
    }
    // The code is compared with the highest instance id before the table is looked at. Without a
    // server block every instance prints as unknown.
    const ADI_FI_LKUP_ENTRY *entry =
        globs != nullptr && code <= globs->adf_hi_fi_id ? adf::lookup_entry(*globs, code) : nullptr;
    if (entry == nullptr || entry->adi_fi == nullptr) {
        p("< unknown fiid %d >", code);
        return;
    }
    const ADI_FI_ENTRY &fi = *entry->adi_fi;
    // Coercions are given a fixed text and leave before the search for an operator.
    if (fi.adi_fitype == ADI_COERCION) {
        p("< coercion >");
        return;
    }
    if (fi.adi_fitype == ADI_COPY_COERCION) {
        p("< copy coercion >");
        return;
    }
    const ADI_OP_ENTRY *op = adf::find_operation(*globs, fi.adi_fiopid);
    if (op == nullptr) {
        p("< unknown operator %d>", fi.adi_fiopid);
        return;
    }
    // The name is a view with a length of its own, so it is printed by that length and needs no
    // terminating zero.
    const std::string_view name = adf::table_name(op->adi_opname);
    p("%.*s", static_cast<int>(name.size()), name.data());
}

// An operand as a dump prints it.
struct OperandView {
    int32_t length;
    int32_t type;
    int32_t base;
    // 64 bits wide, because the second engine's offsets are differences of addresses.
    int64_t offset;
    int16_t prec;
};

// How one engine lays out its instructions.
class Format {
public:
    // Holds a pointer only; the block must outlive the format.
    explicit Format(const char *cx) : cx_(cx) {}
    virtual ~Format() = default;
    // Whether a whole instruction of the segment can lie at `at`.
    virtual bool holds(int32_t at, int32_t last) const = 0;
    virtual int16_t code(int32_t at) const = 0;
    virtual int32_t count(int32_t at) const = 0;
    // The next instruction's offset as the full dump prints it, -1 for none.
    virtual int32_t next(int32_t at, int32_t last) const = 0;
    virtual OperandView operand(int32_t at, int32_t i) const = 0;
    // Whether an operand of base 4 is a label.
    virtual bool has_labels() const = 0;

protected:
    const char *cx_;
};

// The first engine's: linked instructions of 16-byte operands.
class LinkedFormat final : public Format {
public:
    using Format::Format;
    bool holds(int32_t at, int32_t) const override
    {
        const int64_t used = rd32(cx_ + ADE_HDR_USED);
        // The head must lie within the used bytes before the operand count is read from it, and
        // then the whole instruction is tested. The sums are made in 64 bits, so a damaged offset
        // near the top of the range cannot wrap round and pass.
        return at >= ADE_HEADER_SIZE && at + int64_t{ADE_INSTR_HEAD} <= used &&
               count(at) >= 0 && at + int64_t{ADE_INSTR_SIZE(count(at))} <= used;
    }
    int16_t code(int32_t at) const override { return rd16(cx_ + at + 4); }
    int32_t count(int32_t at) const override { return rd16(cx_ + at + 6); }
    // The stored link serves as it is, so the segment's last offset is not needed.
    int32_t next(int32_t at, int32_t) const override { return rd32(cx_ + at); }
    OperandView operand(int32_t at, int32_t i) const override
    {
        const ADE_CX_OPERAND op = operand_at(cx_, at + ADE_INSTR_HEAD + 16 * i);
        return {op.opr_len, op.opr_dt, op.opr_base, op.opr_offset, op.opr_prec};
    }
    bool has_labels() const override { return true; }
};

// The second engine's: instructions stepped by size whose operands name the
// descriptors of the array in base slot AFC_DVBASE, printed as base 2 and
// the descriptor's data address less the array's.
class SteppedFormat final : public Format {
public:
    // Without bases there are no descriptors; the dump still runs and prints every operand as
    // zeros.
    SteppedFormat(const char *cx, char *const *bases)
        : Format(cx),
          descriptors_(bases == nullptr ? nullptr
                                        : reinterpret_cast<const DB_DATA_VALUE *>(bases[AFC_DVBASE]))
    {
    }
    // Instructions of this engine carry no links, so the header's last offset bounds the walk.
    bool holds(int32_t at, int32_t last) const override { return at >= ADE_HEADER_SIZE && at <= last; }
    int16_t code(int32_t at) const override { return rd16(cx_ + at); }
    // Read as unsigned, so a count above 32767 does not turn negative.
    int32_t count(int32_t at) const override { return static_cast<uint16_t>(rd16(cx_ + at + 2)); }
    int32_t next(int32_t at, int32_t last) const override
    {
        // A malformed step becomes -1, which the walk takes as the end.
        const int32_t step = step_by_size(cx_, at, last);
        return step == kMalformedStep ? -1 : step;
    }
    OperandView operand(int32_t at, int32_t i) const override
    {
        if (descriptors_ == nullptr)
            return {0, 0, AFC_DVBASE, 0, 0};
        // Operands are 2-byte unsigned indexes into the descriptor array, which must cover every
        // index the instructions use.
        const DB_DATA_VALUE &dv =
            descriptors_[static_cast<uint16_t>(rd16(cx_ + at + AFC_INSTR_HEAD + 2 * i))];
        // Subtracted as integers, since the data and the array need not belong to one object. With
        // the array at 1000, data at 1400 gives 400 and data at 900 gives -100.
        const auto offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(dv.db_data) -
                                                 reinterpret_cast<uintptr_t>(descriptors_));
        return {dv.db_length, dv.db_datatype, AFC_DVBASE, offset, dv.db_prec};
    }
    bool has_labels() const override { return false; }

private:
    const DB_DATA_VALUE *descriptors_;
};

// ---- The walks -------------------------------------------------------

struct SegmentName {
    int32_t segment;
    const char *name;
};
// Both dumps go through the segments in this order, VIRGIN first.
constexpr SegmentName kPrintOrder[] = {
    {ADE_SVIRGIN, "VIRGIN"}, {ADE_SINIT, "INIT"}, {ADE_SMAIN, "MAIN"}, {ADE_SFINIT, "FINIT"}};

// Each instruction of a segment in order, as long as the offsets go
// forward over whole instructions.
template <class Visit>
void for_each_instruction(const char *cx, const Format &format, int32_t segment, Visit visit)
{
    const SegmentFields f = segment_fields(segment);
    const int32_t last = rd32(cx + f.last);
    for (int32_t at = rd32(cx + f.first); at != -1 && format.holds(at, last);) {
        // Taken before the visit because the full dump prints the next offset along with the
        // instruction.
        const int32_t next = format.next(at, last);
        visit(at, next);
        // Instructions are added at ever higher offsets, so a link that does not go up marks the
        // end (-1) or a damaged block; stopping here keeps the walk from looping.
        if (next <= at)
            break;
        at = next;
    }
}

// Each constant from the last added back along the links, as many as the
// header counts, each lying whole in the used bytes.
template <class Visit>
void for_each_constant(const char *cx, Visit visit)
{
    const int64_t used = rd32(cx + ADE_HDR_USED);
    int32_t at = rd32(cx + ADE_HDR_LAST_CONST);
    for (int32_t n = rd16(cx + ADE_HDR_CONSTS); n > 0 && at >= ADE_HEADER_SIZE; --n) {
        const int32_t length = rd32(cx + at + 4);
        // The constant's head and data must both lie within the used bytes; the sums are made in
        // 64 bits so that a large length cannot wrap round.
        if (at + int64_t{ADE_CONST_HEAD} > used || length < 0 ||
            at + int64_t{ADE_CONST_HEAD} + length > used)
            return;
        // The descriptor points straight into the block, so it is valid only as long as the block
        // is. The cast only serves the type of db_data, as the dumps do not write through it.
        const DB_DATA_VALUE dv{const_cast<char *>(cx) + at + ADE_CONST_HEAD, length,
                               rd16(cx + at + 8), rd16(cx + at + 10)};
        const int32_t link = rd32(cx + at);
        visit(at, dv, link);
        // Each constant links to one added earlier, at a lower offset, so a link that does not go
        // down would mean a loop. A link of -1 passes this test and ends the loop at its
        // condition.
        if (link >= at)
            return;
        at = link;
    }
}

void print_constant_heading(const Printer &p, const char *cx)
{
    if (rd16(cx + ADE_HDR_CONSTS) > 0)
        p("\f\n>>>  Now the list of constants ...  <<<\n");
    else
        p("\f\n>>>  There are no constants in this CX  <<<\n");
}

// The heading of a segment; false when it has no instructions.
bool print_segment_heading(const Printer &p, const char *cx, const SegmentName &s)
{
    // Goes by the first offset, not by the count: -1 there means an empty segment.
    if (rd32(cx + segment_fields(s.segment).first) == -1) {
        p("\f\n>>>  There are no %s instructions in this CX  <<<\n", s.name);
        return false;
    }
    p("\f\n>>>  Now the list of %s instructions ...  <<<\n", s.name);
    return true;
}

// Shared by both engines: only the instruction walk differs between them, and that goes through
// `format`. The header and the constants are read directly from the block.
void full_dump(const Printer &p, const char *cx, const Format &format)
{
    p("\f\n");
    p(kEqualsRule);
    p("\t\t\tS T A R T   O F   C X   D U M P\n");
    p(kEqualsRule);
    p("\n\n\n");

    p("\n\n");
    p("\t\t\t\t+-------------+\n");
    p("\t\t\t\t|  CX HEADER  |\n");
    p("\t\t\t\t+-------------+\n");
    p("\t\t\t\taddress = %" PRIxPTR "\n\n\n", reinterpret_cast<uintptr_t>(cx));
    // Seven places, or as many as two decimals take: -1114.00 while compiling.
    const double version_number = rd16(cx + ADE_HDR_VERSION) + rd16(cx + ADE_HDR_MINOR) / 100.0;
    const int32_t places = std::snprintf(nullptr, 0, "%.2f", version_number);
    // Both words have 16 bits, so the longest text is -33095.68, nine characters, and fits with
    // its terminating zero.
    char version[16];
    int16_t version_length = 0;
    CVfa(version_number, places > 7 ? places : 7, 2, 'f', '.', version, &version_length);
    p("version = %6s\t  allocated bytes = %d\t  used bytes = %d\n", version,
      rd32(cx + ADE_HDR_ALLOCATED), rd32(cx + ADE_HDR_USED));
    p("\n# VIRGIN instrs = %d\t  1st offset = %d\t  last offset = %d\n", rd16(cx + ADE_HDR_VIRGIN_COUNT),
      rd32(cx + ADE_HDR_VIRGIN_FIRST), rd32(cx + ADE_HDR_VIRGIN_LAST));
    p("# INIT instrs   = %d\t  1st offset = %d\t  last offset = %d\n", rd16(cx + ADE_HDR_INIT_COUNT),
      rd32(cx + ADE_HDR_INIT_FIRST), rd32(cx + ADE_HDR_INIT_LAST));
    p("# MAIN instrs   = %d\t  1st offset = %d\t  last offset = %d\n", rd16(cx + ADE_HDR_MAIN_COUNT),
      rd32(cx + ADE_HDR_MAIN_FIRST), rd32(cx + ADE_HDR_MAIN_LAST));
    p("# FINIT instrs  = %d\t  1st offset = %d\t  last offset = %d\n", rd16(cx + ADE_HDR_FINIT_COUNT),
      rd32(cx + ADE_HDR_FINIT_FIRST), rd32(cx + ADE_HDR_FINIT_LAST));
    p("# constants    = %d\t\t\t\t  last offset = %d\n", rd16(cx + ADE_HDR_CONSTS),
      rd32(cx + ADE_HDR_LAST_CONST));
    p("\n# VLTs = %d\t\t  highest base = %d\t  alignment used = %d\n", rd16(cx + ADE_HDR_VLTS),
      rd16(cx + ADE_HDR_HIGH_BASE), rd16(cx + ADE_HDR_ALIGNMENT));
    p("\n");
    p(kMinusRule);

    print_constant_heading(p, cx);
    for_each_constant(cx, [&](int32_t at, const DB_DATA_VALUE &dv, int32_t link) {
        p("\n\n");
        p("\t\t\t\t+---------------+\n");
        p("\t\t\t\t|  CX CONSTANT  |\n");
        p("\t\t\t\t+---------------+\n");
        p("\t\t\t\t  offset = %d\n\n\n", at);
        p("data");
        print_full_value(p, dv);
        // This is the offset that operands use to refer to the constant, beyond its head, and not
        // the offset of the constant itself.
        p("\ndata offset will be = %d\t\t  next const offset = %d\n", at + ADE_CONST_HEAD, link);
        p("\n");
        p(kMinusRule);
    });

    for (const SegmentName &s : kPrintOrder) {
        if (!print_segment_heading(p, cx, s))
            continue;
        for_each_instruction(cx, format, s.segment, [&](int32_t at, int32_t next) {
            p("\n\n");
            p("\t\t\t\t+------------------+\n");
            p("\t\t\t\t|  CX INSTRUCTION  |\n");
            p("\t\t\t\t+------------------+\n");
            p("\t\t\t\t   offset = %d\n\n\n", at);
            const int32_t count = format.count(at);
            p("instr code = %d\t\t  # oprs = %d", format.code(at), count);
            p("\t  next instr offset = %d\n\n", next);
            for (int32_t i = 0; i < count; ++i) {
                const OperandView op = format.operand(at, i);
                p("Operand #%2d:\n", i);
                p("\tdatatype = %d\t  length = %d", op.type, op.length);
                p("\t  (base, offset) = (%d,%" PRId64 ")\n", op.base, op.offset);
            }
            p("\n");
            p(kMinusRule);
        });
    }

    p("\n\n\n\n");
    p(kEqualsRule);
    p("\t\t\tE N D   O F   C X   D U M P\n");
    p(kEqualsRule);
    p("\f\n");
}

// `globs` serves only to name function instances, and `title` may be null.
void brief_dump(const Printer &p, const char *cx, const Format &format, const ADF_GLOBS *globs,
                const char *title)
{
    p(kEqualsRule);
    if (title == nullptr)
        p("\t\tC X   D U M P\n");
    else
        p("\t\tC X   D U M P: %s\n", title);
    p(kEqualsRule);

    print_constant_heading(p, cx);
    for_each_constant(cx, [&](int32_t at, const DB_DATA_VALUE &dv, int32_t) {
        // Written in the same base[offset] form as the operands below, so a constant can be
        // matched with the instructions that use it.
        p("%d[%d]{", ADE_CXBASE, at + ADE_CONST_HEAD);
        print_type(p, dv.db_datatype, dv.db_length, dv.db_prec);
        print_value_text(p, dv);
        p("\n");
    });

    for (const SegmentName &s : kPrintOrder) {
        if (!print_segment_heading(p, cx, s))
            continue;
        for_each_instruction(cx, format, s.segment, [&](int32_t at, int32_t) {
            // In hexadecimal, like the target of a label operand, so a jump can be followed by
            // searching for the same number.
            p("%x: ", static_cast<unsigned>(at));
            print_instruction_name(p, globs, format.code(at));
            p("(");
            for (int32_t i = 0; i < format.count(at); ++i) {
                if (i > 0)
                    p(", ");
                // Breaks the line once, before the fourth operand; further operands stay on the
                // second line.
                if (i == 3)
                    p("\n\t\t");
                const OperandView op = format.operand(at, i);
                // A label has no type or value length worth printing, only its target. The second
                // engine has no labels, so there the base number alone must not decide.
                if (format.has_labels() && op.base == ADE_LABBASE) {
                    p("%d[%x]", op.base, static_cast<unsigned>(op.offset));
                } else {
                    p("%d[%" PRId64 "]{", op.base, op.offset);
                    print_type(p, op.type, op.length, op.prec);
                }
            }
            p(");\n");
        });
    }

    p(kEqualsRule);
    p("\t\tE N D   O F   C X   D U M P\n");
    p(kEqualsRule);
}

const ADF_GLOBS *server_block(const ADF_CB *cb)
{
    // The session's own server block comes first; without one the global block is used, which may
    // itself be null, as the printing code allows for.
    return cb != nullptr && cb->adf_srv_cb != nullptr ? cb->adf_srv_cb : Adf_globs;
}

}  // namespace

extern "C" {

void ade_cx_print(ADF_CB *cb, ADE_CX *cx)
{
    const char *block = static_cast<const char *>(cx);
    // The format and the printer are temporaries that live until the call returns, which is as
    // long as the dump needs them.
    full_dump(Printer::to_server(server_block(cb)), block, LinkedFormat(block));
}

void ade_cxbrief_print(ADF_CB *cb, ADE_CX *cx, const char *title)
{
    const char *block = static_cast<const char *>(cx);
    brief_dump(Printer::to_server(server_block(cb)), block, LinkedFormat(block), server_block(cb),
               title);
}

// `bases` must hold the descriptor array in slot AFC_DVBASE, or be null, in which case the
// operands print as zeros.
void afc_cx_print(char **bases, ADE_CX *cx)
{
    const char *block = static_cast<const char *>(cx);
    full_dump(Printer::to_standard_output(), block, SteppedFormat(block, bases));
}

void afc_cxbrief_print(char **bases, ADE_CX *cx, const char *title)
{
    const char *block = static_cast<const char *>(cx);
    // There is no control block to take a server block from, so instance names come from the
    // global one.
    brief_dump(Printer::to_standard_output(), block, SteppedFormat(block, bases), Adf_globs, title);
}

}  // extern "C"

/* The converters of the text unload file: each turns a decoded value into
 * its literal (NIL, EMPTY, collections in braces, tuples in brackets,
 * quoted and escaped strings, hexadecimal bytes, identifiers in angle
 * brackets, date, time and time-stamp literals, flag names) appended to
 * the shared buffer. */
#include "unload.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>
#include <portlayer/tm.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

// Turns one decoded value at a time into literal text at the end of the caller's buffer, so that
// successive calls build up a line. The common path is convert, which settles NIL, EMPTY and
// collections from the value's flags and hands a single value or each list item to an element
// function. Tuples close the circle: tuple_text chooses a writer by each attribute's own type and
// goes back to convert for collections. Shared state is the bracket table here, the status of the
// last failed decimal and the unload time, which has to be taken before the version text is
// stamped with it. Area memory for the decoder is handed out here too.
char uld_symbol[7] = {'{', '}', '[', ']', '<', '>', 0};

// Area 1 with its allocate and release functions. get_memory and free_memory both go through this
// table, so replacing one function without the other would free blocks with a routine that did not
// allocate them.
ULD_AREACTL uld_AreaCtl = {1, {0, 0, 0}, odb_GetArea, odb_FreeArea};

namespace {

// Stays 0 until take_unload_time runs, and uld_CnvVersion then formats whatever is here.
int32_t unload_seconds = 0;

constexpr std::string_view nil_text = "NIL";

// Writes the bytes in memory order, two lower-case digits each with the high half first: the bytes
// 0x1F 0xA0 become X"1fa0", and a count of 0 gives X"".
void append_hex(std::string &text, const uint8_t *bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    text += "X\"";
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    text += '"';
}

// The arguments reach snprintf unchecked by this template, so each format must match the promoted
// type of its argument; callers cast to long or unsigned long where the format asks for it.
template <class... Args>
void append_format(std::string &text, const char *format, Args... arguments)
{
    char piece[64];
    const int length = std::snprintf(piece, sizeof piece, format, arguments...);
    // snprintf returns the length the full text would have had, not what fitted. The minimum keeps
    // append within the 63 characters that piece can hold, and a negative result appends nothing.
    if (length > 0) text.append(piece, static_cast<std::size_t>(std::min<int>(length, sizeof piece - 1)));
}

/* Reads a little-endian field of a decoded record. */
template <class T>
T field(const void *record, std::size_t offset)
{
    // Copying instead of casting the address lets the offset be unaligned for T.
    T value;
    std::memcpy(&value, static_cast<const uint8_t *>(record) + offset, sizeof value);
    return value;
}

/* ".digits" of a non-zero fraction in microseconds: six digits, trailing
 * zeros dropped. */
void append_fraction(std::string &text, uint32_t microseconds)
{
    if (microseconds == 0) return;
    char digits[16];
    // The zero padding keeps the place value: 1500 microseconds print as 001500 and end up as
    // .0015, while 500000 ends up as .5.
    std::snprintf(digits, sizeof digits, "%06u", microseconds % 1000000u);
    std::size_t length = std::strlen(digits);
    while (length > 0 && digits[length - 1] == '0') --length;
    text += '.';
    text.append(digits, length);
}

const char *era(uint8_t value)
{
    return value == 1 ? "AD" : "BC";
}

/* A value's own text when it is not a collection. */
using Element = void (*)(const uld_value &value, std::string &text);

/* Writes NIL, or the collection of a collection value, or the element. */
int32_t convert(uld_value *value, ULD_BUFFER *buffer, Element element)
{
    std::string &text = buffer->text;
    // NIL is tested before the collection flag, so a nil collection is written as NIL without
    // braces and its pointer is not followed.
    if ((value->flags & ULD_VAL_NIL) != 0) {
        text += nil_text;
        return 0;
    }
    if ((value->flags & ULD_VAL_COLLECTION) == 0) {
        element(*value, text);
        return 0;
    }
    if ((value->flags & ULD_VAL_EMPTY) != 0) {
        text += "EMPTY";
        return 0;
    }
    text += uld_symbol[0];
    // A value with the symbols flag has no item list; it gets just the opening and closing symbol,
    // which keeps it distinct from both EMPTY and NIL.
    if ((value->flags & ULD_VAL_SYMBOLS) == 0) {
        bool first = true;
        for (uld_value *item = static_cast<uld_value *>(value->value.pointer); item != nullptr; item = item->next) {
            if (!first) text += ',';
            first = false;
            // Element functions such as string_text follow the value's pointer at once, and a nil
            // item has a null one, so it must be caught here.
            if ((item->flags & ULD_VAL_NIL) != 0) text += nil_text;
            else element(*item, text);
        }
    }
    text += uld_symbol[1];
    return 0;
}

void integer_text(const uld_value &value, std::string &text)
{
    append_format(text, "%d", value.value.word);
}

void short_text(const uld_value &value, std::string &text)
{
    // Only the low 16 bits count and they are read as signed: 0xFFFF gives -1, whatever the upper
    // half of the word holds.
    append_format(text, "%d", static_cast<int>(static_cast<int16_t>(value.value.word & 0xFFFF)));
}

void boolean_text(const uld_value &value, std::string &text)
{
    // Looks at the low byte alone; 1 is TRUE and every other value is FALSE.
    text += (value.value.word & 0xFF) == 1 ? "TRUE" : "FALSE";
}

void real_text(const uld_value &value, std::string &text)
{
    // The eight stored bytes are written as they lie in memory, so no digits are lost to decimal
    // rounding.
    append_hex(text, static_cast<const uint8_t *>(value.value.pointer), 8);
}

void float_text(const uld_value &value, std::string &text)
{
    uint8_t bytes[4];
    const uint32_t word = static_cast<uint32_t>(value.value.word);
    // Takes the word apart from its low end, which fixes the byte order regardless of the host:
    // 1.0, held as 0x3F800000, becomes X"0000803f".
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    append_hex(text, bytes, 4);
}

void bytes_text(const uld_value &value, std::string &text)
{
    const auto *bytes = static_cast<const ULD_BYTES *>(value.value.pointer);
    append_hex(text, bytes->bytes, static_cast<std::size_t>(bytes->length));
}

void string_text(const uld_value &value, std::string &text)
{
    // Indexed by the byte minus 7, so the order must follow the character codes: a line feed is
    // 10, index 3, and is written as \n.
    static constexpr std::array<char, 7> controls{'a', 'b', 't', 'n', 'v', 'f', 'r'};   // bytes 7..13
    text += '"';
    for (const char *c = static_cast<const char *>(value.value.pointer); *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 7 && byte <= 13) {
            text += '\\';
            text += controls[byte - 7];
        } else if (byte == '"' || byte == '\'' || byte == '\\') {
            // Both kinds of quote and the backslash itself get a backslash in front. Bytes outside
            // these cases, including other control characters and those above 127, are copied
            // unchanged.
            text += '\\';
            text += *c;
        } else {
            text += *c;
        }
    }
    text += '"';
}

void oid_text(const uld_value &value, std::string &text)
{
    // The decoder allocates no record for these two identifiers, so the flags must be tested
    // before the pointer is used.
    if ((value.flags & ULD_VAL_ZEROOID) != 0) {
        text += "ZEROOID";
        return;
    }
    if ((value.flags & ULD_VAL_VOIDOID) != 0) {
        text += "VOIDOID";
        return;
    }
    const auto *oid = static_cast<const ULD_OID *>(value.value.pointer);
    text += '<';
    // Empty parts are dropped together with their "::", giving <12>, <Cls::12> or <Fam::Cls::12>
    // depending on what the decoder filled in. strnlen bounds the read even if a part fills its
    // whole field.
    for (const char *part : {oid->family, oid->cls})
        if (part[0] != '\0') {
            text.append(part, strnlen(part, sizeof oid->family));
            text += "::";
        }
    // A class reference ends in a name, an instance in its number; kind says which of the two
    // fields is filled.
    if (oid->kind == ULD_OID_CLASS) text.append(oid->name, strnlen(oid->name, sizeof oid->name));
    else append_format(text, "%u", oid->instance);
    text += '>';
}

void date_text(const uld_value &value, std::string &text)
{
    const void *date = value.value.pointer;
    // The numbers are not padded: 2024, 3 and 9 with era byte 1 give date"2024-3-9-AD". The
    // offsets are those of the 8-byte stored record.
    append_format(text, "date\"%d-%d-%d-%s\"", field<int16_t>(date, 2), field<uint8_t>(date, 4),
                  field<uint8_t>(date, 5), era(field<uint8_t>(date, 1)));
}

void time_text(const uld_value &value, std::string &text)
{
    const void *time = value.value.pointer;
    // The first number is unpadded and the other two take at least two digits, as in
    // time"9:05:07". The closing quote waits until the fraction has been added.
    append_format(text, "time\"%d:%02d:%02d", field<int16_t>(time, 4), field<int8_t>(time, 6),
                  field<uint8_t>(time, 7));
    append_fraction(text, field<uint32_t>(time, 12));
    text += '"';
}

void timestamp_text(const uld_value &value, std::string &text)
{
    const void *stamp = value.value.pointer;
    // The 24-byte record holds the date fields four bytes later than a date does and the time
    // fields eight bytes later than a time does, so offsets changed in one writer must be checked
    // against the others.
    append_format(text, "timeStamp\"%d-%d-%d-%s:", field<int16_t>(stamp, 6), field<uint8_t>(stamp, 8),
                  field<uint8_t>(stamp, 9), era(field<uint8_t>(stamp, 5)));
    append_format(text, "%d:%02d:%02d", field<int16_t>(stamp, 12), field<int8_t>(stamp, 14),
                  field<uint8_t>(stamp, 15));
    append_fraction(text, field<uint32_t>(stamp, 20));
    text += '"';
}

// Declared early because text_by_type calls tuple_text, which calls back for its attributes.
void decimal_text(const uld_value &value, std::string &text);
void tuple_text(const uld_value &value, std::string &text);

/* The element text of a value by its own value type, as tuples write
 * their attributes. */
void text_by_type(const uld_value &value, std::string &text)
{
    if ((value.flags & ULD_VAL_NIL) != 0) {
        text += nil_text;
        return;
    }
    switch (value.type) {
    case ULD_TYPE_TUPLE: tuple_text(value, text); return;
    case ULD_TYPE_SHORT: short_text(value, text); return;
    case ULD_TYPE_INTEGER: case ULD_TYPE_LONG: integer_text(value, text); return;
    case ULD_TYPE_FLOAT: float_text(value, text); return;
    case ULD_TYPE_BOOLEAN: boolean_text(value, text); return;
    case ULD_TYPE_DOUBLE: case ULD_TYPE_REAL: real_text(value, text); return;
    case ULD_TYPE_DATE: date_text(value, text); return;
    case ULD_TYPE_TIME: time_text(value, text); return;
    case ULD_TYPE_TIMESTAMP: timestamp_text(value, text); return;
    case ULD_TYPE_DECIMAL: decimal_text(value, text); return;
    case ULD_TYPE_STRING: string_text(value, text); return;
    case ULD_TYPE_BYTES: bytes_text(value, text); return;
    // Any type without a case is taken to be an object identifier, matching the default branch of
    // the decoder. A new value type with another layout needs its case in both places.
    default: oid_text(value, text); return;
    }
}

void tuple_text(const uld_value &value, std::string &text)
{
    text += uld_symbol[2];
    bool first = true;
    for (const uld_value *item = static_cast<const uld_value *>(value.value.pointer); item != nullptr;
         item = item->next) {
        if (!first) text += ',';
        first = false;
        // text_by_type does not look at the collection flag, so a collection attribute goes
        // through convert, which takes a buffer rather than a string. The cast is sound because
        // convert only reads the value.
        if ((item->flags & ULD_VAL_COLLECTION) != 0) {
            ULD_BUFFER nested;
            convert(const_cast<uld_value *>(item), &nested, text_by_type);
            text += nested.text;
        } else {
            text_by_type(*item, text);
        }
    }
    text += uld_symbol[3];
}

int32_t decimal_status = 0;   // the failure of the last decimal conversion

void decimal_text(const uld_value &value, std::string &text)
{
    const auto *decimal = static_cast<const ULD_DECIMAL *>(value.value.pointer);
    // The record borrows the packed digits by pointer, so the decoded value must outlive the
    // conversion.
    const ODB_DECIMAL record{{decimal->type[0], decimal->type[1], decimal->type[2], decimal->type[3]}, decimal->packed};
    char digits[64];
    ODB_CB *cb = omt_getodbcb();
    if (odb_Cnv2op(cb, ODB_TYPE_DECIMAL, &record, ODB_TYPE_STRING, digits, sizeof digits) != 0) {
        // Element functions return nothing, so the failure is left in decimal_status. No digits
        // are appended, though text written earlier stays in the buffer.
        decimal_status = odb_StatusLog(cb, 0x1212FB, "cnvDecimaToStr", ODB_KIND_END);
        return;
    }
    text += digits;
}

/* Flag names joined by "|". */
struct FlagName {
    // A bit field matches when the masked word equals value, so one mask of several bits can serve
    // a whole set of alternatives.
    uint32_t mask, value;
    const char *name;
};

void append_names(std::string &text, uint32_t word, const FlagName *names, std::size_t count)
{
    // Remembering the start makes sure that the final pop_back removes a separator added here and
    // not a character that was already in the buffer when no name matched.
    const std::size_t start = text.size();
    for (std::size_t i = 0; i < count; ++i)
        if ((word & names[i].mask) == names[i].value) {
            text += names[i].name;
            text += '|';
        }
    if (text.size() > start) text.pop_back();
}

// Table order is output order. With bit 0x100 clear the type is SINGLETYPE; with it set, bits
// 0x1800000 choose between the four collection names. The word 0x8220 gives
// CLPROP|SINGLETYPE|CLTYPE|DEFAULT.
constexpr FlagName selector_names[] = {
    {0xF0, 32, "CLPROP"},          {0xF0, 48, "ISPROP"},          {0xF0, 64, "CLMETHOD"},
    {0xF0, 80, "ISMETHOD"},        {0xF0, 96, "ISBAGMETHOD"},     {0xF0, 112, "CLBAGMETHOD"},
    {0xF0, 128, "CLSETMETHOD"},    {0xF0, 144, "ISSETMETHOD"},    {0xF0, 160, "CLARRAYMETHOD"},
    {0xF0, 176, "ISARRAYMETHOD"},  {0xF0, 192, "CLLISTMETHOD"},   {0xF0, 208, "ISLISTMETHOD"},
    {0x100, 0, "SINGLETYPE"},
    {0x1800100, 0x100, "BAGTYPE"}, {0x1800100, 0x800100, "SETTYPE"}, {0x1800100, 0x1000100, "ARRAYTYPE"},
    {0x1800100, 0x1800100, "LISTTYPE"},
    {0x8000, 0x8000, "CLTYPE"},    {0x200, 0x200, "DEFAULT"},     {0x400, 0x400, "MANDATORY"},
    {0x4000, 0x4000, "UNIQUE"},    {0x800, 0x800, "TUPLETYPE"},
};

// INSTANCE also tests the low four bits and so appears only beside VERSIONUP, while CLASS ignores
// them. The word 0x4901 gives NEW|BEFORE|FOREACHINSTANCE|APPLISITE.
constexpr FlagName trigger_names[] = {
    {0xF, 1, "NEW"},          {0xF, 2, "DELETE"},       {0xF, 3, "UPDATE"},
    {0xF, 4, "REFERNIL"},     {0xF, 5, "VERSIONUP"},
    {0x700, 0x100, "BEFORE"}, {0x700, 0x200, "AFTER"},
    {0x3800, 0x800, "FOREACHINSTANCE"}, {0x3800, 0x1000, "FOREACHSTATEMENT"},
    {0x1C000, 0x4000, "APPLISITE"},     {0x1C000, 0x8000, "SERVERSITE"},
    {0x380000F, (1u << 23) | 5, "INSTANCE"}, {0x3800000, 2u << 23, "CLASS"},
};

}  // namespace

namespace uld {

// Returns the allocator's own status, and *block is for the caller to give back through
// free_memory.
int32_t get_memory(std::size_t bytes, const char *label, void **block)
{
    return uld_AreaCtl.allocate(omt_getodbcb(), uld_AreaCtl.area, bytes, label, block);
}

void free_memory(void *block)
{
    if (block != nullptr) uld_AreaCtl.release(omt_getodbcb(), uld_AreaCtl.area, block);
}

void take_unload_time()
{
    SYSTIME now{};
    TMnow(&now);
    unload_seconds = now.TM_secs;
}

int32_t unload_time()
{
    return unload_seconds;
}

}  // namespace uld

// This and the wrappers up to uld_TupleToStr differ only in the element function they pass, so
// nil, empty and collection handling is the same for all of them.
extern "C" int32_t uld_IntToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, integer_text); }
extern "C" int32_t uld_ShortToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, short_text); }
extern "C" int32_t uld_BooleanToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, boolean_text); }
extern "C" int32_t uld_RealToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, real_text); }
extern "C" int32_t uld_FloatToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, float_text); }
extern "C" int32_t uld_ByteseqToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, bytes_text); }
extern "C" int32_t uld_StrToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, string_text); }
extern "C" int32_t uld_OidToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, oid_text); }
extern "C" int32_t uld_DateToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, date_text); }
extern "C" int32_t uld_TimeToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, time_text); }
extern "C" int32_t uld_TimeStampToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, timestamp_text); }
extern "C" int32_t uld_TupleToStr(uld_value *value, ULD_BUFFER *buffer) { return convert(value, buffer, tuple_text); }

extern "C" int32_t uld_DecimalToStr(uld_value *value, ULD_BUFFER *buffer)
{
    // decimal_text writes the status only on failure, so an old failure would be returned again
    // without this reset. In a collection the remaining elements are still written after one
    // fails.
    decimal_status = 0;
    convert(value, buffer, decimal_text);
    return decimal_status;
}

extern "C" int32_t uld_UIntToStr(uld_value *value, ULD_BUFFER *buffer)
{
    // Reads the word as unsigned, so -1 prints as 4294967295; the flags are not looked at.
    append_format(buffer->text, "%lu", static_cast<unsigned long>(static_cast<uint32_t>(value->value.word)));
    return 0;
}

extern "C" int32_t uld_InsnumToStr(uld_value *value, ULD_BUFFER *buffer)
{
    // Called before the number is appended, so the mark precedes this text. The number is then
    // right-aligned in ten columns: 42 gets eight leading spaces.
    uld_MarkFilePosition();
    append_format(buffer->text, "%10lu", static_cast<unsigned long>(static_cast<uint32_t>(value->value.word)));
    return 0;
}

extern "C" int32_t uld_CnvDectypeToStr(uld_value *value, ULD_BUFFER *buffer)
{
    if ((value->flags & ULD_VAL_NIL) != 0) {
        buffer->text += nil_text;
        return 0;
    }
    const uint32_t word = static_cast<uint32_t>(value->value.word);
    // Writes byte 2 and then byte 3 of the type word: 0x02050300 gives {5,2}. Byte 1, which the
    // decoder reads as the packed size, is left out.
    append_format(buffer->text, "{%ld,%ld}", static_cast<long>((word >> 16) & 0xFF), static_cast<long>(word >> 24));
    return 0;
}

extern "C" int32_t uld_SlctrToStr(uld_value *value, ULD_BUFFER *buffer)
{
    if ((value->flags & ULD_VAL_NIL) != 0) {
        buffer->text += nil_text;
        return 0;
    }
    append_names(buffer->text, static_cast<uint32_t>(value->value.word), selector_names, std::size(selector_names));
    return 0;
}

extern "C" int32_t uld_TrflagToStr(uld_value *value, ULD_BUFFER *buffer)
{
    append_names(buffer->text, static_cast<uint32_t>(value->value.word), trigger_names, std::size(trigger_names));
    return 0;
}

extern "C" int32_t uld_CnvVersion(uld_value *, ULD_BUFFER *buffer)
{
    append_format(buffer->text, "Pelwyn/unload_format_%d.%d.%d", 1, 0, 0);
    // The time stamp in brackets is added only when one of the two library options is set;
    // otherwise the text ends with the version.
    if ((uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) == 0) return 0;
    const std::time_t seconds = unload_seconds;
    std::tm local{};
    char text[32];
    // If the time cannot be converted, the version text stands without a stamp and the call still
    // succeeds.
    if (localtime_r(&seconds, &local) == nullptr || asctime_r(&local, text) == nullptr) return 0;
    std::string stamp(text);
    // asctime_r ends its text with a line feed, which would break the line. Blanks then become
    // dashes, so a padded day such as "Mar  9" turns into "Mar--9".
    if (!stamp.empty() && stamp.back() == '\n') stamp.pop_back();
    for (char &c : stamp)
        if (c == ' ') c = '-';
    buffer->text += '[' + stamp + ']';
    return 0;
}

extern "C" int32_t uld_ChangeSymbol(int c1, int c2, int c3, int c4, int c5, int c6)
{
    // The seventh byte is a latch: the first call sets it and later calls return 1 without
    // touching the table, so one unload cannot mix two sets of symbols.
    if (uld_symbol[6] != 0) return 1;
    const int symbols[6] = {c1, c2, c3, c4, c5, c6};
    for (int i = 0; i < 6; ++i) uld_symbol[i] = static_cast<char>(symbols[i]);
    uld_symbol[6] = 1;
    return c6;
}

// COPY rows and fields: tuples turned into file rows and file rows into
// tuples column by column, the rows read from the file or the copy handler
// (fixed, counted and delimited fields, null texts, dummy columns and the
// carriage returns of text files) and written out again.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/sifile.h>

#include "copy_private.h"
#include "embed_errors.h"
#include "runtime_calls.h"

namespace {

using namespace embed::copy;

// Digits of the length written in front of varchar and varbyte values in file rows,
// right-justified: a length of 12 is stored as three blanks and "12".
constexpr int32_t kCountWidth = 5;
constexpr int32_t kMaxCount = 4096;
// Bounds the characters kept of one variable field and the bytes a handler may hand over for one
// variable row.
constexpr int32_t kFieldRoom = ZR_CP_PROGRAM_ROW;
// Mask over CM_AttrTab entries; ZRCPvcValCheck blanks a byte whose entry has none of these bits
// set.
constexpr uint16_t kPrintable = 0x2F;

// Types whose file field starts with a digit count while the value in memory starts with a
// two-byte one. base_type folds in the nullable codes, which are the negative ones.
bool counted_type(int32_t type)
{
    const int32_t base = base_type(type);
    return base == DB_VCH_TYPE || base == DB_VBYTE_TYPE;
}

bool text_type(int32_t type) { return base_type(type) == DB_TXT_TYPE; }

// Values of these types are plain bytes, so they are used in place at any address; other types go
// through a work area when misaligned.
bool plain_char(int32_t type)
{
    const int32_t base = base_type(type);
    return base == DB_CHR_TYPE || base == DB_CHA_TYPE;
}

// Copies the two-byte count out instead of casting the pointer, since the value may lie at an odd
// address.
uint16_t count_of(const char *value)
{
    uint16_t count = 0;
    std::memcpy(&count, value, 2);
    return count;
}

// The count of a counted field: its kCountWidth digits at `at` (blanks
// around them allowed), or -1 when they are no count from 0 to kMaxCount.
long read_count(const char *at)
{
    // The digits in the row have no terminator, so strtol gets a private copy with one; otherwise
    // it would run on into the value's own digits.
    char digits[kCountWidth + 1];
    std::memcpy(digits, at, kCountWidth);
    digits[kCountWidth] = '\0';
    char *end = nullptr;
    const long count = std::strtol(digits, &end, 10);
    while (end != nullptr && *end == ' ')
        ++end;
    // After trailing blanks are skipped the parse has to stop at the terminator: "12   " gives 12,
    // "12a  " gives -1, and " 4097" gives -1 for being over kMaxCount.
    if (end == digits || *end != '\0' || count < 0 || count > kMaxCount)
        return -1;
    return count;
}

// Counterpart of read_count. The clamp keeps the number within five digits, and only those five
// bytes are copied, so snprintf's terminator never lands on the value behind the count.
void put_count(char *at, int32_t count)
{
    char text[16];
    std::snprintf(text, sizeof text, "%5d", std::clamp(count, 0, 99999));
    std::memcpy(at, text, kCountWidth);
}

// Work areas of a row's conversions, big enough for any field.
struct Work {
    alignas(8) char value[ZR_CP_MAX_WIDTH + 8];
    alignas(8) char aligned[ZR_CP_MAX_WIDTH + 8];
};
// One static instance serves both directions, so its contents last only until the next column is
// converted. Results have to be copied out before then, and two conversions cannot run at once.
Work &work()
{
    static Work areas;
    return areas;
}

// Tests for a four-byte boundary: an address ending in hex 2 is misaligned, one ending in hex 4 is
// not.
bool misaligned(const void *at) { return (reinterpret_cast<uintptr_t>(at) & 3) != 0; }

bool is_delimiter(const ZR_CP_MAP &column, char c)
{
    // With -1 no single delimiter was fixed, and a tab, comma or newline each ends the field.
    if (column.cp_isdelim == -1)
        return c == '\t' || c == ',' || c == '\n';
    return c == column.cp_delim[0];
}

// The characters a table column holds, for the truncation count.
int32_t capacity(const ZR_CP_MAP &column)
{
    // The two-byte count and, for the negative nullable types, the trailing null byte are taken
    // off. A nullable varchar with cp_tuplen 13 holds 13 - 3 = 10 characters.
    switch (column.cp_tuptype) {
    case DB_CHR_TYPE:
    case DB_CHA_TYPE:
        return column.cp_tuplen;
    case -DB_CHR_TYPE:
    case -DB_CHA_TYPE:
        return column.cp_tuplen - 1;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
        return column.cp_tuplen - 2;
    case -DB_VCH_TYPE:
    case -DB_VBYTE_TYPE:
    case -DB_TXT_TYPE:
        return column.cp_tuplen - 3;
    default:
        // Other types have no character limit; a delimited field is never stored longer than this,
        // so it is not counted as truncated.
        return kFieldRoom;
    }
}

// One character of the file; text files read CR LF as LF. EOF at the end.
int read_char(ZR_CP_STRUCT &cb)
{
    const int c = SIgetc(cb.cp_file);
    if (c != '\r' || cb.cp_filetype != ZR_CP_TXT_FILE)
        return c;
    // A carriage return needs one character of lookahead. If no line feed follows, that character
    // is pushed back for the next call, so CR CR LF reads as CR and then LF.
    const int next = SIgetc(cb.cp_file);
    if (next == '\n')
        return '\n';
    if (next != EOF)
        SIungetc(next, cb.cp_file);
    return '\r';
}

bool conversion_failed(ZR_CP_STRUCT &cb, DB_STATUS status)
{
    // An arithmetic error can be flagged in cp_status although the call returned E_DB_OK, so both
    // are tested. The row functions clear the flag before the first column.
    return status != E_DB_OK || (cb.cp_status & ZR_CPS_ARITH) != 0;
}

}  // namespace

namespace embed::copy {

int32_t format_column(ZR_CP_STRUCT &copy_block, char *tuple, int32_t index, char *&at)
{
    ZR_CP_STRUCT *cb = &copy_block;
    ADF_CB *adf = ZRlbqcb->lq_adf;
    ZR_CP_MAP &column = cb->cp_copy_map[index];
    const bool variable = column.cp_rowlen == -1;
    // The previous row left cp_fieldlen at the length of its own value, so a variable field starts
    // again from the full converted width.
    if (variable)
        column.cp_fieldlen = column.cp_cvlen;
    if (column.cp_rowtype == -1) {
        // A dummy column has no table value: its name is repeated cp_rowlen times, so "ab" with 3
        // gives "ababab". An empty name still counts as one byte, its terminator.
        const std::size_t length = std::max<std::size_t>(1, std::strlen(column.cp_name));
        for (int32_t n = 0; n < column.cp_rowlen; ++n, at += length)
            std::memcpy(at, column.cp_name, length);
    } else if (column.cp_cvid != -1) {
        DB_DATA_VALUE operand{tuple + column.cp_attroffset, column.cp_tuplen, column.cp_tuptype,
                              column.cp_tupprec};
        // The tuple packs its columns, so a value may start at any address; it is moved to an
        // aligned area before the datatype routines read it.
        if (misaligned(operand.db_data) && !plain_char(column.cp_tuptype)) {
            std::memcpy(work().aligned, operand.db_data, static_cast<std::size_t>(column.cp_tuplen));
            operand.db_data = work().aligned;
        }
        int32_t is_null = 0;
        if (column.cp_withnull != 0 && adc_isnull(adf, &operand, &is_null) != E_DB_OK)
            return 1;
        // A nullable column without a null text is tested as well, so that a NULL takes the fill
        // branch below instead of being converted as a value.
        if (column.cp_withnull == 0 && column.cp_tuptype < 0)
            adc_isnull(adf, &operand, &is_null);
        const int32_t file_type = column.cp_rowtype;
        // These types convert to a two-byte count followed by data, which is not the file's form.
        // They are built aside, and the count is then turned into digits or dropped.
        const bool via_work = counted_type(file_type) || text_type(file_type);
        char *result = via_work ? work().value
                       : misaligned(at) && !plain_char(file_type) ? work().aligned + 8
                                                                 : at;
        const bool null_text = is_null != 0 && column.cp_nullen > 0;
        if (null_text) {
            // The rest of the field is blanks, fixed or variable: nothing of
            // an earlier row's value stays behind the null text.
            std::memcpy(result, column.cp_nuldata, static_cast<std::size_t>(column.cp_nullen));
            // For the counted and text types the null data carries its own two-byte count, and the
            // copy-out below does the padding.
            if (!via_work) {
                if (column.cp_fieldlen > column.cp_nullen)
                    std::memset(result + column.cp_nullen, ' ',
                                static_cast<std::size_t>(column.cp_fieldlen - column.cp_nullen));
                // A null text wider than the converted value stretches the field: cp_cvlen 3 and
                // cp_nullen 6 give a field of 6.
                if (variable)
                    column.cp_fieldlen = std::max(column.cp_fieldlen, column.cp_nullen);
            }
        } else if (is_null != 0) {
            // Zeros in the work area read as a count of 0, so a NULL without a null text becomes
            // an empty value there; elsewhere the field is blank.
            std::memset(result, via_work ? 0 : ' ', static_cast<std::size_t>(column.cp_cvlen));
        } else {
            // The function block is kept per column; only the operand and the place and length of
            // the result are set for each row.
            ADF_FN_BLOCK &fn = column.cp_adf_fnblk;
            fn.adf_1_dv = operand;
            fn.adf_r_dv.db_data = result;
            fn.adf_r_dv.db_length = column.cp_cvlen;
            if (conversion_failed(*cb, adf_func(adf, &fn))) {
                const RowText row_number(*cb);
                report(*cb, ZR_GE_STATE, E_CO003A_INTO_CONVERSION, 2, row_number.get(), column.cp_name);
                return 1;
            }
        }
        if (via_work) {
            // The width includes the two count bytes, so they come off the room for data, and the
            // count is cut to that room. With cp_cvlen 12 and a count of 7, a variable varchar
            // gets "    7" and seven bytes, and cp_fieldlen becomes 12.
            const int32_t room = std::max(0, (variable ? column.cp_cvlen : column.cp_rowlen) - 2);
            const int32_t count = std::min<int32_t>(count_of(result), room);
            const bool counted = counted_type(file_type);
            if (variable) {
                if (counted)
                    put_count(at, count);
                const int32_t head = counted ? kCountWidth : 0;
                std::memcpy(at + head, result + 2, static_cast<std::size_t>(count));
                column.cp_fieldlen = count + head;
            } else if (counted) {
                // A NULL without a null text gets a blank count, which tells it from an empty
                // value's "    0".
                if (is_null != 0 && !null_text)
                    std::memset(at, ' ', kCountWidth);
                else
                    put_count(at, count);
                // The room is zeroed before the value goes in, so no bytes of an earlier row stay
                // behind a shorter one.
                std::memset(at + kCountWidth, 0, static_cast<std::size_t>(room));
                std::memcpy(at + kCountWidth, result + 2, static_cast<std::size_t>(count));
            } else {
                // Fixed text has no count in the file. It is padded with zero bytes, and
                // convert_column finds its end at the first of them.
                const int32_t width = column.cp_fieldlen;
                std::memset(at, 0, static_cast<std::size_t>(std::max(0, width)));
                std::memcpy(at, result + 2, static_cast<std::size_t>(std::min(count, width)));
            }
        } else if (result != at) {
            // The value was built aside for alignment only and goes into the row unchanged.
            std::memcpy(at, result, static_cast<std::size_t>(column.cp_fieldlen));
        }
        at += column.cp_fieldlen;
    } else if (cb->cp_convert != 0) {
        // Without a conversion the bytes are copied as they are and blank-filled: cp_tuplen 4 and
        // cp_rowlen 6 give four bytes and two blanks.
        const int32_t take = std::min(column.cp_tuplen, column.cp_rowlen);
        std::memcpy(at, tuple + column.cp_attroffset, static_cast<std::size_t>(take));
        std::memset(at + take, ' ', static_cast<std::size_t>(column.cp_rowlen - take));
        at += column.cp_rowlen;
    }
    // The delimiter follows at once, outside cp_fieldlen; readers of the row add one for it.
    if (column.cp_isdelim != 0)
        *at++ = column.cp_delim[0];
    return 0;
}

}  // namespace embed::copy

extern "C" {

int32_t ZRcprowformat(ZR_CP_STRUCT *cb, char *tuple, char *row)
{
    // A flag left by an earlier row would make conversion_failed reject the first value converted
    // here.
    cb->cp_status &= ~ZR_CPS_ARITH;
    char *at = row;
    for (int32_t i = 0; i < cb->cp_num_domains; ++i)
        if (format_column(*cb, tuple, i, at) != 0)
            return 1;
    // Only variable rows change length. ZRcpputrow writes cp_row_length bytes, so this has to be
    // set before each such row goes out.
    if (cb->cp_varrows != 0)
        cb->cp_row_length = static_cast<int32_t>(at - row);
    return 0;
}

// Compares the field in its file form with the null text, which is held in converted form.
// cp_fieldlen must already describe the current field, as ZRCPgcGetCol leaves it for variable
// ones.
int32_t ZRcp_isnull(const ZR_CP_MAP *column, const char *field)
{
    if (column->cp_withnull == 0 || column->cp_nullen == 0)
        return 0;
    const char *text = column->cp_nuldata;
    int32_t length = column->cp_nullen;
    char counted[kCountWidth + ZR_CP_MAX_WIDTH];
    if (counted_type(column->cp_rowtype) || text_type(column->cp_rowtype)) {
        // The null data of these types starts with a two-byte count, so it is rebuilt the way the
        // file shows it. For "N/A", cp_nullen is 5 and the count 3; a varchar is compared with "
        // 3N/A", eight bytes, and a text field with "N/A" alone.
        const int32_t count = std::min<int32_t>(count_of(text), length - 2);
        if (counted_type(column->cp_rowtype)) {
            put_count(counted, count);
            std::memcpy(counted + kCountWidth, text + 2, static_cast<std::size_t>(count));
            text = counted;
            length = count + kCountWidth;
        } else {
            text += 2;
            length = count;
        }
    }
    // The length test comes first so that memcmp does not read beyond a field shorter than the
    // null text.
    if (column->cp_fieldlen < length || std::memcmp(field, text, static_cast<std::size_t>(length)) != 0)
        return 0;
    // A variable field is the null text only when nothing but the blanks
    // COPY INTO fills it with follows: "-5" is no NULL under the text "-".
    if (column->cp_rowlen == -1)
        for (int32_t i = length; i < column->cp_fieldlen; ++i)
            if (field[i] != ' ')
                return 0;
    return 1;
}

// Checks one converted or copied value. Bad characters in a c column are repaired in place and the
// row goes on; any other failure is reported and ends with 1.
int32_t ZRCPvcValCheck(DB_DATA_VALUE *value, ZR_CP_MAP *column, ZR_CP_STRUCT *cb)
{
    ADF_CB *adf = ZRlbqcb->lq_adf;
    if (adc_valchk(adf, value) == E_DB_OK)
        return 0;
    const int32_t error = adf->adf_errcb.ad_errcode;
    if (error == kDatatypeBadCharacters && base_type(column->cp_tuptype) == DB_CHR_TYPE) {
        auto *bytes = static_cast<unsigned char *>(value->db_data);
        // The null byte at the end of a nullable value is not a character and must not be
        // overwritten with a blank.
        const int32_t length = value->db_length - (value->db_datatype < 0 ? 1 : 0);
        for (int32_t i = 0; i < length; ++i)
            if ((CM_AttrTab[bytes[i]] & kPrintable) == 0)
                bytes[i] = ' ';
        // Counts values, not characters: three bad bytes in one value add one.
        ++cb->cp_blanked;
        return 0;
    }
    const RowText row_number(*cb);
    if (error == kDatatypeBadCharacters)
        report(*cb, ZR_GE_DATA, E_CO0032_BAD_CHARACTERS, 2, column->cp_name, row_number.get());
    else
        report(*cb, ZR_GE_DATA, E_CO0023_VALUE_CHECK, 1, row_number.get());
    return 1;
}

}  // extern "C"

namespace embed::copy {

int32_t convert_column(ZR_CP_STRUCT &copy_block, char *tuple, int32_t index, char *&at)
{
    ZR_CP_STRUCT *cb = &copy_block;
    ADF_CB *adf = ZRlbqcb->lq_adf;
    ZR_CP_MAP &column = cb->cp_copy_map[index];
    // Taken from cp_fieldlen before anything else, so the same step past field and delimiter
    // applies to dummy, null, empty and converted fields.
    const int32_t advance = column.cp_fieldlen + (column.cp_isdelim != 0 ? 1 : 0);
    if (column.cp_rowtype == -1) {
        at += advance;
        return 0;
    }
    bool check = column.cp_valchk != 0;
    char *place = tuple + column.cp_attroffset;
    char *target = place;
    if (misaligned(place) && !plain_char(column.cp_tuptype)) {
        target = work().aligned;
        // The tuple's present bytes come along because a null or empty field converts nothing.
        // Without them the copy back at the end would replace the default with leftovers in the
        // work area.
        std::memcpy(target, place, static_cast<std::size_t>(column.cp_tuplen));
    }
    if (column.cp_cvid != -1) {
        if (ZRcp_isnull(&column, at) != 0) {
            // A positive type has no null byte to hold the NULL, so the null text cannot be stored
            // in this column.
            if (column.cp_tuptype > 0) {
                report(*cb, ZR_GE_STATE, E_CO003E_NULL_NOT_NULLABLE, 1, column.cp_name);
                return 1;
            }
            check = false;   // the default tuple's NULL stays
        } else if (column.cp_fieldlen > 0) {
            // An empty field does not get here: what the tuple already holds stays, and is still
            // checked if cp_valchk asks for it.
            ADF_FN_BLOCK &fn = column.cp_adf_fnblk;
            const bool variable = column.cp_rowlen == -1;
            if (counted_type(column.cp_rowtype)) {
                const long count = read_count(at);
                // The count must also fit the bytes behind its digits, or the copy would run into
                // the next field: in a field of 15 a count of 10 passes and 11 is refused.
                if (count < 0 || count > column.cp_fieldlen - kCountWidth) {
                    const RowText row_number(*cb);
                    report(*cb, ZR_GE_DATA, E_CO000B_BAD_COUNT, 2, column.cp_name, row_number.get());
                    return 1;
                }
                const uint16_t count16 = static_cast<uint16_t>(count);
                // Rebuilds the in-memory form, a two-byte count and then the data, from the digits
                // and bytes of the file.
                std::memcpy(work().value, &count16, 2);
                std::memcpy(work().value + 2, at + kCountWidth, static_cast<std::size_t>(count));
                fn.adf_1_dv = {work().value, variable ? static_cast<int32_t>(count) + 2 : column.cp_rowlen,
                               column.cp_rowtype, column.cp_rowprec};
            } else if (text_type(column.cp_rowtype)) {
                // A variable field is data up to its delimiter. A fixed one is padded with zero
                // bytes, so its value ends at the first of them or at the full width.
                const int32_t length =
                    variable ? column.cp_fieldlen
                             : static_cast<int32_t>(strnlen(at, static_cast<std::size_t>(column.cp_fieldlen)));
                const uint16_t count16 = static_cast<uint16_t>(length);
                std::memcpy(work().value, &count16, 2);
                std::memcpy(work().value + 2, at, static_cast<std::size_t>(length));
                fn.adf_1_dv = {work().value, column.cp_fieldlen + 2, column.cp_rowtype, column.cp_rowprec};
            } else {
                char *field = at;
                if (misaligned(field) && !plain_char(column.cp_rowtype)) {
                    std::memcpy(work().value, field, static_cast<std::size_t>(column.cp_fieldlen));
                    field = work().value;
                }
                fn.adf_1_dv = {field, column.cp_fieldlen, column.cp_rowtype, column.cp_rowprec};
            }
            fn.adf_r_dv.db_data = target;
            fn.adf_r_dv.db_length = column.cp_tuplen;
            if (conversion_failed(*cb, adf_func(adf, &fn))) {
                const RowText row_number(*cb);
                report(*cb, ZR_GE_STATE, E_CO0039_FROM_CONVERSION, 2, row_number.get(), column.cp_name);
                return 1;
            }
            // The warning count is cleared once seen; left standing, it would mark every later
            // value as blanked too.
            if (adf->adf_warncb.ad_noprint_cnt != 0) {
                ++cb->cp_blanked;
                adf->adf_warncb.ad_noprint_cnt = 0;
            }
            // A converted value needs no check, but a date from a date does.
            check = base_type(column.cp_rowtype) == DB_DTE_TYPE &&
                    base_type(column.cp_tuptype) == DB_DTE_TYPE;
        }
    } else if (cb->cp_convert != 0) {
        std::memcpy(target, at, static_cast<std::size_t>(column.cp_rowlen));
    }
    // Runs on target before the copy back, so characters blanked by the check reach the tuple in
    // their repaired form.
    if (check) {
        DB_DATA_VALUE value{target, column.cp_tuplen, column.cp_tuptype, column.cp_tupprec};
        if (ZRCPvcValCheck(&value, &column, cb) != 0)
            return 1;
    }
    if (target != place)
        std::memcpy(place, target, static_cast<std::size_t>(column.cp_tuplen));
    at += advance;
    return 0;
}

}  // namespace embed::copy

extern "C" {

int32_t ZRcptupformat(ZR_CP_STRUCT *cb, char *row, char *tuple)
{
    cb->cp_status &= ~ZR_CPS_ARITH;
    // Each tuple starts as a copy of the default one. Columns the file does not name, null fields
    // and empty fields keep their values from it, and nothing of the previous row shines through.
    if (cb->cp_convert != 0)
        std::memcpy(tuple, cb->cp_zerotup, static_cast<std::size_t>(cb->cp_tup_length));
    char *at = row;
    for (int32_t i = 0; i < cb->cp_num_domains; ++i)
        if (convert_column(*cb, tuple, i, at) != 0)
            return 1;
    return 0;
}

// Single source of bytes for the column readers: the handler's buffer, a text file character by
// character, or a block read. Returns 0 when all `count` bytes came, ZR_CP_END_OF_INPUT when the
// input ends cleanly between rows, and 1 after reporting an end inside one.
int32_t ZRcpgetbytes(ZR_CP_STRUCT *cb, char *destination, int32_t count, int32_t column,
                     int32_t at_row_start)
{
    int32_t got = 0;
    if (cb->cp_program != 0) {
        got = std::min(count, cb->cp_prog_fill - cb->cp_prog_pos);
        std::memcpy(destination, cb->cp_prog_buf + cb->cp_prog_pos, static_cast<std::size_t>(std::max(0, got)));
        cb->cp_prog_pos += std::max(0, got);
    } else if (cb->cp_filetype == ZR_CP_TXT_FILE || count == 1) {
        // Text files go through read_char so that `count` means characters after CR LF has become
        // LF; a block read would count the carriage returns.
        while (got < count) {
            const int c = read_char(*cb);
            if (c == EOF)
                break;
            destination[got++] = static_cast<char>(c);
        }
    } else {
        int32_t actual = 0;
        SIread(cb->cp_file, count, &actual, destination);
        got = actual;
    }
    if (got == count)
        return 0;
    // Only a read that starts a row and gets nothing is a normal end. With 10 bytes asked and 4
    // left, even the first column reports a row cut short.
    if (got <= 0 && column == 0 && at_row_start != 0)
        return ZR_CP_END_OF_INPUT;
    const RowText row_number(*cb);
    report(*cb, ZR_GE_DATA, E_CO0040_END_IN_ROW, 2, cb->cp_copy_map[column].cp_name, row_number.get());
    return 1;
}

int32_t ZRcpgetch(ZR_CP_STRUCT *cb, char *destination, int32_t column, int32_t at_row_start)
{
    return ZRcpgetbytes(cb, destination, 1, column, at_row_start);
}

// Reads one column of a variable row to *position and moves it past field and delimiter. For
// variable columns it also sets cp_fieldlen and the operand length, which convert_column relies
// on. *row, *position and *end all change when the buffer grows.
int32_t ZRCPgcGetCol(ZR_CP_STRUCT *cb, char **position, char **end, int32_t index, char **row)
{
    ZR_CP_MAP &column = cb->cp_copy_map[index];
    const bool variable = column.cp_rowlen == -1;
    // The most this column can store, with space for a delimiter; securing it up front lets the
    // loops below store without testing the buffer's end.
    const int32_t room = (variable ? kFieldRoom : column.cp_fieldlen) + (column.cp_isdelim != 0 ? 2 : 0);
    while (*position + room >= *end) {
        const int32_t used = static_cast<int32_t>(*position - *row);
        // Doubled in 64 bits, because a buffer of 2^30 bytes would overflow int32_t; that case is
        // reported as lack of memory.
        const int64_t size = static_cast<int64_t>(cb->cp_rbuf_size) * 2;
        char *bigger = size > INT32_MAX ? nullptr : static_cast<char *>(std::malloc(static_cast<std::size_t>(size)));
        if (bigger == nullptr) {
            const RowText row_number(*cb);
            report(*cb, ZR_GE_NO_MEMORY, E_CO0038_NO_ROW_MEMORY, 1, row_number.get());
            return 1;
        }
        // Only the columns read so far are kept. The old buffer is freed after the copy, and the
        // caller's pointers are then moved to the same offsets in the new one.
        std::memcpy(bigger, *row, static_cast<std::size_t>(used));
        std::free(cb->cp_rowbuf);
        cb->cp_rowbuf = bigger;
        cb->cp_rbuf_size = static_cast<int32_t>(size);
        *row = bigger;
        *position = bigger + used;
        *end = bigger + size;
    }
    // Only the first column may meet the end of input without an error.
    const int32_t first = index == 0 ? 1 : 0;
    char *at = *position;
    if (!variable) {
        const int32_t count = column.cp_fieldlen + (column.cp_isdelim != 0 ? 1 : 0);
        if (const int32_t status = ZRcpgetbytes(cb, at, count, index, first); status != 0)
            return status;
        *position = at + count;
        return 0;
    }
    bool truncated = false;
    if (counted_type(column.cp_rowtype) && column.cp_rowtype > 0) {
        if (const int32_t status = ZRcpgetbytes(cb, at, kCountWidth, index, first); status != 0)
            return status;
        const long count = read_count(at);
        if (count < 0) {
            const RowText row_number(*cb);
            report(*cb, ZR_GE_DATA, E_CO000B_BAD_COUNT, 2, column.cp_name, row_number.get());
            return 1;
        }
        if (count > 0)
            if (const int32_t status = ZRcpgetbytes(cb, at + kCountWidth, static_cast<int32_t>(count), index, 0);
                status != 0)
                return status;
        // Two lengths for one value: the file form has five digits in front, the in-memory form
        // two count bytes. A count of 7 gives 12 and 9.
        column.cp_fieldlen = static_cast<int32_t>(count) + kCountWidth;
        column.cp_adf_fnblk.adf_1_dv.db_length = static_cast<int32_t>(count) + 2;
        if (column.cp_isdelim != 0) {
            // Bytes between the counted data and the delimiter are kept up to this limit and
            // lengthen cp_fieldlen. convert_column uses only `count` bytes but has to step over
            // the rest.
            const int32_t left = kFieldRoom - 5 - static_cast<int32_t>(count);
            int32_t stored = 0;
            for (;;) {
                char c = 0;
                if (const int32_t status = ZRcpgetch(cb, &c, index, 0); status != 0)
                    return status;
                if (is_delimiter(column, c)) {
                    at[column.cp_fieldlen] = c;
                    break;
                }
                if (stored < left) {
                    at[column.cp_fieldlen] = c;
                    ++column.cp_fieldlen;
                    ++stored;
                } else if (!truncated) {
                    ++cb->cp_truncated;
                    truncated = true;
                }
            }
        }
        // A value longer than its column counts as truncated once, unless it was already counted
        // above. The null text is exempt, as it is never stored as characters.
        if (!truncated && count > capacity(column) && ZRcp_isnull(&column, at) == 0)
            ++cb->cp_truncated;
        *position = at + column.cp_fieldlen + (column.cp_isdelim != 0 ? 1 : 0);
        return 0;
    }
    // In c and dummy fields a backslash makes the next character data, even a delimiter: a\,b
    // under a comma delimiter is the three characters a,b.
    const bool escapes = base_type(column.cp_rowtype) == DB_CHR_TYPE || column.cp_rowtype == -1;
    column.cp_fieldlen = 0;
    bool nothing_read = true;
    for (;;) {
        char c = 0;
        // The end of input is normal only before the first character of the first column; after
        // that it means a row cut short.
        if (const int32_t status = ZRcpgetch(cb, &c, index, first != 0 && nothing_read ? 1 : 0); status != 0)
            return status;
        nothing_read = false;
        if (is_delimiter(column, c)) {
            at[column.cp_fieldlen] = c;
            break;
        }
        if (escapes && c == '\\')
            if (const int32_t status = ZRcpgetch(cb, &c, index, 0); status != 0)
                return status;
        // Characters beyond the room are read and dropped until the delimiter, so the next column
        // still starts at the right place.
        if (column.cp_fieldlen < kFieldRoom) {
            at[column.cp_fieldlen++] = c;
        } else if (!truncated) {
            ++cb->cp_truncated;
            truncated = true;
        }
    }
    column.cp_adf_fnblk.adf_1_dv.db_length = column.cp_fieldlen;
    if (!truncated && column.cp_fieldlen > capacity(column) && ZRcp_isnull(&column, at) == 0)
        ++cb->cp_truncated;
    *position = at + column.cp_fieldlen + 1;
    return 0;
}

// Gets the next row into *row: 0, ZR_CP_END_OF_INPUT, or 1 after reporting. Variable rows are
// gathered column by column and may move *row to a larger buffer; fixed rows are read in one piece
// of cp_row_length.
int32_t ZRcpgetrow(ZR_CP_STRUCT *cb, char **row, ZR_COPY_HANDLER handler)
{
    if (cb->cp_varrows != 0) {
        if (cb->cp_program != 0) {
            int32_t most = kFieldRoom;
            int32_t count = 0;
            // The handler supplies a whole row at once, from which the columns then take their
            // bytes. Success with a count of 0 is its way of saying there are no more rows.
            const int32_t status = handler != nullptr ? handler(&most, cb->cp_prog_buf, &count) : 1;
            if (status == 0 && count == 0)
                return ZR_CP_END_OF_INPUT;
            if (status != 0 || count < 0 || count > kFieldRoom) {
                const RowText row_number(*cb);
                report(*cb, ZR_GE_STATE, E_CO003C_HANDLER_READ, 1, row_number.get());
                return 1;
            }
            // Rewinding for each row drops whatever the columns of the last one did not use.
            cb->cp_prog_pos = 0;
            cb->cp_prog_fill = count;
        }
        char *at = *row;
        char *end = cb->cp_rowbuf + cb->cp_rbuf_size;
        for (int32_t i = 0; i < cb->cp_num_domains; ++i)
            if (const int32_t status = ZRCPgcGetCol(cb, &at, &end, i, row); status != 0)
                return status;
        // Measured from *row as it stands now, since a column may have moved the buffer.
        cb->cp_row_length = static_cast<int32_t>(at - *row);
        return 0;
    }
    const int32_t length = cb->cp_row_length;
    int32_t count = 0;
    bool failed = false;
    if (cb->cp_program != 0) {
        // The handler gets the address of a copy, so it cannot change the length its count is
        // compared with.
        int32_t asked = length;
        failed = handler == nullptr || handler(&asked, *row, &count) != 0 || count < 0 || count > length;
        if (!failed && count == 0)
            return ZR_CP_END_OF_INPUT;
        failed = failed || count != length;
    } else if (cb->cp_filetype == ZR_CP_TXT_FILE) {
        // Counts characters after the line end is folded: a row of 11 ending in CR LF takes 12
        // bytes of the file.
        for (; count < length; ++count) {
            const int c = read_char(*cb);
            if (c == EOF)
                return ZR_CP_END_OF_INPUT;
            (*row)[count] = static_cast<char>(c);
        }
    } else {
        SIread(cb->cp_file, length, &count, *row);
        if (count == 0)
            return ZR_CP_END_OF_INPUT;
        failed = count != length;
    }
    if (failed) {
        const RowText row_number(*cb);
        report(*cb, ZR_GE_STATE, cb->cp_program != 0 ? E_CO003C_HANDLER_READ : E_CO0024_SHORT_ROW, 1,
               row_number.get());
        return 1;
    }
    return 0;
}

int32_t ZRcpputrow(ZR_CP_STRUCT *cb, char *row, ZR_COPY_HANDLER handler)
{
    if (cb->cp_program != 0) {
        // A copy again, so that cp_row_length stays the same for the next row whatever the handler
        // stores there.
        int32_t length = cb->cp_row_length;
        int32_t count = 0;
        if (handler == nullptr || handler(&length, row, &count) != 0) {
            const RowText row_number(*cb);
            report(*cb, ZR_GE_STATE, E_CO003D_HANDLER_WRITE, 1, row_number.get());
            return 1;
        }
        return 0;
    }
    int32_t written = 0;
    // A write that returns OK but stores fewer bytes is a failure too, as the file would then hold
    // part of a row.
    if (SIwrite(cb->cp_row_length, row, &written, cb->cp_file) != OK || written != cb->cp_row_length) {
        const RowText row_number(*cb);
        report(*cb, ZR_GE_STATE, E_CO003B_FILE_WRITE, 1, row_number.get());
        return 1;
    }
    return 0;
}

}  // extern "C"

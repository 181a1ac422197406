// The COPY client: the copy map read into the control block and checked
// against the statement the program wrote, the file and the log opened, the
// rows streamed in copy data messages in the direction of the copy with the
// bad rows counted and logged against the error limit, the end-of-copy
// exchange, the totals reported and everything released.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include <portlayer/ex.h>
#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "copy_private.h"
#include "embed_errors.h"
#include "embed_protocol.h"
#include "runtime_calls.h"

namespace embed::copy {

// Numbers the row in hand: cp_rowcount holds the rows already finished, so after 4 of them the
// text is "5".
RowText::RowText(const ZR_CP_STRUCT &cb)
{
    std::snprintf(text_, sizeof text_, "%d", cb.cp_rowcount + 1);
}

// Besides sending the message, adds to cp_warnings, from which ZRcpendcopy decides whether a
// successful copy closes with a summary. A direct call of ZRlocerr leaves that count alone.
void report(ZR_CP_STRUCT &cb, int32_t generic, int32_t number, int32_t count, const char *a1,
            const char *a2)
{
    ZRlocerr(generic, number, 0, count, a1, a2);
    ++cb.cp_warnings;
}

// The codes compared are the plain ones. A nullable type has a negative code and matches none of
// them, so it must go through base_type first.
bool character_like(int32_t type)
{
    return type == DB_CHR_TYPE || type == DB_CHA_TYPE || type == DB_VCH_TYPE || type == DB_VBYTE_TYPE ||
           type == DB_TXT_TYPE;
}

// Replaces the view on the current message, so the caller must have used up the old one first. On
// false the view is left as it was, with nothing more to take from it.
bool next_copy_message(ZR_CP_DATA &data)
{
    DB_DATA_VALUE area{};
    if (ZRcgcp5_read_data(ZRlbqcb->lq_cgc, &area) != GCA_CDATA)
        return false;
    data.dp_buffer = static_cast<char *>(area.db_data);
    data.dp_size = area.db_length;
    data.dp_offset = 0;
    return true;
}

// The area handed back is the message's own buffer, in which tuples are then laid down directly.
// cp_pending records that a message is open and still has to be sent by ZRcpdbwrite or
// ZRcpdbflush.
int32_t open_copy_message(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    ZRcgc_init_msg(conn, GCA_CDATA, conn->cg_language, 0);
    DB_DATA_VALUE area{};
    if (ZRcgcp3_write_data(conn, 0, 0, &area) != 0)
        return 1;
    data.dp_buffer = static_cast<char *>(area.db_data);
    data.dp_size = area.db_length;
    data.dp_offset = 0;
    cb.cp_pending = 1;
    return 0;
}

// Gathers bytes across message borders: for a count of 10 with 4 left in the current message it
// takes 4, reads the next message and takes the other 6. A count of 0 succeeds without reading.
int32_t take_copy_data(ZR_CP_DATA &data, char *to, int32_t count, bool tuple_start)
{
    int32_t taken = 0;
    while (taken < count) {
        const int32_t left = data.dp_size - data.dp_offset;
        if (left > 0) {
            const int32_t take = std::min(left, count - taken);
            std::memcpy(to + taken, data.dp_buffer + data.dp_offset, static_cast<std::size_t>(take));
            taken += take;
            data.dp_offset += take;
            continue;
        }
        // Running dry is a normal end at one point alone: before the first byte of a tuple, with
        // the link still up. Anywhere else the tuple is cut short, which is a failure.
        if (!next_copy_message(data)) {
            if ((ZRlbqcb->lq_flags & ZR_SF_LINK_LOST) != 0 || !tuple_start || taken != 0)
                return 1;
            return ZR_CP_END_OF_INPUT;
        }
    }
    return 0;
}

// Takes one column off the wire and leaves it at `at` in its full table width. A compressed
// varying value arrives as a 2-byte count, that many bytes and, if nullable, a null byte. For a
// nullable column of length 12 and a count of 5, the text fills offsets 2 to 6, offsets 7 to 10
// are zero and the null byte goes to offset 11.
int32_t take_table_column(ZR_CP_DATA &data, int32_t index, char *at)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    const DB_DATA_VALUE &column = embed::tuple_columns(description.rd_tuple)[index].tc_value;
    const int32_t base = base_type(column.db_datatype);
    // The end of input is acceptable ahead of column 0 and nowhere later in the tuple, which is
    // why the later reads of this column pass false.
    const bool first = index == 0;
    const bool compressed = (description.rd_flags & ZR_RD_COMPRESSED) != 0 &&
                            (base == DB_VCH_TYPE || base == DB_VBYTE_TYPE || base == DB_TXT_TYPE ||
                             base == DB_LTXT_TYPE);
    if (!compressed)
        return take_copy_data(data, at, column.db_length, first);
    const bool nullable = column.db_datatype < 0;
    if (const int32_t status = take_copy_data(data, at, 2, first); status != 0)
        return status;
    uint16_t count = 0;
    std::memcpy(&count, at, 2);
    // The count comes from the message, so it is held against the column's width before being used
    // as a length. A larger one would run over the next column or past the tuple buffer.
    const int32_t room = column.db_length - 2 - (nullable ? 1 : 0);
    if (count > room) {
        ZRlocerr(ZR_GE_STATE, E_CO0022_BAD_MAP, 0, 0);
        return 1;
    }
    // The buffer is reused for every compressed tuple, so without this the tail of a longer
    // earlier value would stay behind a shorter one.
    std::memset(at + 2, 0, static_cast<std::size_t>(column.db_length - 2));
    if (const int32_t status = take_copy_data(data, at + 2, count, false); status != 0)
        return status;
    if (nullable)
        return take_copy_data(data, at + column.db_length - 1, 1, false);
    return 0;
}

}  // namespace embed::copy

namespace {

using namespace embed::copy;

// Rows of a COPY FROM between two looks at whether the server has sent something.
constexpr int32_t kPollEvery = 32;
constexpr int32_t kLongSegmentRoom = 4096;   // a file segment of a long value beside a tuple
// The poll's answer that lets the copy go on; a different answer sets cp_stopped.
constexpr int32_t kNothingPending = 32;
// From this protocol level on, the map carries precisions and an explicit flag for the null value;
// read_column reads the shorter layout below it.
constexpr int32_t kLevelPrecisions = 50;

// A failure already reported by the reader (a negative count).
constexpr int32_t kReported = 1;

// Reads the copy map value by value from the current message.
class MapReader {
public:
    MapReader(ZR_CGC_CONN *conn, int32_t type) : conn_(conn), type_(type) {}
    // 0, kReported or E_CO0022_BAD_MAP.
    int32_t bytes(void *to, int32_t size)
    {
        if (size == 0)
            return 0;
        DB_DATA_VALUE value{to, size, 0, 0};
        // A negative result means the lower layer has already reported its failure, so no second
        // message may follow. A short but non-negative result means that the map ended too early.
        const int32_t got = ZRcgc_get_value(conn_, type_, 0, &value);
        if (got == size)
            return 0;
        return got < 0 ? kReported : E_CO0022_BAD_MAP;
    }
    int32_t word(int32_t &value)
    {
        unsigned char raw[4];
        if (const int32_t status = bytes(raw, 4); status != 0)
            return status;
        // Put together byte by byte, lowest first, so the result does not depend on the host's
        // byte order: 2C 01 00 00 gives 300. The shifts are done unsigned because the top byte may
        // set the sign bit.
        value = static_cast<int32_t>(static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                                     static_cast<uint32_t>(raw[2]) << 16 |
                                     static_cast<uint32_t>(raw[3]) << 24);
        return 0;
    }
    template <class Small>
    int32_t small(Small &value)
    {
        // Stays 0 when the read fails, so the field gets a defined value even then.
        int32_t word_value = 0;
        const int32_t status = word(word_value);
        value = static_cast<Small>(word_value);
        return status;
    }

private:
    ZR_CGC_CONN *conn_;
    int32_t type_;
};

// The null value of a long column (or of a datatype of 8192 and above)
// comes in long-value form: its length at offset 16, its text from 18. The
// text is kept.
constexpr int32_t kLongNullLength = 16;
constexpr int32_t kLongNullText = 18;
constexpr int32_t kExtendedTypes = 8192;

int32_t take_long_null_text(ZR_CP_MAP &column, int32_t table_type)
{
    // Other null values are plain data and stay as read_column stored them.
    if (column.cp_nullen == 0 || (!long_type(table_type) && base_type(table_type) < kExtendedTypes))
        return 0;
    if (column.cp_nullen < kLongNullText)
        return E_CO0022_BAD_MAP;
    int16_t length = 0;
    std::memcpy(&length, column.cp_nuldata + kLongNullLength, sizeof length);
    // With 22 bytes received and a length of 4, 18 + 4 = 22 just fits. A length of 5 would reach
    // past the value and is refused.
    if (length < 0 || kLongNullText + length > column.cp_nullen)
        return E_CO0022_BAD_MAP;
    // The text moves to the front of its own buffer, and the two ranges overlap when it is longer
    // than 18 bytes, hence memmove. The NUL fits because the text is at least 18 bytes shorter
    // than the buffer.
    std::memmove(column.cp_nuldata, column.cp_nuldata + kLongNullText, static_cast<std::size_t>(length));
    column.cp_nuldata[length] = '\0';
    column.cp_nullen = length;
    return 0;
}

// Leaves the enclosing function with the first non-zero status, so it suits functions that return
// such a status. Memory obtained before that point is not lost: it already hangs on the control
// block, and ZRcpcleanup frees it.
#define READ(expression)                              \
    do {                                              \
        if (const int32_t status_ = (expression); status_ != 0) \
            return status_;                           \
    } while (0)

// Asks for at least one byte, so that null always means that memory ran out. The zero fill matters
// to callers: map entries not yet read have a null cp_nuldata, and the first column offset starts
// at 0.
void *allocate(std::size_t size)
{
    return std::calloc(size == 0 ? 1 : size, 1);
}

// A name of the map: 0-261 bytes, its NUL last and no other.
int32_t read_name(MapReader &reader, char *&name)
{
    int32_t length = 0;
    READ(reader.word(length));
    // The length counts the NUL, so "a.txt" arrives as 6. It is checked before it sizes the
    // allocation.
    if (length < 0 || length > ZR_CP_MAX_NAME)
        return E_CO0022_BAD_MAP;
    // An absent name stays null, which later steps take to mean no file or no log.
    if (length == 0)
        return 0;
    name = static_cast<char *>(allocate(static_cast<std::size_t>(length)));
    if (name == nullptr)
        return E_CO0037_NO_MEMORY;
    READ(reader.bytes(name, length));
    // The strlen test refuses a NUL inside the name, since the C string would otherwise be shorter
    // than the name that was sent.
    if (name[length - 1] != '\0' || std::strlen(name) != static_cast<std::size_t>(length - 1))
        return E_CO0022_BAD_MAP;
    return 0;
}

// Reads one column description. The values have no tags, so the order of the reads is the format
// itself: moving, adding or dropping one shifts everything after it, including the columns that
// follow.
int32_t read_column(MapReader &reader, int32_t level, ZR_CP_MAP &column)
{
    READ(reader.bytes(column.cp_name, 64));
    column.cp_name[64] = '\0';
    READ(reader.small(column.cp_rowtype));
    if (level >= kLevelPrecisions)
        READ(reader.small(column.cp_rowprec));
    READ(reader.word(column.cp_rowlen));
    READ(reader.word(column.cp_isdelim));
    READ(reader.word(column.cp_l_delim));
    // Two bytes are on the wire, and the second is overwritten so that cp_delim is a one-character
    // string.
    READ(reader.bytes(column.cp_delim, 2));
    column.cp_delim[1] = '\0';
    READ(reader.word(column.cp_attrmap));
    READ(reader.word(column.cp_cvid));
    if (level >= kLevelPrecisions)
        READ(reader.word(column.cp_cvprec));
    READ(reader.word(column.cp_cvlen));
    READ(reader.word(column.cp_withnull));
    int32_t null_length = 0;
    // Newer levels send a 0 or 1 and, after a 1, the null value's type, precision and length.
    // Older ones send the length alone, and the value then has the field's own type.
    if (level >= kLevelPrecisions) {
        int32_t has_null = 0;
        READ(reader.word(has_null));
        if (has_null != 0 && has_null != 1)
            return E_CO0022_BAD_MAP;
        if (has_null == 1) {
            READ(reader.small(column.cp_nultype));
            READ(reader.small(column.cp_nulprec));
            READ(reader.word(null_length));
        }
    } else {
        READ(reader.word(null_length));
        column.cp_nultype = column.cp_rowtype;
    }
    // These ranges are what the size arithmetic in derive_column and the allocation below rely on.
    // A cp_rowlen of -1 is legal and marks a field of variable length.
    if (null_length < 0 || null_length > ZR_CP_MAX_WIDTH || column.cp_l_delim < 0 ||
        column.cp_l_delim > 2 || column.cp_rowlen < -1 || column.cp_rowlen > ZR_CP_MAX_WIDTH ||
        column.cp_cvlen < 0 || column.cp_cvlen > ZR_CP_MAX_WIDTH ||
        (column.cp_isdelim != 0 && column.cp_isdelim != 1))
        return E_CO0022_BAD_MAP;
    column.cp_nullen = null_length;
    if (null_length > 0) {
        // The extra byte stays zero, so the value can also be read as a string.
        column.cp_nuldata = static_cast<char *>(allocate(static_cast<std::size_t>(null_length) + 1));
        if (column.cp_nuldata == nullptr)
            return E_CO0037_NO_MEMORY;
        READ(reader.bytes(column.cp_nuldata, null_length));
    }
    return 0;
}

// The name after the statement's INTO or FROM: the quoted literal with its
// quotes undone, "program", or empty when the text has neither. The
// direction is that of the word found.
struct StatementTarget {
    // While this is false the members below keep their defaults, and map_matches_statement refuses
    // the map without looking at them.
    bool found = false;
    bool into = false;
    bool program = false;
    std::string file;
    std::vector<std::string> literals;   // every quoted literal of the text
};

// Expects `at` on the opening quote and leaves it after the closing one. A doubled quote stands
// for one: 'it''s' yields it's. A literal without a closing quote runs to the end of the text.
std::string read_literal(std::string_view text, std::size_t &at)
{
    std::string literal;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\'') {
            if (at + 1 < text.size() && text[at + 1] == '\'') {
                literal += '\'';
                ++at;
                continue;
            }
            ++at;
            break;
        }
        literal += text[at];
    }
    return literal;
}

// Compares without regard to case, so `word` must be given in lower case. It checks that the word
// ends here ("into" does not match in "into_x"), but the caller must check that a word begins at
// `at`.
bool word_at(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    const std::size_t end = at + word.size();
    return end == text.size() || (std::isalnum(static_cast<unsigned char>(text[end])) == 0 && text[end] != '_');
}

// Walks the statement once, without a full parse. In COPY t (a = 'x') INTO 'f.dat' the closing
// parenthesis ends the column list, INTO sets the direction, the file becomes f.dat and the
// literals are x and f.dat.
StatementTarget read_target(std::string_view text)
{
    StatementTarget target;
    int depth = 0;
    bool seen_list = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // Literals are consumed whole, so parentheses or the words into and from inside quotes do
        // not count.
        if (c == '\'') {
            target.literals.push_back(read_literal(text, at));
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            seen_list = true;
        const bool starts_word = at == 0 || (std::isalnum(static_cast<unsigned char>(text[at - 1])) == 0 &&
                                             text[at - 1] != '_');
        // The direction word is accepted after the first complete parenthesised list and outside
        // parentheses, so a column called "from" in the list is not mistaken for it. The first
        // match wins.
        if (seen_list && depth == 0 && !target.found && starts_word &&
            (word_at(text, at, "into") || word_at(text, at, "from"))) {
            target.found = true;
            target.into = word_at(text, at, "into");
            // Both words have four letters; the 7 below is the length of "program".
            at += 4;
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
                ++at;
            if (word_at(text, at, "program")) {
                target.program = true;
                at += 7;
            } else if (at < text.size() && text[at] == '\'') {
                target.file = read_literal(text, at);
                target.literals.push_back(target.file);
            }
            continue;
        }
        ++at;
    }
    return target;
}

// The map must be the one the program's own statement asks for.
bool map_matches_statement(const ZR_CP_STRUCT &cb, const char *statement)
{
    // The map names the files this process will open, so its direction, its program flag and its
    // names are compared with the statement before a file is touched.
    const StatementTarget target = read_target(statement);
    if (!target.found || target.into != (cb.cp_direction == ZR_CP_INTO))
        return false;
    const bool program = (cb.cp_status & ZR_CPS_PROGRAM) != 0;
    if (target.program != program)
        return false;
    // A program copy must bring no file name at all. A file copy must bring one, and it must equal
    // the statement's literal after the quotes are undone.
    if (program ? cb.cp_filename != nullptr
                : cb.cp_filename == nullptr || target.file.empty() || target.file != cb.cp_filename)
        return false;
    if (cb.cp_logname != nullptr) {
        // The log clause is not parsed; the log name has to equal one of the statement's quoted
        // literals.
        bool named = false;
        for (const std::string &literal : target.literals)
            named = named || literal == cb.cp_logname;
        if (!named)
            return false;
    }
    return true;
}

// Fills the control block from the message in wire order: the status words, the two names, the
// table's row description and then the columns. On failure, what was allocated stays on the block
// for the caller's ZRcpabort to free.
int32_t read_map(ZR_CP_STRUCT &cb, int32_t type)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    MapReader reader(conn, type);
    READ(reader.word(cb.cp_status));
    READ(reader.word(cb.cp_direction));
    READ(reader.word(cb.cp_maxerrs));
    READ(read_name(reader, cb.cp_filename));
    READ(read_name(reader, cb.cp_logname));
    ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    if (ZRrdDescribe(type, &description) != 0)
        return kReported;
    conn->cg_row_descriptor = description.rd_tuple;
    const int32_t table_columns = description.rd_tuple != nullptr ? description.rd_count : 0;
    cb.cp_tup_length = table_columns > 0 ? description.rd_tuple->td_row_size : 0;
    READ(reader.word(cb.cp_num_domains));
    // Checked before the count sizes the map's allocation and bounds the loops over it, the one in
    // ZRcpcleanup included.
    if (cb.cp_num_domains < 0 || cb.cp_num_domains > ZR_CP_MAX_COLUMNS)
        return E_CO0022_BAD_MAP;
    if (cb.cp_direction != ZR_CP_INTO && cb.cp_direction != ZR_CP_FROM)
        return E_CO0022_BAD_MAP;
    cb.cp_copy_map = static_cast<ZR_CP_MAP *>(
        allocate(sizeof(ZR_CP_MAP) * static_cast<std::size_t>(cb.cp_num_domains)));
    if (cb.cp_copy_map == nullptr)
        return E_CO0037_NO_MEMORY;
    for (int32_t i = 0; i < cb.cp_num_domains; ++i) {
        ZR_CP_MAP &column = cb.cp_copy_map[i];
        READ(read_column(reader, conn->cg_level, column));
        // A cp_rowtype of -1 marks a dummy field with no table column behind it. For the others
        // cp_attrmap is used as an index from here on, so it must lie inside the table.
        if (column.cp_rowtype != -1 && (column.cp_attrmap < 0 || column.cp_attrmap >= table_columns))
            return E_CO0022_BAD_MAP;
        if (column.cp_rowtype != -1)
            READ(take_long_null_text(column, embed::tuple_columns(description.rd_tuple)[column.cp_attrmap]
                                                 .tc_value.db_datatype));
    }
    // The tuple size must be the sum of the columns' lengths.
    int64_t sum = 0;
    const ZR_TUPLE_COLUMN *columns = table_columns > 0 ? embed::tuple_columns(description.rd_tuple) : nullptr;
    for (int32_t i = 0; i < table_columns; ++i) {
        if (columns[i].tc_value.db_length <= 0)
            return E_CO0022_BAD_MAP;
        sum += columns[i].tc_value.db_length;
    }
    // Columns of 4, 12 and 8 bytes demand a tuple length of 24. The offsets computed later come
    // from these same lengths, so a smaller tuple would be overrun. The upper limit leaves room
    // for kLongSegmentRoom to be added in 32 bits.
    if (sum != cb.cp_tup_length || sum > INT32_MAX / 2)
        return E_CO0022_BAD_MAP;
    return 0;
}

#undef READ

// These are the types whose values begin with a 2-byte count.
bool is_counted(int32_t type)
{
    const int32_t base = base_type(type);
    return base == DB_VCH_TYPE || base == DB_VBYTE_TYPE;
}

// Whether a column of the table copied is a long one: its rows then go
// through the long-object routines.
bool has_long_columns()
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    if (description.rd_tuple == nullptr)
        return false;
    const ZR_TUPLE_COLUMN *columns = embed::tuple_columns(description.rd_tuple);
    for (int32_t i = 0; i < description.rd_count; ++i)
        if (long_type(columns[i].tc_value.db_datatype))
            return true;
    return false;
}

// What the columns of the map add up to: the file row's length, whether
// rows are converted (not the tuple itself), and whether values read from
// the file are checked.
struct RowShape {
    // Kept in 64 bits so that adding one more column cannot wrap before derive compares the sum
    // with its limit.
    int64_t row_length = 0;
    // When false, the file row and the table tuple share the same memory.
    bool convert = false;
    bool needs_check = false;
};

// One column of the map after the map is read: its table column's type
// and offset, a delimiter for a variable field, its function block, field
// length and value check, and what it adds to the row's shape. 0, or
// E_CO0022_BAD_MAP for a null text that does not fit its fixed field.
int32_t derive_column(ZR_CP_STRUCT &cb, int32_t i, const ZR_TUPLE_COLUMN *columns, RowShape &shape)
{
    ZR_CP_MAP &column = cb.cp_copy_map[i];
    const bool from = cb.cp_direction == ZR_CP_FROM;
    const bool dummy = column.cp_rowtype == -1;
    if (dummy) {
        column.cp_tuptype = 0;
        // A conversion id of -1 stands for no conversion.
        column.cp_cvid = -1;
    } else {
        const DB_DATA_VALUE &table = columns[column.cp_attrmap].tc_value;
        column.cp_tuptype = static_cast<int16_t>(table.db_datatype);
        column.cp_tuplen = table.db_length;
        column.cp_tupprec = table.db_prec;
        // cp_buffer holds the table columns' offsets at this stage. They are copied here because
        // allocate_buffers frees that array.
        column.cp_attroffset = cb.cp_buffer[column.cp_attrmap];
    }
    const bool variable = column.cp_rowlen == -1;
    if (variable) {
        cb.cp_status |= ZR_CPS_VARIABLE;
        if (from && column.cp_isdelim == 0 && !is_counted(column.cp_rowtype) && !long_type(column.cp_rowtype) &&
            base_type(column.cp_rowtype) != DB_VCH_TYPE && base_type(column.cp_rowtype) != DB_VBYTE_TYPE) {
            // The value -1, unlike the 1 of a delimiter given in the map, marks a field that reads
            // to the end of the line. It still counts as delimited below: it adds a byte to the
            // row and forces conversion.
            column.cp_isdelim = -1;
            column.cp_delim[0] = '\0';
        }
    }
    ADF_FN_BLOCK &fn = column.cp_adf_fnblk;
    fn.adf_fi_id = static_cast<int16_t>(column.cp_cvid);
    // Operand 1 is the source and r the result, so the two swap with the direction: file field to
    // table column for COPY FROM, table column to file field for COPY INTO. The data pointers are
    // null here because no row exists yet.
    if (from) {
        fn.adf_1_dv = {nullptr, column.cp_rowlen, column.cp_rowtype, column.cp_rowprec};
        fn.adf_r_dv = {nullptr, column.cp_tuplen, column.cp_tuptype, column.cp_tupprec};
    } else {
        fn.adf_1_dv = {nullptr, column.cp_tuplen, column.cp_tuptype, column.cp_tupprec};
        fn.adf_r_dv = {nullptr, column.cp_cvlen, column.cp_rowtype, static_cast<int16_t>(column.cp_cvprec)};
    }
    column.cp_fieldlen = column.cp_rowlen;
    // Turns the value's length into the width of its field in the file. A varchar of 12, a 2-byte
    // count and 10 characters, takes 15 with a five-digit count; a DB_TXT_TYPE of 12 drops its
    // count and takes 10. With ZR_CPS_AS_SENT the length stands unchanged.
    if (!variable && (cb.cp_status & ZR_CPS_AS_SENT) == 0) {
        const int32_t base = base_type(column.cp_rowtype);
        if (base == DB_VCH_TYPE || base == DB_VBYTE_TYPE)
            column.cp_fieldlen += 3;
        else if (base == DB_TXT_TYPE)
            column.cp_fieldlen -= 2;
    }
    // COPY INTO writes a null text in a fixed field in place of a value
    // that is stored as it is: it must fit there.
    if (!from && !variable && !dummy && !is_counted(column.cp_rowtype) &&
        base_type(column.cp_rowtype) != DB_TXT_TYPE && column.cp_nullen > column.cp_fieldlen)
        return E_CO0022_BAD_MAP;
    if (variable) {
        // The widest form is reserved for COPY INTO: a varchar with cp_cvlen 12, a null text of 4
        // and a delimiter adds 12 + 3 + 1 = 16. COPY FROM cannot know the width and adds nothing
        // but the delimiter; allocate_buffers makes up for that with extra room.
        if (!from) {
            const int32_t base = base_type(column.cp_rowtype);
            // A counted field's five-digit count outgrows its value's
            // 2-byte count by 3 (varbyte as well as varchar and byte).
            shape.row_length += std::max(column.cp_cvlen, column.cp_nullen) +
                                (base == DB_VCH_TYPE || base == DB_BYTE_TYPE || base == DB_VBYTE_TYPE ? 3 : 0);
        }
    } else if (dummy) {
        // For a dummy field COPY INTO reserves its text cp_rowlen times: "ab" with 3 takes 6
        // bytes, and an empty name counts as one character. COPY FROM takes cp_rowlen as the
        // number of bytes, here 3.
        const int32_t text = std::max<int32_t>(1, static_cast<int32_t>(std::strlen(column.cp_name)));
        shape.row_length += from ? column.cp_rowlen : static_cast<int64_t>(column.cp_rowlen) * text;
    } else {
        shape.row_length += column.cp_fieldlen;
    }
    if (column.cp_isdelim != 0)
        ++shape.row_length;
    if (variable)
        cb.cp_varrows = 1;
    // Dummy, integer and long columns go unchecked. Of the rest, a file field that is not
    // character-like is checked, and a character-like one is checked unless the table column is a
    // float, money or date.
    if (dummy || column.cp_tuptype == DB_INT_TYPE || long_type(column.cp_tuptype))
        column.cp_valchk = 0;
    else if (!character_like(base_type(column.cp_rowtype)))
        column.cp_valchk = 1;
    else
        column.cp_valchk = column.cp_tuptype == DB_FLT_TYPE || column.cp_tuptype == DB_MNY_TYPE ||
                                   column.cp_tuptype == DB_DTE_TYPE
                               ? 0
                               : 1;
    if (column.cp_valchk != 0 && from)
        shape.needs_check = true;
    // The row can stand for the tuple only if each field sits at its own column's position and
    // needs no conversion or delimiter. A single field that breaks this, such as field 0 with
    // cp_attrmap 1, makes the whole copy convert.
    if (dummy || column.cp_cvid != -1 || column.cp_isdelim != 0 || column.cp_attrmap != i)
        shape.convert = true;
    return 0;
}

// The file type of a copy to or from a file: text when every field is
// text and the row ends with a newline (or a field that reads to the end
// of the line), else variable or binary.
int32_t file_type(const ZR_CP_STRUCT &cb)
{
    // An empty map is not text, which also keeps the look at the last column below from indexing
    // before the array.
    bool text = cb.cp_num_domains > 0;
    for (int32_t i = 0; text && i < cb.cp_num_domains; ++i) {
        const ZR_CP_MAP &column = cb.cp_copy_map[i];
        text = column.cp_rowtype == -1 || character_like(base_type(column.cp_rowtype));
    }
    if (text) {
        const ZR_CP_MAP &last = cb.cp_copy_map[cb.cp_num_domains - 1];
        // Three endings count: a newline delimiter, a dummy field whose text starts with a
        // newline, and the -1 that derive_column sets for a field read to the end of the line.
        text = (last.cp_isdelim == 1 && last.cp_delim[0] == '\n') ||
               (last.cp_rowtype == -1 && last.cp_name[0] == '\n') || last.cp_isdelim == -1;
    }
    return text ? ZR_CP_TXT_FILE : (cb.cp_status & ZR_CPS_VARIABLE) != 0 ? ZR_CP_VAR_FILE : ZR_CP_BIN_FILE;
}

// Long values stream in table order: so must the file's columns of a copy
// that converts or checks them (E_CO0044_LONG_ORDER, reported, otherwise).
int32_t check_long_order(const ZR_CP_STRUCT &cb)
{
    for (int32_t i = 1; i < cb.cp_num_domains; ++i) {
        const ZR_CP_MAP &before = cb.cp_copy_map[i - 1];
        const ZR_CP_MAP &column = cb.cp_copy_map[i];
        // Table positions 0, 1, 2 pass, while 0, 2, 1 fails at the third field. Dummy fields have
        // no position and are not compared.
        if (column.cp_rowtype != -1 && before.cp_rowtype != -1 && column.cp_attrmap < before.cp_attrmap) {
            ZRlocerr(ZR_GE_STATE, E_CO0044_LONG_ORDER, 0, 2, before.cp_name, column.cp_name);
            return kReported;
        }
    }
    return 0;
}

// The buffers of the copy: the tuple (with room for a long segment), the
// empty tuple a converting COPY FROM starts each row from, and COPY FROM's
// row buffer.
int32_t allocate_buffers(ZR_CP_STRUCT &cb, ZR_CP_DATA &data, const ZR_TUPLE_COLUMN *columns,
                         int32_t table_columns, bool long_objects)
{
    const bool from = cb.cp_direction == ZR_CP_FROM;
    const int32_t long_room = long_objects ? kLongSegmentRoom : 0;
    cb.cp_tupbuf = static_cast<char *>(allocate(static_cast<std::size_t>(cb.cp_tup_length + long_room)));
    if (cb.cp_tupbuf == nullptr)
        return E_CO0037_NO_MEMORY;
    // Without conversion the row is the tuple and is filled as a whole, so no prepared empty tuple
    // is needed.
    if (from && cb.cp_convert != 0) {
        cb.cp_zerotup = static_cast<char *>(allocate(static_cast<std::size_t>(cb.cp_tup_length)));
        if (cb.cp_zerotup == nullptr)
            return E_CO0037_NO_MEMORY;
        for (int32_t i = 0; i < table_columns; ++i) {
            if (long_type(columns[i].tc_value.db_datatype))
                continue;
            DB_DATA_VALUE empty = columns[i].tc_value;
            empty.db_data = cb.cp_zerotup + cb.cp_buffer[i];
            adc_getempty(ZRlbqcb->lq_adf, &empty);
        }
    }
    // The offsets were needed up to the loop above and live on in each column's cp_attroffset. The
    // null keeps ZRcpcleanup from freeing the array again.
    std::free(cb.cp_buffer);
    cb.cp_buffer = nullptr;
    ZRlbqcb->lq_adf->adf_warncb.ad_noprint_cnt = 0;
    if (from) {
        // A row of 100 bytes gets 102, or 4198 when it has variable fields or long objects, whose
        // lengths cp_row_length does not cover.
        cb.cp_rbuf_size = cb.cp_row_length + (cb.cp_varrows != 0 || long_objects ? kLongSegmentRoom : 0) + 2;
        cb.cp_rowbuf = static_cast<char *>(allocate(static_cast<std::size_t>(cb.cp_rbuf_size)));
        if (cb.cp_rowbuf == nullptr)
            return E_CO0037_NO_MEMORY;
    } else {
        // With size and offset both 0, the first read finds nothing left over and fetches the
        // first message.
        data = ZR_CP_DATA{};
    }
    return 0;
}

// Set-up after the map: offsets, conversions, widths, the file type and
// the buffers.
int32_t derive(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    const int32_t table_columns = description.rd_tuple != nullptr ? description.rd_count : 0;
    const ZR_TUPLE_COLUMN *columns = table_columns > 0 ? embed::tuple_columns(description.rd_tuple) : nullptr;
    // One entry more than there are columns: lengths 4, 12 and 8 give the offsets 0, 4, 16 and 24,
    // the last being the tuple's length. The leading 0 comes from the zero fill.
    cb.cp_buffer = static_cast<int32_t *>(allocate(sizeof(int32_t) * static_cast<std::size_t>(table_columns + 1)));
    if (cb.cp_buffer == nullptr)
        return E_CO0037_NO_MEMORY;
    for (int32_t i = 0; i < table_columns; ++i)
        cb.cp_buffer[i + 1] = cb.cp_buffer[i] + columns[i].tc_value.db_length;
    const bool long_objects = has_long_columns();
    RowShape shape;
    // A map that leaves out table columns or adds fields cannot describe the tuple byte for byte.
    shape.convert = cb.cp_num_domains != table_columns;
    for (int32_t i = 0; i < cb.cp_num_domains; ++i) {
        if (const int32_t status = derive_column(cb, i, columns, shape); status != 0)
            return status;
        // Tested after each column, so the sum stays small enough for a 32-bit cp_row_length with
        // buffer room added on top.
        if (shape.row_length > INT32_MAX / 4)
            return E_CO0022_BAD_MAP;
    }
    cb.cp_row_length = static_cast<int32_t>(shape.row_length);
    cb.cp_convert = shape.convert ? 1 : 0;
    if (!shape.convert) {
        // The file row is the tuple itself: varying columns keep their
        // count in its 2 bytes, so the row is exactly the tuple's length
        // (else rows would be read and written past the tuple).
        for (int32_t i = 0; i < cb.cp_num_domains; ++i)
            cb.cp_copy_map[i].cp_fieldlen = cb.cp_copy_map[i].cp_rowlen;
        cb.cp_row_length = cb.cp_tup_length;
    }
    // A COPY FROM can need the check without the conversion. Its rows then go through
    // ZRcptupformat with row and tuple at the same address.
    cb.cp_format = shape.convert || shape.needs_check ? 1 : 0;
    cb.cp_continue = (cb.cp_status & ZR_CPS_CONTINUE) != 0 ? 1 : 0;
    cb.cp_rowlog = cb.cp_logname != nullptr ? 1 : 0;
    cb.cp_program = (cb.cp_status & ZR_CPS_PROGRAM) != 0 ? 1 : 0;
    if (cb.cp_program == 0)
        cb.cp_filetype = file_type(cb);
    if (long_objects && (cb.cp_format != 0 || cb.cp_convert != 0)) {
        if (const int32_t status = check_long_order(cb); status != 0)
            return status;
    }
    return allocate_buffers(cb, data, columns, table_columns, long_objects);
}

// A copy with long objects: the rows in the long-object routines, which
// take the whole rest of the transfer.
void copy_long_objects(ZR_CP_STRUCT &cb, ZR_CP_DATA &data)
{
    // Both 0 and the end of input mean that the transfer ran to its end.
    const int32_t status = cb.cp_direction == ZR_CP_INTO ? ZRCPbrBlobRead(&cb, &data) : ZRCPbwBlobWrite(&cb, &data);
    if (status != ZR_CP_END_OF_INPUT && status != 0)
        cb.cp_failed = 1;
}

// COPY INTO: rows from the server to the file.
void copy_into(ZR_CP_STRUCT &cb, ZR_CP_DATA &data, ZR_COPY_HANDLER handler)
{
    // Each turn reads a tuple, finds a place for the row, formats it if needed and writes it out.
    // The loop ends at the end of input or at the first failure, which it leaves in cp_failed for
    // ZRcpendcopy to act on.
    for (;;) {
        char *tuple = nullptr;
        const int32_t read = ZRcpdbread(&cb, &data, &tuple);
        if (read == ZR_CP_END_OF_INPUT)
            return;
        if (read != 0) {
            cb.cp_failed = 1;
            return;
        }
        char *row = nullptr;
        ZRcpinto_init(&cb, tuple, &row);
        // ZRcpinto_init has already reported the missing memory.
        if (row == nullptr) {
            cb.cp_failed = 1;
            return;
        }
        bool bad = false;
        if (cb.cp_format != 0 && ZRcprowformat(&cb, tuple, row) != 0) {
            bad = true;
            // The log receives the tuple as it came from the server, since the formatted row is
            // incomplete.
            if (cb.cp_rowlog != 0)
                ZRcplgrow(&cb, tuple);
            ++cb.cp_badrows;
            // With cp_maxerrs at 1 the first bad row ends the copy; cp_continue lifts the limit.
            // The row is still counted before leaving, because ZRcpendcopy subtracts the bad rows:
            // 9 good and 1 bad give 10 - 1 = 9.
            if (cb.cp_continue == 0 && cb.cp_badrows >= cb.cp_maxerrs) {
                ++cb.cp_rowcount;
                cb.cp_failed = 1;
                return;
            }
        }
        if (!bad && ZRcpputrow(&cb, row, handler) != 0) {
            cb.cp_failed = 1;
            return;
        }
        ++cb.cp_rowcount;
    }
}

// COPY FROM: rows from the file to the server.
void copy_from(ZR_CP_STRUCT &cb, ZR_CP_DATA &data, ZR_COPY_HANDLER handler)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    for (;;) {
        char *tuple = nullptr;
        char *row = nullptr;
        // Comes before the file is read, because the tuple may be built directly inside the open
        // message.
        if (ZRcpfrom_init(&cb, &data, &tuple, &row) != 0) {
            cb.cp_failed = 1;
            return;
        }
        // Remembered so that a row that is then refused does not add its shortened values to the
        // total, which is to cover the rows sent.
        const int32_t truncated = cb.cp_truncated;
        const int32_t got = ZRcpgetrow(&cb, &row, handler);
        // The last message may still be open and partly filled; ZRcpendcopy flushes it.
        if (got == ZR_CP_END_OF_INPUT)
            return;
        if (got != 0) {
            cb.cp_failed = 1;
            return;
        }
        bool bad = false;
        if (cb.cp_format != 0 && ZRcptupformat(&cb, row, tuple) != 0) {
            bad = true;
            if (cb.cp_rowlog != 0)
                ZRcplgrow(&cb, row);
            cb.cp_truncated = truncated;
            ++cb.cp_badrows;
            if (cb.cp_continue == 0 && cb.cp_badrows >= cb.cp_maxerrs) {
                ++cb.cp_rowcount;
                cb.cp_failed = 1;
                return;
            }
        }
        if (!bad && ZRcpdbwrite(&cb, &data, tuple) != 0) {
            cb.cp_failed = 1;
            return;
        }
        ++cb.cp_rowcount;
        // Looks for word from the server at rows 32, 64 and so on, refused rows included. Stopping
        // on it is not a failure of the client: cp_failed stays clear, and ZRcpendcopy then sends
        // neither the rest nor a response.
        if (cb.cp_rowcount % kPollEvery == 0 && ZRcgcp4_write_read_poll(conn, GCA_CDATA) != kNothingPending) {
            cb.cp_stopped = 1;
            return;
        }
    }
}

bool exists(const char *path)
{
    // lstat looks at the name itself, so a symbolic link counts as existing even when its target
    // does not.
    struct stat facts {};
    return ::lstat(path, &facts) == 0;
}

// A file of the copy opened (its name converted to a location first): 0,
// or 1 after `message` with the name.
int32_t open_stream(ZR_CP_STRUCT &cb, const char *name, const char *mode, int32_t type, int32_t record,
                    FILE *&stream, int32_t message)
{
    LOCATION location{};
    if (LOfroms(LO_PATH_FILE, name, &location) != OK ||
        SIfopen(&location, mode, type, record, &stream) != OK) {
        // ZRcpcleanup closes streams that are not null, so a failed open must leave null behind.
        stream = nullptr;
        report(cb, ZR_GE_CONNECTION, message, 1, name);
        return 1;
    }
    return 0;
}

int32_t close_stream(ZR_CP_STRUCT &cb, FILE *&stream, const char *name, int32_t message)
{
    const int32_t status = SIclose(stream);
    // Cleared before the status is looked at: even after a failed close the stream must not be
    // closed a second time.
    stream = nullptr;
    if (status != OK) {
        report(cb, ZR_GE_CONNECTION, message, 1, name);
        return 1;
    }
    return 0;
}

// The one copy running, for the exception handler.
ZR_CP_STRUCT *running() { return ZR_copy_struct; }

void refuse_map(ZR_CGC_CONN *conn, int32_t type)
{
    // Nothing of the map has been read at this point, and no response is sent, unlike in
    // ZRcpabort.
    ZRlocerr(ZR_GE_PROTOCOL, E_LC0024_NOT_EXPECTED, 0, 1, ZRcc2_util_type_name(type));
    if (conn != nullptr)
        conn->cg_msg_flags |= ZR_CGM_COMPLETE;
}

}  // namespace

extern "C" {

// Prepares the copy without opening a file, so a map that does not fit the statement has no effect
// on the disk. Returns 0, kReported, or an error number for the caller to report. After a failure
// the caller must run ZRcpabort to free what the block holds.
int32_t ZRcpinit(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, int32_t type)
{
    if (const int32_t status = read_map(*cb, type); status != 0)
        return status;
    const char *statement = ZRcgc_copy_text(ZRlbqcb->lq_cgc);
    if (!map_matches_statement(*cb, statement))
        return E_CO0022_BAD_MAP;
    return derive(*cb, *data);
}

// Runs one copy from its map message to the end. Once the control block exists, each way out
// passes through ZRcpendcopy or ZRcpabort, which release it and settle the exchange with the
// server. Returns 0 for a completed copy and 1 otherwise.
int32_t ZRcopy(int32_t type, ZR_COPY_HANDLER handler)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    // Only the program's own COPY statement may start a copy, once.
    const char *statement = ZRcgc_take_copy_statement(conn);
    const bool into_map = type == GCA_C_INTO || type == GCA1_C_INTO;
    if (statement == nullptr || (!into_map && type != GCA_C_FROM && type != GCA1_C_FROM)) {
        refuse_map(conn, type);
        return 1;
    }
    conn->cg_flags |= ZR_CG_COPY;
    // The query trace shows the COPY statement before its transfer runs.
    if ((ZRglbcb->lg_options & ZR_OPT_PRINTQRY) != 0)
        ZRdbg_dump();
    // The block lives on this stack frame, outside the guarded call, so it can still be cleaned up
    // after an unwind. The global pointer to it must be cleared before returning.
    ZR_CP_STRUCT block{};
    ZR_copy_struct = &block;
    ZR_CP_DATA data{};
    // Stays 1 on the early returns below.
    int32_t result = 1;
    const int32_t unwound = EXguard(ZRcp_handler, [&] {
        const int32_t status = ZRcpinit(&block, &data, type);
        // The direction was matched with the statement; here it must also agree with the type of
        // the message that brought the map.
        if (status == 0 && block.cp_direction != (into_map ? ZR_CP_INTO : ZR_CP_FROM)) {
            ZRlocerr(ZR_GE_STATE, E_CO0022_BAD_MAP, 3, 0);
            ZRcpabort(&block);
            return;
        }
        if (status != 0) {
            if (status != kReported)
                ZRlocerr(ZR_GE_STATE, status, status == E_CO0022_BAD_MAP ? 3 : 0, 0);
            ZRcpabort(&block);
            return;
        }
        if (const char *dump = std::getenv("ZR_COPY_DBG_DUMP"); dump != nullptr && dump[0] != '\0')
            ZRcpdbgdump(&block, dump);
        // File and log are opened before the acknowledgement, while a refusal can still be
        // answered by ZRcpabort instead of breaking into running data.
        if (block.cp_program == 0 && ZRcpfopen(&block) != 0) {
            ZRlocerr(ZR_GE_STATE, E_CO0022_BAD_MAP, 3, 0);
            ZRcpabort(&block);
            return;
        }
        if (block.cp_rowlog != 0 && ZRcplgopen(&block) != 0) {
            ZRlocerr(ZR_GE_STATE, E_CO0022_BAD_MAP, 3, 0);
            ZRcpabort(&block);
            return;
        }
        const bool long_objects = has_long_columns();
        if (long_objects)
            ZRlbqcb->lq_flags |= ZR_SF_COPY;
        // From here on the rows flow, and the ending belongs to ZRcpendcopy.
        ZRcgcp1_write_ack(conn, 0);
        if (long_objects)
            copy_long_objects(block, data);
        else if (block.cp_direction == ZR_CP_INTO)
            copy_into(block, data, handler);
        else
            copy_from(block, data, handler);
        if (long_objects) {
            ZRlbqcb->lq_flags &= ~ZR_SF_COPY;
            if (block.cp_convert != 0)
                ZRlbqcb->lq_lo_flags &= ~ZR_LO_ENDED;
        }
        ZRcpendcopy(&block, &data);
        result = block.cp_failed != 0 ? 1 : 0;
    });
    // Repeated for the case where an exception skipped the reset inside the guarded part.
    ZRlbqcb->lq_flags &= ~ZR_SF_COPY;
    // The handler declared the exception, so the steps after it did not run. Cleaning up again is
    // harmless even if ZRcpendcopy had begun, since freed pointers are null.
    if (unwound != 0) {
        ZRlocerr(ZR_GE_STATE, E_CO0022_BAD_MAP, 3, 0);
        ZRcpabort(&block);
        result = 1;
    }
    ZR_copy_struct = nullptr;
    return result;
}

// Decides what becomes of an exception raised during the copy. Unwinding, and exceptions with no
// copy running, are passed on. Arithmetic ones may let the work continue, and the others return
// control to EXguard in ZRcopy, which then aborts the copy.
int32_t ZRcp_handler(EX_ARGS *args)
{
    ZR_CP_STRUCT *cb = running();
    if (args == nullptr || cb == nullptr)
        return EX_RESIGNAL;
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    const int32_t number = args->exarg_num;
    const bool arithmetic = number == EXMNYDIV || number == 0x10A31 || number == EXDECOVF ||
                            (number >= EXFLTDIV && number <= EXINTOVF);
    if (arithmetic) {
        ADF_CB *adf = ZRlbqcb->lq_adf;
        adf->adf_errcb.ad_ebuflen = 0;
        adf->adf_errcb.ad_errmsgp = nullptr;
        adf->adf_exmathopt = ADX_ERR_MATHEX;
        // A result other than E_DB_OK leaves its mark in cp_status and resumes where the exception
        // arose. On E_DB_OK control falls through to the declaration below.
        if (adx_handler(adf, args) != E_DB_OK) {
            cb->cp_status |= ZR_CPS_ARITH;
            return EX_CONTINUES;
        }
    }
    return EX_DECLARE;
}

// Delivers the next tuple. The pointer may lead into the message buffer or to cp_tupbuf, so it
// holds until the next read and must not be freed.
int32_t ZRcpdbread(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple)
{
    const ZR_LBQ_RDESC &description = ZRlbqcb->lq_rdesc;
    const int32_t length = cb->cp_tup_length;
    if ((description.rd_flags & ZR_RD_COMPRESSED) == 0) {
        // A tuple wholly in the message is used where it lies.
        if (data->dp_size - data->dp_offset >= length) {
            *tuple = data->dp_buffer + data->dp_offset;
            data->dp_offset += length;
            return 0;
        }
        *tuple = cb->cp_tupbuf;
        // The tuple crosses a message border and is put together in cp_tupbuf. This call also
        // detects the end of the rows.
        return take_copy_data(*data, cb->cp_tupbuf, length, true);
    }
    // Varying values come as their count and bytes (and the null byte of a
    // nullable one): each is widened to its column's full width.
    *tuple = cb->cp_tupbuf;
    const ZR_TUPLE_COLUMN *columns = embed::tuple_columns(description.rd_tuple);
    char *at = cb->cp_tupbuf;
    for (int32_t i = 0; i < description.rd_count; ++i) {
        if (const int32_t status = take_table_column(*data, i, at); status != 0)
            return status;
        // Moves on by the full column width, not by the bytes received, so the columns land at the
        // offsets the map's conversions expect.
        at += columns[i].tc_value.db_length;
    }
    return 0;
}

void ZRcpinto_init(ZR_CP_STRUCT *cb, char *tuple, char **row)
{
    if (cb->cp_convert == 0) {
        *row = tuple;
        return;
    }
    // Allocated at the first row and kept for the rest. On failure the row handed back is null, by
    // which copy_into knows to stop.
    if (cb->cp_rowbuf == nullptr) {
        cb->cp_rbuf_size = cb->cp_row_length;
        cb->cp_rowbuf = static_cast<char *>(allocate(static_cast<std::size_t>(cb->cp_row_length)));
        if (cb->cp_rowbuf == nullptr) {
            const RowText row_number(*cb);
            report(*cb, ZR_GE_NO_MEMORY, E_CO0038_NO_ROW_MEMORY, 1, row_number.get());
        }
    }
    *row = cb->cp_rowbuf;
}

int32_t ZRcpfrom_init(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char **tuple, char **row)
{
    // A message stays open over several rows, so a new one is started after the last was sent.
    // When the message can hold a whole tuple, the tuple is built in place and saves a copy;
    // otherwise it is built in cp_tupbuf.
    if (cb->cp_pending == 0 && open_copy_message(*cb, *data) != 0)
        return 1;
    *tuple = data->dp_size >= cb->cp_tup_length ? data->dp_buffer + data->dp_offset : cb->cp_tupbuf;
    *row = cb->cp_convert != 0 ? cb->cp_rowbuf : *tuple;
    return 0;
}

int32_t ZRcpdbwrite(ZR_CP_STRUCT *cb, ZR_CP_DATA *data, char *tuple)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    const int32_t length = cb->cp_tup_length;
    // With a message size of 1000 and a tuple of 2500, the pieces are 1000, 1000 and 500, and the
    // third carries the closing flag. The next row then opens a new message.
    if (data->dp_size < length) {
        // A tuple larger than the message goes in pieces, the last closing it.
        for (int32_t sent = 0; sent < length;) {
            const int32_t piece = std::min(data->dp_size, length - sent);
            std::memcpy(data->dp_buffer, tuple + sent, static_cast<std::size_t>(piece));
            sent += piece;
            if (ZRcgcp3_write_data(conn, sent == length ? 1 : 0, piece, nullptr) != 0)
                return 1;
        }
        cb->cp_pending = 0;
        return 0;
    }
    // A tuple built in place is already where it belongs.
    if (tuple != data->dp_buffer + data->dp_offset)
        std::memcpy(data->dp_buffer + data->dp_offset, tuple, static_cast<std::size_t>(length));
    data->dp_offset += length;
    // Keeps the rule ZRcpfrom_init depends on: an open message has room for one more whole tuple.
    // With 4096 bytes and tuples of 1000, the fourth leaves the offset at 4000, and since 5000
    // would not fit the message is sent.
    if (data->dp_offset + length <= data->dp_size)
        return 0;
    return ZRcpdbflush(cb, data);
}

int32_t ZRcpdbflush(ZR_CP_STRUCT *cb, ZR_CP_DATA *data)
{
    if (cb->cp_pending == 0)
        return 0;
    cb->cp_pending = 0;
    // An open message without tuples is dropped rather than sent empty.
    if (data->dp_offset == 0)
        return 0;
    const int32_t length = data->dp_offset;
    data->dp_offset = 0;
    return ZRcgcp3_write_data(ZRlbqcb->lq_cgc, 1, length, nullptr);
}

// Ends the transfer in a fixed order: notes on the data, the last rows, the response or break, the
// server's answer, the closing messages and the clean-up. The counts in the messages depend on
// that order, because cp_rowcount changes meaning along the way.
void ZRcpendcopy(ZR_CP_STRUCT *cb, ZR_CP_DATA *data)
{
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    // Without a link there is no one to exchange an ending with, so just the resources are
    // released.
    if ((ZRlbqcb->lq_flags & ZR_SF_LINK_LOST) != 0) {
        ZRcpcleanup(cb);
        return;
    }
    const bool from = cb->cp_direction == ZR_CP_FROM;
    char count[16];
    if (cb->cp_blanked != 0 && !(from && cb->cp_stopped != 0)) {
        std::snprintf(count, sizeof count, "%d", cb->cp_blanked);
        report(*cb, ZR_GE_DATA, E_CO0014_BLANKED, 1, count);
    }
    if (cb->cp_truncated != 0 && !(from && cb->cp_stopped != 0)) {
        std::snprintf(count, sizeof count, "%d", cb->cp_truncated);
        report(*cb, ZR_GE_DATA, E_CO0015_TRUNCATED, 1, count);
    }
    // Logged rows are bad rows too, so one of the two messages is enough.
    if (cb->cp_logged != 0) {
        std::snprintf(count, sizeof count, "%d", cb->cp_logged);
        report(*cb, ZR_GE_STATE, E_CO002C_BAD_ROWS_LOGGED, 2, count, cb->cp_logname);
    } else if (cb->cp_badrows != 0) {
        std::snprintf(count, sizeof count, "%d", cb->cp_badrows);
        report(*cb, ZR_GE_STATE, E_CO002B_BAD_ROWS, 1, count);
    }
    // The last, partly filled message has to go out before the response that closes the data. The
    // poll after it catches an objection to rows sent since the last look.
    if (from && cb->cp_stopped == 0) {
        if (ZRcpdbflush(cb, data) != 0)
            cb->cp_failed = 1;
        if (ZRcgcp4_write_read_poll(conn, GCA_CDATA) != kNothingPending)
            cb->cp_stopped = 1;
    }
    bool interrupted = false;
    GCA_RE_DATA response{};
    if (from) {
        if (cb->cp_failed != 0) {
            if ((cb->cp_status & ZR_CPS_KEEP_ROWS) != 0) {
                response.gca_rowcount = cb->cp_rowcount;
                ZRcgcp2_write_response(conn, &response);
            } else {
                // The break takes the place of a response, and the flag set below keeps the code
                // from waiting for an answer to a response that was not sent.
                ZRcgc_break(conn, 0);
                ZRlocerr(ZR_GE_STATE, E_CO002A_NO_ROWS_KEPT, 0, 0);
                ++cb->cp_warnings;
                interrupted = true;
            }
        } else if (cb->cp_stopped == 0) {
            // With 100 rows read and 3 refused, the server is told 97.
            response.gca_rowcount = cb->cp_rowcount - cb->cp_badrows;
            ZRcgcp2_write_response(conn, &response);
        }
    } else if (cb->cp_failed != 0) {
        ZRcgc_break(conn, 0);
        std::snprintf(count, sizeof count, "%d", cb->cp_rowcount - cb->cp_badrows);
        report(*cb, ZR_GE_STATE, E_CO0029_ENDED_EARLY, 1, count);
        interrupted = true;
    }
    // Up to here cp_rowcount included the refused rows; from here on it is the good rows alone.
    cb->cp_rowcount -= cb->cp_badrows;
    if (!interrupted && cb->cp_stopped == 0) {
        while (ZRcgc_read_results(conn, 0, GCA_RESPONSE) != 0) {
        }
        const int32_t stored = conn->cg_response.gca_rowcount;
        const bool sql = ZRlbqcb->lq_dml == ZR_DML_SQL;
        // With 97 rows counted here and 90 reported by the server, the message names the 7 missing
        // and cp_rowcount becomes 90. The correction is made for both languages, the message for
        // SQL alone.
        if (stored > 0 && stored < cb->cp_rowcount) {
            if (sql) {
                std::snprintf(count, sizeof count, "%d", cb->cp_rowcount - stored);
                report(*cb, ZR_GE_STATE, E_CO003F_FEWER_STORED, 1, count);
            }
            cb->cp_rowcount = stored;
        } else if (stored == 0 && cb->cp_rowcount > 0 && sql) {
            report(*cb, ZR_GE_STATE, E_CO0029_ENDED_EARLY, 1, "0");
        }
    }
    // An interrupt the server sent while the response or the attention was
    // on its way was answered by it, and came ahead of the answer read: it
    // is dropped, so that no later copy takes it for its own.
    if (from && cb->cp_stopped == 0 && (conn->cg_flags & ZR_CG_LINK_LOST) == 0)
        ZRcc3_read_buffer(conn, 0, GCA_CHANNEL_EXPEDITED);
    // Held back until now so that it can give the count after the server's correction.
    if (from && cb->cp_failed != 0 && (cb->cp_status & ZR_CPS_KEEP_ROWS) != 0) {
        std::snprintf(count, sizeof count, "%d", cb->cp_rowcount);
        report(*cb, ZR_GE_STATE, E_CO0029_ENDED_EARLY, 1, count);
    }
    // A failed copy has had its own messages, so this summary is for a copy that succeeded with
    // remarks.
    if (cb->cp_warnings != 0 && cb->cp_failed == 0) {
        char rows[16];
        std::snprintf(count, sizeof count, "%d", cb->cp_warnings);
        std::snprintf(rows, sizeof rows, "%d", cb->cp_rowcount);
        ZRlocerr(ZR_GE_STATE, E_CO0028_ENDED_WITH_MESSAGES, 0, 2, count, rows);
    }
    ZRcpcleanup(cb);
}

// Gives up a copy whose rows have not been handled to the end. The response carries status 1 and a
// row count of -1, and the server's own response is then read so that the next statement does not
// meet leftovers of this one.
void ZRcpabort(ZR_CP_STRUCT *cb)
{
    ZRcpcleanup(cb);
    ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    GCA_RE_DATA response{};
    response.gca_rqstatus = 1;
    response.gca_rowcount = -1;
    ZRcgcp2_write_response(conn, &response);
    while (ZRcgc_read_results(conn, 0, GCA_RESPONSE) != 0) {
    }
}

// Can be called more than once on the same block: each pointer is null after its release. The
// caller owns the block itself.
void ZRcpcleanup(ZR_CP_STRUCT *cb)
{
    // The files are closed before the names are freed, because the closing messages quote them and
    // ZRcplgclose needs the log's name to delete an empty log.
    if (cb->cp_program == 0 && cb->cp_file != nullptr)
        ZRcpfclose(cb);
    if (cb->cp_rowlog != 0 && cb->cp_logfile != nullptr)
        ZRcplgclose(cb);
    std::free(cb->cp_filename);
    cb->cp_filename = nullptr;
    if (cb->cp_copy_map != nullptr)
        for (int32_t i = 0; i < cb->cp_num_domains; ++i)
            std::free(cb->cp_copy_map[i].cp_nuldata);
    std::free(cb->cp_copy_map);
    cb->cp_copy_map = nullptr;
    std::free(cb->cp_zerotup);
    cb->cp_zerotup = nullptr;
    std::free(cb->cp_tupbuf);
    cb->cp_tupbuf = nullptr;
    std::free(cb->cp_rowbuf);
    cb->cp_rowbuf = nullptr;
    std::free(cb->cp_buffer);
    cb->cp_buffer = nullptr;
    std::free(cb->cp_logname);
    cb->cp_logname = nullptr;
}

int32_t ZRcpfopen(ZR_CP_STRUCT *cb)
{
    // COPY FROM opens its file as binary whatever cp_filetype says; that type still serves the log
    // of refused rows.
    const bool into = cb->cp_direction == ZR_CP_INTO;
    return open_stream(*cb, cb->cp_filename, into ? "w" : "r", into ? cb->cp_filetype : ZR_CP_BIN_FILE,
                       cb->cp_row_length, cb->cp_file, into ? E_CO0006_INTO_OPEN : E_CO0005_FROM_OPEN);
}

int32_t ZRcpfclose(ZR_CP_STRUCT *cb)
{
    return close_stream(*cb, cb->cp_file, cb->cp_filename, E_CO0031_FILE_CLOSE);
}

int32_t ZRcplgopen(ZR_CP_STRUCT *cb)
{
    // For COPY INTO the log holds whole table tuples, for COPY FROM rows in the file's form.
    // ZRcplgrow picks its length by the same rule, and the two must agree.
    int32_t type = ZR_CP_BIN_FILE;
    int32_t record = cb->cp_tup_length;
    if (cb->cp_direction == ZR_CP_FROM) {
        // A row length of 0 gives no usable record size, so the log becomes a variable file with a
        // record size of ZR_CP_PROGRAM_ROW.
        type = cb->cp_row_length == 0 ? ZR_CP_VAR_FILE : cb->cp_filetype;
        record = cb->cp_row_length == 0 ? ZR_CP_PROGRAM_ROW : cb->cp_row_length;
    }
    // Has to be asked before the open, since opening for writing creates the file.
    cb->cp_log_created = exists(cb->cp_logname) ? 0 : 1;
    return open_stream(*cb, cb->cp_logname, "w", type, record, cb->cp_logfile, E_CO0036_LOG_OPEN);
}

int32_t ZRcplgrow(ZR_CP_STRUCT *cb, const char *row)
{
    const int32_t length = cb->cp_direction == ZR_CP_FROM ? cb->cp_row_length : cb->cp_tup_length;
    int32_t written = 0;
    const int32_t status = SIwrite(length, row, &written, cb->cp_logfile);
    // Counted even when the write fails, so ZRcplgclose does not take the log for empty. The row
    // loops do not look at the result: a log that cannot be written leaves its message, and the
    // copy goes on.
    ++cb->cp_logged;
    if (status != OK || written != length) {
        const RowText row_number(*cb);
        report(*cb, ZR_GE_CONNECTION, E_CO002F_LOG_WRITE, 2, cb->cp_logname, row_number.get());
        return 1;
    }
    return 0;
}

int32_t ZRcplgclose(ZR_CP_STRUCT *cb)
{
    // After a failed close the file is left in place, whatever it holds.
    if (close_stream(*cb, cb->cp_logfile, cb->cp_logname, E_CO0030_LOG_CLOSE) != 0)
        return 1;
    // An empty log this copy made is not left behind; a file that was
    // there before is never removed.
    if (cb->cp_logged == 0 && cb->cp_log_created != 0) {
        LOCATION location{};
        if (LOfroms(LO_PATH_FILE, cb->cp_logname, &location) == OK)
            LOdelete(&location);
    }
    return 0;
}

int32_t ZRCPbrBlobRead(ZR_CP_STRUCT *cb, ZR_CP_DATA *data)
{
    if (cb->cp_program != 0)
        return ZR_CP_END_OF_INPUT;   // a program copy moves no long objects
    return cb->cp_format != 0 ? ZRCPfbrFmtBlobRead(*cb, *data) : ZRCPbbrBulkBlobRead(*cb, *data);
}

int32_t ZRCPbwBlobWrite(ZR_CP_STRUCT *cb, ZR_CP_DATA *data)
{
    // The caller counts the end of input as success, so such a copy ends without rows and without
    // a failure.
    if (cb->cp_program != 0)
        return ZR_CP_END_OF_INPUT;
    // COPY FROM chooses by the conversion, COPY INTO by the format.
    return cb->cp_convert != 0 ? ZRCPfbwFmtBlobWrite(*cb, *data) : ZRCPbbwBulkBlobWrite(*cb, *data);
}

}  // extern "C"

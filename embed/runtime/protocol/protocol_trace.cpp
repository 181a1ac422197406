// The protocol trace's formatter: every buffer the connection sends or
// receives, its message body printed field by field, handed as lines to
// the connection's trace writer. Bodies that may span buffers are held and
// printed once complete; query and procedure messages are printed as they
// come, their values numbered across the buffers.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <cmnutil/sqlstate.h>
#include <portlayer/cv.h>
#include <portlayer/me.h>

#include "embed_protocol.h"
#include "protocol_client.h"

namespace {

// Trace-state flags (ct_flags).
constexpr int32_t kUntraced = 0x1;      // untraced until the end of the message
// ZRcgct2_gen_trace sets this only after a buffer has been printed, so during printing it speaks
// of the buffers before this one. While it is clear, the headings and the fixed leading fields of
// the body are still to come.
constexpr int32_t kGoesOn = 0x2;        // a query or procedure message goes on
constexpr int32_t kValueGoesOn = 0x4;   // a value goes on in the next buffer
// The most bytes held for one body or one cut value. A total of 10000 still fits; the buffer that
// would make it 10001 is refused by hold.
constexpr int32_t kHoldLimit = 10000;
// A name length above this, or below zero, is reported by Body::name and ends the body, since the
// cursor can no longer be placed after the name.
constexpr int32_t kMaxName = 198;
// Both the cap on ct_width in wrapped and the number of blanks in blanks_wide, from which the
// continuation indents are cut.
constexpr int32_t kMaxWidth = 200;
// This flag and the next are tested on the flags of a GCA_PROMPT, kReplyNoEcho on those of the
// GCA_PRREPLY itself. The two sets are numbered apart, so they must not be tested on each other's
// word.
constexpr int32_t kPromptPassword = 0x4;
constexpr int32_t kPromptNoEcho = 0x1;
constexpr int32_t kReplyNoEcho = 0x2;
constexpr const char *kShort = "not enough data";
constexpr const char *kMessageEnd = "-------------- End of GCA Message ------------\n\n";
constexpr const char *kUntracedEnd = "-------- End of GCA Message (Untraced) -------\n\n";
constexpr const char *kTurnedOff = "-- Tracing turned off till End of Message --\n";

// Types whose buffers are printed on arrival instead of being held for the last one. The bodies of
// GCA_TUPLES, GCA_CDATA and GCA_TRACE are only passed over, so holding them would gain nothing;
// the query and procedure bodies can resume after a cut value.
bool streamed(int32_t type)
{
    return type == GCA_TUPLES || type == GCA_CDATA || type == GCA_QUERY || type == GCA_INVPROC ||
           type == GCA1_INVPROC || type == GCA_TRACE;
}

// The streamed types whose buffers print as one message, with one heading and one end line. A type
// added here must also be in streamed, and its printer must skip the leading fields when kGoesOn
// is set and leave a cut value unread.
bool goes_on(int32_t type)
{
    return type == GCA_QUERY || type == GCA_INVPROC || type == GCA1_INVPROC;
}

struct TypeName {
    int32_t type;
    const char *name;
};
// type_name searches by absolute value, so only positive numbers belong here; the negative,
// nullable form of a type finds the same entry.
constexpr TypeName kTypeNames[] = {
    {3, "DB_DTE_TYPE"},   {5, "DB_MNY_TYPE"},   {10, "DB_DEC_TYPE"},  {16, "DB_LBIT_TYPE"},
    {20, "DB_CHA_TYPE"},  {21, "DB_VCH_TYPE"},  {22, "DB_LVCH_TYPE"}, {23, "DB_BYTE_TYPE"},
    {24, "DB_VBYTE_TYPE"}, {25, "DB_LBYTE_TYPE"}, {30, "DB_INT_TYPE"}, {31, "DB_FLT_TYPE"},
    {32, "DB_CHR_TYPE"},  {37, "DB_TXT_TYPE"},  {41, "DB_LTXT_TYPE"}, {43, "DB_DMY_TYPE"},
    {44, "DB_DBV_TYPE"},  {51, "DB_QTXT_TYPE"}, {60, "DB_SEC_TYPE"},
};

// Prints one body from a byte cursor. A short item prints "not enough
// data" and stops the body.
class Body {
public:
    // The bytes are borrowed, not copied, so `data` must outlive the Body. The trace is borrowed
    // too and is changed by partial.
    Body(ZR_CGC_TRACE &trace, const char *data, int32_t length)
        : trace_(trace), at_(data), left_(length)
    {
    }

    void line(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        // The formatted text is cut at 511 characters. Output that may be longer, or that is
        // already complete, goes through put.
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        trace_.ct_writer(0, 0, text);
    }
    void put(std::string_view text)
    {
        // The writer takes a plain char pointer, while a view need not end in a zero byte; the
        // copy supplies one. The text is not read as a format, so a percent sign in data stays as
        // it is.
        std::string copy(text);
        trace_.ct_writer(0, 0, copy.data());
    }

    bool ok() const { return !short_; }
    int32_t left() const { return left_; }
    const char *at() const { return at_; }

    bool take(void *into, int32_t size)
    {
        // short_ stays set once a read fails, so every later take or skip fails too, even one that
        // would fit. That is what lets the loops over counted items stop on ok(). A failed read
        // moves nothing: at_ and left_ stay at the item's start.
        if (short_ || left_ < size) {
            short_ = true;
            return false;
        }
        std::memcpy(into, at_, static_cast<std::size_t>(size));
        at_ += size;
        left_ -= size;
        return true;
    }
    bool word(int32_t &value) { return take(&value, 4); }
    // Passes over `size` bytes; false when fewer are left.
    bool skip(int32_t size)
    {
        // A negative size comes from a length in the message; it counts as short, as otherwise the
        // cursor would move backwards.
        if (short_ || size < 0 || left_ < size) {
            short_ = true;
            return false;
        }
        at_ += size;
        left_ -= size;
        return true;
    }
    void skip_all() { skip(left_); }

    // Only prints the line. The body stops because the failed read before it has set short_, not
    // because of this call.
    void not_enough(int indent) { line("%.*s-- %s --\n", indent, blanks(), kShort); }

    // An i4 field, decimal or hex; false when cut short.
    bool field(int indent, const char *name, bool hex = false, int32_t *value = nullptr)
    {
        // The caller's variable is written only after a full read. On a short body it keeps its
        // old value, which is why the counts in the callers start at 0.
        int32_t word_value = 0;
        if (!word(word_value)) {
            not_enough(indent);
            return false;
        }
        if (hex)
            line("%.*s%s: 0x0%x\n", indent, blanks(), name, static_cast<unsigned>(word_value));
        else
            line("%.*s%s: %ld\n", indent, blanks(), name, static_cast<long>(word_value));
        if (value != nullptr)
            *value = word_value;
        return true;
    }

    bool name(int indent, const char *title)
    {
        int32_t length = 0;
        if (!word(length)) {
            not_enough(indent);
            return false;
        }
        line("%.*s%s: ", indent, blanks(), title);
        // The length is tested before any byte is touched. Setting short_ here ends the whole
        // body, although bytes may be left, because everything after the name would be read from
        // the wrong place.
        if (length > kMaxName || length < 0) {
            line("invalid or large name length - %d\n", length);
            short_ = true;
            return false;
        }
        if (left_ < length) {
            line("%s - %d\n", kShort, length);
            short_ = true;
            return false;
        }
        // Trailing blanks are dropped from the printed text only. The length shown and the bytes
        // passed over stay those of the message: "abc" padded to 8 prints as "(8) abc" and moves
        // the cursor by 8.
        std::string text = printable(at_, length);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        line("(%d) %s\n", length, text.c_str());
        at_ += length;
        left_ -= length;
        return true;
    }

    bool gca_id(int indent, const char *title)
    {
        line("%.*s%s:\n", indent, blanks(), title);
        if (!field(indent + 1, "gca_index[0]") || !field(indent + 1, "gca_index[1]"))
            return false;
        std::array<char, 64> text{};
        if (!take(text.data(), 64)) {
            not_enough(indent + 1);
            return false;
        }
        // printable turns zero bytes into dots, so padding with zeros shows up as trailing dots;
        // the loop below trims these together with blanks.
        std::string name = printable(text.data(), 64);
        while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
            name.pop_back();
        line("%.*sgca_name: %s\n", indent + 1, blanks(), name.c_str());
        return true;
    }

    bool column(int indent)
    {
        int32_t db_data = 0;
        int32_t length = 0;
        int16_t type = 0;
        int16_t prec = 0;
        // The four parts, 12 bytes in all, are read before anything is printed, so a cut column
        // gives a single line and no half-printed one.
        if (!word(db_data) || !word(length) || !take(&type, 2) || !take(&prec, 2)) {
            not_enough(indent);
            return false;
        }
        line("%.*sdb_data: 0x0%x\n%.*sdb_length: %ld\n", indent, blanks(),
             static_cast<unsigned>(db_data), indent, blanks(), static_cast<long>(length));
        line("%.*sdb_datatype: %s\n", indent, blanks(), type_name(type).c_str());
        // For a decimal the two bytes of the word are precision and scale: 0x0A02 prints as
        // "10,2". Other types print the word as one number.
        if (std::abs(type) == DB_DEC_TYPE)
            line("%.*sdb_prec: %d,%d\n", indent, blanks(), (prec >> 8) & 0xff, prec & 0xff);
        else
            line("%.*sdb_prec: %d\n", indent, blanks(), prec);
        return true;
    }

    // A data value; with `hold_partial` a value the buffer cuts short is
    // left unread (false, ok()) for the next buffer.
    bool value(int indent, const char *title, bool hold_partial = false)
    {
        // The test runs before the title is printed, so a value that waits for the next buffer is
        // not announced twice. It only peeks: the 12-byte head is type, precision and length, and
        // the length stands at offset 8. With 30 bytes left and a length of 20, 18 are available
        // after the head and the value waits.
        if (hold_partial) {
            int32_t length = 0;
            if (left_ < 12)
                return partial();
            std::memcpy(&length, at_ + 8, 4);
            // A negative length is let through, so that the code below reports it as invalid;
            // waiting for more bytes could not complete such a value.
            if (length >= 0 && left_ - 12 < length)
                return partial();
        }
        int32_t type = 0;
        int32_t precision = 0;
        int32_t length = 0;
        line("%.*s%s:\n", indent, blanks(), title);
        ++indent;
        if (!word(type) || !word(precision) || !word(length)) {
            not_enough(indent);
            return false;
        }
        line("%.*sgca_type: %s\n", indent, blanks(), type_name(type).c_str());
        if (std::abs(type) == DB_DEC_TYPE)
            line("%.*sgca_precision: %d,%d\n", indent, blanks(), (precision >> 8) & 0xff,
                 precision & 0xff);
        else
            line("%.*sgca_precision: %d\n", indent, blanks(), precision);
        line("%.*sgca_l_value: %ld\n", indent, blanks(), static_cast<long>(length));
        line("%.*s%s: ", indent, blanks(), "gca_value");
        if (length < 0) {
            line("invalid length = %ld!\n", static_cast<long>(length));
            short_ = true;
            return false;
        }
        if (left_ < length) {
            line("%s\n", kShort);
            short_ = true;
            return false;
        }
        // The cursor passes the whole value before it is shown. Whatever show_value does, even for
        // a type it cannot print, the next item is read from the right place.
        const char *data = at_;
        at_ += length;
        left_ -= length;
        show_value(indent, type, precision, data, length);
        return true;
    }

    bool partial()
    {
        // The cursor still stands at the start of the cut item and short_ stays clear.
        // ZRcgct3_trace_data sees held() and stores everything from the cursor on, to be read
        // again in front of the next buffer.
        trace_.ct_flags |= kValueGoesOn;
        held_ = true;
        return false;
    }
    bool held() const { return held_; }

private:
    static const char *blanks()
    {
        static const char spaces[] = "                                        ";
        return spaces;
    }

    // Bytes outside 0x20 to 0x7e become dots one for one, so the length is unchanged and control
    // characters cannot break the trace's lines.
    static std::string printable(const char *data, int32_t length)
    {
        std::string text(data, static_cast<std::size_t>(length));
        for (char &c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                c = '.';
        return text;
    }

    static std::string type_name(int32_t type)
    {
        const int32_t base = std::abs(type);
        const auto entry = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                        [base](const TypeName &t) { return t.type == base; });
        // Type 30 gives "30 : DB_INT_TYPE" and type -30 gives "-30 : nullable DB_INT_TYPE".
        std::string text = std::to_string(type) + " : ";
        if (type < 0)
            text += "nullable ";
        text += entry != std::end(kTypeNames) ? entry->name : "DB_unknown_TYPE";
        return text;
    }

    // Text wrapped at the line width, continuation lines indented under the
    // value's start column.
    void wrapped(int column, std::string_view text)
    {
        // The line width is held between 80 and 200, and at least 20 characters go on a line
        // however far right the value starts. For a value at width 80 and column 14 there is room
        // for 66, so 150 characters print as 66, 66 and 18.
        const int width = std::min<int32_t>(std::max<int32_t>(trace_.ct_width, 80), kMaxWidth);
        const int room = std::max(width - column, 20);
        std::size_t done = 0;
        // The body runs at least once, so that an empty value still ends its line.
        do {
            const std::size_t take = std::min(text.size() - done, static_cast<std::size_t>(room));
            if (done > 0)
                line("%.*s", column, blanks_wide().c_str());
            put(text.substr(done, take));
            put("\n");
            done += take;
        } while (done < text.size());
    }

    static const std::string &blanks_wide()
    {
        static const std::string spaces(kMaxWidth, ' ');
        return spaces;
    }

    void show_value(int indent, int32_t type, int32_t precision, const char *data, int32_t length)
    {
        const int32_t base = std::abs(type);
        const bool nullable = type < 0;
        // A nullable value carries its null byte as the last of its bytes. When the null bit is
        // set the bytes before it are not looked at, whatever the type.
        if (nullable && length > 0 &&
            (static_cast<unsigned char>(data[length - 1]) & ADF_NVL_BIT) != 0) {
            line("NULL value skipped\n");
            return;
        }
        // The null byte is taken off here, so the cases below compare plain sizes: a nullable
        // 4-byte integer arrives with length 5 and is printed by the 4-byte branch.
        const int32_t bytes = nullable && length > 0 ? length - 1 : length;
        // The column where the value begins after its "gca_value: " label of 11 characters. With
        // the indent of 3 that values of a query get, this is 14.
        const int column = indent + static_cast<int>(std::strlen("gca_value: "));
        switch (base) {
        case DB_INT_TYPE:
            if (bytes == 1)
                line("%d\n", static_cast<signed char>(data[0]));
            else if (bytes == 2) {
                // The bytes may stand at any offset in the message, so numbers are copied into a
                // variable rather than read through a cast pointer.
                int16_t v = 0;
                std::memcpy(&v, data, 2);
                line("%d\n", v);
            } else if (bytes == 4) {
                int32_t v = 0;
                std::memcpy(&v, data, 4);
                line("%ld\n", static_cast<long>(v));
            } else {
                line("intlen = %d!\n", bytes);
            }
            return;
        case DB_FLT_TYPE:
        case DB_MNY_TYPE:
            if (bytes == 4) {
                float v = 0;
                std::memcpy(&v, data, 4);
                line("%g\n", static_cast<double>(v));
            } else if (bytes == 8) {
                double v = 0;
                std::memcpy(&v, data, 8);
                line("%g\n", v);
            } else {
                line("fltlen = %d!\n", bytes);
            }
            return;
        case DB_DEC_TYPE: {
            std::array<char, 80> text{};
            int32_t shown = 0;
            if (CVpka(data, (precision >> 8) & 0xff, precision & 0xff, '.', 70, precision & 0xff, 1,
                      text.data(), &shown) == OK)
                line("%s\n", text.data());
            else
                line("DECIMAL not traceable\n");
            return;
        }
        case DB_CHA_TYPE:
        case DB_CHR_TYPE:
        case DB_BYTE_TYPE:
        case GCA_QTXT_TYPE:
            wrapped(column, printable(data, bytes));
            return;
        case DB_VCH_TYPE:
        case DB_VBYTE_TYPE:
        case DB_TXT_TYPE:
        case DB_LTXT_TYPE: {
            uint16_t count = 0;
            if (bytes < 2) {
                line("%s\n", kShort);
                return;
            }
            std::memcpy(&count, data, 2);
            // The count printed is the one the value claims, while the text is limited to the
            // bytes present. A count of 10 with only 6 characters behind it prints "(10) " and
            // those 6.
            const int32_t shown = std::min<int32_t>(count, bytes - 2);
            char head[16];
            std::snprintf(head, sizeof head, "(%d) ", count);
            put(head);
            // The printed count moves the start of the text to the right, so continuation lines
            // are indented by its length as well.
            wrapped(column + static_cast<int>(std::strlen(head)), printable(data + 2, shown));
            return;
        }
        case DB_LVCH_TYPE:
        case DB_LBYTE_TYPE:
            segments(indent, data, bytes);
            return;
        case DB_DTE_TYPE:
            line("DATE not yet traced\n");
            return;
        case DB_SEC_TYPE:
            line("SECURITY_LABEL not yet traced\n");
            return;
        default:
            line("Unknown data not traced\n");
            return;
        }
    }

    // A long value: a 12-byte head, then segments (i4 1, i2 length,
    // bytes) up to an i4 0.
    void segments(int indent, const char *data, int32_t bytes)
    {
        put("\n");
        // Segments start after the head. One segment of 5 bytes has its marker at 12, its length
        // at 16 and its data from 18 to 22, so the next marker is read at 23.
        int32_t at = 12;
        for (int n = 0; at + 4 <= bytes; ++n) {
            int32_t more = 0;
            std::memcpy(&more, data + at, 4);
            at += 4;
            if (more == 0)
                return;
            int16_t length = 0;
            if (at + 2 > bytes)
                break;
            std::memcpy(&length, data + at, 2);
            at += 2;
            // Leaving the loop, here or because no marker fits any more, means that the closing
            // zero was not found, and the short-data line follows. The regular end returns from
            // inside the loop.
            if (length < 0 || at + length > bytes)
                break;
            line("%.*ssegment[%d]: %d\n", indent + 1, blanks(), n, length);
            line("%.*s", indent + 2, blanks());
            wrapped(indent + 2, printable(data + at, length));
            at += length;
        }
        not_enough(indent + 1);
    }

    ZR_CGC_TRACE &trace_;
    const char *at_;
    int32_t left_;
    bool short_ = false;
    bool held_ = false;
};

// Bodies of the message types.
void error_data(Body &b, int32_t level)
{
    int32_t count = 0;
    if (!b.field(2, "gca_l_e_element", false, &count))
        return;
    for (int32_t e = 0; e < count && b.ok(); ++e) {
        b.line("  gca_e_element[%d]:\n", e);
        // The same 4 bytes lead an element at every level. From GCA_SQLSTATE_LEVEL on they hold an
        // encoded SQLSTATE, below it a plain error number.
        if (level >= GCA_SQLSTATE_LEVEL) {
            int32_t encoded = 0;
            if (!b.word(encoded)) {
                b.not_enough(3);
                return;
            }
            char state[SS_LENGTH];
            ss_decode(encoded, state);
            // The state is printed with SS_LENGTH as its precision because the array has room for
            // just that many characters and no closing zero.
            b.line("%.*s%s: %.*s\n", 3, "   ", "gca_sqlstate", SS_LENGTH, state);
        } else if (!b.field(3, "gca_id_error")) {
            return;
        }
        int32_t parms = 0;
        if (!b.field(3, "gca_id_server") || !b.field(3, "gca_server_type") ||
            !b.field(3, "gca_severity", true) || !b.field(3, "gca_local_error") ||
            !b.field(3, "gca_l_error_parm", false, &parms))
            return;
        // The result of value is not needed here: a cut parameter clears ok(), which ends this
        // loop and the one over the elements.
        for (int32_t p = 0; p < parms && b.ok(); ++p) {
            char title[32];
            std::snprintf(title, sizeof title, "gca_error_parm[%d]", p);
            b.value(3, title);
        }
    }
}

// Prints `count` data values as list[0], list[1] and so on. A count larger than the body holds
// ends with the first value that runs short; a zero or negative one prints nothing.
void values(Body &b, int indent, const char *list, int32_t count)
{
    for (int32_t v = 0; v < count && b.ok(); ++v) {
        char title[32];
        std::snprintf(title, sizeof title, "%s[%d]", list, v);
        b.value(indent, title);
    }
}

void session_parms(Body &b)
{
    int32_t count = 0;
    if (!b.field(2, "gca_l_user_data", false, &count))
        return;
    for (int32_t p = 0; p < count && b.ok(); ++p) {
        b.line("  gca_user_data[%d]:\n", p);
        int32_t code = 0;
        if (!b.word(code)) {
            b.not_enough(3);
            return;
        }
        if (const char *name = ZRgca_parm_name(code); name != nullptr)
            b.line("   gca_p_index: %s\n", name);
        else
            b.line("%.*s%s: 0x0%x\n", 3, "   ", "gca_p_index", static_cast<unsigned>(code));
        // These two parameters are named in the trace, but their values are kept out of it. A new
        // parameter whose value must not appear has to be added to this test.
        if (code == GCA_APLID || code == GCA_RUPASS) {
            b.line("   gca_p_value: GCA_USER_DATA not traced\n");
            int32_t head[3] = {};
            // The value is still walked over so that the next parameter is found: its 12-byte head
            // is read and head[2], the length, says how much to pass. A negative length or one
            // beyond the body fails in skip.
            if (!b.take(head, 12) || !b.skip(head[2])) {
                b.not_enough(3);
                return;
            }
            continue;
        }
        b.value(3, "gca_p_value");
    }
}

void query_data(ZR_CGC_TRACE &trace, Body &b)
{
    // Only the first buffer of a message has the two leading fields. Reading them again in a later
    // buffer would take the first 8 bytes of a value for them.
    if ((trace.ct_flags & kGoesOn) == 0) {
        if (!b.field(2, "gca_language_id") || !b.field(2, "gca_query_modifier", true))
            return;
    }
    while (b.ok() && b.left() > 0) {
        char title[32];
        std::snprintf(title, sizeof title, "gca_qdata[%d]", trace.ct_value_index);
        // False means a cut value, now waiting for the next buffer, or a bad one. In both cases
        // the index stays, so a waiting value gets its own number when it is printed.
        if (!b.value(2, title, true))
            return;
        ++trace.ct_value_index;
    }
}

void procedure_data(ZR_CGC_TRACE &trace, Body &b, bool with_owner)
{
    if ((trace.ct_flags & kGoesOn) == 0) {
        if (!b.gca_id(2, "gca_procid") || (with_owner && !b.name(2, "gca_owner_name")) ||
            !b.field(2, "gca_proc_mask", true))
            return;
    }
    while (b.ok() && b.left() > 0) {
        // A parameter is its name, mask and value; a cut one waits.
        int32_t name_length = 0;
        if (b.left() < 4)
            return void(b.partial());
        std::memcpy(&name_length, b.at(), 4);
        // Size of the part before the value: name length, name and mask. For a name of 5 bytes it
        // is 4 + 5 + 4 = 13, the value's length then stands at 13 + 8 = 21, and with a 4-byte
        // value the parameter takes 13 + 12 + 4 = 29 bytes.
        const int32_t head = 4 + std::max<int32_t>(name_length, 0) + 4;
        if (b.left() < head + 12)
            return void(b.partial());
        int32_t value_length = 0;
        std::memcpy(&value_length, b.at() + head + 8, 4);
        // The parameter is printed only when all of it is there, since partial must be called with
        // the cursor at its start. A negative value length goes on, for value to report.
        if (value_length >= 0 && b.left() < head + 12 + value_length)
            return void(b.partial());
        b.line("  gca_param[%d]:\n", trace.ct_value_index);
        if (!b.name(3, "gca_parname") || !b.field(3, "gca_parm_mask", true))
            return;
        // No hold_partial is needed here, as the test above has already made sure of the value's
        // bytes.
        b.value(3, "gca_parvalue");
        ++trace.ct_value_index;
    }
}

// Shared by GCA_TDESCR and the COPY map, which pass their own indent. It returns nothing, so a
// caller with more to read must ask ok().
void descriptor(Body &b, int indent)
{
    int32_t columns = 0;
    if (!b.field(indent, "gca_tsize") || !b.field(indent, "gca_result_modifier", true) ||
        !b.field(indent, "gca_id_tdscr") || !b.field(indent, "gca_l_col_desc", false, &columns))
        return;
    for (int32_t c = 0; c < columns && b.ok(); ++c) {
        b.line("%.*sgca_col_desc[%d]:\n", indent, "          ", c);
        b.line("%.*sgca_attdbv:\n", indent + 1, "          ");
        if (!b.column(indent + 2) || !b.name(indent + 1, "gca_attname"))
            return;
    }
}

void copy_map(Body &b, int32_t level)
{
    int32_t rows = 0;
    if (!b.field(2, "gca_status_cp", true) || !b.field(2, "gca_direction_cp") ||
        !b.field(2, "gca_maxerrs_cp") || !b.name(2, "gca_fname_cp") ||
        !b.name(2, "gca_logname_cp"))
        return;
    b.line("  gca_tup_desc_cp:\n");
    descriptor(b, 3);
    // descriptor may have stopped in the middle of a column; without the test the row count would
    // be looked for in a body that is already short.
    if (!b.ok() || !b.field(2, "gca_l_row_desc_cp", false, &rows))
        return;
    for (int32_t r = 0; r < rows && b.ok(); ++r) {
        b.line("%.*sgca_row_desc_cp[%d]:\n", 2, "  ", r);
        std::array<char, 64> name{};
        if (!b.take(name.data(), 64)) {
            b.not_enough(3);
            return;
        }
        std::string shown(name.data(), 64);
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\0'))
            shown.pop_back();
        b.line("   gca_domname_cp: %s\n", shown.c_str());
        // From level 50 on, a precision word stands before each of the two lengths. Reading with
        // the wrong level would shift all the fields that follow, in this row and the later ones.
        if (!b.field(3, "gca_type_cp") || (level >= 50 && !b.field(3, "gca_precision_cp")) ||
            !b.field(3, "gca_length_cp") || !b.field(3, "gca_user_delim_cp") ||
            !b.name(3, "gca_delim_cp") || !b.field(3, "gca_tupmap_cp") ||
            !b.field(3, "gca_cvid_cp") || (level >= 50 && !b.field(3, "gca_cvprec_cp")) ||
            !b.field(3, "gca_cvlen_cp") || !b.field(3, "gca_withnull_cp"))
            return;
        int32_t null_length = 0;
        // Below level 50 the null value is raw bytes of the given length, which are passed over
        // unprinted. From 50 on, a non-zero count announces one data value with its own head.
        if (level < 50) {
            if (!b.field(3, "gca_nullen_cp", false, &null_length))
                return;
            if (!b.skip(null_length))
                return b.not_enough(3);
        } else {
            if (!b.field(3, "gca_l_nullvalue_cp", false, &null_length))
                return;
            if (null_length != 0)
                b.value(3, "gca_nullvalue_cp");
        }
    }
}

void response_data(Body &b)
{
    int32_t w[10] = {};
    std::array<unsigned char, 16> key{};
    // The fixed body is 10 words and a 16-byte key, 56 bytes together. Both parts are read before
    // printing, so a short body gives only the short-data line.
    if (!b.take(w, 40) || !b.take(key.data(), 16)) {
        b.not_enough(2);
        return;
    }
    b.line("%.*sgca_rid: %d\n%.*sgca_rqstatus: 0x0%x\n", 2, "  ", w[0], 2, "  ",
           static_cast<unsigned>(w[1]));
    b.line("%.*sgca_rowcount: %d\n%.*sgca_r[hi,lo]stamp: [%ld, %ld]\n", 2, "  ", w[2], 2, "  ",
           static_cast<long>(w[3]), static_cast<long>(w[4]));
    b.line("%.*sgca_cost: %ld\n%.*sgca_errd[0,1,4,5]: [%ld, %ld, %ld, %ld]\n", 2, "  ",
           static_cast<long>(w[5]), 2, "  ", static_cast<long>(w[6]), static_cast<long>(w[7]),
           static_cast<long>(w[8]), static_cast<long>(w[9]));
    std::string text = "  gca_logkey[16]: [0x";
    for (unsigned char c : key) {
        // Two hex digits and the closing zero.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        text += hex;
    }
    b.put(text + "]\n");
}

void xa_data(Body &b)
{
    int32_t head[3] = {};
    // The id comes as a data value with the usual 12-byte head, whose third word is the length. It
    // must be exactly 148: three words (12), 128 data bytes and two words (8).
    if (!b.take(head, 12) || head[2] != 148) {
        b.not_enough(2);
        return;
    }
    int32_t words[3] = {};
    // Read to get past them to the two words behind; the 128 data bytes themselves are not
    // printed.
    std::array<char, 128> data{};
    int32_t tail[2] = {};
    if (!b.take(words, 12) || !b.take(data.data(), 128) || !b.take(tail, 8)) {
        b.not_enough(2);
        return;
    }
    b.line("%.*s%s: 0x0%x\n", 2, "  ", "formatID", static_cast<unsigned>(words[0]));
    b.line("%.*s%s: 0x0%x\n", 2, "  ", "gtrid_length", static_cast<unsigned>(words[1]));
    b.line("%.*s%s: 0x0%x\n", 2, "  ", "bqual_length", static_cast<unsigned>(words[2]));
    b.line("%.*s%s: 0x0%x\n", 2, "  ", "branch_seqnum", static_cast<unsigned>(tail[0]));
    b.line("%.*s%s: 0x0%x\n", 2, "  ", "branch_flag", static_cast<unsigned>(tail[1]));
}

void prompt_reply(ZR_CGC_TRACE &trace, Body &b)
{
    int32_t flags = 0;
    int32_t count = 0;
    // The prompt's flags were left here by the GCA_PROMPT case of print_body. They are cleared
    // before the reply is read, so they govern one reply only, even if that reply turns out short.
    const int32_t prompt = trace.ct_prompt_flags;
    trace.ct_prompt_flags = 0;
    if (!b.field(2, "gca_prflags", true, &flags))
        return;
    // Either side can keep the reply out of the trace. A prompt with flags 0x4 suppresses the text
    // of a reply whose own flags are 0. The rest is skipped so that no count of bytes left is
    // reported.
    if ((flags & kReplyNoEcho) != 0 || (prompt & (kPromptNoEcho | kPromptPassword)) != 0) {
        b.line("   NOECHO REPLY not traced.\n");
        b.skip_all();
        return;
    }
    if (b.field(2, "gca_l_prvalue", false, &count))
        values(b, 2, "gca_prvalue", count);
}

void print_body(ZR_CGC_TRACE &trace, int32_t type, Body &b)
{
    // Serves as the running index of the GCA_INVOKE parameters and, in the event and prompt cases,
    // as the item count read from the body.
    int32_t count = 0;
    switch (type) {
    case GCA_MD_ASSOC:
        b.line("GCA_SESSION_PARMS\n");
        return session_parms(b);
    case GCA_REJECT:
    case GCA_RELEASE:
    case GCA_ERROR:
        if (b.left() == 0)
            return b.line("no GCA_ER_DATA\n");
        b.line("GCA_ER_DATA\n");
        return error_data(b, trace.ct_level);
    case GCA_Q_BTRAN:
    case GCA_S_BTRAN:
    case GCA_SECURE:
        if (b.left() == 0)
            return b.line("no GCA_TX_DATA\n");
        b.line("GCA_TX_DATA\n");
        if (b.gca_id(2, "gca_tx_id"))
            b.field(2, "gca_tx_type");
        return;
    case GCA_DONE:
    case GCA_REFUSE:
    case GCA_RESPONSE:
    case GCA_S_ETRAN:
        b.line("GCA_RE_DATA\n");
        return response_data(b);
    case GCA_QUERY:
    case GCA_DEFINE:
    case GCA_CREPROC:
    case GCA_DRPPROC:
        // The heading belongs to the first buffer only. Of the four types here only GCA_QUERY is
        // in goes_on; the others are held until complete and so print in one pass.
        if ((trace.ct_flags & kGoesOn) == 0)
            b.line("GCA_Q_DATA\n");
        return query_data(trace, b);
    case GCA_INVOKE:
        b.line("GCA_IV_DATA\n");
        if (b.gca_id(2, "gca_qid"))
            while (b.ok() && b.left() > 0) {
                char title[32];
                std::snprintf(title, sizeof title, "gca_qparm[%d]", count++);
                b.value(2, title);
            }
        return;
    case GCA_FETCH:
    case GCA_CLOSE:
    case GCA_QC_ID:
        b.line("GCA_ID\n");
        b.gca_id(2, "gca_id");
        return;
    case GCA_DELETE:
        b.line("GCA_DL_DATA\n");
        if (b.gca_id(2, "gca_cursor_id"))
            b.name(2, "gca_table_name");
        return;
    case GCA1_DELETE:
        b.line("GCA1_DL_DATA\n");
        if (b.gca_id(2, "gca_cursor_id") && b.name(2, "gca_owner_name"))
            b.name(2, "gca_table_name");
        return;
    case GCA_ATTENTION:
    case GCA_NP_INTERRUPT:
        b.line("GCA_AT_DATA\n");
        b.field(2, "gca_itype");
        return;
    case GCA_ACK:
    case GCA_IACK:
        b.line("GCA_AK_DATA\n");
        b.field(2, "gca_ak_data");
        return;
    case GCA_TDESCR:
        b.line("GCA_TD_DATA\n");
        return descriptor(b, 2);
    case GCA_TUPLES:
    case GCA_CDATA:
        b.line("GCA_TU_DATA not traced\n");
        return b.skip_all();
    case GCA_C_INTO:
    case GCA_C_FROM:
    case GCA1_C_INTO:
    case GCA1_C_FROM:
        b.line("GCA_CP_MAP\n");
        return copy_map(b, trace.ct_level);
    case GCA_TRACE:
        b.line("GCA_TR_DATA not traced\n");
        return b.skip_all();
    case GCA_INVPROC:
        if ((trace.ct_flags & kGoesOn) == 0)
            b.line("GCA_IP_DATA\n");
        return procedure_data(trace, b, false);
    case GCA1_INVPROC:
        if ((trace.ct_flags & kGoesOn) == 0)
            b.line("GCA1_IP_DATA\n");
        return procedure_data(trace, b, true);
    case GCA_RETPROC:
        b.line("GCA_RP_DATA\n");
        if (b.gca_id(2, "gca_procid"))
            b.field(2, "gca_retstat");
        return;
    case GCA_EVENT:
        b.line("GCA_EV_DATA\n");
        if (b.name(2, "gca_evname") && b.name(2, "gca_evowner") && b.name(2, "gca_evdb") &&
            b.value(2, "gca_evtime") && b.field(2, "gca_l_evvalue", false, &count))
            values(b, 2, "gca_evvalue", count);
        return;
    case GCA_XA_SECURE:
        b.line("GCA_XA_DIS_TRAN_ID\n");
        return xa_data(b);
    case GCA_PROMPT: {
        b.line("GCA_PROMPT_DATA\n");
        int32_t flags = 0;
        if (b.field(2, "gca_prflags", true, &flags)) {
            // Stored before the remaining fields are read, so that the reply is judged by these
            // flags even when the rest of the prompt is cut short.
            trace.ct_prompt_flags = flags;
            if (b.field(2, "gca_prtimeout") && b.field(2, "gca_prmaxlen") &&
                b.field(2, "gca_l_prmesg", false, &count))
                values(b, 2, "gca_prmesg", count);
        }
        return;
    }
    case GCA_PRREPLY:
        b.line("GCA_PRREPLY_DATA\n");
        return prompt_reply(trace, b);
    case GCA1_FETCH:
        b.line("GCA_FT_DATA\n");
        if (b.gca_id(2, "gca_cursor_id"))
            b.field(2, "gca_rowcount");
        return;
    case GCA_ACCEPT:
    case GCA_ABORT:
    case GCA_COMMIT:
    case GCA_Q_ETRAN:
    case GCA_ROLLBACK:
    case GCA_Q_STATUS:
        return b.line("no data for message\n");
    default:
        return b.line("unknown message format\n");
    }
}

void drop_held(ZR_CGC_TRACE &trace) { trace.ct_hold_used = 0; }

// Adds the buffer to the held bytes; false (after the trace line) when the
// continuation buffer cannot take it.
bool hold(ZR_CGC_TRACE &trace, const char *data, int32_t length, const char **failure)
{
    // Added up in 64 bits, so that a large buffer length cannot wrap the sum past the limit test.
    const int64_t needed = static_cast<int64_t>(trace.ct_hold_used) + length;
    if (needed > trace.ct_hold_size) {
        // Grows to twice the buffer's length plus its old size, at most the
        // limit; a body beyond the limit is not traced.
        const int64_t size =
            std::min<int64_t>(2 * static_cast<int64_t>(length) + trace.ct_hold_size, kHoldLimit);
        // Tested before any memory is asked for. On both failures the bytes held so far stay as
        // they were, and it is for the caller to drop them and to print the text in `failure`.
        if (needed > kHoldLimit) {
            *failure = "-- Continuation buffer is too large --\n";
            return false;
        }
        int32_t status = 0;
        char *grown = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(size), 0, &status));
        if (grown == nullptr) {
            *failure = "-- Error allocating continuation buffer --\n";
            return false;
        }
        // The held bytes move to the new block before the old one is freed. For example, 300 bytes
        // into an empty hold ask for 600; 500 more need 800, which does not fit, and the block
        // grows to 2 * 500 + 600 = 1600.
        if (trace.ct_hold != nullptr) {
            std::memcpy(grown, trace.ct_hold, static_cast<std::size_t>(trace.ct_hold_used));
            MEfree(trace.ct_hold);
        }
        trace.ct_hold = grown;
        trace.ct_hold_size = static_cast<int32_t>(size);
    }
    // An empty buffer may come with a null data pointer, which must not reach memcpy.
    if (length > 0)
        std::memcpy(trace.ct_hold + trace.ct_hold_used, data, static_cast<std::size_t>(length));
    trace.ct_hold_used += length;
    return true;
}

}  // namespace

extern "C" {

void ZRcgct1_set_trace(ZR_CGC_CONN *conn, int32_t width, ZR_CGC_TRACE_WRITER writer)
{
    // Starts the trace afresh and drops the bytes of a message held halfway. ct_hold must be null
    // or a block from hold on entry, as it is freed here. A null writer turns the trace off,
    // because ZRcgct2_gen_trace then returns at once.
    ZR_CGC_TRACE &trace = conn->cg_trace;
    if (trace.ct_hold != nullptr)
        MEfree(trace.ct_hold);
    trace.ct_hold = nullptr;
    trace.ct_hold_size = 0;
    trace.ct_hold_used = 0;
    trace.ct_writer = writer;
    trace.ct_width = std::max<int32_t>(width, 80);
    trace.ct_last_type = 0;
    trace.ct_flags = 0;
    trace.ct_value_index = 0;
    trace.ct_prompt_flags = 0;
    // The formatter reads the level from the trace record and not from the connection; this copy
    // decides which layout error lists and COPY maps are read in.
    trace.ct_level = conn->cg_level;
}

void ZRcgct3_trace_data(ZR_CGC_TRACE *trace, int32_t type, char *data, int32_t length)
{
    ZR_CGC_TRACE &t = *trace;
    // kGoesOn still describes the earlier buffers at this point, so the label is printed once for
    // a message that spans several.
    if ((t.ct_flags & kGoesOn) == 0)
        t.ct_writer(0, 0, const_cast<char *>(" gca_data_area: "));
    Body body(t, data, length);
    print_body(t, type, body);
    if (body.held()) {
        // The cut value goes on in the next buffer: keep its bytes.
        const char *rest = body.at();
        const int32_t left = body.left();
        // Copied first, because hold may free or overwrite ct_hold and the caller's data is not
        // required to lie outside it.
        std::string copy(rest, static_cast<std::size_t>(left));
        drop_held(t);
        const char *failure = nullptr;
        if (!hold(t, copy.data(), left, &failure)) {
            t.ct_writer(0, 0, const_cast<char *>(failure));
            t.ct_flags &= ~kValueGoesOn;
        }
        return;
    }
    // A body that ran short has already printed its own line. What is counted here are bytes
    // behind the last field that the message type is known to have.
    if (body.ok() && body.left() > 0) {
        char text[48];
        std::snprintf(text, sizeof text, " -- %d data bytes left --\n", body.left());
        t.ct_writer(0, 0, text);
    }
}

void ZRcgct2_gen_trace(ZR_CGC_TRACE *trace, ZR_CGC_TRACE_BUFFER *buffer)
{
    ZR_CGC_TRACE &t = *trace;
    if (t.ct_writer == nullptr)
        return;
    const int32_t type = buffer->tb_message_type;
    const bool last = buffer->tb_end_of_message != 0;
    char line[160];
    // A GCA_ATTENTION may come between the buffers of another message. Clearing the flags gives it
    // its own heading; bytes held for the other message are dealt with further down.
    if (type == GCA_ATTENTION)
        t.ct_flags &= ~(kGoesOn | kValueGoesOn);
    // The heading is printed for the first buffer of a query or procedure message and for each
    // buffer of any other type, including those that are only held.
    if ((t.ct_flags & kGoesOn) == 0) {
        std::snprintf(line, sizeof line, "GCA Service: %s\n",
                      buffer->tb_service == GCA_SEND ? "GCA_SEND" : "GCA_RECEIVE");
        t.ct_writer(0, 0, line);
        std::snprintf(line, sizeof line, " gca_association_id: %d\n", buffer->tb_assoc_id);
        t.ct_writer(0, 0, line);
        std::snprintf(line, sizeof line, " gca_message_type: %s\n", ZRcc2_util_type_name(type));
        t.ct_writer(0, 0, line);
        std::snprintf(line, sizeof line, " gca_data_length: %d\n", buffer->tb_length);
        t.ct_writer(0, 0, line);
        std::snprintf(line, sizeof line, " gca_end_of_data: %s\n", last ? "TRUE" : "FALSE");
        t.ct_writer(0, 0, line);
    }
    // The body was given up earlier, so nothing is collected until its last buffer. The first
    // writer argument is 1 on the lines that end a message and 0 on the others.
    if ((t.ct_flags & kUntraced) != 0) {
        if (!last) {
            t.ct_writer(0, 0, const_cast<char *>(kTurnedOff));
            return;
        }
        t.ct_writer(1, 0, const_cast<char *>(kUntracedEnd));
        t.ct_flags &= ~kUntraced;
        drop_held(t);
        return;
    }
    // Held bytes can only be continued by a buffer of the same type. Without this step they would
    // be put in front of a body they do not belong to.
    if (t.ct_hold_used > 0 && t.ct_last_type != type) {
        // Copied because names of unnamed types share one buffer, which the second call in the
        // statement below may overwrite.
        std::string old_name = ZRcc2_util_type_name(t.ct_last_type);
        std::snprintf(line, sizeof line, "-- Message %s interrupted with %s; not traced --\n",
                      old_name.c_str(), ZRcc2_util_type_name(type));
        t.ct_writer(0, 0, line);
        drop_held(t);
        t.ct_flags &= ~(kGoesOn | kValueGoesOn);
    }
    t.ct_last_type = type;
    const char *data = buffer->tb_data;
    // A null pointer or a negative length is handled as an empty body.
    int32_t length = buffer->tb_data != nullptr ? std::max(buffer->tb_length, 0) : 0;
    // A body of one zero byte counts as empty too, so that an error or transaction message prints
    // its "no data" line instead of a cut field.
    if (length == 1 && data[0] == '\0')
        length = 0;
    // Declared out here because `data` may point into it until ZRcgct3_trace_data has returned.
    std::string joined;
    // Printed at once: the streamed types, and any message that fits in a single buffer. The rest
    // are collected in the other branch until the last buffer comes.
    if (streamed(type) || (last && t.ct_hold_used == 0)) {
        if ((t.ct_flags & kGoesOn) == 0)
            t.ct_value_index = 0;
        // With 20 bytes held and 100 arriving, the body is read as 120 bytes, and the cut value
        // starts at its first byte again. The hold is emptied before printing, since a value still
        // incomplete is stored there anew.
        if (t.ct_hold_used > 0) {
            // A value cut by the last buffer's end goes on here.
            joined.assign(t.ct_hold, static_cast<std::size_t>(t.ct_hold_used));
            joined.append(data, static_cast<std::size_t>(length));
            drop_held(t);
            data = joined.data();
            length = static_cast<int32_t>(joined.size());
        }
        t.ct_flags &= ~kValueGoesOn;
    } else {
        const char *failure = nullptr;
        if (!hold(t, data, length, &failure)) {
            t.ct_writer(0, 0, const_cast<char *>(failure));
            drop_held(t);
            // On the last buffer the message ends here. Otherwise kUntraced is set, so that the
            // remaining buffers are not taken for the start of a new body.
            if (last) {
                t.ct_writer(1, 0, const_cast<char *>(kUntracedEnd));
            } else {
                t.ct_writer(0, 0, const_cast<char *>(kTurnedOff));
                t.ct_flags |= kUntraced;
            }
            return;
        }
        if (!last) {
            t.ct_writer(0, 0, const_cast<char *>("-- Tracing delayed until End of Message --\n"));
            return;
        }
        // The last buffer has been added, so the hold now has the whole body. It is moved out and
        // the hold emptied before printing, which may itself store bytes there.
        joined.assign(t.ct_hold, static_cast<std::size_t>(t.ct_hold_used));
        drop_held(t);
        data = joined.data();
        length = static_cast<int32_t>(joined.size());
    }
    ZRcgct3_trace_data(&t, type, const_cast<char *>(data), length);
    // Buffers of GCA_TUPLES and the other streamed types outside goes_on are closed one by one:
    // three such buffers print three headings and three end lines.
    if (last || !goes_on(type)) {
        t.ct_flags &= ~(kGoesOn | kValueGoesOn);
        // Bytes of a value that never became complete end with their message; left in place, they
        // would be joined to the next message of the same type.
        drop_held(t);
        t.ct_writer(1, 0, const_cast<char *>(kMessageEnd));
    } else {
        t.ct_flags |= kGoesOn;
    }
}

}  // extern "C"

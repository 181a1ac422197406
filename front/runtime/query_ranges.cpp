// Qualifications and ranges: a field's or table-field column's query text
// handed to the caller's builder through the form layer's qualification
// check, and the query-by-forms tool's entry points to the terminal
// layer's range buffers, its switches and its raw display texts. Status
// convention: 0 done, 1 when a form, field, column or format is missing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "eqdefc.h"
#include "fe_fieldedit.h"
#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "fe_session.h"
#include "fe_utilities.h"
#include "forms_tables.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

// What the builder is given besides the text.
struct Builder {
    const char *prefix;
    const char *attribute;
    int32_t single;
    int32_t dialect;
    const char *first_piece;
    FD_QUALIFY_SINK sink;
    void *user_argument;

    // Lays the text out as a two-byte count followed by the bytes, so "abc" becomes a 5-byte value
    // with count 3. The buffer and the value live only for this call, so the sink must not keep
    // pointers into them. The result of FDrngchk is returned unchanged.
    int32_t check(FRAME *frame, const char *field, const char *column, std::string text) const
    {
        std::vector<char> data(text.size() + 2);
        // The count has 16 bits; a text longer than 65535 bytes is cut there, and the copy below
        // uses the same capped count.
        const auto count = static_cast<uint16_t>(std::min<std::size_t>(text.size(), UINT16_MAX));
        std::memcpy(data.data(), &count, sizeof count);
        std::memcpy(data.data() + 2, text.data(), count);
        DB_DATA_VALUE value{data.data(), static_cast<int32_t>(data.size()), DB_LTXT_TYPE, 0};
        return FDrngchk(frame, field, column, &value, 1, prefix, attribute, single, dialect, first_piece, sink,
                        user_argument);
    }
};

// A memory tag for one statement's scratch values, freed at its end.
class ScratchTag {
public:
    ScratchTag() : tag_(FEgettag()) {}
    ~ScratchTag()
    {
        // Tag 0 means that no tag was obtained, so there is nothing to free.
        if (tag_ != 0)
            FEfree(tag_);
    }
    // A copy would free the same tag a second time.
    ScratchTag(const ScratchTag &) = delete;
    ScratchTag &operator=(const ScratchTag &) = delete;
    FE_TAG tag() const { return tag_; }

private:
    FE_TAG tag_;
};

std::string trim_right(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Copies a counted value into a string of its own, so the result outlives the memory tag the value
// was allocated under. A null value or null data gives an empty text.
std::string counted_text(const DB_DATA_VALUE *value)
{
    if (value == nullptr || value->db_data == nullptr)
        return {};
    uint16_t count = 0;
    std::memcpy(&count, value->db_data, sizeof count);
    // The stored count is held to the room behind the two count bytes: with db_length 12, a count
    // of 20 is read as 10.
    count = static_cast<uint16_t>(std::min<int32_t>(count, value->db_length - 2));
    return std::string(static_cast<const char *>(value->db_data) + 2, count);
}

// A right-to-left text in logical order: padded to the whole area, each
// line reversed.
std::string logical_order(std::string text, int32_t width, int32_t lines)
{
    // Without a positive width there are no lines to reverse; a width of 0 would make the resize
    // below drop the whole text.
    if (width <= 0)
        return text;
    // Every line must be full before it is reversed, or its blanks would end up on the wrong side.
    // With width 10 and 2 lines, a text of 13 characters is padded to 20 and reversed in two
    // pieces, at 0 and at 10. A text longer than the area is cut.
    text.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(lines, 1)), ' ');
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(width))
        f_revrsbuf(width, 0, text.data() + at);
    return text;
}

// An added form by name, or the top of the display stack for a null or
// empty name.
RUNFRM *named_or_top(const char *form)
{
    // A placeholder on top of the stack has no frame, so it counts as no form.
    if (form == nullptr || form[0] == '\0')
        return frs::is_real(ZRstkfrm) ? ZRstkfrm : nullptr;
    char name[FRS_NAME_SIZE + 1];
    RUNFRM *found = frs::form_name(form, name) ? RTfindfrm(name) : nullptr;
    return frs::is_real(found) ? found : nullptr;
}

// Unlike named_or_top, a null name finds nothing here and does not fall back to the displayed
// form.
FRAME *added_frame(const char *form)
{
    char name[FRS_NAME_SIZE + 1];
    if (form == nullptr || !frs::form_name(form, name))
        return nullptr;
    RUNFRM *found = RTfindfrm(name);
    return frs::is_real(found) ? found->rf_frame : nullptr;
}

// The text of a table-field column's current row: its value formatted,
// the operator's text in front.
bool column_text(TFCOLUMN *column, FMT *format, bool reversed, std::string &text)
{
    text.clear();
    // An empty cell is a success with an empty text, so the caller still runs the qualification
    // check on it.
    if (ZRTBcieColIsEmpty(column->flhdr.fldname) != 0)
        return true;
    const FLDTYPEINFO &type = column->fltype;
    // At least one byte is allocated, so the value has a real data pointer even when the column's
    // length is 0.
    std::vector<char> data(static_cast<std::size_t>(std::max(type.fllength, 1)));
    DB_DATA_VALUE value{data.data(), type.fllength, static_cast<DB_DT_ID>(type.fldatatype), static_cast<int16_t>(type.flprec)};
    if (ZRtcogetio(nullptr, 1, ZR_HT_DBV, sizeof value, &value, column->flhdr.fldname) == 0)
        return false;
    int32_t oper = 0;
    // The operator flag changes what the next get delivers, so it is set only after the value has
    // been read; set earlier, the first get would fetch the operator instead. The result of the
    // second get is not tested: `oper` starts at 0 for the case where nothing is stored.
    ZRgetoper(1);
    ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof oper, &oper, column->flhdr.fldname);
    ADF_CB *cb = FEadfcb();
    const int32_t width = std::max(type.fldataln, 1);
    // Two bytes more than the display width, for the count in front of the text: width 20 needs
    // 22.
    std::vector<char> line(static_cast<std::size_t>(width) + 2);
    DB_DATA_VALUE display{line.data(), static_cast<int32_t>(line.size()), DB_LTXT_TYPE, 0};
    int32_t rows = 1, columns = 0;
    fmt_size(cb, format, nullptr, &rows, &columns);
    // A format of several rows delivers its text piece by piece through a workspace; a format of
    // one row is done in a single call below.
    if (rows > 1) {
        int32_t size = 0;
        if (fmt_workspace(cb, format, &value, &size) != E_DB_OK)
            return false;
        // The format may ask for less than the workspace header itself takes, so the larger of the
        // two sizes is used.
        std::vector<char> space(static_cast<std::size_t>(std::max(size, static_cast<int32_t>(sizeof(FMT_WORKSPACE)))));
        auto *workspace = reinterpret_cast<FMT_WORKSPACE *>(space.data());
        ZRfmt_init(cb, format, &value, workspace);
        for (int32_t more = 1;;) {
            if (fmt_multi(cb, format, &value, workspace, &display, &more, 0, 0) != E_DB_OK)
                return false;
            // The call that sets `more` to 0 ends the loop before its display value is appended,
            // so that value is not part of the text.
            if (more == 0)
                break;
            text += counted_text(&display);
        }
    } else if (fmt_format(cb, format, &value, &display, 0) != E_DB_OK) {
        return false;
    } else {
        text = counted_text(&display);
    }
    // Reversing comes before trimming because it works on full lines, and the operator is added
    // last so that it is neither reversed nor moved by the padding.
    if (reversed)
        text = logical_order(text, width, rows);
    text = trim_right(text);
    // Equality is left unwritten, as is a missing operator. With the value text 10 and the
    // operator text >, the result is >10; with equality it is just 10.
    if (oper != FD_OP_NONE && oper != FD_OP_EQ)
        text = zrugOpRep(oper) + text;
    return true;
}

}  // namespace

extern "C" {

// Resolves form, field and format in turn, takes the text from the field's display or the table
// field's current row, and passes it to the check. A null or empty form name means the form on top
// of the display stack.
int ZRgetquery(const char *form, const char *field, const char *column, const char *prefix,
               const char *attribute, int32_t single, int32_t dialect, const char *first_piece,
               FD_QUALIFY_SINK builder, void *user_argument)
{
    const Builder build{prefix, attribute, single, dialect, first_piece, builder, user_argument};
    RUNFRM *shown = named_or_top(form);
    if (shown == nullptr)
        return 1;
    FRAME *frame = shown->rf_frame;
    int32_t display_only = 0;
    FIELD *entry = field != nullptr ? FDfndfld(frame, field, &display_only) : nullptr;
    if (entry == nullptr) {
        frs::report(E_FR_NO_QUALIFIED_FIELD, field != nullptr ? field : "");
        return 1;
    }
    FMT *format = nullptr;
    // A failure of the format lookup is returned with its own status, not turned into 1.
    if (const int32_t status = FDfmtget(frame, field, column, 0, &format); status != 0)
        return status;
    if (format == nullptr)
        return 1;
    int32_t reversed = 0;
    fmt_isreversed(FEadfcb(), format, &reversed);
    std::string text;
    if (entry->fltag == FD_REGULAR) {
        const SIMPLEFLD *simple = entry->fld_var.flregfld;
        // A regular field's text is taken as displayed; it is not formatted again from the stored
        // value, as a column's is.
        text = counted_text(simple->flval.fldisp);
        if (reversed != 0) {
            const int32_t width = simple->fltype.fldataln;
            // Rounded up so that a partly filled last line counts: a field width of 25 on lines of
            // 10 gives (25 + 9) / 10 = 3 lines.
            const int32_t lines = width > 0 ? (simple->fltype.flwidth + width - 1) / width : 1;
            text = trim_right(logical_order(text, width, lines));
        }
    } else {
        TFCOLUMN *cell_column = column != nullptr ? FDfndcol(entry->fld_var.fltblfld, column) : nullptr;
        if (cell_column == nullptr || !column_text(cell_column, format, reversed != 0, text))
            return 1;
    }
    return build.check(frame, field, column, text);
}

// Works on ZRfrmio, which must be a real form in query mode, and takes the text from the terminal
// layer's saved display, not from the field itself.
int ZRqryfield(const char *field, const char *prefix, const char *attribute, int32_t single,
               int32_t dialect, const char *first_piece, FD_QUALIFY_SINK builder, void *user_argument)
{
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(field, name)) {
        frs::report(E_FR_BAD_FIELD_NAME, ZRfrmio != nullptr ? ZRfrmio->rf_name : "");
        return 1;
    }
    if (!frs::is_real(ZRfrmio) || ZRfrmio->rf_mode != RT_MODE_QUERY)
        return 1;
    FRAME *frame = ZRfrmio->rf_frame;
    SIMPLEFLD *simple = FDqryfdop(frame, name);
    if (simple == nullptr)
        return 1;
    const ScratchTag scratch;
    DB_DATA_VALUE *saved = nullptr;
    // `saved` is allocated under the scratch tag and stays null when nothing is delivered, which
    // counted_text turns into an empty text.
    FTgetdisp(frame, simple->flhdr.flseq, 0, scratch.tag(), 0, &saved);
    const Builder build{prefix, attribute, single, dialect, first_piece, builder, user_argument};
    return build.check(frame, name, nullptr, counted_text(saved));
}

// Needs ZRrgetinit first: it reads the frame that call left in ZRvzkfrm and takes no form name of
// its own.
int ZRrngget(const char *field, const char *column, const char *prefix, const char *attribute,
             int32_t single, int32_t dialect, const char *first_piece, FD_QUALIFY_SINK builder,
             void *user_argument)
{
    if (ZRvzkfrm == nullptr || field == nullptr)
        return 1;
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(ZRvzkfrm, field, &display_only);
    if (entry == nullptr)
        return 1;
    // Stays 0 for a regular field; a table field needs a column that exists, or the status is 1.
    int32_t column_number = 0;
    if (entry->fltag == FD_TABLE) {
        TFCOLUMN *found = column != nullptr ? FDfndcol(entry->fld_var.fltblfld, column) : nullptr;
        if (found == nullptr)
            return 1;
        column_number = found->flhdr.flseq;
    }
    const ScratchTag scratch;
    DB_DATA_VALUE *saved = nullptr;
    FTgetdisp(ZRvzkfrm, ZRFDgfhGetFldHdr(entry)->flseq, column_number, scratch.tag(), 0, &saved);
    const Builder build{prefix, attribute, single, dialect, first_piece, builder, user_argument};
    // The check gets a null frame here, unlike the two statements above.
    return build.check(nullptr, field, column, counted_text(saved));
}

int ZRinitsp(const char *form, int32_t argument, int32_t kind)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FDinitsp(frame, argument, kind);
    FDschgbit(frame, 0, 0);
    FDschgbit(frame, 1, 1);
    return 0;
}

// The caller receives the form's own frame, not a copy; on status 1 `*frame` is left untouched.
int ZRvzkutil(const char *form, FRAME **frame)
{
    FRAME *found = added_frame(form);
    if (found == nullptr)
        return 1;
    *frame = found;
    return 0;
}

// Field scrolling is set to 0 here and in ZRrngon, and back to 1 in ZRrngend and ZRunrng. Keep the
// calls paired, or the frame stays with the wrong setting.
int ZRrnginit(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FTrnginit(frame);
    ZRFDsfsSetFieldScrolling(frame, 0);
    return 0;
}

int ZRrngend(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FTrngend(frame);
    ZRFDsfsSetFieldScrolling(frame, 1);
    return 0;
}

int ZRunrng(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FTunrng(frame);
    ZRFDsfsSetFieldScrolling(frame, 1);
    return 0;
}

int ZRrngon(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FTrngon(frame);
    ZRFDsfsSetFieldScrolling(frame, 0);
    return 0;
}

int ZRrnglast(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    FTrnglast(frame);
    return 0;
}

// Remembers the frame for the ZRrngget and ZRrnxtrow calls that follow. When the form is not
// found, the frame remembered earlier stays in force.
int ZRrgetinit(const char *form)
{
    FRAME *frame = added_frame(form);
    if (frame == nullptr)
        return 1;
    ZRvzkfrm = frame;
    FTrgetinit(frame);
    return 0;
}

// A form that is not found answers 0 without a call to the routine; otherwise the answer is
// FTrvalid's.
int ZRrvalid(const char *form, void (*routine)(FLDHEAD *header, void *user_argument), void *user_argument,
             int32_t dialect)
{
    FRAME *frame = added_frame(form);
    return frame == nullptr ? 0 : FTrvalid(frame, routine, user_argument, dialect);
}

int ZRrnxtrow(const char *field)
{
    if (ZRvzkfrm == nullptr || field == nullptr)
        return 0;
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(ZRvzkfrm, field, &display_only);
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return 0;
    return FTrnxtrow(ZRvzkfrm, ZRFDgfhGetFldHdr(entry)->flseq);
}

// Both layers are given the value, but only the terminal layer's answer is returned.
int ZRvzkval(int32_t value)
{
    FDvzkval(value);
    return FTvzkval(value);
}

void ZRvzkraw(const char *form, const char *field, int32_t length, char *buffer, int32_t put)
{
    if (buffer == nullptr || length <= 0)
        return;
    FRAME *frame = added_frame(form);
    int32_t display_only = 0;
    FIELD *entry = frame != nullptr && field != nullptr ? FDfndfld(frame, field, &display_only) : nullptr;
    // An unknown form or field empties the caller's buffer, on a put as well as on a get.
    if (entry == nullptr) {
        buffer[0] = '\0';
        return;
    }
    // The form layer's text holds the display width; the caller's buffer
    // holds `length` bytes, and neither is overrun.
    const FLDTYPEINFO *type = FDgettype(entry);
    std::vector<char> text(static_cast<std::size_t>(std::max(type->flwidth, 0)) + 1, '\0');
    // The copy stops at the display width and leaves the last byte zero: 15 characters put to a
    // field of width 10 become 10. The caller's text needs no terminator if it fills `length`.
    if (put != 0)
        std::memcpy(text.data(), buffer, strnlen(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), text.size() - 1)));
    FDvzkraw(frame, entry, 0, text.data(), put);
    if (put == 0) {
        // One byte is kept for the terminator, so a text of 10 characters read into 8 bytes comes
        // back as its first 7.
        const std::size_t count = std::min(strnlen(text.data(), text.size()), static_cast<std::size_t>(length) - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
}

void ZRvzkgetraw(const char *form, const char *field, int32_t length, char *buffer)
{
    ZRvzkraw(form, field, length, buffer, 0);
}

void ZRvzkputraw(const char *form, const char *field, int32_t length, char *buffer)
{
    ZRvzkraw(form, field, length, buffer, 1);
}

int32_t ZRvzkclr(int32_t value)
{
    ZRclrvzk = value;
    return value;
}

}  // extern "C"

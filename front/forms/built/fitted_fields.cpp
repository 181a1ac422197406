// Fields and columns fitted to a value whose datatype is known only at run
// time, for the generated forms: the value's default format and width, then
// a place for it within the width the caller has — on the title's line, on
// the next line, folded over several lines (text only) or, past a scroll
// limit, as a scrolling field — and the header and type parts filled to
// match. Also titles made from column names.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "forms/built/built_forms.h"
#include "forms/field_parts.h"

namespace {

// A run-time value is turned into a format string and display width by default_format, and the
// field and column builders derive their geometry from that width. A field is built in one call,
// ZRFDffFormatField; a column takes two steps, ZRFDmcMakeColumn filling a descriptor that
// ZRFDgcGenColumn turns into a TFCOLUMN, with ZRFDfcFormatColumn chaining both. Builders return 0
// on success, 1 when a needed object or string is null, and a negative code after a reported
// error: -1 for no room, -2 for no format.
constexpr int32_t kWidestDefault = 10000;
constexpr int32_t kCharacterClass = 1;
constexpr int32_t kLongCharacterType = 60;

struct DefaultFormat {
    std::string text;
    int32_t width = 0;
};

// The default format of `value` and its display width; numbers are shown
// left-justified ("-" before the format). False after a report.
bool default_format(const char *name, DB_DATA_VALUE *value, DefaultFormat *format)
{
    ADF_CB *cb = fd::session();
    char text[FMT_DEFFMT_MAX];
    int32_t rows = 0;
    if (cb == nullptr || fmt_sdeffmt(cb, value, kWidestDefault, 0, text, &format->width, &rows) != E_DB_OK) {
        ZRUGerr(E_FE0035_NO_DEFAULT_FORMAT, UG_ERR_ERROR, 1, name);
        return false;
    }
    // A float descriptor without data serves as a probe: a type that can be coerced to it counts
    // as numeric.
    DB_DATA_VALUE number{nullptr, 8, DB_FLT_TYPE, 0};
    int32_t numeric = 0;
    if (afe_cancoerce(cb, value, &number, &numeric) != E_DB_OK) {
        ZRUGerr(E_FE0036_DATATYPE_TEST, UG_ERR_ERROR, 1, name);
        return false;
    }
    format->text = numeric != 0 ? "-" + std::string(text) : std::string(text);
    return true;
}

bool character_like(const DB_DATA_VALUE *value)
{
    // The sign of the type code is dropped, so a type and its negated code are judged alike.
    const int32_t datatype = std::abs(value->db_datatype);
    int32_t dtclass = 0;
    ZRAFddcDetermineDatatypeClass(datatype, &dtclass);
    return dtclass == kCharacterClass || datatype == kLongCharacterType;
}

// The default format of the value as if it were `shorter` bytes shorter:
// the format of a scrolling field shown in fewer columns than it holds.
bool shortened_format(const char *name, const DB_DATA_VALUE *value, int32_t shorter,
                      DefaultFormat *format)
{
    // Works on a copy of the descriptor, so the caller's length stays whole. Columns are taken off
    // as bytes: a width of 60 with a limit of 40 shortens the value by 20.
    DB_DATA_VALUE shown = *value;
    shown.db_length -= shorter;
    return default_format(name, &shown, format);
}

int32_t text_length(const char *text) { return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text)); }

// Null text becomes an empty string, so callers can read a null result as a failed allocation.
char *copy(const char *text) { return FEsalloc(text != nullptr ? text : ""); }

// The type part every fitted field and column starts from.
void describe_value(FLDTYPEINFO *type, const DB_DATA_VALUE *value)
{
    type->fldatatype = value->db_datatype;
    type->fllength = value->db_length;
    type->flprec = value->db_prec;
    type->fldefault = zrUGempty;
    type->flvalmsg = zrUGempty;
    type->flvalstr = zrUGempty;
}

}  // namespace

extern "C" {

int32_t ZRFDffFormatField(const char *name, int32_t sequence, int32_t line, int32_t data_column,
                          int32_t title_column, const char *title, int32_t max_width, int32_t flags,
                          DB_DATA_VALUE *value, int32_t continuation_column, int32_t scroll_limit,
                          FIELD **entry_out)
{
    // The distance from title to data is kept wherever the entry lands: title at 5 and data at 20
    // give 15, so a continuation at column 2 puts the data at 17.
    const int32_t relative_data = data_column - title_column;
    // Past this test the title ends at or before the data, and at least one data column is left on
    // either line. The folding division below relies on that, as it keeps `available` above zero.
    if (line < 0 || data_column < 0 || title_column < 0 || continuation_column < 0
        || title_column + text_length(title) > data_column || data_column >= max_width
        || continuation_column + relative_data >= max_width) {
        ZRUGerr(E_FE0032_FIELD_NO_ROOM, UG_ERR_ERROR, 1, name);
        return -1;
    }
    flags = fd::with_colour_default(flags);
    FIELD *entry = FDnewfld(name, sequence, FD_REGULAR);
    if (entry == nullptr)
        return 1;
    SIMPLEFLD *field = entry->fld_var.flregfld;
    FLDHEAD *header = &field->flhdr;
    FLDTYPEINFO *type = &field->fltype;
    header->fltitle = copy(title);
    if (header->fltitle == nullptr)
        return 1;
    header->fltitx = 0;
    header->fltity = 0;
    header->fldflags = flags;
    type->fldatax = relative_data;
    field->flval.fldatay = 0;
    describe_value(type, value);

    DefaultFormat format;
    if (!default_format(name, value, &format))
        return -2;
    const int32_t width = format.width;
    // Folding later narrows only `data_width`; this field keeps the full unfolded width.
    type->flwidth = width;
    int32_t data_width = width;
    header->flmaxy = 1;
    if (width + data_column <= max_width) {
        header->flposx = title_column;
        header->flposy = line;
    } else if (continuation_column + relative_data + width <= max_width) {
        header->flposx = continuation_column;
        header->flposy = line + 1;
    } else if (!character_like(value)) {
        int32_t datatype = value->db_datatype;
        ZRUGerr(E_FE0033_VALUE_TOO_WIDE, UG_ERR_ERROR, 2, name, &datatype);
        return -1;
    } else {
        // The leftmost of the two columns gives the folded lines the most room.
        const int32_t start = std::min(continuation_column, title_column);
        const int32_t available = max_width - (start + relative_data);
        header->flposx = start;
        header->flposy = line + 1;
        // Both divisions round up: first the fewest lines that hold the value, then the width
        // spread evenly over them. With width 200 and 63 columns available, that is 4 lines of 50
        // rather than three full ones and a short rest.
        header->flmaxy = (width + available - 1) / available;
        data_width = (width + header->flmaxy - 1) / header->flmaxy;
        char folded[FMT_DEFFMT_MAX];
        if (fmt_deffmt(fd::session(), value, data_width, 0, folded) != E_DB_OK) {
            ZRUGerr(E_FE0034_NO_FOLDED_FORMAT, UG_ERR_ERROR, 1, name);
            return -2;
        }
        format.text = folded;
    }
    // Placement is settled before the limit is looked at, so a value that was folded is never made
    // scrolling.
    if (scroll_limit > 0 && header->flmaxy == 1 && data_width > scroll_limit && character_like(value)) {
        // Only the format and shown width shrink; `fllength`, set earlier from the real value,
        // still holds the full length.
        if (!shortened_format(name, value, data_width - scroll_limit, &format))
            return -2;
        type->flwidth = format.width;
        data_width = format.width;
        header->fld2flags |= FD_FLD2_SCROLLING;
    }
    type->fldataln = data_width;
    type->flfmtstr = copy(format.text.c_str());
    if (type->flfmtstr == nullptr)
        return 1;
    header->flmaxx = data_width + relative_data;
    *entry_out = entry;
    return 0;
}

// With `fill` 0 this only measures: the flags are still reset, but the descriptor's strings and
// width stay untouched. Failed string copies are not reported here; ZRFDgcGenColumn finds the null
// pointers and returns 1.
int32_t ZRFDmcMakeColumn(const char *name, const char *title, DB_DATA_VALUE *value, int32_t fill,
                         int32_t scroll_limit, FD_COLUMN_DESC *desc, int32_t *width_out)
{
    DefaultFormat format;
    if (!default_format(name, value, &format))
        return -2;
    desc->flags = 0;
    desc->flags2 = 0;
    if (scroll_limit > 0 && scroll_limit < format.width && character_like(value)) {
        if (!shortened_format(name, value, format.width - scroll_limit, &format))
            return -2;
        desc->flags2 |= FD_FLD2_SCROLLING;
    }
    if (fill != 0) {
        desc->title = copy(title);
        desc->format = copy(format.text.c_str());
        desc->name = copy(name);
        // Lowercases the descriptor's own copy, leaving the caller's name as it was.
        if (desc->name != nullptr)
            for (char *p = desc->name; *p != '\0'; ++p)
                *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        desc->width = format.width;
    }
    if (width_out != nullptr)
        *width_out = format.width;
    return 0;
}

// Expects a descriptor filled by ZRFDmcMakeColumn with a nonzero `fill`, and the same value. The
// column takes over the title and format pointers without copying, so those strings must live as
// long as it does.
int32_t ZRFDgcGenColumn(FD_COLUMN_DESC *desc, int32_t sequence, DB_DATA_VALUE *value,
                        TFCOLUMN **column_out)
{
    if (desc->name == nullptr || desc->title == nullptr || desc->format == nullptr)
        return 1;
    TFCOLUMN *column = FDnewcol(desc->name, sequence);
    if (column == nullptr)
        return 1;
    FLDHEAD *header = &column->flhdr;
    FLDTYPEINFO *type = &column->fltype;
    header->fltitle = desc->title;
    header->fltity = 1;
    header->fltitx = 0;
    header->flposx = 0;
    header->flposy = 0;
    header->flmaxy = 1;
    type->fldatax = 0;
    describe_value(type, value);
    type->flfmtstr = desc->format;
    type->flwidth = desc->width;
    type->fldataln = desc->width;
    // The wider of title and data decides: a title of 12 over data of 8, with FTspace() at 1,
    // gives 14.
    header->flmaxx = 2 * FTspace() + std::max(text_length(desc->title), desc->width);
    // Flags the new column already carries are kept, and the colour default is applied to the
    // combined set.
    header->fldflags = fd::with_colour_default(header->fldflags | desc->flags);
    header->fld2flags |= desc->flags2;
    *column_out = column;
    return 0;
}

int32_t ZRFDfcFormatColumn(const char *name, int32_t sequence, const char *title, DB_DATA_VALUE *value,
                           int32_t scroll_limit, TFCOLUMN **column)
{
    // The descriptor persists between calls, but a successful make with `fill` 1 rewrites what the
    // second step reads.
    static FD_COLUMN_DESC desc;
    const int32_t made = ZRFDmcMakeColumn(name, title, value, 1, scroll_limit, &desc, nullptr);
    return made != 0 ? made : ZRFDgcGenColumn(&desc, sequence, value, column);
}

// Edits the text in place and returns the same pointer. Unless the case setting is mixed,
// "EMP_FIRST_NAME" becomes "Emp First Name"; in mixed case the letters are kept except after an
// underscore, so "empNo_old" becomes "empNo Old".
char *ZRFDftFormatTitle(char *text)
{
    if (text == nullptr || text[0] == '\0')
        return text;
    auto upper = [](char &c) {
        if (std::islower(static_cast<unsigned char>(c)))
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    if (ZRUIcase() != UI_MIXED_CASE) {
        for (char *p = text; *p != '\0'; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        upper(text[0]);
    }
    for (char *p = text; *p != '\0'; ++p)
        if (*p == '_') {
            *p = ' ';
            // A trailing underscore has no letter after it and just becomes a space.
            if (p[1] != '\0')
                upper(p[1]);
        }
    return text;
}

}  // extern "C"

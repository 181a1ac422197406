// Display text: every field and cell has its internal value and the text
// the terminal layer shows and edits (a longtext: a 16-bit count and the
// characters). Here a value is formatted into its display text under the
// field's format, one line or several folded lines run together, and the
// forms statements reach a named field's or cell's value and format.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

// A field or cell that the forms statements name, with where it lies.
struct Named {
    int32_t index = 0;
    int32_t mode = 1;
    int32_t table = 0;
    int32_t column = 0;
    int32_t row = 0;
    fd::Parts parts;
};

// Finds the field and, in a table field, the column by name; false after
// reporting an unknown name, and silently for a row outside the table.
bool find_named(FRAME *frame, const char *field, const char *column, int32_t row, Named *named)
{
    int32_t nonseq = 0;
    FIELD *entry = FDfndfld(frame, field, &nonseq);
    if (entry == nullptr || entry->fld_var.flregfld == nullptr ||
        !fd::position_of(frame, entry, &named->index, &named->mode)) {
        ZRFDerror(E_FD2012_NO_FIELD, 1, field != nullptr ? field : "");
        return false;
    }
    if (entry->fltag != FD_TABLE) {
        named->parts = fd::parts_of(entry, 0, 0, 0);
        return named->parts.value != nullptr;
    }
    TABLEFLD *table = entry->fld_var.fltblfld;
    if (row < 0 || row >= table->tfrows)
        return false;
    const TFCOLUMN *found = FDfndcol(table, column);
    if (found == nullptr) {
        ZRFDerror(E_FD2041_NO_COLUMN, 2, table->tfhdr.fldname, column != nullptr ? column : "");
        return false;
    }
    named->table = 1;
    named->column = found->flhdr.flseq;
    named->row = row;
    named->parts = fd::parts_of(entry, 1, named->column, row);
    return named->parts.value != nullptr;
}

// A temporary buffer of at least `bytes`, suited to any object.
std::vector<std::max_align_t> aligned_buffer(std::size_t bytes)
{
    return std::vector<std::max_align_t>((bytes + sizeof(std::max_align_t) - 1) /
                                         sizeof(std::max_align_t));
}

// The folded lines of a value, run together into its display text; false
// when the folding fails or the lines do not fit the display buffer.
bool fold_into_display(ADF_CB *cb, FMT *format, FLDVALUE *value, int32_t columns)
{
    if (columns <= 0)
        return false;
    int32_t size = 0;
    if (fmt_workspace(cb, format, value->fldata, &size) != E_DB_OK)
        return false;
    std::vector<std::max_align_t> workspace =
        aligned_buffer(std::max<std::size_t>(static_cast<std::size_t>(std::max(size, 0)),
                                             sizeof(FMT_WORKSPACE)));
    auto *ws = reinterpret_cast<FMT_WORKSPACE *>(workspace.data());
    if (ZRfmt_init(cb, format, value->fldata, ws) != E_DB_OK)
        return false;
    std::vector<std::max_align_t> line_storage =
        aligned_buffer(static_cast<std::size_t>(columns) + 2);
    DB_DATA_VALUE line = {line_storage.data(), columns + 2, DB_LTXT_TYPE, 0};
    const int32_t capacity = fd::display_capacity(value);
    int32_t total = 0;
    fd::set_display_count(value, 0);
    for (;;) {
        int32_t more = 0;
        if (fmt_multi(cb, format, value->fldata, ws, &line, &more, 1, 0) != E_DB_OK)
            return false;
        if (more == 0)
            break;
        uint16_t count = 0;
        std::memcpy(&count, line.db_data, sizeof count);
        if (count > capacity - total)
            return false;
        std::memcpy(value->flbufr + total, static_cast<char *>(line.db_data) + 2, count);
        total += count;
    }
    fd::set_display_count(value, total);
    return true;
}

}  // namespace

extern "C" {

int32_t FDdbvget(FRAME *frame, const char *field, const char *column, int32_t row,
                 DB_DATA_VALUE **value)
{
    Named named;
    if (!find_named(frame, field, column, row, &named) || named.parts.value->fldata == nullptr)
        return 1;
    *value = named.parts.value->fldata;
    return 0;
}

int32_t FDfmtget(FRAME *frame, const char *field, const char *column, int32_t row, FMT **format)
{
    Named named;
    if (!find_named(frame, field, column, row, &named))
        return 1;
    *format = named.parts.type->flfmt;
    return 0;
}

int32_t FDsetoper(FRAME *frame, const char *field, const char *column, int32_t row, int32_t oper)
{
    Named named;
    if (!find_named(frame, field, column, row, &named))
        return 1;
    return FDputoper(oper, frame, named.index, named.mode, named.table, named.column, named.row) == 1 ? 0 : 1;
}

int32_t FDdispupd(FRAME *frame, const char *field, const char *column, int32_t row)
{
    Named named;
    if (!find_named(frame, field, column, row, &named))
        return 0;
    if (named.table != 0) {
        TABLEFLD *table = FDfldofmd(frame, named.index, named.mode)->fld_var.fltblfld;
        table->tflastrow = std::max(table->tflastrow, row);
    }
    return FDdatafmt(frame, named.index, named.mode, named.table, named.column, named.row,
                     named.parts.header, named.parts.type, named.parts.value);
}

int32_t FDfieldval(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                   int32_t row)
{
    return FDputdata(frame, index, mode, table, column, row);
}

int32_t FDputdata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row)
{
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    if (parts.header == nullptr)
        return 0;
    return FDdatafmt(frame, index, mode, table, column, row, parts.header, parts.type,
                     parts.value);
}

int32_t FDdatafmt(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row, FLDHEAD *header, FLDTYPEINFO *type, FLDVALUE *value)
{
    if (type->flfmt == nullptr || value == nullptr || value->fldata == nullptr ||
        value->fldisp == nullptr) {
        ZRFDerror(E_FD1FBF_NOT_FORMATTED, 1, header->fldname);
        return 0;
    }
    ADF_CB *cb = fd::session();
    FMT *format = type->flfmt;
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0 && value->flscroll != nullptr)
        ZRFDssfSetScrollFmt(type->flfmtstr, static_cast<FE_TAG>(frame != nullptr ? frame->frtag : 0),
                            value->flscroll, &format);
    int32_t rows = 0, columns = 0;
    if (fmt_size(cb, format, value->fldata, &rows, &columns) != E_DB_OK) {
        ZRFDerror(E_FD1FBF_NOT_FORMATTED, 1, header->fldname);
        return 0;
    }
    if (rows > 1) {
        if (!fold_into_display(cb, format, value, columns)) {
            ZRFDerror(E_FD1FBF_NOT_FORMATTED, 1, header->fldname);
            return 0;
        }
    } else if (fmt_format(cb, format, value->fldata, value->fldisp, 1) != E_DB_OK &&
               cb->adf_errcb.ad_errcode != W_FM1000_NO_ROOM) {
        // A numeric template too small for the value keeps its stars.
        ZRUGerr(E_FQ0001_NOT_SHOWN, UG_ERR_ERROR, 1, header->fldname);
        return 0;
    } else if ((header->fld2flags & FD_FLD2_EDIT_MASK) != 0 &&
               (format->fmt_type == FMT_STRING_TEMPLATE || format->fmt_type == FMT_DATE_TEMPLATE)) {
        int32_t changed = 0;
        fmt_stvalid(format, value->flbufr, fd::display_count(value), 0, &changed);
    }
    int32_t count = fd::display_count(value);
    while (count > 0 && value->flbufr[count - 1] == ' ')
        --count;
    fd::set_display_count(value, count);
    FTfldupd(frame, index, mode, table, column, row);
    return 1;
}

}  // extern "C"

// The value parts of a completed form: each simple field and each table
// cell gets its internal value (a DB_DATA_VALUE of the field's datatype,
// set empty), its display text (a longtext of the display buffer's size,
// count 0) and, when scrolling display is on, a scroll record over a scroll
// buffer that holds the whole value. A table field also gets its column
// array and its cell value and flag arrays, row by row.
//
// A simple field's values are one block: the two value descriptions and
// the scroll record, then the data area, the display area and the scroll
// buffer. A column's block holds first the descriptions of every row, then
// the areas of every row. Every piece starts on a boundary suited to any
// object; the lengths the values hold are the field's own.
#include <cstddef>
#include <cstring>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

constexpr uint64_t rounded(uint64_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

// The sizes of one value part of a field or column.
struct ValueSizes {
    int32_t data = 0;      // the internal length
    int32_t display = 0;   // the display buffer, count included
    int32_t scroll = 0;    // the scroll buffer, 0 without scrolling display

    bool scrolling() const { return scroll > 0; }
    // The value descriptions and the scroll record.
    uint64_t descriptions() const
    {
        return 2 * rounded(sizeof(DB_DATA_VALUE)) + (scrolling() ? rounded(sizeof(SCROLLFLD)) : 0);
    }
    // The data area, the display area and the scroll buffer.
    uint64_t areas() const
    {
        return rounded(static_cast<uint64_t>(data)) + rounded(static_cast<uint64_t>(display)) +
               (scrolling() ? rounded(static_cast<uint64_t>(scroll)) : 0);
    }
};

ValueSizes sizes_of(FLDHEAD *header, FLDTYPEINFO *type)
{
    ValueSizes sizes;
    sizes.data = type->fllength > 0 ? type->fllength : 0;
    ZRFDdsDbufSize(header, type, &sizes.display, &sizes.scroll);
    return sizes;
}

// The description of a field's internal value (no data).
DB_DATA_VALUE value_description(const FLDTYPEINFO *type)
{
    return {nullptr, type->fllength, static_cast<DB_DT_ID>(type->fldatatype),
            static_cast<int16_t>(type->flprec)};
}

// A zeroed block of `bytes`; running out of memory is fatal, naming
// `routine`.
unsigned char *value_block(uint64_t bytes, const char *routine)
{
    void *block =
        bytes <= UINT32_MAX ? FEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr) : nullptr;
    if (block == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return static_cast<unsigned char *>(block);
}

// Lays one value part out over its descriptions and its areas: the data
// value empty, the display text empty, the scroll buffer blank.
void lay_out_value(FLDVALUE *value, unsigned char *descriptions, unsigned char *areas,
                   const FLDHEAD *header, const FLDTYPEINFO *type, const ValueSizes &sizes)
{
    const std::size_t description = rounded(sizeof(DB_DATA_VALUE));
    auto *data = reinterpret_cast<DB_DATA_VALUE *>(descriptions);
    auto *display = reinterpret_cast<DB_DATA_VALUE *>(descriptions + description);
    unsigned char *display_area = areas + rounded(static_cast<uint64_t>(sizes.data));
    *data = value_description(type);
    data->db_data = areas;
    adc_getempty(fd::session(), data);
    *display = {display_area, sizes.display, DB_LTXT_TYPE, 0};
    value->fldata = data;
    value->fldisp = display;
    value->flbufr = reinterpret_cast<char *>(display_area) + 2;
    fd::set_display_count(value, 0);
    value->flscroll = nullptr;
    if (!sizes.scrolling())
        return;
    auto *scroll = reinterpret_cast<SCROLLFLD *>(descriptions + 2 * description);
    auto *buffer =
        reinterpret_cast<char *>(display_area + rounded(static_cast<uint64_t>(sizes.display)));
    scroll->left = buffer;
    scroll->right = buffer + sizes.scroll - 2;
    ZRFTcsfClrScrollFld(scroll, (header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0);
    scroll->right[1] = ' ';
    scroll->scr_fmt = nullptr;
    value->flscroll = scroll;
}

// The datatype of a field or column is one the forms handle.
bool handled_datatype(const FLDTYPEINFO *type)
{
    const DB_DATA_VALUE description = value_description(type);
    return ZRAFfedatatype(&description) != 0;
}

void reverse_when_asked(FLDHEAD *header)
{
    if ((header->fldflags & FD_FLD_REVERSE_AT_ALLOC) != 0)
        header->fldflags |= FD_FLD_REVERSE;
}

}  // namespace

extern "C" {

void ZRFDdsDbufSize(FLDHEAD *header, FLDTYPEINFO *type, int32_t *display, int32_t *scroll)
{
    *scroll = 0;
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0) {
        DB_DATA_VALUE internal = value_description(type);
        DB_DATA_VALUE user = internal;
        adc_lenchk(fd::session(), 0, &internal, &user);
        const int32_t length = user.db_length > 0 ? user.db_length : 0;
        *display = length + 2;
        *scroll = length + 1;
        return;
    }
    const int32_t width = type->flwidth > 0 ? type->flwidth : 0;
    const int32_t line = type->fldataln > 0 ? type->fldataln : width;
    *display = (line > 0 ? (width + line - 1) / line * line : 0) + 2;
}

int32_t FDflalloc(FIELD *entry) { return FDwflalloc(entry, 1); }

int32_t FDwflalloc(FIELD *entry, int32_t allocate)
{
    if (entry == nullptr || entry->fltag != FD_REGULAR || entry->fld_var.flregfld == nullptr)
        return 0;
    SIMPLEFLD *field = entry->fld_var.flregfld;
    if (!handled_datatype(&field->fltype)) {
        ZRFDerror(E_FD1F53_FIELD_DATATYPE, 2, field->flhdr.fldname, &field->fltype.fldatatype);
        return 0;
    }
    field->flhdr.flchksum = ZRFDcncCreateNameChecksum(field->flhdr.fldname);
    if (allocate == 0)
        return 1;
    const ValueSizes sizes = sizes_of(&field->flhdr, &field->fltype);
    unsigned char *block = value_block(sizes.descriptions() + sizes.areas(), "FDflalloc");
    lay_out_value(&field->flval, block, block + sizes.descriptions(), &field->flhdr,
                  &field->fltype, sizes);
    reverse_when_asked(&field->flhdr);
    return 1;
}

int32_t FDtblalloc(TABLEFLD *table) { return FDwtblalloc(table); }

int32_t FDwtblalloc(TABLEFLD *table)
{
    if (table == nullptr)
        return 0;
    if (table->tfcols <= 0 || table->tfrows <= 0) {
        ZRUGfer(stderr, table->tfcols <= 0 ? E_FQ0014_NO_COLUMNS : E_FQ0015_NO_ROWS, UG_ERR_ERROR,
                1, table->tfhdr.fldname);
        return 0;
    }
    const auto cells = static_cast<uint64_t>(table->tfrows) * static_cast<uint64_t>(table->tfcols);
    const uint64_t columns_bytes = rounded(static_cast<uint64_t>(table->tfcols) * sizeof(TFCOLUMN *));
    const uint64_t values_bytes = rounded(cells * sizeof(FLDVALUE));
    unsigned char *block =
        value_block(columns_bytes + values_bytes + cells * sizeof(int32_t), "FDwtblalloc");
    table->tfflds = reinterpret_cast<TFCOLUMN **>(block);
    table->tfvalues = reinterpret_cast<FLDVALUE *>(block + columns_bytes);
    table->tfflags = reinterpret_cast<int32_t *>(block + columns_bytes + values_bytes);
    return 1;
}

int32_t FDcolalloc(TABLEFLD *table, TFCOLUMN *column) { return FDwcolalloc(table, column, 1); }

int32_t FDwcolalloc(TABLEFLD *table, TFCOLUMN *column, int32_t allocate)
{
    if (table == nullptr || column == nullptr)
        return 0;
    if (!handled_datatype(&column->fltype)) {
        ZRFDerror(E_FD1F54_COLUMN_DATATYPE, 3, table->tfhdr.fldname, column->flhdr.fldname,
                  &column->fltype.fldatatype);
        return 0;
    }
    table->tfhdr.flchksum = ZRFDcncCreateNameChecksum(table->tfhdr.fldname);
    column->flhdr.flchksum = ZRFDcncCreateNameChecksum(column->flhdr.fldname);
    const int32_t number = column->flhdr.flseq;
    if (fd::cell_value(table, 0, number) == nullptr)
        return 0;
    const int32_t separator = (table->tfhdr.fldflags & FD_TBL_NO_ROW_LINES) != 0 ? 0 : 1;
    for (int32_t r = 0; r < table->tfrows; ++r)
        fd::cell_value(table, r, number)->fldatay =
            table->tfstart + r * (table->tfrowlines + separator);
    if (allocate == 0)
        return 1;
    const ValueSizes sizes = sizes_of(&column->flhdr, &column->fltype);
    const auto rows = static_cast<uint64_t>(table->tfrows);
    unsigned char *block =
        value_block(rows * (sizes.descriptions() + sizes.areas()), "Column-allocation");
    unsigned char *areas = block + rows * sizes.descriptions();
    for (int32_t r = 0; r < table->tfrows; ++r)
        lay_out_value(fd::cell_value(table, r, number), block + r * sizes.descriptions(),
                      areas + r * sizes.areas(), &column->flhdr, &column->fltype, sizes);
    reverse_when_asked(&column->flhdr);
    return 1;
}

}  // extern "C"

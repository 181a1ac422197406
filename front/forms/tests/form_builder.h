// Forms built in code for the form layer's tests, as a loader leaves them:
// frames, simple fields and table fields with their headers and type parts
// filled, under the current memory tag, not yet completed; and the display
// text and values of fields and cells as strings.
#ifndef FRONT_FORMS_TESTS_FORM_BUILDER_H
#define FRONT_FORMS_TESTS_FORM_BUILDER_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cv.h>

#include "fe_datatypes.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "fe_session.h"

namespace forms_test {

// One field or column as a loader describes it.
struct FieldSpec {
    const char *name;
    int32_t datatype;
    int32_t length;             // internal length
    const char *format;         // null: none
    int32_t width;              // flwidth: display width over all lines
    int32_t line_width = 0;     // fldataln; 0: the width
    int32_t precision = 0;
    int32_t flags = 0;          // fldflags
    int32_t flags2 = 0;         // fld2flags
};

inline void describe(FLDHEAD *header, FLDTYPEINFO *type, const FieldSpec &spec)
{
    type->fldatatype = spec.datatype;
    type->fllength = spec.length;
    type->flprec = spec.precision;
    type->flwidth = spec.width;
    type->fldataln = spec.line_width != 0 ? spec.line_width : spec.width;
    type->flfmtstr = spec.format != nullptr ? FEsalloc(spec.format) : nullptr;
    header->fldflags = spec.flags;
    header->fld2flags = spec.flags2;
    header->flmaxx = spec.width;
    header->flmaxy = type->fldataln > 0 ? (spec.width + type->fldataln - 1) / type->fldataln : 1;
}

inline FIELD *simple_field(const FieldSpec &spec, int32_t sequence)
{
    FIELD *entry = FDnewfld(spec.name, sequence, FD_REGULAR);
    describe(&entry->fld_var.flregfld->flhdr, &entry->fld_var.flregfld->fltype, spec);
    return entry;
}

inline FIELD *table_field(const char *name, int32_t sequence, int32_t rows,
                          const std::vector<FieldSpec> &columns)
{
    FIELD *entry = FDnewfld(name, sequence, FD_TABLE);
    TABLEFLD *table = entry->fld_var.fltblfld;
    table->tfrows = rows;
    table->tfcols = static_cast<int32_t>(columns.size());
    table->tfstart = 2;
    table->tfrowlines = 1;
    table->tfflds = static_cast<TFCOLUMN **>(
        FEreqmem(0, static_cast<uint32_t>((columns.size() + 1) * sizeof(TFCOLUMN *)), 1, nullptr));
    int32_t position = 1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        TFCOLUMN *column = FDnewcol(columns[c].name, static_cast<int32_t>(c));
        describe(&column->flhdr, &column->fltype, columns[c]);
        column->flhdr.flposx = position;
        position += columns[c].width + 1;
        table->tfflds[c] = column;
    }
    table->tfhdr.flmaxx = position;
    table->tfhdr.flmaxy = rows + 3;
    return entry;
}

// A frame holding the fields given, in that order, and no trim.
inline FRAME *frame_of(const char *name, const std::vector<FIELD *> &updatable,
                       const std::vector<FIELD *> &display_only = {})
{
    FRAME *frame = FDnewfrm(name);
    frame->frfldno = static_cast<int32_t>(updatable.size());
    frame->frnsno = static_cast<int32_t>(display_only.size());
    FDfralloc(frame);
    for (std::size_t i = 0; i < updatable.size(); ++i)
        frame->frfld[i] = updatable[i];
    for (std::size_t i = 0; i < display_only.size(); ++i)
        frame->frnsfld[i] = display_only[i];
    return frame;
}

inline SIMPLEFLD *simple(FIELD *entry) { return entry->fld_var.flregfld; }
inline TABLEFLD *table(FIELD *entry) { return entry->fld_var.fltblfld; }

inline FLDVALUE *cell(FIELD *entry, int32_t row, int32_t column)
{
    TABLEFLD *tf = table(entry);
    return &tf->tfvalues[row * tf->tfcols + column];
}

inline int32_t &cell_flags(FIELD *entry, int32_t row, int32_t column)
{
    TABLEFLD *tf = table(entry);
    return tf->tfflags[row * tf->tfcols + column];
}

// The display text of a value part.
inline std::string shown(const FLDVALUE *value)
{
    uint16_t count = 0;
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    return std::string(static_cast<const char *>(value->fldisp->db_data) + 2, count);
}

// Puts a display text (as typed) into a value part.
inline void show(FLDVALUE *value, const std::string &text)
{
    const auto count = static_cast<uint16_t>(text.size());
    std::memcpy(value->fldisp->db_data, &count, sizeof count);
    std::memcpy(value->flbufr, text.data(), text.size());
}

// Puts the number or text `text` into a data value (integers, floats and
// decimals written as such, other datatypes converted from a varchar); the
// status of the conversion.
inline DB_STATUS put(DB_DATA_VALUE *value, const char *text)
{
    const int32_t datatype = value->db_datatype < 0 ? -value->db_datatype : value->db_datatype;
    if (datatype == DB_INT_TYPE) {
        const long long number = std::strtoll(text, nullptr, 10);
        if (value->db_length == 4) {
            const auto word = static_cast<int32_t>(number);
            std::memcpy(value->db_data, &word, sizeof word);
        } else {
            const auto half = static_cast<int16_t>(number);
            std::memcpy(value->db_data, &half, sizeof half);
        }
        return E_DB_OK;
    }
    if (datatype == DB_FLT_TYPE) {
        const double number = std::strtod(text, nullptr);
        if (value->db_length == 8) {
            std::memcpy(value->db_data, &number, sizeof number);
        } else {
            const auto single = static_cast<float>(number);
            std::memcpy(value->db_data, &single, sizeof single);
        }
        return E_DB_OK;
    }
    if (datatype == DB_DEC_TYPE)
        return CVapk(text, '.', value->db_prec / 256, value->db_prec % 256, value->db_data);
    std::vector<unsigned char> bytes(2 + std::strlen(text));
    const auto count = static_cast<uint16_t>(std::strlen(text));
    std::memcpy(bytes.data(), &count, sizeof count);
    std::memcpy(bytes.data() + 2, text, count);
    DB_DATA_VALUE source = {bytes.data(), static_cast<int32_t>(bytes.size()), DB_VCH_TYPE, 0};
    return afe_cvinto(FEadfcb(), &source, value);
}

}  // namespace forms_test

#endif

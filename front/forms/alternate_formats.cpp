// Changing a field's or column's display format at run time. The formats a
// field has had are kept in a list hung from its type part, made on the
// first change with the size of the field's first format: a format is
// parsed once, and choosing it again exchanges it with the one in use, so
// that the list holds the formats not in use. No new format may be larger
// than the first one, for which the field's display buffers were made.
// Also the format that fills a scrolling field's whole scroll buffer.
//
// Memory comes from the current tag (the form's during a display); a
// format refused after its parse stays there until the tag is freed.
#include <cstring>
#include <string>

#include <portlayer/cm.h>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

constexpr const char *kRoutine = "ZRFDfssFmtStructSetup";

// The header and type part of a field entry or of a column entry.
struct Target {
    FLDHEAD *header = nullptr;
    FLDTYPEINFO *type = nullptr;
};

Target target_of(FIELD *entry)
{
    if (entry == nullptr || entry->fld_var.flregfld == nullptr)
        return {};
    if (entry->fltag == FD_REGULAR)
        return {&entry->fld_var.flregfld->flhdr, &entry->fld_var.flregfld->fltype};
    if (entry->fltag == FD_COLUMN)
        return {&entry->fld_var.flcolfld->flhdr, &entry->fld_var.flcolfld->fltype};
    return {};
}

// The description of the values a type part holds, for the questions
// about formats.
DB_DATA_VALUE description_of(const FLDTYPEINFO *type)
{
    return {nullptr, type->fllength, static_cast<DB_DT_ID>(type->fldatatype),
            static_cast<int16_t>(type->flprec)};
}

// The lines and columns a format shows; false when it cannot be measured.
bool measure(FMT *format, const FLDTYPEINFO *type, int32_t *lines, int32_t *columns)
{
    DB_DATA_VALUE description = description_of(type);
    return format != nullptr &&
           fmt_size(fd::session(), format, &description, lines, columns) == E_DB_OK;
}

// The name of a datatype's class, for a refusal ("" for other classes).
std::string class_name(int32_t datatype)
{
    int32_t dtclass = 0;
    ZRAFddcDetermineDatatypeClass(datatype, &dtclass);
    const int32_t text = dtclass == 1 ? FQ_CLASS_CHARACTER
                         : dtclass == 2 ? FQ_CLASS_NUMERIC
                         : dtclass == 3 ? FQ_CLASS_DATE
                                        : 0;
    if (text == 0)
        return {};
    char name[100];
    ZRUGber(name, sizeof name, text, UG_ERR_ERROR, 0);
    return name;
}

// A new format for the field, checked against it and its first format;
// null after reporting why it is refused.
FMT *checked_format(const std::string &text, FRAME *frame, const Target &field,
                    const FDFMTLIST *list, int32_t *lines, int32_t *columns)
{
    const char *name = field.header->fldname;
    FMT *format = fd::parsed_format(text.c_str(), 0, kRoutine);
    if (format == nullptr) {
        ZRFDerror(E_FD1F48_BAD_FORMAT_TEXT, 2, fd::frame_name(frame), name);
        return nullptr;
    }
    ADF_CB *cb = fd::session();
    DB_DATA_VALUE description = description_of(field.type);
    int32_t valid = 0;
    if (fmt_isvalid(cb, format, &description, &valid) != E_DB_OK || valid == 0) {
        const std::string dtclass = class_name(field.type->fldatatype);
        ZRFDerror(E_FD1FEA_FORMAT_DATATYPE, 3, text.c_str(), name, dtclass.c_str());
        return nullptr;
    }
    int32_t reversed = 0;
    if (fmt_isreversed(cb, format, &reversed) != E_DB_OK || reversed != 0) {
        ZRFDerror(E_FD1FEE_REVERSED_FORMAT, 1, name);
        return nullptr;
    }
    if ((field.header->fld2flags & FD_FLD2_SCROLLING) != 0 && fmt_justify(cb, format) == 1) {
        ZRFDerror(E_FD1FF0_SCROLLING_JUSTIFY, 1, name);
        return nullptr;
    }
    if (!measure(format, field.type, lines, columns)) {
        ZRFDerror(E_FQ0028_NOT_MEASURED, 2, text.c_str(), name);
        return nullptr;
    }
    if (*lines > list->fl_lines || *columns > list->fl_columns) {
        ZRFDerror(E_FD1FEB_FORMAT_TOO_LARGE, 4, text.c_str(), name, &list->fl_lines,
                  &list->fl_columns);
        return nullptr;
    }
    return format;
}

template <class T>
T *tagged(const char *routine)
{
    void *block = FEreqmem(0, sizeof(T), 1, nullptr);
    if (block == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return static_cast<T *>(block);
}

template <class T>
void exchange(T &a, T &b)
{
    T held = a;
    a = b;
    b = held;
}

}  // namespace

extern "C" {

int32_t ZRFDfssFmtStructSetup(FRAME *frame, TABLEFLD *table, const char *format, FIELD *entry)
{
    const Target field = target_of(entry);
    if (field.header == nullptr)
        return 0;
    const char *name = field.header->fldname;
    std::string text = format != nullptr ? format : "";
    while (!text.empty() && (CM_AttrTab[static_cast<unsigned char>(text.back())] & CM_A_SPACE))
        text.pop_back();
    if (text.empty()) {
        ZRFDerror(E_FD1F48_BAD_FORMAT_TEXT, 2, fd::frame_name(frame), name);
        return 0;
    }
    if ((field.header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0) {
        ZRFDerror(E_FD1FED_RIGHT_TO_LEFT, 1, name);
        return 0;
    }
    int32_t current_lines = 0, current_columns = 0;
    if (!measure(field.type->flfmt, field.type, &current_lines, &current_columns)) {
        const char *current = field.type->flfmtstr != nullptr ? field.type->flfmtstr : "";
        ZRFDerror(E_FQ0028_NOT_MEASURED, 2, current, name);
        return 0;
    }
    FDFMTLIST *list = field.type->flfmtlist;
    FDFMTENTRY *chosen = nullptr;
    if (list == nullptr) {
        list = tagged<FDFMTLIST>(kRoutine);
        list->fl_lines = current_lines;
        list->fl_columns = current_columns;
        field.type->flfmtlist = list;
    } else {
        for (FDFMTENTRY *kept = list->fl_first; kept != nullptr && chosen == nullptr;
             kept = kept->fe_next)
            if (kept->fe_fmtstr != nullptr && text == kept->fe_fmtstr)
                chosen = kept;
    }
    int32_t lines = 0, columns = 0;
    bool added = false;
    if (chosen != nullptr) {
        if (!measure(chosen->fe_fmt, field.type, &lines, &columns)) {
            ZRFDerror(E_FQ0028_NOT_MEASURED, 2, text.c_str(), name);
            return 0;
        }
    } else {
        FMT *parsed = checked_format(text, frame, field, list, &lines, &columns);
        if (parsed == nullptr)
            return 0;
        chosen = tagged<FDFMTENTRY>(kRoutine);
        chosen->fe_width = lines * columns;
        chosen->fe_datawidth = columns;
        chosen->fe_fmtstr = FEsalloc(text.c_str());
        if (chosen->fe_fmtstr == nullptr)
            ZRUGbmaBadMemoryAllocation(kRoutine);
        chosen->fe_fmt = parsed;
        chosen->fe_next = list->fl_first;
        list->fl_first = chosen;
        added = true;
    }
    if (ZRFDcffChgFldFmt(chosen, frame, table, entry) != 0) {
        if (added && list->fl_first == chosen)
            list->fl_first = chosen->fe_next;
        return 0;
    }
    ZRFDshsSetHdrSize(current_lines, current_columns, lines, columns, entry);
    return 1;
}

int32_t ZRFDcffChgFldFmt(FDFMTENTRY *entry, FRAME *frame, TABLEFLD *table, FIELD *field)
{
    const Target target = target_of(field);
    if (target.header == nullptr || entry == nullptr || frame == nullptr)
        return 1;
    int32_t number = 0, updatable = 1, column = 0;
    if (field->fltag == FD_COLUMN) {
        number = FDcmptbl(frame, table);
        column = target.header->flseq;
    } else {
        table = nullptr;
        if (!fd::position_of(frame, field, &number, &updatable))
            number = -1;
    }
    if (number < 0 ||
        ZRFDfctFldColTraverse(frame, table, number, updatable, FDgetdata, column) == 0) {
        ZRFDerror(E_FD1FEF_VALUES_NOT_TAKEN, 1, target.header->fldname);
        return 1;
    }
    frame->frmflags |= FD_FRM_REBUILD;
    exchange(target.type->flwidth, entry->fe_width);
    exchange(target.type->fldataln, entry->fe_datawidth);
    exchange(target.type->flfmtstr, entry->fe_fmtstr);
    exchange(target.type->flfmt, entry->fe_fmt);
    ZRFDfctFldColTraverse(frame, table, number, updatable, FDputdata, column);
    return 0;
}

void ZRFDshsSetHdrSize(int32_t old_lines, int32_t old_columns, int32_t new_lines,
                       int32_t new_columns, FIELD *entry)
{
    if (entry == nullptr || entry->fltag != FD_REGULAR || entry->fld_var.flregfld == nullptr)
        return;
    FLDHEAD &header = entry->fld_var.flregfld->flhdr;
    header.flmaxy -= old_lines - new_lines;
    header.flmaxx -= old_columns - new_columns;
}

int32_t ZRFDfctFldColTraverse(FRAME *frame, TABLEFLD *table, int32_t number, int32_t updatable,
                              FD_FIELD_CALLBACK routine, int32_t column)
{
    if (table == nullptr)
        return routine(frame, number, updatable, 0, 0, 0);
    const int32_t row = table->tfcurrow, current_column = table->tfcurcol;
    const int32_t last = table->tflastrow < table->tfrows ? table->tflastrow : table->tfrows - 1;
    for (int32_t r = 0; r <= last; ++r)
        if (routine(frame, number, updatable, 1, column, r) == 0)
            return 0;
    table->tfcurrow = row;
    table->tfcurcol = current_column;
    return 1;
}

void ZRFDssfSetScrollFmt(const char *fmtstr, FE_TAG tag, SCROLLFLD *scroll, FMT **format)
{
    if (scroll->scr_fmt == nullptr) {
        // The kind of the format (with any justification before it) over
        // the whole buffer.
        std::string text;
        for (const char *p = fmtstr != nullptr ? fmtstr : ""; *p != '\0'; ++p) {
            const uint16_t attributes = CM_AttrTab[static_cast<unsigned char>(*p)];
            const bool leading = text.find_first_not_of(" \t+-*") == std::string::npos;
            if ((attributes & CM_A_ALPHA) == 0 && !(leading && std::strchr(" \t+-*", *p) != nullptr))
                break;
            text += *p;
        }
        text += std::to_string(scroll->right - scroll->left + 1);
        scroll->scr_fmt = fd::parsed_format(text.c_str(), tag, "ZRFDssfSetScrollFmt");
        if (scroll->scr_fmt == nullptr)
            ZRUGerr(E_FQ0024_SCROLL_FORMAT, UG_ERR_FATAL, 2, fmtstr != nullptr ? fmtstr : "",
                    text.c_str());
    }
    *format = scroll->scr_fmt;
}

}  // extern "C"

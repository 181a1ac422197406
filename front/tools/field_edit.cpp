// Editing the current field, or the current column of a table field, in
// the system editor: the value goes into a private temporary file, one
// line a value, the editor runs on it with the forms screen handed over,
// and the lines come back into the field. The file is removed on every
// path; a field that hides what is typed is never written out.
#include <algorithm>
#include <string>
#include <vector>

#include <portlayer/er.h>
#include <portlayer/te.h>

#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_tools.h"
#include "forms_control.h"
#include "tools/editor_file.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

using tools::Inquired;
using tools::Object;

// The field being edited, as the forms system answers for it.
struct EditedField {
    std::string form;
    std::string field;
    std::string column;   // the current column of a table field, else empty
    int32_t length = 0;   // of the field's or column's value
    bool hidden = false;  // it does not show what is typed
};

// Whether the field or column has the no-echo attribute.
bool no_echo(const EditedField &edited)
{
    RUNFRM *form = RTfindfrm(edited.form.c_str());
    if (form == nullptr || form->rf_frame == nullptr)
        return false;
    int32_t display_only = 0;
    FIELD *field = FDfndfld(form->rf_frame, edited.field.c_str(), &display_only);
    if (field == nullptr)
        return false;
    if (field->fltag == FD_TABLE) {
        TFCOLUMN *column = FDfndcol(field->fld_var.fltblfld, edited.column.c_str());
        return column != nullptr && (column->flhdr.fldflags & FD_FLD_NO_ECHO) != 0;
    }
    return (field->fld_var.flregfld->flhdr.fldflags & FD_FLD_NO_ECHO) != 0;
}

EditedField current_field()
{
    EditedField edited;
    edited.form = tools::inquired_text({Object::form}, tools::kName);
    const Inquired field{Object::field, edited.form.c_str()};
    edited.field = tools::inquired_text(field, tools::kName);
    if (tools::inquired_number(field, tools::kIsTable) != 0) {
        edited.column = tools::inquired_text(
            {Object::table, edited.form.c_str(), "", 0, edited.field.c_str()}, tools::kCurrentColumn);
        edited.length = tools::inquired_number(
            {Object::column, edited.form.c_str(), edited.field.c_str(), 0, edited.column.c_str()},
            tools::kLength);
    } else {
        edited.length = tools::inquired_number(
            {Object::field, edited.form.c_str(), "", 0, edited.field.c_str()}, tools::kLength);
    }
    edited.hidden = no_echo(edited);
    return edited;
}

// The values to edit, one per line: the field's, or the column's of each
// row that holds data (the empty row and deleted rows have none).
std::vector<std::string> values_of(const EditedField &edited)
{
    std::vector<std::string> values;
    const auto length = static_cast<size_t>(std::max(edited.length, 0));
    if (edited.column.empty()) {
        values.push_back(tools::field_text(edited.form.c_str(), edited.field.c_str(), length));
        return values;
    }
    if (ZRtbact(edited.form.c_str(), edited.field.c_str(), 0) == 0)
        return values;
    while (ZRtunload() != 0) {
        const int32_t state = tools::cell_number("_STATE");
        if (state == FE_ROW_UNDEFINED || state == FE_ROW_DELETED)
            continue;
        values.push_back(tools::cell_text(edited.column.c_str(), length));
    }
    ZRtunend();
    return values;
}

void report_with_name(int32_t message, const char *name, int32_t status)
{
    ZRUGerr(message, UG_ERR_ERROR, 2, name, &status);
}

}  // namespace

extern "C" int32_t FEfedit(void)
{
    const EditedField edited = current_field();
    if (edited.field.empty())
        return 1;
    if (edited.hidden) {
        TEput('\a');
        TEflush();
        return 1;
    }
    char text[512];
    FEmsg("%s", 0, ZRUGfmt(text, sizeof text, ERget(E_FE0001_EDITING), 1, edited.field.c_str()));

    tools::EditorFile file;
    int32_t status = file.create("fs");
    if (status != OK) {
        ZRUGerr(E_FE0003_NO_TEMPORARY, UG_ERR_ERROR, 1, &status);
        return 1;
    }
    for (const std::string &value : values_of(edited)) {
        std::fputs(value.empty() ? " " : value.c_str(), file.stream());
        std::fputc('\n', file.stream());
    }
    status = file.close();
    if (status != OK) {
        report_with_name(E_FE0004_NOT_WRITTEN, file.name(), status);
        return 1;
    }

    file.edit();
    if (!file.exists()) {
        FEmsg("%s", 1, ZRUGfmt(text, sizeof text, ERget(E_FE0002_FILE_GONE), 1, file.name()));
        return 0;
    }
    status = file.reopen();
    if (status != OK) {
        report_with_name(E_FE0005_NOT_REOPENED, file.name(), status);
        return 1;
    }

    ZRfldclear(edited.field.c_str());
    std::string line;
    while (tools::read_line(file.stream(), line)) {
        line = tools::without_trailing_white(line);
        if (edited.column.empty()) {
            tools::put_field_text(edited.form.c_str(), edited.field.c_str(), line.c_str());
            break;
        }
        if (ZRtbact(edited.form.c_str(), edited.field.c_str(), 1) != 0) {
            tools::put_cell_text(edited.column.c_str(), line.c_str());
            ZRTBceColEnd();
        }
    }
    status = file.close_and_remove();
    if (status != OK)
        report_with_name(E_FE0006_NOT_REMOVED, file.name(), status);
    return 0;
}

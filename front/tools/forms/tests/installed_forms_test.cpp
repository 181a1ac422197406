// The tools' compiled forms as the installation root's form file holds
// them: each loads through the form file's loader and has the fields and
// columns the tools address by name.
#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;
using terminal_test::ScopedVariable;

// What is compared for one entry of a form: its name and, for a table, its columns in order.
struct FieldFacts {
    std::string name;
    std::vector<std::string> columns;   // empty for a simple field
};

struct FormFacts {
    const char *form;
    std::vector<FieldFacts> fields;
};

// The order counts: the test compares fields and columns position by position, so moving a field
// in a form's definition means moving it here as well.
const FormFacts kInstalledForms[] = {
    {"keysform", {{"title", {}}, {"keystable", {"command", "key", "explanation"}}}},
    {"helpvmax", {{"helptable", {"text"}}}},
    {"uffile", {{"title", {}}, {"filename", {}}}},
    {"ufprint", {{"title", {}}, {"printer", {}}, {"copies", {}}, {"filename", {}}}},
    {"uflistform", {{"title", {}}, {"list", {"name"}}}},
    {"zrsave", {{"title", {}}, {"name", {}}, {"owner", {}}, {"create_date", {}}, {"alter_date", {}},
                 {"short_remark", {}}, {"long_remark", {}}, {"xfield1", {}}, {"xfield2", {}}, {"xfield3", {}},
                 {"xfield4", {}}}},
    {"zrdetail", {{"title", {}}, {"name", {}}, {"owner", {}}, {"create_date", {}}, {"alter_date", {}},
                 {"short_remark", {}}, {"long_remark", {}}, {"xfield1", {}}, {"xfield2", {}}, {"xfield3", {}},
                 {"xfield4", {}}}},
    {"zrlongremarks", {{"long_remark", {}}}},
    {"zrcatalog", {{"title", {}}, {"cattable", {"name", "owner", "short_remark"}}}},
};

// Reduces a loaded frame to the shape of the expected list, in the frame's own order. The tag
// decides whether an entry is read as a table or as a simple field, because the two share fld_var.
std::vector<FieldFacts> fields_of(const FRAME *frame)
{
    std::vector<FieldFacts> fields;
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        const FIELD *entry = frame->frfld[i];
        if (entry->fltag == FD_TABLE) {
            const TABLEFLD *table = entry->fld_var.fltblfld;
            FieldFacts facts{table->tfhdr.fldname, {}};
            for (int32_t c = 0; c < table->tfcols; ++c)
                facts.columns.push_back(table->tfflds[c]->flhdr.fldname);
            fields.push_back(facts);
        } else {
            fields.push_back({entry->fld_var.flregfld->flhdr.fldname, {}});
        }
    }
    return fields;
}

TEST_F(FormsRunning, TheInstalledFormsLoadFromTheRootWithTheirFields)
{
    // The variable and the flag are both set before the form file is located, since the answer has
    // to be the file under the root.
    ScopedVariable unset("ZR_FORMFILE", "");
    ZRUFlfiLocateFormInit = 0;
    ASSERT_EQ(ZRforms(3), 1);
    LOCATION *file = ZRUFlcfLocateForm();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->lo_string), std::string(ZR_BUILD_ROOT) + "/files/english/qmxforms.fnx");
    for (const FormFacts &expected : kInstalledForms) {
        // Adds the form's name to any failure below, which the loop would otherwise leave unclear.
        SCOPED_TRACE(expected.form);
        // Loading and finding are separate steps: the form is loaded from the file first and then
        // looked up by name to get its frame.
        ASSERT_EQ(ZRUFgtfGetForm(file, expected.form), 0);
        const FRAME *frame = ZRfindfrm(expected.form);
        ASSERT_NE(frame, nullptr);
        const std::vector<FieldFacts> fields = fields_of(frame);
        // Stops the test on a different count, because the loop uses one index for both lists.
        ASSERT_EQ(fields.size(), expected.fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, expected.fields[i].name);
            EXPECT_EQ(fields[i].columns, expected.fields[i].columns);
        }
    }
}

}  // namespace

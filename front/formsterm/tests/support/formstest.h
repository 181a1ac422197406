// What the forms terminal layer's tests share: the hook table filled as
// the forms statements fill it, with the form layer's routines where the
// tests need the real ones and doubles a test configures elsewhere; a
// forms control block with the values the forms statements start with;
// forms built in code (trim, boxed fields, table fields) and completed by
// the form layer; and the screen the fake terminal was sent, as text and
// as attributes, compared with golden screens.
#ifndef FRONT_FORMSTERM_TESTS_SUPPORT_FORMSTEST_H
#define FRONT_FORMSTERM_TESTS_SUPPORT_FORMSTEST_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fe_formsterm.h"

namespace formstest {

// What the doubles answer and what they were told.
struct Doubles {
    int32_t range_status = 0;        // FTrngchk's status
    // When set, FTrngchk's status for a text instead.
    std::function<int32_t(const std::string &)> range_rule;
    // FTrngchk's calls: "field text" or "table.column text", the text as
    // its count says.
    std::vector<std::string> range_calls;
    int32_t valid = 1;               // FTvalfld's answer
    // When set, FTvalfld's answer for (field number, column, row) instead.
    std::function<int32_t(int32_t, int32_t, int32_t)> rule;
    int32_t dependents_changed = 0;  // and what it says of dependents
    int32_t may_go = 1;              // ZRFTgtcGoToChk's answer
    int32_t last_row = 0;            // ZRFTldrLastDsRow's answer
    std::vector<std::string> calls;        // validations and aggregate calls
    int32_t intercept_answer = 0;          // recording_intercept's answer
    std::vector<std::string> offered;      // what it was offered: "code type 'characters' in_menu"
};
Doubles &doubles();

// The hook table: slots 1-4 and 7-10 the form layer's, the others the
// doubles; the doubles are reset.
FT_PROC *initfd();
// The same table with the form layer's own routines in slots 5, 6 and
// 11-14: the range check, validation, the aggregate hooks and the goto
// check.
FT_PROC *initfd_form_layer();

// A keystroke intercept that notes each key offered in the doubles and
// answers their intercept_answer.
int32_t recording_intercept(int32_t code, int32_t type, char *characters, int32_t in_menu);

// A scratch screen-dump file of the form layer while it lives: the
// messages written into it, each as formatted.
class DumpFile {
public:
    DumpFile();
    ~DumpFile();
    DumpFile(const DumpFile &) = delete;
    DumpFile &operator=(const DumpFile &) = delete;
    std::vector<std::string> messages() const;

private:
    FILE *file_;
};

// A forms control block with the forms statements' initial values, reset
// on each call.
FRS_CB *control_block();

// A field or column: name, datatype, internal length, format, width.
struct FieldSpec {
    const char *name;
    int32_t datatype;
    int32_t length;
    const char *format;
    int32_t width;
};

// A form of lines x columns with a run-time extension; trim and fields are
// added below and the form completed with complete().
FRAME *new_form(const char *name, int32_t lines, int32_t columns);
// A text trim, or a box trim ("height:width") with FD_TRIM_BOX.
TRIM *add_trim(FRAME *form, const char *text, int32_t line, int32_t column, int32_t flags = 0);
// A simple field at (line, column): its title, then its data area on the
// same line; boxed, the title sits in the box's top line and the data
// below it.
FIELD *add_field(FRAME *form, const FieldSpec &spec, int32_t line, int32_t column,
                 const char *title = nullptr, bool boxed = false, bool display_only = false);
// A table field at (line, column) with `rows` rows of one line and the
// columns given, each with its name as its title; `flags` are the table
// field's own, `title` its title (null: none).
FIELD *add_table(FRAME *form, const char *name, int32_t line, int32_t column, int32_t rows,
                 const std::vector<FieldSpec> &columns, int32_t flags = 0, const char *title = nullptr);
// Completes every field with FDcrfld; false when one fails.
bool complete(FRAME *form);

// A value's display text, as typed.
void show(FLDVALUE *value, const std::string &text);
FLDVALUE *cell(FIELD *table, int32_t row, int32_t column);
int32_t &cell_flags(FIELD *table, int32_t row, int32_t column);

// The screen shown after `bytes`: 24 text rows, and the same rows with a
// letter per cell for its attributes ('.' none, 'r' reverse, 'b' bold,
// 'u' underline, 'k' blink, the first that applies).
std::string screen_text(const std::string &bytes, int lines = 24, int columns = 80);
std::string screen_attributes(const std::string &bytes, int lines = 24, int columns = 80);

// The golden screen `name` of front/formsterm/tests/golden/; when
// ZR_UPDATE_GOLDEN is set it is written from `actual` first.
std::string golden(const std::string &name, const std::string &actual);

}  // namespace formstest

#endif

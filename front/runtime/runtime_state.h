// What the forms statements share inside libformsrt: the record shared
// with the embedded run time (or the forms system's own when the program
// does not load the run time), the forms flag, the message numbers the
// statements report and the conversion of the names they are given.
#ifndef FRONT_RUNTIME_RUNTIME_STATE_H
#define FRONT_RUNTIME_RUNTIME_STATE_H

#include <cstdint>

#include "embed_session.h"
#include "eqdefc.h"
#include "forms_control.h"

// Messages of the forms statements (facility 0xB5) and of the
// with-clause parameters (0x39).
#define E_FR_NO_TERMINAL      0xB51FA4   // the terminal layer cannot start
#define E_FR_NOT_STARTED      0xB51FA5   // the forms system is not started
#define E_FR_NO_FORM_SHOWN    0xB51FA6   // no form is displayed
#define E_FR_NO_SUCH_FORM     0xB51FA7   // form name
#define E_FR_BAD_MODE         0xB51FA8   // mode word, form name
#define E_FR_FORM_SHOWN       0xB51FB2   // form name
#define E_FR_NO_MENU          0xB5201C   // the menu key was pending on a form without a menu
#define E_FR_NO_MEMORY        0xB5201D   // a control block cannot be allocated
#define E_FR_NO_WINDOW        0xB52262   // form name
#define E_FR_NO_FIELD_ACT     0xB51FA9   // form name, field name
#define E_FR_MENU_FULL        0xB51FB5   // limit, form name
#define E_FR_TIMEOUT_RANGE    0xB51FE7   // limit, value stored
#define E_FR_NO_MENU_ITEMS    0xB51FF4   // form name
#define E_FR_NO_MENU_ITEM     0xB51FF5   // item, form name
#define E_FR_MENU_NOT_SHOWN   0xB51FF6   // form name
#define E_FR_NO_RESUME_FIELD  0xB52017   // field name
#define E_FR_NO_RESUME_COLUMN 0xB52018   // table name, column name
#define E_FR_FRSKEY_TWICE     0xB52019   // key number
#define E_FR_MENU_CONTROL     0xB5201B
#define E_FR_TIMEOUT_TWICE    0xB52022
#define E_FR_NO_TABLE         0xB5203B   // table name, form name
#define E_FR_DERIVED_ACT      0xB52269   // field name
#define E_WP_NO_MENU_POSITION 0x390158   // position plus one
#define T_WP_SUBMENU          0x10390002 // the name a menu-only display's messages give
#define E_WP_NO_DUMP_FILE     0x390001   // file name
#define E_WP_BAD_TEST_FILES   0x390002   // the test files' specification
#define E_WP_BAD_TEST_FLAG    0x390003   // the flag's letter
#define E_WP_FIND_PROMPT      0x39002F   // the find command's question
#define E_WP_NOT_FOUND        0x390030   // the search text
#define E_WP_NOT_TABLE_FIELD  0x39004D   // field name, form name
#define E_WP_NO_ROWS          0x39004E   // table name
#define E_WP_CANNOT_COMPARE   0x39004F   // column name, table name
#define E_WP_NOT_TABLE_ZERO   0x390050
#define E_WP_NEGATIVE_ID      0x390051
#define E_WP_BAD_TYPE         0x390052   // entry, type
#define E_WP_BAD_ID           0x390053   // id
#define E_WP_NOT_INTEGER      0x390054
#define E_WP_NO_CONVERSION    0x390055
#define E_WP_OPEN_TWICE       0x390056
#define E_WP_NO_TABLE         0x390057   // statement table
#define E_WP_NOT_OPEN         0x390058
#define E_WP_BAD_OPERATION    0x390059   // operation
#define E_WP_NO_DESCRIPTOR    0x390100
#define E_WP_NO_DESCRIBE_NAME 0x390101
#define E_WP_BAD_MODE_WORD    0x390102   // mode word
#define E_WP_BAD_ITEM_NAME    0x390103   // the name or its length, item number
#define E_WP_NO_INDICATOR     0x390104   // item number
#define E_WP_NO_ITEM_DATA     0x390105   // item number
#define E_TB_INTERNAL         0x3A0003   // text
#define E_UG_NO_LANGUAGE      0x890001   // language name
#define E_UG_NO_FORM_FILE     0x89000A   // path

namespace frs {

// The record shared with the embedded run time; the forms system's own
// when the program runs without it.
ZR_LBQ_GDATA &shared_record();
// Whether the forms system is on.
inline bool forms_on() { return shared_record().gd_forms_active != 0; }

// The blocks of the forms control block (null before the first start).
inline FRS_EVCB *event() { return ZRfrscb != nullptr ? ZRfrscb->event : nullptr; }
inline FRS_GLCB *global_options() { return ZRfrscb != nullptr ? ZRfrscb->global_options : nullptr; }

// A name trimmed of trailing blanks and lower-cased into `out`
// (FRS_NAME_SIZE + 1 bytes); false for a null name or one longer than
// FRS_NAME_SIZE.
bool form_name(const char *name, char *out);

// A display placeholder, left on the stack by a failed display, has no
// frame of its own.
inline bool is_real(const RUNFRM *form) { return form != nullptr && form->rf_fsinfo != nullptr; }

// Copies a saved event record into the current one, keeping the current
// time-out and pending flag.
void restore_event(const FRS_EVCB &saved);

// Host language 0 while the form layer loads a frame; the language in
// force before is put back at the end of the scope.
class LanguageZero {
public:
    LanguageZero();
    ~LanguageZero();
    LanguageZero(const LanguageZero &) = delete;
    LanguageZero &operator=(const LanguageZero &) = delete;

private:
    int32_t saved_;
};

// Reports a message with string arguments (at most three).
void report(int32_t msgid);
void report(int32_t msgid, const char *argument);
void report(int32_t msgid, const char *first, const char *second);
void report_number(int32_t msgid, int32_t number);

// The top of the display stack when it is a form a declaration can
// address, else null.
inline RUNFRM *top_form() { return is_real(ZRstkfrm) ? ZRstkfrm : nullptr; }

// The memory tag of the nested menu the form's current menu is, 0 when it
// is not nested.
FE_TAG nested_tag(const RUNFRM *form);

// A copy of an explanation or item text: under `tag` when it is nonzero
// (it goes with the tag), else in memory of its own that release_text
// frees. Null for null.
char *copy_text(FE_TAG tag, const char *text);
void release_text(char *text);

// The with-clause value of an id (0 when the table is not built or the id
// has no value), and the reset of every value to its default.
int64_t with_integer(int32_t id);
void with_reset();

}  // namespace frs

#endif

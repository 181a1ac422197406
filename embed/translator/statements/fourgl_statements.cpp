// The 4GL statements as calls of the run time's 4GL interface: calling
// procedures and frames with their parameters, attributes of objects,
// global variables and constants, array rows, user events, and the 4GL
// state. Object handles and row numbers are kept as they are read and
// pushed when the call that takes them is written, since the calls take
// them in another order than the statements give them.
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/fourgl_statements.h"
#include "statements/items.h"

namespace {

// The size of an object handle.
constexpr int32_t kHandleSize = 4;

// A value kept until its call: a variable, or a constant's text.
struct KEPT {
    const char *text;
    SYM *sym;
};

struct FOURGL_STATE {
    int32_t call_kind;
    int32_t check_mode;
    KEPT object;
    KEPT row;
    bool has_row;
    KEPT row_object;
    KEPT name;   // a parameter's name: a variable, or a string
};
FOURGL_STATE fgl{};

// INSERTROW's row record: rownumber, row and row_state, empty until given.
struct ROW_RECORD {
    KEPT rownumber;
    KEPT row;
    KEPT row_state;
};
ROW_RECORD record{};
KEPT insert_value{};
int32_t insert_type = T_NONE;
bool insert_handle = false;   // a constant, unresolved name or 4-byte integer

// The call whose block the statement being read has open, or 0.
int32_t open_block = 0;

void open_if(int32_t call)
{
    gen_if(0, call, C_EQ, 0);
    open_block = call;
}

void close_if(int32_t call)
{
    gen_if(1, call, 0, 0);
    open_block = 0;
}


void push(const KEPT &value)
{
    if (value.sym != nullptr)
        arg_var_add(value.sym, value.text);
    else
        arg_str_add(ARG_RAW, value.text != nullptr ? value.text : "0");
}

bool is_handle() { return gr->gr_type == T_INT && gr->gr_sym->st_dsize == kHandleSize; }

// A handle held in the variable just read: a 4-byte integer, or an
// unresolved name passed as written.
KEPT handle_variable()
{
    ref_single_value();
    if (gr_unresolved())
        return {gr->gr_id, nullptr};
    if (!is_handle())
        er_write(E_EQ0518_NOT_OBJECT, EQ_ERROR, 1, gr->gr_id);
    return {gr->gr_id, gr->gr_sym};
}





// A soft word that must be `expected`, else E_EQ0081_ITEM_WORD.
bool expect_word(const char *word, const char *expected)
{
    if (same_word(word, expected))
        return true;
    er_write(E_EQ0081_ITEM_WORD, EQ_ERROR, 1, word);
    return false;
}

}  // namespace

void fgl_start(const char *word)
{
    fgl = FOURGL_STATE{};
    gr_statement_start(GR_K_4GL, word, nullptr);
}

void fgl_call(int32_t call) { gen_call(call); }

// ---- CALLPROC and CALLFRAME ----

void fgl_call_kind(int32_t kind) { fgl.call_kind = kind; }

void fgl_init_call()
{
    arg_int_add(fgl.call_kind);
    open_if(ZRG4ICINITCALL);
    sqmods_option(SQ_BLANK_PAD_ON);
    sqmods_option(SQ_EOS_ON);
}

void fgl_param_name(const char *name) { fgl.name = {gr_save(db_convert(name)), nullptr}; }

void fgl_param_name_host()
{
    ref_single_value();
    if (gr_unresolved()) {
        fgl.name = {gr->gr_id, nullptr};
        return;
    }
    if (!gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    fgl.name = {gr->gr_id, gr->gr_sym};
}

void fgl_param_end(int32_t byref)
{
    // The value's two arguments are pushed; the name follows them and, by
    // value, moves in front.
    if (fgl.name.sym != nullptr)
        arg_var_add(fgl.name.sym, fgl.name.text);
    else
        arg_str_add(ARG_CHAR, fgl.name.text);
    if (byref != 0) {
        gen_call(ZRG4BPBYREFPARAM);
        return;
    }
    arg_move(1, 2);
    gen_call(ZRG4VPVALPARAM);
}

void fgl_call_end()
{
    sqmods_option(SQ_BLANK_PAD_OFF);
    sqmods_option(SQ_EOS_OFF);
    gen_call(ZRG4CCCALLCOMP);
    close_if(ZRG4ICINITCALL);
}

// ---- Objects and rows ----

void fgl_object_host() { fgl.object = handle_variable(); }

void fgl_object_constant(const char *text) { fgl.object = {text, nullptr}; }

void fgl_row_object_host() { fgl.row_object = handle_variable(); }

void fgl_row_object_constant(const char *text) { fgl.row_object = {text, nullptr}; }

void fgl_no_row()
{
    fgl.has_row = false;
    fgl.row = {"0", nullptr};
}

void fgl_row_constant(const char *sign, const char *digits)
{
    fgl.has_row = true;
    fgl.row = {gr_save((std::string(sign) + digits).c_str()), nullptr};
}

void fgl_row_not_integer(const char *text)
{
    er_write(E_EQ0059_NOT_INTEGER, EQ_ERROR, 1, text);
    fgl.has_row = true;
    fgl.row = {"0", nullptr};
}

void fgl_row_host()
{
    ref_single_value();
    fgl.has_row = true;
    if (gr_unresolved()) {
        fgl.row = {gr->gr_id, nullptr};
        return;
    }
    if (gr->gr_type != T_INT) {
        er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, gr->gr_id);
        fgl.row = {"0", nullptr};
        return;
    }
    fgl.row = {gr->gr_id, gr->gr_sym};
}

// ---- The statements ----

void fgl_object_call(int32_t call)
{
    push(fgl.object);
    gen_call(call);
}

void fgl_fill_descriptor(const char *descriptor)
{
    push(fgl.object);
    arg_int_add(0);
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRG4FDFILLDSCR);
}

void fgl_check_object(int32_t mode)
{
    fgl.check_mode = mode;
    push(fgl.object);
    arg_int_add(fgl.has_row ? 3 : 1);
    push(fgl.row);
    arg_int_add(mode);
    open_if(ZRG4CHKOBJ);
    if (mode == 1)
        sqmods_option(SQ_BLANK_PAD_ON);
    else
        sqmods_option(SQ_EOS_ON);
}

void fgl_use_descriptor(int32_t get, const char *descriptor)
{
    arg_int_add(0);
    arg_int_add(get);
    arg_str_add(ARG_RAW, descriptor);
    gen_call(ZRG4UDUSEDSCR);
}

void fgl_attribute_end()
{
    if (fgl.check_mode == 1)
        sqmods_option(SQ_BLANK_PAD_OFF);
    else
        sqmods_option(SQ_EOS_OFF);
    close_if(ZRG4CHKOBJ);
}

void fgl_global_start(int32_t set)
{
    if (set != 0)
        sqmods_option(SQ_EOS_ON);
    else
        sqmods_option(SQ_BLANK_PAD_ON);
}

void fgl_get_global(const char *word)
{
    int32_t kind = 0;
    if (same_word(word, "variable"))
        kind = 1;
    else if (!same_word(word, "constant"))
        er_write(E_EQ0081_ITEM_WORD, EQ_ERROR, 1, word);
    arg_int_add(kind);
    gen_call(ZRG4GGGETGLOBAL);
    sqmods_option(SQ_BLANK_PAD_OFF);
}

void fgl_set_global(const char *word)
{
    expect_word(word, "variable");
    gen_call(ZRG4SGSETGLOBAL);
    sqmods_option(SQ_EOS_OFF);
}

void fgl_get_row(const char *word)
{
    const KEPT target = handle_variable();
    expect_word(word, "row");
    sqmods_option(SQ_BLANK_PAD_ON);
    arg_int_add(0);
    push(target);
    push(fgl.object);
    push(fgl.row);
    gen_call(ZRG4GRGETROW);
    sqmods_option(SQ_BLANK_PAD_OFF);
}

void fgl_row_call(const char *word, const char *expected, int32_t call)
{
    expect_word(word, expected);
    push(fgl.object);
    push(fgl.row);
    gen_call(call);
}

void fgl_set_row(const char *word)
{
    expect_word(word, "row");
    push(fgl.object);
    push(fgl.row);
    push(fgl.row_object);
    gen_call(ZRG4SRSETROW);
}

void fgl_send_event()
{
    push(fgl.object);
    open_if(ZRG4SESENDEVENT);
}

void fgl_send_event_end()
{
    gen_call(ZRG4CCCALLCOMP);
    close_if(ZRG4SESENDEVENT);
}

// ---- INSERTROW ----

void fgl_insert_start() { record = ROW_RECORD{}; }

void fgl_insert_value(const char *text, int32_t type, SYM *sym)
{
    insert_value = {text, sym};
    insert_type = type;
    insert_handle = type == T_INT;
}

void fgl_insert_host()
{
    ref_single_value();
    insert_value = {gr->gr_id, gr_unresolved() ? nullptr : gr->gr_sym};
    insert_type = gr_unresolved() ? T_UNDEF : gr->gr_type;
    insert_handle = gr_unresolved() || is_handle();
}

void fgl_insert_item(const char *word)
{
    const bool integer = insert_type == T_INT || insert_type == T_UNDEF;
    if (same_word(word, "rownumber")) {
        if (!integer)
            er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, insert_value.text);
        record.rownumber = insert_value;
    } else if (same_word(word, "row")) {
        if (!insert_handle)
            er_write(E_EQ0518_NOT_OBJECT, EQ_ERROR, 1, insert_value.text);
        record.row = insert_value;
    } else if (same_word(word, "row_state")) {
        if (!integer)
            er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, insert_value.text);
        record.row_state = insert_value;
    } else {
        er_write(E_EQ0081_ITEM_WORD, EQ_ERROR, 1, word);
    }
}

void fgl_insert_end()
{
    if (record.rownumber.text == nullptr) {
        er_write(E_EQ051A_NO_ROWNUMBER, EQ_ERROR, 0);
        record.rownumber = {"", nullptr};
    }
    int32_t flags = 0;
    push(fgl.object);
    push(record.rownumber);
    if (record.row.text != nullptr)
        flags |= 0x1;
    push(record.row);
    if (record.row_state.text != nullptr)
        flags |= 0x2;
    push(record.row_state);
    arg_int_add(flags);
    gen_call(ZRG4IRINSROW);
    record = ROW_RECORD{};
}

// ---- INQUIRE_4GL and SET_4GL ----

void fgl_modes_start(int32_t set)
{
    if (set != 0)
        sqmods_option(SQ_EOS_ON);
    else
        sqmods_option(SQ_BLANK_PAD_ON);
}

void fgl_modes_end(int32_t set)
{
    if (set != 0)
        sqmods_option(SQ_EOS_OFF);
    else
        sqmods_option(SQ_BLANK_PAD_OFF);
}

void fgl_no_item_object() { fgl.object = {"0", nullptr}; }

void fgl_inquire_item(const char *word, int32_t has_object)
{
    push(fgl.object);
    arg_int_add(attr4gl_code(ITEM_INQUIRE_4GL, word, has_object));
    gen_call(ZRG4I4INQ4GL);
}

void fgl_set_item(const char *word, int32_t has_object)
{
    push(fgl.object);
    arg_int_add(attr4gl_code(ZRG4S4SET4GL, word, has_object));
}

void fgl_recover()
{
    if (open_block != 0)
        close_if(open_block);
}

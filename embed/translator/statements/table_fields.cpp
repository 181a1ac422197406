// The table-field statements as calls of the forms run time: a selection
// call (ZRtbsetio, ZRtbinit or ZRtbact) opens a C block for the table
// field's row, each column item writes its call inside it, and the end
// closes the block. TABLEDATA and UNLOADTABLE are loops with a T label at
// their end, which ENDLOOP reaches.
#include <cctype>
#include <string>
#include <vector>

#include <forms_codes.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/display_blocks.h"
#include "statements/forms_statements.h"
#include "statements/table_fields.h"

namespace {

// The label kind of a table loop's end: "ZRtbE".
constexpr int32_t LABEL_TABLE_END = 14;

// The statement being read: which it is, whether it has an IN list (its
// inner ZRtdelrow or ZRtscroll block), and the hidden column's type.
struct TABLE_STATE {
    int32_t statement;
    bool inner_block;
    bool scroll_warned;
    std::string type;
    SYM *type_var;
};
TABLE_STATE tbl{};

// The T labels of the open UNLOADTABLE and TABLEDATA loops.
std::vector<int32_t> loops;

bool obsolete_warnings() { return (eq->eq_flags & EQ_VERSWARN) != 0; }

// Column items that read columns into variables, or write values.
void get_items()
{
    frm_io_start(0);
    gr->gr_func = ZRTCOGETIO;
}

void put_items()
{
    frm_io_start(1);
    gr->gr_func = ZRTCOPUTIO;
}

// The selection mode of a statement that selects its row with ZRtbsetio,
// or 0 for one that does not.
int32_t selection_mode(int32_t statement)
{
    switch (statement) {
    case TBL_INSERT:
        return FRS_TBROW_INSERT;
    case TBL_PUT:
        return FRS_TBROW_PUT;
    case TBL_GET:
        return FRS_TBROW_GET;
    case TBL_DELETE:
        return FRS_TBROW_DELETE;
    case TBL_CLEAR:
        return FRS_TBROW_CLEAR;
    case TBL_VALID:
        return FRS_TBROW_VALID;
    case TBL_SCROLL:
        return FRS_TBROW_SCROLL;
    case TBL_PURGE:
        return FRS_TBROW_PURGE;
    default:
        return 0;
    }
}

// "if (ZRtbsetio(mode, form, table, row) != 0) {": the mode was pushed at
// the statement's start.
void selection() { gen_if(0, ZRTBSETIO, C_NOTEQ, 0); }



}  // namespace

void tbl_start(int32_t statement)
{
    tbl = TABLE_STATE{statement, false, false, {}, nullptr};
    if (const int32_t mode = selection_mode(statement); mode != 0)
        arg_int_add(mode);
}

void tbl_current_row() { arg_int_add(FRS_ROW_CURRENT); }

void tbl_select(int32_t statement)
{
    switch (statement) {
    case TBL_LOAD:
        arg_int_add(1);
        gen_if(0, ZRTBACT, C_NOTEQ, 0);
        sqmods_option(SQ_EOS_ON);
        put_items();
        break;
    case TBL_INSERT:
        selection();
        gen_if(0, ZRTINSERT, C_NOTEQ, 0);
        sqmods_option(SQ_EOS_ON);
        put_items();
        break;
    case TBL_PUT:
        selection();
        sqmods_option(SQ_EOS_ON);
        put_items();
        break;
    case TBL_GET:
        selection();
        sqmods_option(SQ_BLANK_PAD_ON);
        get_items();
        break;
    case TBL_DELETE:
        selection();
        sqmods_option(SQ_BLANK_PAD_ON);
        sqmods_option(SQ_EOS_ON);
        get_items();
        break;
    case TBL_CLEAR:
        selection();
        gr->gr_func = ZRTCLRCOL;
        break;
    case TBL_VALID:
        selection();
        gr->gr_func = ZRTCOLVAL;
        break;
    case TBL_SCROLL:
        arg_int_add(FRS_ROW_SCROLL);
        selection();
        get_items();
        break;
    case TBL_PURGE:
        arg_int_add(0);
        selection();
        break;
    default:
        break;
    }
}

void tbl_end()
{
    switch (tbl.statement) {
    case TBL_LOAD:
        gen_call(ZRTBCECOLEND);
        sqmods_option(SQ_EOS_OFF);
        gen_if(1, ZRTBACT, 0, 0);
        return;
    case TBL_INSERT:
        gen_call(ZRTBCECOLEND);
        sqmods_option(SQ_EOS_OFF);
        gen_if(1, ZRTINSERT, 0, 0);
        break;
    case TBL_PUT:
        gen_call(ZRTBCECOLEND);
        sqmods_option(SQ_EOS_OFF);
        break;
    case TBL_GET:
        sqmods_option(SQ_BLANK_PAD_OFF);
        gen_call(ZRTBCECOLEND);
        break;
    case TBL_DELETE:
        gen_if(1, ZRTDELROW, 0, 0);
        sqmods_option(SQ_BLANK_PAD_OFF);
        sqmods_option(SQ_EOS_OFF);
        break;
    case TBL_CLEAR:
        gen_call(ZRTBCECOLEND);
        break;
    case TBL_VALID:
        arg_int_add(0);
        gen_if(0, ZRTVALVAL, C_EQ, 0);
        dsp_jump_to_loop();
        gen_if(1, ZRTVALVAL, 0, 0);
        break;
    case TBL_SCROLL:
        if (tbl.inner_block)
            gen_if(1, ZRTSCROLL, 0, 0);
        break;
    default:
        break;
    }
    gen_if(1, ZRTBSETIO, 0, 0);
}

// ---- INITTABLE ----

void tbl_inittable() { gen_if(0, ZRTBINIT, C_NOTEQ, 0); }

void tbl_type(const char *word)
{
    tbl.type = word;
    tbl.type_var = nullptr;
}

void tbl_type_host()
{
    ref_single_value();
    tbl.type = gr->gr_id;
    tbl.type_var = nullptr;
    if (gr_unresolved())
        return;
    if (gr_character())
        tbl.type_var = gr->gr_sym;
    else
        er_write(E_EQ0134_TYPE_VARIABLE, EQ_ERROR, 1, gr->gr_id);
}

void tbl_type_length(const char *length, const char *scale)
{
    if (tbl.type_var != nullptr) {
        er_write(E_EQ0074_TYPE_CLAUSE, EQ_ERROR, 2, tbl.type.c_str(), "INITTABLE");
        return;
    }
    tbl.type += "(";
    tbl.type += length;
    if (scale != nullptr) {
        tbl.type += ",";
        tbl.type += scale;
    }
    tbl.type += ")";
}

void tbl_type_null(const char *clause)
{
    if (tbl.type_var != nullptr) {
        er_write(E_EQ0074_TYPE_CLAUSE, EQ_ERROR, 2, tbl.type.c_str(), "INITTABLE");
        return;
    }
    tbl.type += clause;
}

void tbl_hidden_column(const char *name)
{
    arg_str_add(ARG_CHAR, name);
    if (tbl.type_var != nullptr)
        arg_var_add(tbl.type_var, gr_save(tbl.type.c_str()));
    else
        arg_str_add(ARG_CHAR, gr_save(tbl.type.c_str()));
    gen_call(ZRTHIDECOL);
    tbl.type.clear();
    tbl.type_var = nullptr;
}

void tbl_hidden_variable()
{
    val_host();
    arg_str_add(ARG_CHAR, nullptr);
    gen_call(ZRTHIDECOL);
}

void tbl_inittable_end()
{
    gen_call(ZRTFILL);
    gen_if(1, ZRTBINIT, 0, 0);
}

// ---- Column lists ----

void tbl_out_list()
{
    if (obsolete_warnings()) {
        if (tbl.statement == TBL_DELETE) {
            er_write(E_EQ0078_OBSOLETE_CLAUSE, EQ_WARN, 1, "DELETEROW OUT");
        } else if (!tbl.scroll_warned) {
            er_write(E_EQ0078_OBSOLETE_CLAUSE, EQ_WARN, 1, "SCROLL IN/OUT");
            tbl.scroll_warned = true;
        }
    }
    get_items();
}

void tbl_in_list(const char *word)
{
    const bool scroll = tbl.statement == TBL_SCROLL;
    if (word != nullptr && obsolete_warnings()) {
        if (!scroll) {
            er_write(E_EQ0078_OBSOLETE_CLAUSE, EQ_WARN, 1, "DELETEROW IN");
        } else if (!tbl.scroll_warned) {
            er_write(E_EQ0078_OBSOLETE_CLAUSE, EQ_WARN, 1, "SCROLL IN/OUT");
            tbl.scroll_warned = true;
        }
    }
    arg_int_add(word != nullptr ? 1 : 0);
    if (scroll)
        arg_int_add(FRS_ROW_SCROLL);
    gen_if(0, scroll ? ZRTSCROLL : ZRTDELROW, C_NOTEQ, 0);
    tbl.inner_block = true;
    put_items();
}

void tbl_column() { gen_call(gr->gr_func); }

void tbl_whole_row() { gen_call(tbl.statement == TBL_CLEAR ? ZRTCLRROW : ZRTVALROW); }

void tbl_attributes()
{
    frs_inqset(FRS_ROW_ATTRIBUTES);
    frs_object("row");
}

// ---- SCROLL ----

void tbl_scroll_mode(const char *word)
{
    std::string mode = word;
    for (char &c : mode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    arg_str_add(ARG_CHAR, gr_save(mode.c_str()));
    gen_call(ZRTBSMODE);
    // TO's row follows: the 0 of ZRtscroll goes before it.
    if (mode == "to")
        arg_int_add(0);
}

void tbl_scroll_to()
{
    gen_if(0, ZRTSCROLL, C_NOTEQ, 0);
    tbl.inner_block = true;
}

void tbl_scroll_to_end()
{
    arg_int_add(FRS_ROW_END);
    gen_if(0, ZRTSCROLL, C_NOTEQ, 0);
    tbl.inner_block = true;
}

// ---- TABLEDATA and UNLOADTABLE ----

void tbl_tabledata()
{
    loops.push_back(lbl_next(LBL_TBL));
    if (lbl_find(LBLmACTIVATE, 0) < 0)
        er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, "TABLEDATA", "FORMDATA");
    dsp_next_block(LBLmTBDATA);
}

void tbl_tabledata_loop() { gen_loop(0, ZRTDATA, C_NOTEQ, 0); }

void tbl_tabledata_end()
{
    gen_loop(1, ZRTDATA, 0, 0);
    const int32_t label = loops.empty() ? lbl_current(LBL_TBL) : loops.back();
    if (!loops.empty())
        loops.pop_back();
    if (lbl_is_used(LBL_TBL) != 0)
        gen_label(LABEL_TABLE_END, label);
    gen_call(ZRTDATEND);
}

void tbl_unload_head()
{
    const int32_t label = lbl_next(LBL_TBL);
    loops.push_back(label);
    if (lbl_find(LBLmTBUNLD, 0) >= 0)
        er_write(E_EQ0068_NESTED_UNLOAD, EQ_ERROR, 0);
    dsp_next_block(LBLmTBUNLD);
    arg_int_add(0);
    gen_if_goto(ZRTBACT, C_EQ, 0, LABEL_TABLE_END, label);
    // The loop is the block's own: the statement's braces close first.
    dsp_statement_end();
    gen_loop(0, ZRTUNLOAD, C_NOTEQ, 0);
    sqmods_option(SQ_BLANK_PAD_ON);
    get_items();
}

void tbl_unload_items_end()
{
    sqmods_option(SQ_BLANK_PAD_OFF);
    gen_call(ZRTBCECOLEND);
}

void tbl_unload_end()
{
    gen_loop(1, ZRTUNLOAD, 0, 0);
    const int32_t label = loops.empty() ? lbl_current(LBL_TBL) : loops.back();
    if (!loops.empty())
        loops.pop_back();
    gen_label(LABEL_TABLE_END, label);
    gen_call(ZRTUNEND);
}

// The forms display blocks as labels, jumps and loops around the calls of
// the forms run time: DISPLAY opens the form and runs its loop, whose
// activation sections are an if/else chain on ZRretval and whose
// activations are registered after the loop; DISPLAY SUBMENU and SUBMENU
// run menus; FORMDATA loops over the fields of a form. The leaving and
// resuming statements find their block on the label stack, which writes
// the end calls of the loops they leave.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "scan/scanner.h"
#include "statements/display_blocks.h"
#include "statements/forms_statements.h"

namespace {

// The label kinds of a display block.
constexpr int32_t LABEL_INIT = 1;      // ZRfdI
constexpr int32_t LABEL_LOOP = 2;      // ZRfdB
constexpr int32_t LABEL_FINAL = 3;     // ZRfdF
constexpr int32_t LABEL_END = 4;       // ZRfdE
constexpr int32_t LABEL_MENU = 5;      // ZRmuI
constexpr int32_t LABEL_TABLE_END = 14;   // ZRtbE

// The adjustments of the display blocks' own label levels.
constexpr int32_t ADJ_FORM = 1;
constexpr int32_t ADJ_NESTED_MENU = 2;

// The block kinds that activation items give to their section's BEGIN
// block.
constexpr int32_t KIND_SCROLL = 3;
constexpr int32_t KIND_MENUITEM = 4;
constexpr int32_t KIND_FRSKEY = 5;
constexpr int32_t KIND_FIELD = 6;
constexpr int32_t KIND_COLUMN = 7;
constexpr int32_t KIND_TIMEOUT = 9;
constexpr int32_t KIND_DBEVENT = 10;

enum class BlockKind { Form, NestedMenu, Submenu, Formdata };

// An open display, menu or FORMDATA block: its F label, the section being
// read, how many sections it has, whether an ENDDISPLAY jumps to its
// validation label, and the label counters it restores at its end, so that
// the sections after a nested block number and label as before it.
struct OpenBlock {
    BlockKind kind;
    int32_t label;
    int32_t section;
    int32_t sections;
    bool final_used;
    LBL_COUNTER saved_intr;
    int16_t saved_form;
};
std::vector<OpenBlock> blocks;

// The mode and kind that the next BEGIN block takes.
int32_t pending_mode = 0;
int32_t pending_kind = 0;

// The statement word, for the messages.
std::string statement_word;

// The variant of the RESUME being read (empty when none).
std::string resume_variant;

bool check_eos() { return (eq->eq_flags & EQ_CHECK_EOS) != 0; }

OpenBlock *current()
{
    return blocks.empty() ? nullptr : &blocks.back();
}

int32_t current_label() { return blocks.empty() ? lbl_current(LBL_FORM) : blocks.back().label; }

int32_t loop_call(const OpenBlock &block) { return block.kind == BlockKind::NestedMenu ? ZRRUNNEST : ZRRUNFORM; }

// Opens the record of a block with F label `label`, the I counter reset.
void open_block(BlockKind kind, int32_t label, int16_t saved_form)
{
    blocks.push_back({kind, label, 0, 0, false, lbl_labels.counters[LBL_INTR], saved_form});
    lbl_reset_i();
}

void close_block()
{
    if (blocks.empty())
        return;
    lbl_labels.counters[LBL_INTR] = blocks.back().saved_intr;
    lbl_labels.counters[LBL_FORM].current = blocks.back().saved_form;
    blocks.pop_back();
}

// A new F label with a label level for a display of adjustment `adj`.
int32_t enter_display(BlockKind kind, int32_t adj)
{
    const int16_t saved = lbl_labels.counters[LBL_FORM].current;
    const int32_t label = lbl_next(LBL_FORM);
    lbl_enter_block();
    lbl_set_mode(LBLmDISPLAY);
    lbl_set_adj(-1, adj);
    open_block(kind, label, saved);
    act_open();
    return label;
}

void no_block(const char *where)
{
    er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, statement_word.c_str(), where);
}

// The kind of the section being read, from an item of kind `kind`: the
// last item sets it, a time-out or an event only when none is set.
void set_kind(int32_t kind)
{
    if ((kind == KIND_TIMEOUT || kind == KIND_DBEVENT) && pending_kind != 0)
        return;
    pending_kind = kind;
}

// The innermost block of a mode in `mask`, the end calls of the blocks
// passed on the way written; -1, with nothing written, when there is none.
int32_t leave_to(int32_t mask)
{
    return lbl_find(mask, 0) < 0 ? -1 : lbl_find(mask, 1);
}

int32_t section_number()
{
    const OpenBlock *block = current();
    return block != nullptr ? block->section : 0;
}

bool in_submenu()
{
    const OpenBlock *block = current();
    return block != nullptr && block->kind == BlockKind::Submenu;
}

// The "{ if (1) goto ZRfdE<n>; } /* ZRretval */" that ends a chain of
// sections, when there is one.
void end_sections(const OpenBlock &block)
{
    if (block.sections == 0)
        return;
    gen_else(0, 0, 0, 0);
    gen_goto(0, LABEL_END, block.label);
    gen_if(1, ZRRETVAL, 0, 0);
}

// The number of an frs key word ("frskey" and digits, or "frskey" and the
// number after it); -1 for a number out of every range, 0 when the word
// has no number.
int32_t key_number(const char *word, const char *number)
{
    const char *digits = number != nullptr ? number : word + 6;
    if (number != nullptr && word[6] != '\0')
        return 0;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || std::strspn(digits, "0123456789") != length)
        return 0;
    return length > 3 ? -1 : std::atoi(digits);
}

}  // namespace

void dsp_start(const char *word)
{
    statement_word = word;
    frm_start(word);
}

void dsp_statement_end()
{
    if ((esq->esq_flag & ESQ_F_NO_CODE) == 0)
        gen_block(1, nullptr);
    gr->gr_flag &= ~GR_F_BLOCK;
}

// ---- DISPLAY and DISPLAY SUBMENU ----

void dsp_mode_word(const char *word)
{
    if (word == nullptr)
        arg_str_add(ARG_CHAR, "f");
    else if (same_word(word, "update"))
        arg_str_add(ARG_CHAR, "u");
    else
        frs_modearg("DISPLAY/INITTABLE", word);
}

void dsp_mode_host()
{
    ref_single_value();
    if (gr_unresolved()) {
        frs_modearg("DISPLAY/INITTABLE", gr->gr_id);
        return;
    }
    if (!gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    arg_var_add(gr->gr_sym, gr->gr_id);
}

void dsp_mode_list() { er_write(E_EQ0051_MODE_LIST, EQ_ERROR, 0); }

void dsp_display_head()
{
    const int32_t label = enter_display(BlockKind::Form, ADJ_FORM);
    gen_if_goto(ZRDISPFRM, C_EQ, 0, LABEL_END, label);
    gen_goto(1, LABEL_MENU, label);
    gen_label(LABEL_INIT, label);
}

void dsp_nested_menu_head()
{
    const int32_t label = enter_display(BlockKind::NestedMenu, ADJ_NESTED_MENU);
    gen_if_goto(ZRNESTMU, C_EQ, 0, LABEL_END, label);
    gen_goto(1, LABEL_MENU, label);
    gen_label(LABEL_INIT, label);
}

void dsp_initialize()
{
    frm_io_start(1);
    pending_mode = LBLmDISPLAY;
    pending_kind = 0;
    arg_str_add(ARG_CHAR, nullptr);
    gen_if_goto(ZRFSETIO, C_EQ, 0, LABEL_END, current_label());
    sqmods_option(SQ_EOS_ON);
}

void dsp_loop_head()
{
    const OpenBlock *block = current();
    if (block == nullptr)
        return;
    if (check_eos())
        sqmods(SQ_EOS_OFF);
    gen_label(LABEL_LOOP, block->label);
    gen_loop(0, loop_call(*block), C_NOTEQ, 0);
}

void dsp_activate(const char *word)
{
    statement_word = word;
    gr_prefix_check(DML_FRS & DML_KINDS, "FRS", word);
    OpenBlock *block = current();
    const int32_t number = lbl_next(LBL_INTR);
    if (block != nullptr)
        block->section = number;
    gen_if(0, ZRRETVAL, C_EQ, number);
    pending_mode = in_submenu() ? LBLmFORM : LBLmDISPLAY;
    pending_kind = 0;
    act_option(0, nullptr, nullptr, 0, nullptr);
}

void dsp_activate_items_end() { act_option(0, nullptr, nullptr, 0, nullptr); }

void dsp_activate_end()
{
    if (OpenBlock *block = current(); block != nullptr)
        ++block->sections;
    gen_else(2, 0, 0, 0);
}

void dsp_loop_end()
{
    OpenBlock *block = current();
    if (block == nullptr)
        return;
    end_sections(*block);
    gen_loop(1, loop_call(*block), 0, 0);
    if (block->sections == 0)
        gen_if_goto(ZRFRITISTIMEOUT, C_NOTEQ, 0, LABEL_END, block->label);
    // Only an ENDDISPLAY jumps to the validation label.
    if (block->final_used)
        gen_label(LABEL_FINAL, block->label);
    gen_if_goto(ZRCHKFRM, C_EQ, 0, LABEL_LOOP, block->label);
}

void dsp_finalize()
{
    frm_io_start(0);
    arg_str_add(ARG_CHAR, nullptr);
    gen_if_goto(ZRFSETIO, C_EQ, 0, LABEL_END, current_label());
    sqmods_option(SQ_BLANK_PAD_ON);
}

void dsp_finalize_end()
{
    sqmods_option(SQ_BLANK_PAD_OFF);
    gr_end_runtime(0);
}

void dsp_display_end()
{
    const OpenBlock *block = current();
    if (block == nullptr)
        return;
    const int32_t label = block->label;
    const bool nested = block->kind == BlockKind::NestedMenu;
    gen_goto(1, LABEL_END, label);
    gen_label(LABEL_MENU, label);
    act_close(label);
    gen_goto(1, LABEL_INIT, label);
    gen_label(LABEL_END, label);
    gen_call(nested ? ZRENDNEST : ZRENDFRM);
    lbl_exit_block();
    close_block();
}

// ---- Activation items ----

void dsp_act(int32_t type, int32_t val, void *element)
{
    act_add(type, section_number(), val, static_cast<ACT_ELEM *>(element));
    switch (type) {
    case ACT_FIELD:
        set_kind(KIND_FIELD);
        break;
    case ACT_MENUITEM:
        set_kind(KIND_MENUITEM);
        break;
    case ACT_SCROLL:
        set_kind(KIND_SCROLL);
        break;
    case ACT_FRSKEY:
        set_kind(KIND_FRSKEY);
        break;
    case ACT_TIMEOUT:
        set_kind(KIND_TIMEOUT);
        break;
    case ACT_DBEVENT:
        set_kind(KIND_DBEVENT);
        break;
    default:
        break;
    }
}

int32_t dsp_before_after(const char *word)
{
    if (same_word(word, "after"))
        return 0;
    if (!same_word(word, "before"))
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "ACTIVATE", "BEFORE");
    return 1;
}

void dsp_act_column(int32_t val, void *table, void *column)
{
    act_add(ACT_COLUMN, section_number(), val, static_cast<ACT_ELEM *>(table));
    act_add(ACT_COLUMN, section_number(), val, static_cast<ACT_ELEM *>(column));
    set_kind(KIND_COLUMN);
}

void dsp_act_word(const char *word, const char *number, int32_t options)
{
    if (same_prefix(word, "frskey")) {
        const int32_t key = key_number(word, number);
        if (key == 0 && std::strcmp(word + 6, "0") != 0 && (number == nullptr || std::strcmp(number, "0") != 0)) {
            er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "ACTIVATE", "FRSKEY1");
            dsp_act(ACT_FRSKEY, 1, nullptr);
            return;
        }
        dsp_act(ACT_FRSKEY, key, nullptr);
        return;
    }
    const bool timeout = same_word(word, "timeout");
    const bool event = same_word(word, "dbevent");
    if (number == nullptr && (timeout || event)) {
        if (options != 0)
            er_write(E_EQ0309_ACT_NO_OPTIONS, EQ_ERROR, 1, word);
        if (event && in_submenu())
            er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, "ACTIVATE DBEVENT", "DISPLAY");
        dsp_act(timeout ? ACT_TIMEOUT : ACT_DBEVENT, 0, nullptr);
        return;
    }
    if (std::strlen(word) >= 8 && same_prefix(word, "control_")) {
        er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, "ACTIVATE", "COMMAND");
        return;
    }
    er_write(E_EQ0301_ACT_TYPE, EQ_ERROR, 1, word);
}

void dsp_act_key_variable(const char *word)
{
    ref_single_value();
    act_frskeyvar(word, gr->gr_id, gr_unresolved() ? T_INT : gr->gr_type, gr->gr_sym);
}

void dsp_act_key_end() { dsp_act(ACT_FRSKEY, 1, nullptr); }

void dsp_act_command() { er_write(E_EQ0076_NOT_SUPPORTED, EQ_ERROR, 1, "ACTIVATE COMMAND"); }

ACT_ELEM *dsp_act_host()
{
    ref_single_value();
    if (gr_unresolved())
        return act_name(gr->gr_id);
    if (!gr_character()) {
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
        return act_name(gr->gr_id);
    }
    return act_namevar(gr->gr_sym, gr->gr_id);
}

void dsp_act_option_host(const char *word)
{
    ref_single_value();
    int32_t type = gr->gr_type;
    if (gr_unresolved())
        type = same_prefix(word, "expl") ? T_CHAR : T_INT;
    else if (type == T_VARCHAR)
        type = T_CHAR;
    if (type != T_CHAR && type != T_INT) {
        er_write(E_EQ0060_BAD_VARIABLE_TYPE, EQ_ERROR, 1, gr->gr_id);
        return;
    }
    act_option(1, word, gr->gr_id, type, gr->gr_sym);
}

// ---- SUBMENU and FORMDATA ----

void dsp_submenu_head()
{
    const int16_t saved = lbl_labels.counters[LBL_FORM].current;
    const int32_t label = lbl_next(LBL_FORM);
    gen_goto(1, LABEL_MENU, label);
    gen_label(LABEL_LOOP, label);
    arg_int_add(0);
    gen_call(ZRRUNMU);
    open_block(BlockKind::Submenu, label, saved);
    act_open();
}

void dsp_submenu_end()
{
    const OpenBlock *block = current();
    if (block == nullptr)
        return;
    const int32_t label = block->label;
    end_sections(*block);
    gen_goto(1, LABEL_END, label);
    gen_label(LABEL_MENU, label);
    gen_call(ZRMUONLY);
    act_close(label);
    gen_goto(1, LABEL_LOOP, label);
    gen_label(LABEL_END, label);
    close_block();
}

void dsp_formdata_head()
{
    const int16_t saved = lbl_labels.counters[LBL_FORM].current;
    const int32_t label = lbl_next(LBL_FORM);
    arg_str_add(ARG_CHAR, "Names");
    gen_if_goto(ZRDISPFRM, C_EQ, 0, LABEL_END, label);
    blocks.push_back({BlockKind::Formdata, label, 0, 0, false, lbl_labels.counters[LBL_INTR], saved});
    pending_mode = LBLmACTIVATE;
    pending_kind = 0;
}

void dsp_formdata_loop() { gen_loop(0, ZRFNAMES, C_NOTEQ, 0); }

void dsp_formdata_end()
{
    const OpenBlock *block = current();
    if (block == nullptr)
        return;
    gen_loop(1, ZRFNAMES, 0, 0);
    gen_label(LABEL_END, block->label);
    gen_call(ZRENDFRM);
    close_block();
}

// ---- BEGIN and END ----

void dsp_block_word(const char *word)
{
    gr_prefix_check((DML_FRS | DML_SQL) & DML_KINDS, "FRS", word);
}

void dsp_block_begin()
{
    lbl_enter_block();
    lbl_set_mode(pending_mode);
    lbl_set_adj(-1, pending_kind);
    pending_mode = 0;
    pending_kind = 0;
    gr->gr_flag &= ~GR_F_QUERY;
}

void dsp_block_end() { lbl_exit_block(); }

// ---- Leaving and resuming ----

void dsp_breakdisplay()
{
    const int32_t level = leave_to(LBLmDISPLAY);
    if (level < 0) {
        no_block("DISPLAY");
        return;
    }
    gen_goto(0, LABEL_END, lbl_value(LBLmDISPLAY, level));
}

void dsp_enddisplay()
{
    const int32_t level = leave_to(LBLmDISPLAY);
    if (level < 0) {
        no_block("DISPLAY");
        return;
    }
    const int32_t label = lbl_value(LBLmDISPLAY, level);
    for (OpenBlock &block : blocks)
        if (block.label == label && block.kind != BlockKind::Formdata)
            block.final_used = true;
    gen_goto(0, LABEL_FINAL, label);
}

void dsp_endloop()
{
    const int32_t level = leave_to(LBLmACTIVATE | LBLmTBDATA | LBLmTBUNLD);
    if (level < 0) {
        no_block("DISPLAY");
        return;
    }
    if (lbl_mode(level) == LBLmACTIVATE) {
        gen_goto(0, LABEL_END, lbl_value(LBLmACTIVATE, level));
        return;
    }
    lbl_use(LBL_TBL);
    gen_goto(0, LABEL_TABLE_END, lbl_value(LBLmTBDATA, level));
}

void dsp_enddata(const char *word)
{
    statement_word = word;
    gr_statement_start(GR_K_FORMS, "frs", word);
    const int32_t level = leave_to(LBLmACTIVATE);
    if (level < 0) {
        er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, word, "FORMDATA");
        return;
    }
    gen_goto(0, LABEL_END, lbl_value(LBLmACTIVATE, level));
}

void dsp_resume(const char *variant)
{
    resume_variant = variant != nullptr ? variant : "";
    if (variant == nullptr)
        return;
    const int32_t display = lbl_find(LBLmDISPLAY, 0);
    const int32_t menu_or_display = lbl_find(LBLmDISPLAY | LBLmFORM, 0);
    const bool submenu = menu_or_display >= 0 && lbl_mode(menu_or_display) == LBLmFORM;
    if (same_word(variant, "next")) {
        if (display >= 0 && lbl_adj(display) == KIND_TIMEOUT)
            er_write(E_EQ0307_RESUME_NEXT, EQ_WARN, 1, "TIMEOUT");
        gen_call(ZRRESNEXT);
    } else if (same_word(variant, "field")) {
        gen_call(ZRRESFLD);
    } else if (same_word(variant, "column")) {
        gen_call(ZRRESCOL);
    } else if (same_word(variant, "entry")) {
        if (submenu)
            er_write(E_EQ0058_NO_SELECT_LOOP, EQ_WARN, 2, "RESUME ENTRY", "DISPLAY");
        gen_call(ZRFRRERESENTRY);
    } else if (same_word(variant, "nextfield") || same_word(variant, "previousfield")) {
        const bool next = same_word(variant, "nextfield");
        if (submenu)
            er_write(E_EQ0058_NO_SELECT_LOOP, EQ_WARN, 2, next ? "RESUME NEXTFIELD" : "RESUME PREVIOUSFIELD",
                     "DISPLAY");
        arg_int_add(next ? 0 : 1);
        gen_call(ZRFRGOTOFLD);
    } else {
        if (!same_word(variant, "menu"))
            er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, variant, "RESUME", "MENU");
        if (submenu)
            er_write(E_EQ0058_NO_SELECT_LOOP, EQ_ERROR, 2, "RESUME MENU", "DISPLAY");
        gen_call(ZRRESMU);
    }
}

void dsp_resume_end()
{
    const int32_t target = lbl_find(LBLmDISPLAY, 0);
    if (target < 0) {
        no_block("DISPLAY");
        return;
    }
    if (!resume_variant.empty() && lbl_adj(target) == KIND_DBEVENT) {
        er_write(E_EQ0310_RESUME_EVENT, EQ_ERROR, 2, resume_variant.c_str(), "DBEVENT");
        return;
    }
    const int32_t level = leave_to(LBLmDISPLAY);
    gen_goto(0, LABEL_LOOP, lbl_value(LBLmDISPLAY, level));
}

void dsp_validate(const char *field)
{
    const int32_t call = field != nullptr ? ZRVALFLD : ZRCHKFRM;
    gen_if(0, call, C_EQ, 0);
    dsp_jump_to_loop();
    gen_if(1, call, 0, 0);
}

void dsp_jump_to_loop()
{
    const int32_t level = leave_to(LBLmDISPLAY);
    if (level < 0)
        no_block("DISPLAY");
    else
        gen_goto(1, LABEL_LOOP, lbl_value(LBLmDISPLAY, level));
}

void dsp_next_block(int32_t mode)
{
    pending_mode = mode;
    pending_kind = 0;
}

// INQUIRE_FRS and SET_FRS: the statement record, the tables of object
// words, constant words, key words and display modes, and the steps that
// check each word of a statement against them and write the object
// selection (ZRiqset, or ZRinqset for the obsolete form) and one call per
// item (ZRiqfsio, ZRstfsio, or ZRFRsaSetAttrio for a row's attributes).
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <forms_codes.h>
#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "pools.h"
#include "scan/scanner.h"
#include "statements/forms_vocabulary.h"

// Turns one INQUIRE_FRS, SET_FRS or row-attribute clause into run-time calls, one grammar step at
// a time. The steps share the frs record: frs_inqset clears it, frs_object and frs_parentname fill
// it, and frs_open checks the name count and writes the block that frs_close ends. For an inquiry,
// frs_inqvar must come before frs_item, which writes the call; otherwise frs_item pushes its part
// first and frs_setvalue adds the value and writes the call. An error in the object part sets
// frs.err, which silences the later steps, while a bad item is reported and still gets filler
// arguments.
FRS_STATE frs{};

namespace {
// The selection block written by frs_open, until frs_close ends it.
bool selection_open = false;
}  // namespace

// Object bits of the constants' objects.
namespace {
// One bit for each kind of object. A constant lists the kinds it applies to by OR-ing these bits,
// and frsck_constant ANDs that set with the bit of the chosen object, so a new kind needs a bit of
// its own.
constexpr int32_t kField = 0x1;
constexpr int32_t kForm = 0x2;
constexpr int32_t kTable = 0x4;
constexpr int32_t kColumn = 0x8;
constexpr int32_t kFrs = 0x10;
constexpr int32_t kRow = 0x20;
constexpr int32_t kRowColumn = 0x40;
constexpr int32_t kMenu = 0x80;
// The four kinds that display attributes such as reverse, blink and color apply to; form, table,
// frs and menu are left out.
constexpr int32_t kCells = kField | kColumn | kRow | kRowColumn;
constexpr int32_t kFieldOrColumn = kField | kColumn;

// Short names for the columns of frs_constants. NO belongs in the set_type column and NONE in the
// argument column; both are 0, so the compiler does not notice if they are exchanged.
constexpr int32_t I = T_INT;
constexpr int32_t C = T_CHAR;
constexpr int32_t NO = FRS_NOT_SET;
constexpr int32_t NONE = FRS_ARG_NONE;
constexpr int32_t REQ = FRS_ARG_REQUIRED;
constexpr int32_t OPT = FRS_ARG_OPTIONAL;
}  // namespace

// The names column is the exact count of parent names for the current form. With old_form set, a
// higher count selects the obsolete call instead of an error: "field" with one name is current,
// with two or three it is obsolete. "form" and "frame" share code and bit and differ only in the
// word shown in messages.
const FRS_OBJECT frs_objects[FRS_OBJECT_ROWS] = {
    {"field", FRS_OBJ_FIELD, 1, kField, 1},
    {"form", FRS_OBJ_FORM, 0, kForm, 1},
    {"frame", FRS_OBJ_FORM, 0, kForm, 1},
    {"table", FRS_OBJ_TABLE, 1, kTable, 1},
    {"column", FRS_OBJ_COLUMN, 2, kColumn, 1},
    {"frs", FRS_OBJ_FRS, 0, kFrs, 0},
    {"row", FRS_OBJ_ROW, 2, kRow, 0},
    {"row_column", FRS_OBJ_ROW_COLUMN, 2, kRowColumn, 0},
    {"menu", FRS_OBJ_MENU, 1, kMenu, 0},
};

// FRS_CONSTANT_ROWS has to equal the number of rows: an extra row does not compile, but a missing
// one leaves a zeroed row whose null word find_word would hand to same_word. The two placeholder
// codes and the map and label rows must stay FRS_ARG_REQUIRED, because frsck_constant reads their
// argument without testing it for null.
const FRS_CONSTANT frs_constants[FRS_CONSTANT_ROWS] = {
    {"terminal", FRS_ATTR_TERMINAL, C, NO, NONE, kFrs},
    {"errorno", FRS_ATTR_ERRORNO, I, NO, NONE, kFrs},
    {"errortext", FRS_ATTR_ERRORTEXT, C, NO, NONE, kFrs},
    {"validate", FRS_CODE_VALIDATE, I, I, REQ, kFrs},
    {"activate", FRS_CODE_ACTIVATE, I, I, REQ, kFrs},
    {"menumap", FRS_ATTR_MENUMAP, I, I, NONE, kFrs},
    {"mapfile", FRS_ATTR_MAPFILE, C, C, NONE, kFrs},
    {"pcstyle", FRS_ATTR_PCSTYLE, I, I, NONE, kFrs},
    {"statusline", FRS_ATTR_STATUSLINE, I, I, NONE, kFrs},
    {"map", FRS_ATTR_MAP, C, FRS_KEY_NAME, REQ, kFrs},
    {"label", FRS_ATTR_LABEL, C, C, REQ, kFrs},
    {"command", FRS_ATTR_COMMAND, I, NO, NONE, kFrs},
    {"timeout", FRS_ATTR_TIMEOUT, I, I, NONE, kFrs},
    {"normal", FRS_ATTR_NORMAL, I, I, OPT, kCells},
    {"reverse", FRS_ATTR_REVERSE, I, I, OPT, kCells},
    {"blink", FRS_ATTR_BLINK, I, I, OPT, kCells},
    {"underline", FRS_ATTR_UNDERLINE, I, I, OPT, kCells},
    {"intensity", FRS_ATTR_INTENSITY, I, I, OPT, kCells},
    {"color", FRS_ATTR_COLOR, I, I, OPT, kCells},
    {"colour", FRS_ATTR_COLOR, I, I, OPT, kCells},
    {"change", FRS_ATTR_CHANGE, I, I, OPT, kField | kForm | kRow | kRowColumn},
    {"mode", FRS_ATTR_MODE, C, C, OPT, kField | kForm | kTable | kColumn},
    {"name", FRS_ATTR_NAME, C, NO, OPT, kField | kForm | kTable | kColumn},
    {"field", FRS_ATTR_FIELD, C, NO, OPT, kForm},
    {"number", FRS_ATTR_NUMBER, I, NO, OPT, kFieldOrColumn},
    {"length", FRS_ATTR_LENGTH, I, NO, OPT, kFieldOrColumn},
    {"type", FRS_ATTR_TYPE, I, NO, OPT, kFieldOrColumn},
    {"datatype", FRS_ATTR_DATATYPE, I, NO, OPT, kFieldOrColumn},
    {"format", FRS_ATTR_FORMAT, C, C, OPT, kFieldOrColumn},
    {"valid", FRS_ATTR_VALID, C, NO, OPT, kFieldOrColumn},
    {"table", FRS_ATTR_TABLE, I, NO, OPT, kField},
    {"rowno", FRS_ATTR_ROWNO, I, NO, OPT, kTable},
    {"maxrow", FRS_ATTR_MAXROW, I, NO, OPT, kTable},
    {"lastrow", FRS_ATTR_LASTROW, I, NO, OPT, kTable},
    {"datarows", FRS_ATTR_DATAROWS, I, NO, OPT, kTable},
    {"maxcol", FRS_ATTR_MAXCOL, I, NO, OPT, kTable},
    {"column", FRS_ATTR_COLUMN, C, NO, OPT, kTable},
    {"startrow", FRS_ATTR_STARTROW, I, NO, OPT, kField | kRow},
    {"startcolumn", FRS_ATTR_STARTCOLUMN, I, NO, OPT, kField | kRow},
    {"rows", FRS_ATTR_ROWS, I, NO, OPT, kField | kForm | kColumn | kFrs},
    {"columns", FRS_ATTR_COLUMNS, I, NO, OPT, kField | kForm | kColumn | kFrs},
    {"cursorrow", FRS_ATTR_CURSORROW, I, NO, OPT, kFrs},
    {"cursorcolumn", FRS_ATTR_CURSORCOLUMN, I, NO, OPT, kFrs},
    {"displayonly", FRS_ATTR_DISPLAYONLY, I, I, OPT, kFieldOrColumn},
    {"invisible", FRS_ATTR_INVISIBLE, I, I, OPT, kFieldOrColumn},
    {"shell", FRS_ATTR_SHELL, I, I, NONE, kFrs},
    {"last_frskey", FRS_ATTR_LAST_FRSKEY, I, NO, NONE, kFrs},
    {"editor", FRS_ATTR_EDITOR, I, I, NONE, kFrs},
    {"derived", FRS_ATTR_DERIVED, I, NO, OPT, kFieldOrColumn},
    {"derivation_string", FRS_ATTR_DERIVATION_STRING, C, NO, OPT, kFieldOrColumn},
    {"getmessages", FRS_ATTR_GETMESSAGES, I, I, NONE, kFrs},
    {"rename", FRS_ATTR_RENAME, C, C, REQ, kMenu},
    {"active", FRS_ATTR_ACTIVE, I, I, REQ, kMenu},
    {"exists", FRS_ATTR_EXISTS, I, NO, REQ, kField | kForm | kColumn},
    {"outofdatamessage", FRS_ATTR_OUTOFDATAMESSAGE, I, I, NONE, kFrs},
    {"decimal_precision", FRS_ATTR_DECIMAL_PRECISION, I, I, REQ, kFieldOrColumn},
    {"decimal_scale", FRS_ATTR_DECIMAL_SCALE, I, I, REQ, kFieldOrColumn},
    {"decimal_format", FRS_ATTR_DECIMAL_FORMAT, I, I, REQ, kFieldOrColumn},
    {"inputmasking", FRS_ATTR_INPUTMASKING, I, I, REQ, kFieldOrColumn},
};

// Key words accepted as the argument of map and label. Plain "menu" is found here, while "menu"
// followed by more characters is handled earlier in key_argument as a numbered menu key.
const FRS_WORD frs_keynames[FRS_KEYNAME_ROWS] = {
    {"nextfield", FRS_KEY_NEXTFIELD},     {"previousfield", FRS_KEY_PREVIOUSFIELD},
    {"nextword", FRS_KEY_NEXTWORD},       {"previousword", FRS_KEY_PREVIOUSWORD},
    {"mode", FRS_KEY_MODE},               {"redraw", FRS_KEY_REDRAW},
    {"deletechar", FRS_KEY_DELETECHAR},   {"rubout", FRS_KEY_RUBOUT},
    {"editor", FRS_KEY_EDITOR},           {"leftchar", FRS_KEY_LEFTCHAR},
    {"rightchar", FRS_KEY_RIGHTCHAR},     {"downline", FRS_KEY_DOWNLINE},
    {"upline", FRS_KEY_UPLINE},           {"newrow", FRS_KEY_NEWROW},
    {"clear", FRS_KEY_CLEAR},             {"clearrest", FRS_KEY_CLEARREST},
    {"menu", FRS_KEY_MENU},               {"scrollup", FRS_KEY_SCROLLUP},
    {"scrolldown", FRS_KEY_SCROLLDOWN},   {"scrollleft", FRS_KEY_SCROLLLEFT},
    {"scrollright", FRS_KEY_SCROLLRIGHT}, {"duplicate", FRS_KEY_DUPLICATE},
    {"printscreen", FRS_KEY_PRINTSCREEN}, {"nextitem", FRS_KEY_NEXTITEM},
    {"shell", FRS_KEY_SHELL},
};

// Each word replaces the FRS_CODE_VALIDATE placeholder with an attribute code of its own. The
// numbered frskey words are not listed, since frsck_constant tries them before this table.
const FRS_WORD frs_validate[FRS_VALIDATE_ROWS] = {
    {"nextfield", FRS_ATTR_VALIDATE_NEXTFIELD}, {"previousfield", FRS_ATTR_VALIDATE_PREVIOUSFIELD},
    {"menu", FRS_ATTR_VALIDATE_MENU},           {"keys", FRS_ATTR_VALIDATE_KEYS},
    {"menuitem", FRS_ATTR_VALIDATE_MENUITEM},
};

// Replaces the FRS_CODE_ACTIVATE placeholder in the same way, but with no frskey form: validate
// accepts "frskey5", activate reports it as a bad argument.
const FRS_WORD frs_activate[FRS_ACTIVATE_ROWS] = {
    {"nextfield", FRS_ATTR_ACTIVATE_NEXTFIELD}, {"previousfield", FRS_ATTR_ACTIVATE_PREVIOUSFIELD},
    {"menu", FRS_ATTR_ACTIVATE_MENU},           {"menuitem", FRS_ATTR_ACTIVATE_MENUITEM},
    {"keys", FRS_ATTR_ACTIVATE_KEYS},           {"before", FRS_ATTR_ACTIVATE_BEFORE},
};

// Key words for the value given to map, as opposed to its argument; frsck_valmap looks here once
// the "control" and "pf" prefixes are ruled out.
const FRS_WORD frs_arrowkeys[FRS_ARROWKEY_ROWS] = {
    {"uparrow", FRS_KEY_UPARROW},
    {"downarrow", FRS_KEY_DOWNARROW},
    {"rightarrow", FRS_KEY_RIGHTARROW},
    {"leftarrow", FRS_KEY_LEFTARROW},
};

// The four first letters must stay distinct, because frs_modearg passes on only that letter.
const char *const frs_modes[FRS_MODE_ROWS] = {"read", "update", "fill", "query"};

// The control keys after "control": the letters, then esc and del.
const FRS_WORD frs_controlkeys[FRS_CONTROLKEY_ROWS] = {
    {"a", FRS_KEY_CONTROL_BASE + 0},
    {"b", FRS_KEY_CONTROL_BASE + 1},
    {"c", FRS_KEY_CONTROL_BASE + 2},
    {"d", FRS_KEY_CONTROL_BASE + 3},
    {"e", FRS_KEY_CONTROL_BASE + 4},
    {"f", FRS_KEY_CONTROL_BASE + 5},
    {"g", FRS_KEY_CONTROL_BASE + 6},
    {"h", FRS_KEY_CONTROL_BASE + 7},
    {"i", FRS_KEY_CONTROL_BASE + 8},
    {"j", FRS_KEY_CONTROL_BASE + 9},
    {"k", FRS_KEY_CONTROL_BASE + 10},
    {"l", FRS_KEY_CONTROL_BASE + 11},
    {"m", FRS_KEY_CONTROL_BASE + 12},
    {"n", FRS_KEY_CONTROL_BASE + 13},
    {"o", FRS_KEY_CONTROL_BASE + 14},
    {"p", FRS_KEY_CONTROL_BASE + 15},
    {"q", FRS_KEY_CONTROL_BASE + 16},
    {"r", FRS_KEY_CONTROL_BASE + 17},
    {"s", FRS_KEY_CONTROL_BASE + 18},
    {"t", FRS_KEY_CONTROL_BASE + 19},
    {"u", FRS_KEY_CONTROL_BASE + 20},
    {"v", FRS_KEY_CONTROL_BASE + 21},
    {"w", FRS_KEY_CONTROL_BASE + 22},
    {"x", FRS_KEY_CONTROL_BASE + 23},
    {"y", FRS_KEY_CONTROL_BASE + 24},
    {"z", FRS_KEY_CONTROL_BASE + 25},
    {"esc", FRS_KEY_CONTROL_ESC},
    {"del", FRS_KEY_CONTROL_DEL},
};

namespace {

// The row count is deduced from the array, so any table whose rows have a word member can be
// searched. The result points into the table itself and therefore stays valid when it is kept in
// frs.
template <typename Row, int32_t N>
const Row *find_word(const Row (&table)[N], const char *word)
{
    // The scan is linear and the first match wins, so a duplicate word further down would never be
    // reached.
    for (const Row &row : table)
        if (same_word(word, row.word))
            return &row;
    return nullptr;
}


// The number written after a prefix of `skip` characters; -1 when the rest
// is not a plain digit string (or is too long to be a key number).
int32_t number_after(const char *word, std::size_t skip)
{
    // The caller must already have matched a prefix of skip characters; otherwise this would point
    // past the end of the word.
    const char *digits = word + skip;
    const std::size_t n = std::strlen(digits);
    // At most four digits are let through, so the largest result is 9999 and the conversion cannot
    // overflow. An empty rest, as in a bare "frskey", also counts as no number.
    if (n == 0 || n > 4)
        return -1;
    // Signs, blanks and letters are refused here, since strtol would accept a leading sign or
    // blank and stop quietly at a letter: "12a" gives -1, not 12.
    for (const char *c = digits; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return -1;
    // Base 10 is explicit, so leading zeros do not mean octal: "010" gives 10.
    return static_cast<int32_t>(std::strtol(digits, nullptr, 10));
}

std::string as_text(int32_t n) { return std::to_string(n); }

// A name as its variable, or its text as a string constant.
void push_name(const FRS_NAME &name)
{
    // A null text with no symbol is passed on as a null string argument; frs_item relies on this
    // for an item without an argument.
    if (name.sym != nullptr)
        arg_var_add(name.sym, name.text);
    else
        arg_str_add(ARG_CHAR, name.text);
}

// An integer as its variable, or its text as written.
void push_number(const char *text, SYM *sym)
{
    if (sym != nullptr)
        arg_var_add(sym, text);
    else
        arg_str_add(ARG_INT, text);
}

// The indicator of a value: its variable, or the integer 0.
void push_indicator(const char *text, SYM *sym)
{
    if (sym != nullptr)
        arg_var_add(sym, text);
    else
        arg_int_add(0);
}

bool is_row_object() { return frs.obj != nullptr && (frs.obj->code == FRS_OBJ_ROW || frs.obj->code == FRS_OBJ_ROW_COLUMN); }

// The key code of a map or label argument, or -1 after its error.
int32_t key_argument(const char *constant, const char *argument)
{
    // frsck_key has three outcomes: a positive key number, -1 for a frskey word with a bad number,
    // and 0 for any other word, which goes on to the tests below. For example, "frskey5" gives
    // FRS_KEY_FRSKEY_BASE + 5.
    if (const int32_t n = frsck_key(argument); n > 0)
        return FRS_KEY_FRSKEY_BASE + n;
    else if (n < 0) {
        er_write(E_EQ0157_FRS_KEY_NUMBER, EQ_ERROR, 2, "FRSKEY", "40");
        return -1;
    }
    // The length test keeps the bare word "menu" for the key table. "menu3" gives
    // FRS_KEY_MENU_BASE + 3, while "menuitem" has no digits after the prefix and is reported as a
    // bad menu number.
    if (same_prefix(argument, "menu") && std::strlen(argument) > 4) {
        const int32_t n = number_after(argument, 4);
        if (n < 1 || n > FRS_KEY_MENU_MAX) {
            er_write(E_EQ0157_FRS_KEY_NUMBER, EQ_ERROR, 2, "MENU", "25");
            return -1;
        }
        return FRS_KEY_MENU_BASE + n;
    }
    if (const FRS_WORD *key = find_word(frs_keynames, argument); key != nullptr)
        return key->value;
    er_write(E_EQ0152_FRS_ARGUMENT, EQ_ERROR, 2, constant, argument);
    return -1;
}

}  // namespace

int32_t frs_inqset(int32_t mode)
{
    // Clears what an earlier statement left, including err and old. selection_open lies outside
    // the record and is not reset here, so a block still open stays known to frs_close.
    frs = FRS_STATE{};
    frs.mode = mode;
    return mode;
}

void frs_object(const char *word)
{
    const FRS_OBJECT *object = find_word(frs_objects, word);
    if (object == nullptr) {
        er_write(E_EQ0151_FRS_WORD, EQ_ERROR, 1, word);
        // Leaves frs.obj null. The later steps test err before they use obj, so this flag is what
        // keeps them from following the null pointer.
        frs.err = 1;
        return;
    }
    frs.obj = object;
    // Row "0" is the default that frs_open pushes unless frs_parentname reads a row number.
    frs.row = {"0", nullptr};
}

void frs_parentname(const char *text, int32_t type, SYM *sym)
{
    if (frs.err != 0)
        return;
    if (type == T_INT) {
        // An integer is a row number only for row and row_column, and only once both parent names
        // are in. After "row" with a form and a table name, 3 becomes the row and does not count
        // as a name.
        if (is_row_object() && frs.args == frs.obj->names) {
            frs.row = {text, sym};
            return;
        }
        er_write(E_EQ0066_BAD_DOLLAR_NAME, EQ_ERROR, 1, text);
        // The bad name is still stored, as plain text without its variable, so the count checked
        // in frs_open comes out right and no second error follows.
        sym = nullptr;
    }
    // pnames has three places, so a fourth name must stop here before it is stored; it also fails
    // the whole object part.
    if (frs.args >= 3) {
        frs.err = 1;
        er_write(E_EQ0155_FRS_NAMES, EQ_ERROR, 1, "3");
        return;
    }
    frs.pnames[frs.args++] = {text, sym};
}

void frs_open()
{
    if (frs.err != 0)
        return;
    const FRS_OBJECT &object = *frs.obj;
    // Obsolete form: the object goes out as its word, followed by all the names, with no row
    // number. "column" takes two names, so it gets here only with three.
    if (frs.args > object.names && object.old_form != 0) {
        arg_str_add(ARG_CHAR, object.word);
        for (int32_t i = 0; i < frs.args; ++i)
            push_name(frs.pnames[i]);
        gen_if(0, ZRINQSET, C_NOTEQ, 0);
        selection_open = true;
        // Remembered so that frs_close ends the block with the same call number that opened it.
        frs.old = 1;
        sc_push_back('-');
        return;
    }
    // Too few names is an error for each object; too many gets here only for frs, row, row_column
    // and menu, which have no obsolete form.
    if (frs.args != object.names) {
        er_write(E_EQ0158_FRS_NAME_COUNT, EQ_ERROR, 2, object.word, as_text(object.names).c_str());
        frs.err = 1;
        return;
    }
    // The order of arguments is object code, row number, then parent names. The row is pushed even
    // for objects without rows, as the "0" set by frs_object.
    arg_int_add(object.code);
    push_number(frs.row.text, frs.row.sym);
    for (int32_t i = 0; i < frs.args; ++i)
        push_name(frs.pnames[i]);
    gen_if(0, ZRIQSET, C_NOTEQ, 0);
    selection_open = true;
}

// Keeps the receiving variable's text and type so that frsck_constant can compare the type with
// the constant's inquire_type and name the variable in its message.
void frs_iqsave(const char *text, int32_t type) { frs.var = {text, type}; }

void frs_inqvar(const char *text, int32_t type, SYM *sym, const char *indtext, SYM *indsym)
{
    if (frs.err != 0)
        return;
    frs_iqsave(text, type);
    // The indicator goes before the variable, and both go before the code and argument that
    // frs_item adds.
    push_indicator(indtext, indsym);
    if (sym != nullptr)
        arg_var_add(sym, text);
    else
        arg_str_add(ARG_RAW, text);
}

int32_t frsck_constant(const char *word, const char *argument, int32_t argtype, int32_t isvar, int32_t *number)
{
    *number = -1;
    // This test also protects the use of frs.obj below, which is null after an unknown object
    // word.
    if (frs.err != 0)
        return -1;
    frs.consterr = 0;
    const FRS_CONSTANT *constant = find_word(frs_constants, word);
    int32_t code = -1;
    bool failed = true;
    // The tests run from the general to the particular and stop at the first failure, so an item
    // gets one message. The last branch can rely on the constant being known, allowed for this
    // object, and having its required argument.
    if (constant == nullptr) {
        er_write(E_EQ0151_FRS_WORD, EQ_ERROR, 1, word);
    } else if (frs.mode != FRS_INQUIRE && constant->set_type == FRS_NOT_SET) {
        // Applies to row attributes as well as SET_FRS, since both give the constant a value.
        er_write(E_EQ0156_FRS_NOT_SET, EQ_ERROR, 1, word);
    } else if ((constant->objects & frs.obj->bit) == 0) {
        er_write(E_EQ0159_FRS_OBJECT, EQ_ERROR, 2, word, frs.obj->word);
    } else if (argument != nullptr && constant->argument == FRS_ARG_NONE) {
        // An integer argument makes sense only for row and row_column, where it is a row number;
        // elsewhere the message depends on whether a variable or a literal was written.
        er_write(E_EQ0154_NO_OBJECT, EQ_ERROR, 1, word);
    } else if (argument != nullptr && argtype == T_INT && !is_row_object()) {
        er_write(isvar != 0 ? E_EQ0067_NOT_CHARACTER : E_EQ0066_BAD_DOLLAR_NAME, EQ_ERROR, 1, argument);
    } else if (argument == nullptr && constant->argument == FRS_ARG_REQUIRED) {
        er_write(E_EQ0153_NEEDS_OBJECT, EQ_ERROR, 1, word);
    } else {
        failed = false;
        // May still be a placeholder, which the validate and activate branches below replace with
        // a real attribute code.
        code = constant->code;
        if (code == FRS_ATTR_MAP || code == FRS_ATTR_LABEL) {
            *number = key_argument(word, argument);
            failed = *number < 0;
        } else if (code == FRS_CODE_VALIDATE) {
            // For "frskey7" the code becomes FRS_ATTR_VALIDATE_FRSKEY and the key travels
            // separately in number; the other validate words have a code of their own and leave
            // number at -1.
            if (const int32_t n = frsck_key(argument); n > 0) {
                code = FRS_ATTR_VALIDATE_FRSKEY;
                *number = FRS_KEY_FRSKEY_BASE + n;
            } else if (n < 0) {
                er_write(E_EQ0157_FRS_KEY_NUMBER, EQ_ERROR, 2, "FRSKEY", "40");
                failed = true;
            } else if (const FRS_WORD *row = find_word(frs_validate, argument); row != nullptr) {
                code = row->value;
            } else {
                er_write(E_EQ0152_FRS_ARGUMENT, EQ_ERROR, 2, word, argument);
                failed = true;
            }
        } else if (code == FRS_CODE_ACTIVATE) {
            if (const FRS_WORD *row = find_word(frs_activate, argument); row != nullptr) {
                code = row->value;
            } else {
                er_write(E_EQ0152_FRS_ARGUMENT, EQ_ERROR, 2, word, argument);
                failed = true;
            }
        }
    }
    // Testing failed first matters, because constant is null for an unknown word. Variables of
    // type T_DBV or T_UNDEF are not compared with the constant's type.
    if (!failed && frs.mode == FRS_INQUIRE && frs.var.type != T_DBV && frs.var.type != T_UNDEF &&
        constant->inquire_type != frs.var.type) {
        er_write(constant->inquire_type == T_INT ? E_EQ0061_NOT_INTEGER_VARIABLE : E_EQ0067_NOT_CHARACTER,
                 EQ_ERROR, 1, frs.var.text != nullptr ? frs.var.text : "");
        failed = true;
    }
    // Hands the constant and its error state to frs_setvalue, which runs after this item. An
    // inquiry has no such step and leaves both fields unset.
    if (frs.mode != FRS_INQUIRE) {
        frs.constant = constant;
        frs.consterr = failed ? 1 : 0;
    }
    // A number of 0 with code -1 sends frs_item down its key branch, which pushes a null string
    // and 0 in place of the faulty argument.
    if (failed) {
        *number = 0;
        return -1;
    }
    return code;
}

void frs_item(const char *word, const char *argument, int32_t argtype, SYM *argsym)
{
    if (frs.err != 0)
        return;
    int32_t number = -1;
    const int32_t code = frsck_constant(word, argument, argtype, argsym != nullptr ? 1 : 0, &number);
    arg_int_add(code);
    // The object argument fills two places, a name and a number. A key code uses the number and
    // leaves the name null.
    if (number >= 0) {
        arg_str_add(ARG_CHAR, nullptr);
        arg_int_add(number);
    } else if (is_row_object() && argument != nullptr && argtype == T_INT) {
        // A row number given with the item also uses the number place, from its variable or its
        // literal text.
        arg_str_add(ARG_CHAR, nullptr);
        push_number(argument, argsym);
    } else {
        push_name({argument, argsym});
        // The call for row attributes takes no number after a name, so the filler 0 is left out in
        // that mode.
        if (frs.mode != FRS_ROW_ATTRIBUTES)
            arg_int_add(0);
    }
    // An inquiry is complete here because its variable was pushed beforehand. In the other modes
    // the arguments wait for frs_setvalue.
    if (frs.mode == FRS_INQUIRE)
        gen_call(ZRIQFSIO);
}

void frs_setvalue(const char *text, int32_t type, SYM *sym, const char *indtext, SYM *indsym)
{
    if (frs.err != 0)
        return;
    // frs_item must have run for this item first. After that, a null constant always comes with
    // consterr set, so the branches below that use constant do not meet a null.
    const FRS_CONSTANT *constant = frs.constant;
    const int32_t set_type = constant != nullptr ? constant->set_type : FRS_NOT_SET;
    const bool passes = type == T_DBV || type == set_type;
    // Each branch pushes exactly two arguments, an indicator and a value, so the call at the end
    // has its full list even after an error.
    if (frs.consterr != 0) {
        arg_int_add(0);
        arg_str_add(ARG_CHAR, text);
    } else if (type == T_UNDEF) {
        // An unresolved variable, reported already: its text, or no key.
        arg_int_add(0);
        if (set_type == FRS_KEY_NAME)
            arg_int_add(0);
        else
            arg_str_add(ARG_CHAR, text);
    } else if (set_type == FRS_KEY_NAME) {
        if (sym != nullptr && (type == T_INT || type == T_CHAR || type == T_DBV)) {
            arg_int_add(0);
            arg_var_add(sym, text);
        } else if (sym != nullptr) {
            er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, text);
            arg_int_add(0);
            arg_int_add(0);
        } else {
            arg_int_add(0);
            // A literal is translated now: "controlb" becomes FRS_KEY_CONTROL_BASE + 1, and an
            // unknown word becomes 0 after its error.
            arg_int_add(frsck_valmap(text));
        }
    } else if (!passes) {
        // Picks the message: the expected type decides between integer and character, and the
        // symbol decides between variable and literal.
        const bool integer = set_type == T_INT;
        if (sym != nullptr)
            er_write(integer ? E_EQ0061_NOT_INTEGER_VARIABLE : E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, text);
        else
            er_write(integer ? E_EQ0059_NOT_INTEGER : E_EQ0066_BAD_DOLLAR_NAME, EQ_ERROR, 1, text);
        arg_int_add(0);
        // Only a literal mode can be checked and shortened here; a mode held in a variable takes
        // the next branch and is passed on as it is.
        arg_str_add(ARG_CHAR, text);
    } else if (constant->code == FRS_ATTR_MODE && sym == nullptr) {
        arg_int_add(0);
        frs_modearg("SET_FRS", text);
    } else if (sym != nullptr) {
        push_indicator(indtext, indsym);
        arg_var_add(sym, text);
    } else {
        arg_int_add(0);
        arg_str_add(type == T_INT ? ARG_INT : ARG_CHAR, text);
    }
    gen_call(frs.mode == FRS_ROW_ATTRIBUTES ? ZRFRSASETATTRIO : ZRSTFSIO);
}

void frs_close()
{
    // An error in the object part is always found before frs_open writes its block, so there is
    // nothing to end in that case. The selection_open test makes a second call harmless.
    if (frs.err != 0 || !selection_open)
        return;
    selection_open = false;
    gen_if(1, frs.old != 0 ? ZRINQSET : ZRIQSET, 0, 0);
}

int32_t frsck_valmap(const char *word)
{
    if (same_prefix(word, "control")) {
        // Skips the seven letters of "control": "controla" looks up "a", "controlesc" looks up
        // "esc". An unknown rest falls through to the general key-name error at the end.
        if (const FRS_WORD *key = find_word(frs_controlkeys, word + 7); key != nullptr)
            return key->value;
    } else if (same_prefix(word, "pf")) {
        // "pf5" gives FRS_KEY_PF_BASE + 5. A bad number returns at once, so it gets the range
        // message and not the key-name one as well.
        const int32_t n = number_after(word, 2);
        if (n >= 1 && n <= FRS_KEY_PF_MAX)
            return FRS_KEY_PF_BASE + n;
        er_write(E_EQ0157_FRS_KEY_NUMBER, EQ_ERROR, 2, "PF key", "40");
        return 0;
    } else if (const FRS_WORD *arrow = find_word(frs_arrowkeys, word); arrow != nullptr) {
        return arrow->value;
    }
    er_write(E_EQ0160_FRS_KEY_NAME, EQ_ERROR, 1, word);
    return 0;
}

const char *frsck_mode(const char *statement, const char *word)
{
    // Returns the table's own spelling, not the caller's word, so frs_modearg takes its letter
    // from a known word.
    for (const char *mode : frs_modes)
        if (same_word(word, mode))
            return mode;
    er_write(E_EQ0069_SOFT_KEYWORD, EQ_ERROR, 3, word, statement, "READ, UPDATE, FILL or QUERY");
    return FRS_MODE_FILL;
}

void frs_modearg(const char *statement, const char *word)
{
    // The mode travels as its first letter.
    const char *mode = frsck_mode(statement, word);
    // "update" travels as "u". The std::string is gone after this statement, so the pointer pushed
    // is the one from gr_save.
    arg_str_add(ARG_CHAR, gr_save(std::string(1, mode[0]).c_str()));
}

int32_t frsck_key(const char *word)
{
    if (!same_prefix(word, "frskey"))
        return 0;
    // Zero has to become -1 here, because a result of 0 tells callers that the word is no frskey
    // at all: "frskey0" and "frskey" give -1, "frskey12" gives 12.
    const int32_t n = number_after(word, 6);
    return n >= 1 && n <= FRS_KEY_FRSKEY_MAX ? n : -1;
}

void frs_dump()
{
    FILE *dump = eq->dumpfile;
    static const char *const modes[] = {"INQ", "SET", "ROW"};
    // A mode outside the table is shown as INQ, so the dump never indexes past the three names.
    const char *mode = frs.mode >= 0 && frs.mode <= 2 ? modes[frs.mode] : "INQ";
    SIfprintf(dump, "FRS:\n");
    SIfprintf(dump, "  mode = %s, err = %d, old = %d, obj = '%s', args = %d\n", mode, static_cast<int>(frs.err),
              static_cast<int>(frs.old), frs.obj != nullptr ? frs.obj->word : "no-obj", static_cast<int>(frs.args));
    SIfprintf(dump, "  row.name = '%s', row.var = 0x%" PRIxPTR "\n", frs.row.text != nullptr ? frs.row.text : "no-row",
              reinterpret_cast<uintptr_t>(frs.row.sym));
    // args cannot exceed 3, as frs_parentname refuses a fourth name, so the loop stays inside
    // pnames.
    for (int32_t i = 0; i < frs.args; ++i)
        SIfprintf(dump, "  pnames[%d] name = '%s', var = 0x%" PRIxPTR "\n", static_cast<int>(i),
                  frs.pnames[i].text != nullptr ? frs.pnames[i].text : "", reinterpret_cast<uintptr_t>(frs.pnames[i].sym));
    SIfprintf(dump, "  const = '%s', consterr = %d\n", frs.constant != nullptr ? frs.constant->word : "no-const",
              static_cast<int>(frs.consterr));
    SIfprintf(dump, "  var.name = '%s', var.type = %d\n", frs.var.text != nullptr ? frs.var.text : "no-var",
              static_cast<int>(frs.var.type));
    SIflush(dump);
}

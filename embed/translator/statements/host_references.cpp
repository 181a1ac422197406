// Host-variable references inside statements: ":name" with members,
// subscripts and pointers, or a host function with its arguments. The path
// is collected token by token while the scanner reads host names without
// keyword lookup, then resolved through the symbol table's field stack
// into the symbol, text and type that the statement rules use; the
// indicator that may follow a variable is kept beside it. In a target or
// value list a structure stands for its members, which the record list
// takes with their indicators.
#include <string>

#include "diagnostics.h"
#include "esql_grammar.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "scan/raw_capture.h"
#include "scan/scanner.h"
#include "statements/records.h"
#include "symbols/identifier_buffers.h"
#include "symbols/symbols.h"

namespace {

constexpr int32_t kWrittenByFunction = -1;

std::string raw_text;
void collect_raw(const char *text) { raw_text += text; }

// The reference being read.
std::string first_name;   // the path's first name
SYM *function = nullptr;  // a host function's entry, when the reference is one

// The host variable that an indicator follows.
struct Saved {
    SYM *sym;
    const char *id;
    int32_t type;
};
Saved main_variable{};

// The indicator being read follows a structure whose members the record
// list holds.
bool indicator_of_members = false;

// Tokens the scanner made of a word.
bool is_word(int32_t token)
{
    return token == TK_NAME || token == TK_FUNCTION_NAME || token == TK_TYPEDEF_NAME || token == TK_STRUCT_TAG ||
           token == TK_ENUM_TAG;
}

// Reads raw text up to `close` at its own nesting level.
const char *raw_up_to(char open, char close)
{
    raw_text.clear();
    const char stop[2] = {close, '\0'};
    raw_capture(collect_raw, RAW_NEST | RAW_NO_STOP, stop, open, close);
    return str_add(nullptr, raw_text.c_str());
}

// An undeclared simple name is declared as an unresolved variable, so that
// it is reported once.
SYM *declare_unresolved(const std::string &name)
{
    SYM *entry = sym_declare(name.c_str(), 0, SY_OUTER_BLOCK, SY_VARIABLE, 0, SY_SPACE_NAMES);
    if (entry != nullptr)
        entry->st_btype = T_UNDEF;
    return entry;
}

// The symbol and type of a path on the field stack.
SYM *resolve_path(const char *text, int32_t written, int32_t &type)
{
    SYM *entry = nullptr;
    if (sym_resolve_fields(&entry, 0, SY_VARIABLE | SY_CONSTANT) != 0) {
        type = T_UNDEF;
        if (sym_fcount() > 1) {
            er_write(E_EQ8D04_NO_MEMBER, EQ_ERROR, 1, text);
            return nullptr;
        }
        er_write(E_EQ0502_UNDECLARED, EQ_ERROR, 2, "C", text);
        return written == 0 ? declare_unresolved(first_name) : nullptr;
    }
    int32_t declared = entry->st_indir;
    type = entry->st_btype;
    if (indicator_of_members) {
        // One level more than written: an array, an element per member;
        // as written: one indicator for all of them.
        if (declared == written + 1)
            rec_ind(0, text, "[%d]", entry);
        else if (declared == written)
            rec_ind(0, text, "", entry);
        else
            er_write(E_EQ8D03_INDIRECTION, EQ_ERROR, 3, text, &declared, &written);
        return entry;
    }
    if (declared != written && entry->st_btype != T_UNDEF && (gr->gr_flag & GR_F_ANY_INDIRECTION) == 0)
        er_write(E_EQ8D03_INDIRECTION, EQ_ERROR, 3, text, &declared, &written);
    return entry;
}

}  // namespace

const char *gr_bracket_text() { return raw_up_to('[', ']'); }

void ref_begin()
{
    sc_hostvar = 1;
    sc_saveptr = nullptr;
    sym_fclear();
    id_free();
    first_name.clear();
    function = nullptr;
}

void ref_name(const char *name)
{
    if (sym_fcount() == 0)
        first_name = name;
    id_add(name);
    sym_fpush(sym_find(name));
}

void ref_text(const char *text) { id_add(text); }

void ref_subscript(const char *text)
{
    id_add("[");
    id_add(text);
    id_add("]");
}

const char *ref_arguments() { return raw_up_to('(', ')'); }

void ref_function(const char *name, const char *arguments)
{
    id_add(name);
    id_add("(");
    id_add(arguments);
    id_add(")");
    function = sym_resolve(nullptr, name, 0, SY_VARIABLE | SY_CONSTANT);
}

int32_t ref_end(int32_t lookahead, int32_t written)
{
    sc_hostvar = 0;
    // A word after the reference was read as a host name; the scanner goes
    // back to its start and reads it again as what it is.
    int32_t again = 0;
    if (is_word(lookahead) && sc_saveptr != nullptr) {
        sc_popscptr();
        again = 1;
    }
    sc_saveptr = nullptr;

    const char *text = gr_save(id_getname());
    id_free();
    int32_t type = T_UNDEF;
    SYM *entry = nullptr;
    if (written == kWrittenByFunction) {
        entry = function;
        if (entry != nullptr)
            type = entry->st_btype;
    } else {
        entry = resolve_path(text, written, type);
    }
    gr->gr_sym = entry;
    gr->gr_id = text;
    gr->gr_type = type;
    return again;
}

void ref_single_value()
{
    if (gr->gr_type == T_STRUCT)
        er_write(E_EQ0057_STRUCTURE_VALUE, EQ_ERROR, 1, gr->gr_id);
}

void ref_indicator_begin()
{
    main_variable = {gr->gr_sym, gr->gr_id, gr->gr_type};
    indicator_of_members = rec_count() > 0;
    ref_begin();
}

void ref_indicator_end()
{
    gr->gr_nlsym = gr->gr_sym;
    gr->gr_nlid = gr->gr_id;
    gr->gr_nltype = gr->gr_type;
    gr->gr_sym = main_variable.sym;
    gr->gr_id = main_variable.id;
    gr->gr_type = main_variable.type;
    indicator_of_members = false;
    const SYM *indicator = gr->gr_nlsym;
    const bool short_integer = gr->gr_nltype == T_INT && indicator != nullptr && indicator->st_dsize == 2;
    if (gr->gr_nltype != T_UNDEF && !short_integer)
        er_write(E_EQ0073_BAD_INDICATOR, EQ_ERROR, 1, gr->gr_nlid);
}

void ref_no_indicator()
{
    gr->gr_nlsym = nullptr;
    gr->gr_nlid = nullptr;
    gr->gr_nltype = T_NONE;
}

void ref_target(int32_t colon)
{
    if (colon == 0)
        er_write(E_EQ0129_NO_COLON, EQ_ERROR, 1, gr->gr_id);
}

int32_t ref_list_entry()
{
    rec_reset(0);
    SYM *variable = gr->gr_sym;
    if (variable == nullptr)
        return 0;
    if (gr->gr_type != T_STRUCT) {
        rec_add(gr->gr_id, variable, gr->gr_type);
        return rec_count();
    }
    for (SYM *member = sym_first_member(variable); member != nullptr; member = sym_next_member(member)) {
        const std::string text = "(" + std::string(gr->gr_id) + ")." + sym_name(member);
        int32_t declared = member->st_indir;
        int32_t written = 0;
        if (member->st_btype == T_STRUCT || (member->st_flags & SY_VARIABLE) == 0)
            er_write(E_EQ0057_STRUCTURE_VALUE, EQ_ERROR, 1, text.c_str());
        else if (declared != 0)
            er_write(E_EQ8D03_INDIRECTION, EQ_ERROR, 3, text.c_str(), &declared, &written);
        rec_add(text.c_str(), member, member->st_btype);
    }
    return rec_count();
}

// The host-language hook of C and C++: the defaults each file group starts
// from (language, extensions, quotes, dialect, second call table, scanner
// and hooks, the debug commands, what each kind of statement adds to the
// framing, the grammar's state), the seeding of the symbol table, the
// classification of the scanner's names (typedef names, tags, host
// functions), the end of a program element, the grammar dump, the start of
// a statement and the integer size of -i. The driver and the grammar call
// it by operation number.
#include <cstdarg>
#include <cstring>

#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "esq_state.h"
#include "grammar_state.h"
#include "pools.h"
#include "scan/scanner.h"
#include "statements/copy_statements.h"
#include "statements/debug_commands.h"
#include "statements/forms_statements.h"
#include "statements/fourgl_statements.h"
#include "symbols/symbols.h"

namespace {

// C and C++ strings never continue past the end of a line, and the
// comment recogniser has nothing to add.
int32_t no_continuation() { return 0; }
int32_t no_comment() { return 0; }

constexpr int32_t kPoolBlock = 255;

// What the kinds of statements add to the framing (GR_KIND_ROUTINES).
constexpr GR_KIND_ROUTINES kKindRoutines[GR_KINDS] = {
    {},
    {},
    {},
    {nullptr, frm_recover},        // GR_K_FORMS
    {copy_handler_end, nullptr},   // GR_K_TEXT: COPY TABLE to or from PROGRAM
    {},
    {},
    {nullptr, fgl_recover},        // GR_K_4GL
};

bool first_defaults = true;

void set_c_defaults()
{
    eq->lang = EQ_C;
    eq->def_in = "sc";
    eq->def_out = "c";
    if (first_defaults) {
        eq->in_ext = "sc";
        eq->out_ext = "c";
        first_defaults = false;
    }
    eq->sql_quote = '\'';
    eq->host_quote = '"';
    eq->quote_esc = '\\';
    dml->dml_lang = DML_ESQL;
    dml->dml_calls = gen_sqlcalls;
    dml->dml_scan = yylex;
    dml->dml_string_continue = no_continuation;
    dml->dml_comment = no_comment;
    dml->dml_flush = db_sqlflush;
    sc_dbgtab = dbg_tab;
    gr_kind_routines = kKindRoutines;
    STR_TABLE *pool = gr->gr_pool;
    *gr = GR_STATE{};
    gr->gr_id = "";
    gr->gr_flag = GR_F_HOST_CODE;
    gr->C_dec = C_DEC_SPECIFIERS;
    gr->gr_pool = pool != nullptr ? pool : str_new(kPoolBlock);
    if (pool != nullptr)
        str_reset(pool, nullptr);
    esq->esq_inc = 0;
}

}  // namespace

int32_t gr_mechanism(int32_t operation, ...)
{
    va_list list;
    va_start(list, operation);
    switch (operation) {
    case 0:
        set_c_defaults();
        break;
    case 1:
        gr_seed_symbols();
        break;
    case 2: {
        const char *name = va_arg(list, const char *);
        int32_t *token = va_arg(list, int32_t *);
        if (name != nullptr && token != nullptr)
            sc_classify_name(name, token);
        break;
    }
    case 3:
        gr_element_end();
        break;
    case 5:
        gr_dump();
        break;
    case 7: {
        const int32_t kind = va_arg(list, int32_t);
        const char *first = va_arg(list, const char *);
        const char *second = va_arg(list, const char *);
        gr_statement_start(kind, first, second);
        break;
    }
    case 9: {
        const char *type = va_arg(list, const char *);
        const int32_t size = va_arg(list, int32_t);
        if (type != nullptr && std::strcmp(type, "int") == 0)
            gr_int_size = size;
        break;
    }
    default:
        break;
    }
    va_end(list);
    return 0;
}

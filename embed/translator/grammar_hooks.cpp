// The host-language hook of C and C++: the defaults each file group starts
// from (language, extensions, quotes, dialect, second call table, scanner
// and hooks), the integer size of -i, and the end of a program element.
// The grammar calls it by operation number.
#include <cstdarg>
#include <cstring>

#include "codegen.h"
#include "esq_state.h"
#include "pools.h"

int32_t gr_int_size = 4;

// Placeholders of later work (see placeholders.cpp).
int32_t yylex(int32_t mode);
void db_sqlflush(int32_t mods);
void gr_seed_symbols();

namespace {

// C and C++ strings never continue past the end of a line, and the
// comment recogniser has nothing to add.
int32_t no_continuation() { return 0; }
int32_t no_comment() { return 0; }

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
    case 3:
        str_switch();
        break;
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

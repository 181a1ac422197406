// The value forms of the run-time statements: a value (a name or string
// sent as a C string, a delimited name in its SQL quoting, a character host
// variable as itself) and a number (an integer constant with its sign, an
// integer host variable as itself), each pushed as the next argument of
// the statement's call, with the errors of a value of the wrong kind.
#include <string>

#include "codegen/arguments.h"
#include "codegen/query_text.h"
#include "diagnostics.h"
#include "grammar_actions.h"
#include "grammar_state.h"

void val_string(const char *text) { arg_str_add(ARG_CHAR, db_convert(text)); }

void val_dq_name(const char *text)
{
    const std::string quoted = std::string("\\\"") + db_convert(text) + "\\\"";
    arg_str_add(ARG_CHAR, gr_save(quoted.c_str()));
}

void val_host()
{
    ref_single_value();
    if (gr_unresolved()) {
        arg_str_add(ARG_RAW, gr->gr_id);
        return;
    }
    if (!gr_character())
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
    arg_var_add(gr->gr_sym, gr->gr_id);
}

void val_integer(const char *sign, const char *digits)
{
    arg_str_add(ARG_INT, gr_save((std::string(sign) + digits).c_str()));
}

void val_not_integer(const char *text)
{
    er_write(E_EQ0059_NOT_INTEGER, EQ_ERROR, 1, text);
    arg_int_add(0);
}

void val_host_integer()
{
    ref_single_value();
    if (gr_unresolved()) {
        arg_str_add(ARG_RAW, gr->gr_id);
        return;
    }
    if (gr->gr_type != T_INT) {
        er_write(E_EQ0061_NOT_INTEGER_VARIABLE, EQ_ERROR, 1, gr->gr_id);
        arg_int_add(0);
        return;
    }
    arg_var_add(gr->gr_sym, gr->gr_id);
}

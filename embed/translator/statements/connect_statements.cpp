// CONNECT and DISCONNECT. CONNECT keeps the arguments of its ZRsqConnect
// call together while the calls of its inner clauses (the connection
// name, the session number, the user) use argument groups of their own;
// its WITH options become ZRsqParms calls after the connect.
// DISCONNECT selects the session to end and ends it.
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"

namespace {

constexpr int32_t kAllSessions = -99;
constexpr int32_t kTextValue = T_CHAR;
constexpr int32_t kIntegerValue = T_INT;
constexpr int32_t kLastParm = 2;

// The WITH options of the CONNECT being read.
int32_t parms_written = 0;

bool dxid_named() { return (gr->gr_flag & (GR_F_HIGHDXID | GR_F_LOWDXID)) != 0; }

// A value given as text: a highdxid or lowdxid wants an integer.
void text_value()
{
    if (dxid_named())
        er_write(E_EQ0079_DXID_PAIR, EQ_ERROR, 0);
}

void null_text() { arg_str_add(ARG_CHAR, nullptr); }

}  // namespace

void conn_start(const char *word)
{
    gr_statement_start(GR_K_CALLS, word, nullptr);
    flag_warn(E_EQ050A_USES_SQLCA, "CONNECT");
    db_sqlinit();
    arg_int_add(GEN_LANGUAGE_C);
}

void conn_group() { arg_sub_start(); }

void conn_as() { gen_call(ZRLQCNCONNAME); }

void conn_session() { gen_call(ZRLQSIDSESSID); }

void conn_user() { gen_call(ZRSQUSER); }

void conn_flag(const char *flag) { arg_str_add(ARG_CHAR, flag); }

void conn_options_word(const char *word) { sql_soft_word(word, "options", "CONNECT"); }

void conn_connect() { gen_call(ZRSQCONNECT); }

void conn_with()
{
    sqmods(SQ_CONNECT_WITH);
    gen_call(ZRSQCONNECT);
    parms_written = 0;
    gr->gr_flag &= ~(GR_F_HIGHDXID | GR_F_LOWDXID);
}

void conn_parm_name(const char *name)
{
    if ((gr->gr_flag & GR_F_HIGHDXID) != 0 && (gr->gr_flag & GR_F_LOWDXID) != 0)
        er_write(E_EQ0079_DXID_PAIR, EQ_ERROR, 0);
    if (same_word(name, "highdxid"))
        gr->gr_flag |= GR_F_HIGHDXID;
    else if (same_word(name, "lowdxid"))
        gr->gr_flag |= GR_F_LOWDXID;
    arg_int_add(parms_written == 0 ? 0 : 1);
    arg_str_add(ARG_CHAR, db_convert(name));
    ++parms_written;
}

void conn_parm_string(const char *text)
{
    text_value();
    arg_int_add(kTextValue);
    arg_str_add(ARG_CHAR, db_convert(text));
    arg_int_add(0);
    gen_call(ZRSQPARMS);
}

void conn_parm_integer(const char *sign, const char *digits)
{
    arg_int_add(kIntegerValue);
    null_text();
    arg_str_add(ARG_INT, gr_save((std::string(sign) + digits).c_str()));
    gen_call(ZRSQPARMS);
}

void conn_parm_host()
{
    ref_single_value();
    const bool unresolved = gr_unresolved();
    if (!unresolved && gr->gr_type == T_INT) {
        arg_int_add(kIntegerValue);
        null_text();
        arg_var_add(gr->gr_sym, gr->gr_id);
    } else {
        if (!unresolved && !gr_character())
            er_write(E_EQ0060_BAD_VARIABLE_TYPE, EQ_ERROR, 1, gr->gr_id);
        text_value();
        arg_int_add(kTextValue);
        if (unresolved)
            arg_str_add(ARG_RAW, gr->gr_id);
        else
            arg_var_add(gr->gr_sym, gr->gr_id);
        arg_int_add(0);
    }
    gen_call(ZRSQPARMS);
}

void conn_parm_lone_host()
{
    ref_single_value();
    arg_int_add(0);
    arg_var_add(gr->gr_sym, gr->gr_id);
    arg_int_add(kTextValue);
    null_text();
    arg_int_add(0);
    gen_call(ZRSQPARMS);
    parms_written = 1;
}

void conn_with_end()
{
    // highdxid and lowdxid come together.
    if (((gr->gr_flag & GR_F_HIGHDXID) != 0) != ((gr->gr_flag & GR_F_LOWDXID) != 0))
        er_write(E_EQ0079_DXID_PAIR, EQ_ERROR, 0);
    gr->gr_flag &= ~(GR_F_HIGHDXID | GR_F_LOWDXID);
    arg_int_add(kLastParm);
    null_text();
    arg_int_add(0);
    null_text();
    arg_int_add(0);
    gen_call(ZRSQPARMS);
}

void disc_start(const char *word)
{
    gr_statement_start(GR_K_RUNTIME, word, nullptr);
    flag_warn(E_EQ050A_USES_SQLCA, "DISCONNECT");
    db_sqlinit();
}

void disc_session(int32_t all)
{
    if (all != 0)
        arg_int_add(kAllSessions);
    gen_call(ZRLQSIDSESSID);
}

void disc_name() { gen_call(ZRLQCNCONNAME); }

void disc_end() { gen_call(ZRSQDISCONNECT); }

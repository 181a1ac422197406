// Repeat queries: a REPEATED statement runs by its two ids inside a loop,
// and only when the server does not know the query yet is its definition
// (the query text with numbered parameters) sent, collected while the
// statement is parsed and written out when it closes. Also the unique ids
// that repeat queries and cursors are known by.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include <portlayer/si.h>
#include <portlayer/st.h>
#include <portlayer/tm.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"

namespace {

constexpr int32_t kTableBlock = 400;

// The repeat-query state: the count of the run, the next parameter number
// (below 0 when no repeat query is open), the open query's ids, the table
// that collects its definition, the collecting output record and the
// record it replaced.
struct REP_STATE {
    int32_t rep_num = 0;
    int32_t rep_arg = -1;
    EDB_UNIQUE_NAME rep_qry{};
    STR_TABLE *rep_str = nullptr;
    OUT_DESC rep_out{};
    OUT_DESC *rep_saved = nullptr;
    bool collecting = false;
};
REP_STATE rep;

// The clock and counter of edb_unique, for the run.
int32_t unique_counter = 0;
SYSTIME unique_last{};

// A frozen or stalled clock must not hold the translation: the wait for
// a later millisecond gives up after about a second.
constexpr int32_t kClockRetries = 1100;

void collect(char c) { str_chadd(rep.rep_str, c); }

void start_collecting()
{
    rep.rep_saved = out_switch(&rep.rep_out);
    rep.collecting = true;
    gen_indent(1);
}

void stop_collecting()
{
    out_switch(rep.rep_saved);
    rep.collecting = false;
}

// The four arguments of ZRexExec and ZRexDefine: mode, name and ids.
void push_query(int32_t mode, const EDB_UNIQUE_NAME &name)
{
    arg_sub_start();
    arg_int_add(mode);
    arg_str_add(ARG_CHAR, name.edb_name);
    arg_int_add(name.edb_num1);
    arg_int_add(name.edb_num2);
}

void statement_flush(int32_t mods)
{
    if (dml->dml_flush != nullptr)
        dml->dml_flush(mods);
    else
        db_sqlflush(mods);
}

}  // namespace

void edb_unique(EDB_UNIQUE_NAME *rec, const char *name)
{
    if (rec == nullptr)
        return;
    STlcopy(name != nullptr ? name : "", rec->edb_name, EDB_NAME_MAX);
    SYSTIME now{};
    if ((eq->eq_flags & EQ_QRYTST) == 0) {
        TMnow(&now);
        for (int32_t retry = 0; retry < kClockRetries && now.TM_secs == unique_last.TM_secs &&
                                now.TM_msecs <= unique_last.TM_msecs + unique_counter;
             ++retry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            TMnow(&now);
        }
    }
    int32_t d = (now.TM_msecs & 0xFFFF) - unique_counter;
    unique_counter = (unique_counter + 1) & 0x3FF;
    if (unique_counter == 0)
        unique_counter = 1;
    int32_t sum = 0;
    for (const char *c = rec->edb_name; *c != '\0'; ++c)
        sum += static_cast<unsigned char>(*c);
    d ^= sum * 1024;
    rec->edb_num1 = static_cast<int32_t>((static_cast<int64_t>(now.TM_secs) + unique_counter) & 0x7FFF);
    rec->edb_num2 = d & 0x7FFF;
    unique_last = now;
}

void rep_begin(const EDB_UNIQUE_NAME *name)
{
    if (rep.rep_str == nullptr) {
        rep.rep_str = str_new(kTableBlock);
        out_init_state(&rep.rep_out, collect);
    }
    rep.rep_arg = 0;
    const int32_t mode = name != nullptr ? 2 : 1;
    gen_call(ZRSEXEC);
    ++rep.rep_num;
    gen_loop(0, ZRNEXEC, C_EQ, 0);
    statement_flush(0);
    if (name == nullptr)
        edb_unique(&rep.rep_qry, db_genname(eq->filename, rep.rep_num));
    else
        rep.rep_qry = *name;
    push_query(mode, rep.rep_qry);
    gen_call(ZREXEXEC);
    db_flush();
    rep.rep_out.o_col = 0;
    rep.rep_out.o_lastch = 0;
    start_collecting();
    push_query(mode, rep.rep_qry);
    gen_call(ZREXDEFINE);
}

void rep_param(const char *name, SYM *sym, const char *indname, SYM *indsym, const char *handler)
{
    if (rep.rep_arg < 0)
        return;
    db_flush();
    // Parameters belong to the definition, also when the text has ended.
    const bool switched = !rep.collecting;
    if (switched)
        start_collecting();
    if (handler != nullptr) {
        arg_sub_start();
        arg_int_add(2);
        if (indname != nullptr)
            arg_var_add(indsym, indname);
        else
            arg_int_add(0);
        arg_str_add(ARG_RAW, handler);
        arg_str_add(ARG_RAW, name);
        gen_call(ZRLQLDH_LODATAHANDLER);
    } else {
        char marker[24];
        std::snprintf(marker, sizeof marker, " $%d=", static_cast<int>(rep.rep_arg++));
        db_op(marker);
        db_flush();
        if ((eq->eq_flags & EQ_CHECK_EOS) != 0 && sym != nullptr && sym->st_btype == T_CHAR)
            sqmods_switch(SQ_EOS_ON);
        arg_sub_start();
        if (indname != nullptr)
            arg_var_add(indsym, indname);
        else
            arg_int_add(0);
        arg_var_add(sym, name);
        gen_call(ZRPUTDOMIO_SECOND);
    }
    if (switched) {
        gen_indent(-1);
        stop_collecting();
    }
}

void rep_endtext()
{
    if (rep.rep_arg < 0) {
        er_write(E_EQ0376_NOT_REPEAT, EQ_ERROR, 0);
        return;
    }
    db_flush();
    if (rep.collecting)
        stop_collecting();
    gen_indent(-1);
}

void rep_close(int32_t call, const EDB_UNIQUE_NAME *name, int32_t mods)
{
    if (rep.rep_arg < 0)
        return;
    // The text ends here: the next statement's starts without a blank.
    db_close();
    if (rep.collecting)
        stop_collecting();
    const EDB_UNIQUE_NAME &query = name != nullptr ? *name : rep.rep_qry;
    if (call == ZRCSQUERY) {
        arg_sub_start();
        arg_str_add(ARG_CHAR, query.edb_name);
        arg_int_add(query.edb_num1);
        arg_int_add(query.edb_num2);
        gen_call(ZRCSQUERY);
    } else {
        gen_indent(-1);
        gen_call(call);
    }
    gen_if(0, ZRNEXEC, C_EQ, 0);
    statement_flush(mods);
    str_replay_text(rep.rep_str, nullptr, out_emit);
    str_reset(rep.rep_str, nullptr);
    if (call == ZRCSQUERY) {
        arg_sub_start();
        arg_int_add(3);
        arg_str_add(ARG_CHAR, nullptr);
        gen_call(ZRCSRDO);
    }
    push_query(0, rep.rep_qry);
    gen_call(ZREXDEFINE);
    gen_if(0, ZRERRTEST, C_EQ, 0);
    gen_call(ZRSEXEC);
    gen_if(1, ZRERRTEST, C_EQ, 0);
    gen_if(1, ZRNEXEC, C_EQ, 0);
    gen_loop(1, ZRNEXEC, C_EQ, 0);
    if (call == ZRCSQUERY)
        gen_indent(-1);
    rep.rep_arg = -1;
}

void rep_dump(const char *title)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "REP_DUMP: %s\n", title != nullptr ? title : "Repeat_stats");
    if (rep.rep_str != nullptr) {
        SIfprintf(dump, " rep_num = %d, rep_arg = %d (<0 means not Repeat)\n",
                  static_cast<int>(rep.rep_num), static_cast<int>(rep.rep_arg));
        SIfprintf(dump, " rep_qry_name = '%s', rep_qry_nums = %d,%d\n", rep.rep_qry.edb_name,
                  static_cast<int>(rep.rep_qry.edb_num1), static_cast<int>(rep.rep_qry.edb_num2));
        str_dump(rep.rep_str, "Repeat_string");
    } else {
        SIfprintf(dump, " No Repeat Queries yet.\n");
    }
    SIflush(dump);
}

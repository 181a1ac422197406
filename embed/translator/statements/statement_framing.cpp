// The framing every embedded statement shares: its start (the block of
// generated code with its line marker and name, the prefix check and what
// the statement's kind asks for), the ends of the statement alternatives
// with the closing sync-up and the WHENEVER tests, the recovery statement
// that closes a half-built query, the parser's error reporter, the
// terminator, the host-code lines between statements and the $_gr dump.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "codegen/whenever.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "scan/scanner.h"
#include "scan/select_capture.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"
#include "symbols/identifier_buffers.h"

std::span<const GR_KIND_ROUTINES> gr_kind_routines;

namespace {

// The end of its query text that a kind of statement adds, when it has one.
void end_query_of(int32_t kind)
{
    if (kind < static_cast<int32_t>(gr_kind_routines.size()) &&
        gr_kind_routines[static_cast<std::size_t>(kind)].gk_query_end != nullptr)
        gr_kind_routines[static_cast<std::size_t>(kind)].gk_query_end();
}

// The flags the recovery statement clears. A COPY TABLE broken off before
// its end leaves its copy flags behind too: the next statement must not set
// a copy handler; an ADDFORM broken off before its variable must not spare
// the next references their indirection check.
constexpr uint32_t kRecoveryFlags = GR_F_REPEAT | GR_F_DONE | GR_F_ANY_INDIRECTION | GR_F_QUERY |
                                    GR_F_LATER_FAMILY | GR_F_BLOCK | GR_F_NO_TESTS | GR_F_COPY_HANDLER_OPTION |
                                    GR_F_COPY_PROGRAM | GR_F_COPY_HANDLER;

// The name of the statement being translated: its comment and the
// parameter of its messages.
std::string statement_name;

bool in_select_loop() { return (gr->gr_flag & GR_F_SELECT_LOOP) != 0; }

void refuse_in_select_loop()
{
    if (in_select_loop())
        er_write(E_EQ0063_IN_SELECT_LOOP, EQ_ERROR, 1, statement_name.c_str());
}

// The prefix a statement of `kind` needs, as a kind bit of dml_exec.
int32_t required_prefix(int32_t kind)
{
    switch (kind) {
    case GR_K_FORMS:
        return DML_FRS & DML_KINDS;
    case GR_K_4GL:
        return DML_4GL & DML_KINDS;
    default:
        return DML_SQL & DML_KINDS;
    }
}

const char *prefix_word(int32_t prefix)
{
    if (prefix == (DML_FRS & DML_KINDS))
        return "FRS";
    if (prefix == (DML_4GL & DML_KINDS))
        return "4GL";
    return "SQL";
}

// Ends the query text of the statement with the sync-up that sends it: the
// repeated query's end or ZRsyncup.
void close_query()
{
    if ((gr->gr_flag & GR_F_REPEAT) != 0) {
        rep_close(ZRSYNCUP, nullptr, 0);
    } else {
        db_close();
        gen_call(ZRSYNCUP);
    }
}

void switch_eos_off()
{
    if ((eq->eq_flags & EQ_CHECK_EOS) != 0)
        sqmods_switch(SQ_EOS_OFF);
}

uintptr_t address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

void gr_statement_start(int32_t kind, const char *first, const char *second)
{
    gr->gr_flag &= ~GR_F_HOST_CODE;
    gr->C_dec = C_DEC_EXPRESSION;
    statement_name = first != nullptr ? first : "";
    const bool joined = kind == GR_K_REPEATED || kind == GR_K_FORMS || kind == GR_K_TEXT ||
                        kind == GR_K_RUNTIME || kind == GR_K_4GL;
    if (joined && second != nullptr) {
        statement_name += ' ';
        statement_name += second;
    }
    if ((esq->esq_flag & ESQ_F_NO_CODE) == 0)
        gen_block(0, statement_name.c_str());
    const int32_t prefix = required_prefix(kind);
    gr_prefix_check(prefix, prefix_word(prefix), statement_name.c_str());

    switch (kind) {
    case GR_K_REPEATED:
        refuse_in_select_loop();
        gr->gr_flag |= GR_F_REPEAT | GR_F_QUERY;
        rep_begin(nullptr);
        db_key(second != nullptr ? second : statement_name.c_str());
        break;
    case GR_K_CALLS:
        refuse_in_select_loop();
        gr->gr_flag |= GR_F_BLOCK;
        break;
    case GR_K_FORMS:
    case GR_K_RUNTIME:
    case GR_K_4GL:
        gr->gr_flag |= GR_F_BLOCK;
        break;
    case GR_K_TEXT:
        refuse_in_select_loop();
        gr->gr_flag |= GR_F_QUERY;
        db_key(statement_name.c_str());
        db_sqlinit();
        break;
    default:
        break;
    }
}

bool gr_prefix_check(int32_t allowed, const char *expected, const char *name)
{
    const int32_t prefix = dml->dml_exec & DML_KINDS;
    dml->dml_exec &= ~DML_KINDS;
    if ((prefix & allowed) != 0)
        return true;
    er_write(E_EQ0127_WRONG_PREFIX, EQ_ERROR, 2, expected, name);
    return false;
}

void gr_terminator()
{
    sc_hostvar = 0;
    dml->dml_exec = DML_HOST;
    sc_rescan();
}

void gr_end_sql()
{
    switch_eos_off();
    if ((gr->gr_flag & GR_F_DONE) == 0) {
        if ((gr->gr_flag & (GR_F_REPEAT | GR_F_COPY_PROGRAM)) == GR_F_COPY_PROGRAM)
            end_query_of(GR_K_TEXT);
        close_query();
    }
    // The block is closed here, so a later recovery must not close it again.
    gr->gr_flag &= ~(GR_F_REPEAT | GR_F_DONE | GR_F_QUERY | GR_F_BLOCK);
    if ((gr->gr_flag & GR_F_NO_TESTS) != 0)
        gr->gr_flag &= ~GR_F_NO_TESTS;
    else
        esq_sqlca(ESQ_TESTS);
    gen_block(1, nullptr);
}

void gr_end_cursor()
{
    if ((eq->eq_flags & EQ_FIPSWARN) != 0)
        typeseq(TS_CLEAR, 0);
    if ((esq->esq_flag & ESQ_F_NO_CODE) == 0) {
        esq_sqlca(ESQ_TESTS);
        gen_block(1, nullptr);
    }
    gr->gr_flag &= ~(GR_F_REPEAT | GR_F_QUERY | GR_F_BLOCK);
}

void gr_end_runtime(int32_t tests)
{
    switch_eos_off();
    if ((esq->esq_flag & ESQ_F_NO_CODE) == 0) {
        if (tests != 0) {
            if ((gr->gr_flag & GR_F_EVENT_TESTS) != 0) {
                gr->gr_flag &= ~GR_F_EVENT_TESTS;
                esq_sqlca(ESQ_TESTS_EVENT);
            } else {
                esq_sqlca(ESQ_TESTS);
            }
        }
        gen_block(1, nullptr);
    }
    gr->gr_flag &= ~GR_F_BLOCK;
}

void gr_end_block()
{
    gr->gr_flag &= ~GR_F_BLOCK;
    gen_block(1, nullptr);
}

void gr_end_execute()
{
    // Values sent through USING leave the end-of-string mode on; it is
    // the statement's own, like that of every other statement.
    switch_eos_off();
    if ((gr->gr_flag & GR_F_DONE) == 0) {
        db_close();
        gen_call(ZRSYNCUP);
    }
    // The block is closed here, so a later recovery must not close it again.
    gr->gr_flag &= ~(GR_F_DONE | GR_F_BLOCK);
    esq->esq_flag &= ~(ESQ_F_CAPTURE | ESQ_F_DESCRIPTOR);
    esq_sqlca(ESQ_TESTS);
    gen_block(1, nullptr);
}

void gr_end_select()
{
    if ((eq->eq_flags & EQ_FIPSWARN) != 0)
        typeseq(TS_CLEAR, 0);
    gr->gr_flag &= ~(GR_F_REPEAT | GR_F_BLOCK);
    esq->esq_flag &= ~ESQ_F_CAPTURE;
    esq_sqlca(ESQ_TESTS);
    gen_block(1, nullptr);
}

void gr_end_recovery()
{
    sc_hostvar = 0;
    // The run time must never send half a statement: the server refuses
    // the text marked as broken.
    if ((gr->gr_flag & GR_F_QUERY) != 0 && (gr->gr_flag & GR_F_DONE) == 0) {
        db_key("...SYNTAX ERROR");
        close_query();
    }
    // The next statement's text starts without a blank.
    db_close();
    arg_free();
    id_free();
    // Members and targets of a half-read list must not reach the next
    // statement.
    rec_reset(1);
    ret_free();
    gen_eos_check = 0;
    if ((eq->eq_flags & EQ_BLANK_PAD) != 0)
        sqmods(SQ_BLANK_PAD_OFF);
    switch_eos_off();
    // A forms or 4GL statement broken off inside its block.
    for (const GR_KIND_ROUTINES &kind : gr_kind_routines)
        if (kind.gk_recover != nullptr)
            kind.gk_recover();
    if ((gr->gr_flag & (GR_F_QUERY | GR_F_BLOCK)) != 0 && (esq->esq_flag & ESQ_F_NO_CODE) == 0)
        gen_block(1, nullptr);
    if ((esq->esq_flag & ESQ_F_CAPTURE) != 0)
        esl_abandon();
    gr->gr_flag &= ~kRecoveryFlags;
}

void gr_element_end()
{
    str_switch();
    gr->gr_type = T_NONE;
    gr->gr_sym = nullptr;
    esq->esq_flag = 0;
}

void gr_host_code(const char *text)
{
    if ((gr->gr_flag & GR_F_HOST_CODE) == 0) {
        gen_line("host code");
        gr->gr_flag |= GR_F_HOST_CODE;
    }
    gen_host(G_H_CODE, text);
}

int32_t gr_trace_switch() { return yydebug; }

const char *gr_save(const char *text) { return str_add(gr->gr_pool, text != nullptr ? text : ""); }

void gr_dump()
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "GR_DUMP: gr_ \n");
    SIfprintf(dump, "  sym = 0x%" PRIxPTR ", id = '%s', type = %d, flag = 0%o\n", address(gr->gr_sym),
              gr->gr_id != nullptr ? gr->gr_id : "", static_cast<int>(gr->gr_type),
              static_cast<unsigned>(gr->gr_flag));
    SIfprintf(dump, "  func = %d, mode = 0%o\n", static_cast<int>(gr->gr_func), static_cast<unsigned>(gr->gr_mode));
    SIfprintf(dump, "  C_rec = %d, C_storage = %d, ", static_cast<int>(gr->C_rec), static_cast<int>(gr->C_storage));
    SIfprintf(dump, "C_size = %d, C_indir = %d\n", static_cast<int>(gr->C_size), static_cast<int>(gr->C_indir));
    SIfprintf(dump, "  C_dec = %d, C_struct = 0x%" PRIxPTR "\n", static_cast<int>(gr->C_dec), address(gr->C_struct));
    SIfprintf(dump, "  C_varcharbyte = %d\n", static_cast<int>(gr->C_varcharbyte));
    SIfprintf(dump, "ESQ: esq_ \n");
    SIfprintf(dump, "  flag = 0%o,", static_cast<unsigned>(esq->esq_flag));
    SIfprintf(dump, " inc = 0%o, dml_exec = 0%o\n", static_cast<unsigned>(esq->esq_inc),
              static_cast<unsigned>(dml->dml_exec));
    SIflush(dump);
}

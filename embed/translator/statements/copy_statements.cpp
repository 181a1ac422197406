// COPY TABLE: the target of the copy (a file or the program) and the copy
// handler that a copy to or from the program names in its WITH clause.
// The handler is collected as the SET_SQL item "copyhandler" while the
// WITH clause is read and set just before the sync-up, so that the run
// time holds it when the server's copy request arrives.
#include "statements/copy_statements.h"

#include "codegen/query_text.h"
#include "diagnostics.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/items.h"

namespace {

constexpr const char *kHandlerItem = "copyhandler";

bool copies_program() { return (gr->gr_flag & GR_F_COPY_PROGRAM) != 0; }

}  // namespace

void copy_target(const char *word)
{
    if (same_word(word, "program")) {
        sql_word("program");
        gr->gr_flag |= GR_F_COPY_PROGRAM;
        return;
    }
    er_write(E_EQ006A_WORD_EXPECTED, EQ_ERROR, 2, word, "COPY");
    sql_string(word);
}

void copy_with_name(const char *name)
{
    if (copies_program() && same_word(name, kHandlerItem))
        gr->gr_flag |= GR_F_COPY_HANDLER_OPTION;
}

void copy_with_value(const char *text, int32_t host_type)
{
    if ((gr->gr_flag & GR_F_COPY_HANDLER_OPTION) == 0)
        return;
    item_start(ITEM_SET_SQL);
    item_add(text, nullptr, nullptr, nullptr, host_type, kHandlerItem);
    gr->gr_flag |= GR_F_COPY_HANDLER;
}

void copy_with_end() { gr->gr_flag &= ~GR_F_COPY_HANDLER_OPTION; }

void copy_handler_end()
{
    db_close();
    if ((gr->gr_flag & GR_F_COPY_HANDLER) == 0) {
        er_write(E_EQ0091_NO_COPY_HANDLER, EQ_ERROR, 0);
        item_start(ITEM_SET_SQL);
        item_add("0", nullptr, nullptr, nullptr, T_INT, kHandlerItem);
    }
    item_end(ITEM_SET_SQL);
    gr->gr_flag &= ~(GR_F_COPY_PROGRAM | GR_F_COPY_HANDLER);
}

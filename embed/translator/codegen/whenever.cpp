// WHENEVER and the SQL communications area. The five settings follow the
// source text: each database statement ends with a chain of tests on
// sqlca for the conditions whose action is not CONTINUE, written only
// once the run has included the SQLCA. INCLUDE SQLCA and INCLUDE SQLDA
// write their include lines (and the SQLCA's declaration) from here too.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/lo.h>
#include <portlayer/me.h>
#include <portlayer/si.h>
#include <portlayer/st.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/whenever.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "flagger.h"
#include "grammar_state.h"
#include "pools.h"

// Turns WHENEVER settings into C tests on sqlca. esqlca_condition maps the source words to an
// index into this array, and esqlca_action checks the action and hands it to esqlca_set, which
// stores it with its own copy of the name. When esq_sqlca is asked for tests, write_tests reads
// the array as it stands at that moment, so a later WHENEVER changes only the statements after it.
// Nothing is written while gen_sqlca_seen is 0; the SQLCA include sets it to 1.
ESQLCA_ENTRY esqlca_store[ESQ_CONDITIONS] = {};

namespace {

// A condition: its WHENEVER word, the test written after a statement, and
// its name in the dump.
struct CONDITION_ROW {
    const char *word;
    const char *test;
    const char *dump_name;
};

// Indexed by the condition constants, so the rows must stay in the order ESQ_NOT_FOUND (0) to
// ESQ_DBEVENT (4). That is also the order of the generated tests.
constexpr std::array<CONDITION_ROW, ESQ_CONDITIONS> kConditions = {{
    {"found", "(sqlca.sqlcode == 100) ", "NotFound"},
    {"sqlerror", "(sqlca.sqlcode < 0) ", "SqlError"},
    {"sqlwarning", "(sqlca.sqlwarn.sqlwarn0 == 'W') ", "SqlWarning"},
    {"sqlmessage", "(sqlca.sqlcode == 700) ", "SqlMessage"},
    {"dbevent", "(sqlca.sqlcode == 710) ", "Dbevent"},
}};

// Indexed by the action constants, ESQ_CONTINUE (0) to ESQ_CALL (3).
constexpr std::array<const char *, 4> kActionNames = {"Continue", "Stop", "Goto", "Call"};

// The entry-level flag texts of the conditions outside entry SQL92.
constexpr std::array<const char *, ESQ_CONDITIONS> kFlaggedConditions = {
    nullptr, nullptr, "SQLWARNING", "SQLMESSAGE", "DBEVENT",
};

// Goes to out_emit as it is, hence its own indentation and newline.
constexpr char kSqlcaDeclaration[] = "    extern ZRSQLCA sqlca;   /* SQL Communications Area */\n";

// The include line of a header in the installation's files directory.
void include_header(const char *name)
{
    LOCATION location{};
    NMloc(LO_FILES, LO_PATH_FILE, name, &location);
    gen_include(LOtos(&location), nullptr, nullptr);
}

// Writes the action of one test, indented under its "if".
void write_action(const ESQLCA_ENTRY &entry)
{
    // The action is written without its semicolon, which write_tests adds. Arguments are queued
    // before the gen_func that uses them.
    switch (entry.action) {
    case ESQ_STOP:
        gen_sqlca_arg();
        gen_func(ZRSQSTOP);
        break;
    case ESQ_GOTO:
        gen_text(1, "goto ");
        gen_text(1, entry.name != nullptr ? entry.name : "ZR?lab");
        break;
    case ESQ_CALL:
        // sqlprint becomes a run-time call that is given the sqlca; any other routine is called by
        // its own name without arguments.
        if (entry.name != nullptr && same_word(entry.name, "sqlprint")) {
            gen_sqlca_arg();
            gen_func(ZRSQPRINT);
        } else {
            gen_text(1, entry.name != nullptr ? entry.name : "ZR?call");
            gen_text(1, "()");
        }
        break;
    default:
        break;
    }
}

void write_event_status()
{
    arg_sub_start();
    arg_int_add(1);
    arg_int_add(0);
    gen_func(ZRLQESEVSTAT);
}

// Writes one if / else if chain, so at most one action runs per statement, the first whose test
// holds. With SQLERROR GOTO bad and SQLWARNING CALL warn, the output is "if (sqlca.sqlcode < 0)
// goto bad; else if (sqlca.sqlwarn.sqlwarn0 == 'W') warn();", spread over lines.
void write_tests(int32_t kind)
{
    if (gen_sqlca_seen == 0)
        return;
    bool written = false;
    for (int32_t condition = 0; condition < ESQ_CONDITIONS; ++condition) {
        const ESQLCA_ENTRY &entry = esqlca_store[condition];
        if (entry.action == ESQ_CONTINUE)
            continue;
        if ((kind == ESQ_TESTS_STATUS && condition == ESQ_NOT_FOUND) ||
            (kind == ESQ_TESTS_EVENT && condition == ESQ_DBEVENT))
            continue;
        // Depends on what was written, not on the index: after skipped conditions the first test
        // must not begin with "else".
        if (written)
            gen_text(1, "else ");
        written = true;
        gen_text(1, "if ");
        gen_text(1, kConditions[static_cast<std::size_t>(condition)].test);
        bool brace = false;
        // A goto would jump out of the status loop, so ZRBREAK is written ahead of it. Two or more
        // statements under one "if" need the braces.
        if (entry.action == ESQ_GOTO && kind == ESQ_TESTS_STATUS) {
            gen_text(1, "{\n");
            gen_indent(1);
            gen_func(ZRBREAK);
            if (condition == ESQ_DBEVENT) {
                gen_text(1, ";\n");
                write_event_status();
            }
            gen_text(1, ";\n");
            // The event status call comes before the action, and both must depend on the test,
            // hence a block here too.
            brace = true;
        } else if (condition == ESQ_DBEVENT) {
            gen_text(1, "{\n");
            gen_indent(1);
            write_event_status();
            gen_text(1, ";\n");
            brace = true;
        } else {
            gen_text(1, "\n");
            gen_indent(1);
        }
        write_action(entry);
        gen_text(1, ";\n");
        gen_indent(-1);
        if (brace)
            gen_text(1, "}\n");
    }
}

}  // namespace

void esqlca_set(int32_t condition, int32_t action, const char *name)
{
    if (condition == ESQ_RESET_ALL) {
        // The names stay allocated until the next esqlca_set for their condition; write_tests does
        // not read them under CONTINUE.
        for (ESQLCA_ENTRY &entry : esqlca_store)
            entry.action = ESQ_CONTINUE;
        return;
    }
    if (condition < 0 || condition >= ESQ_CONDITIONS)
        return;
    ESQLCA_ENTRY &entry = esqlca_store[condition];
    entry.action = action;
    // The old name is freed before the new one is copied, so `name` must not point to the entry's
    // own text.
    if (entry.name != nullptr)
        MEfree(entry.name);
    entry.name = name != nullptr ? ZRSTalloc(name) : nullptr;
    // A null entry is normal when no name was given; only a failed copy is fatal.
    if (name != nullptr && entry.name == nullptr)
        er_no_memory(std::strlen(name) + 1, "esqlca_set()");
}

int32_t esqlca_condition(const char *not_word, const char *word)
{
    // A missing word becomes empty text, which matches no condition and can still be put in the
    // message.
    if (word == nullptr)
        word = "";
    if (not_word != nullptr) {
        if (same_word(word, kConditions[ESQ_NOT_FOUND].word))
            return ESQ_NOT_FOUND;
        std::string both = std::string(not_word) + " " + word;
        er_write(E_EQ0130_BAD_CONDITION, EQ_ERROR, 1, both.c_str());
        return ESQ_NO_CONDITION;
    }
    // Starts after ESQ_NOT_FOUND, so "found" without NOT is rejected.
    for (int32_t condition = ESQ_SQLERROR; condition < ESQ_CONDITIONS; ++condition) {
        if (!same_word(word, kConditions[static_cast<std::size_t>(condition)].word))
            continue;
        if (const char *flagged = kFlaggedConditions[static_cast<std::size_t>(condition)])
            flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, flagged, "WHENEVER");
        return condition;
    }
    er_write(E_EQ0130_BAD_CONDITION, EQ_ERROR, 1, word);
    return ESQ_NO_CONDITION;
}

void esqlca_action(int32_t condition, int32_t action, const char *name)
{
    switch (action) {
    case ESQ_GOTO:
        esqlca_set(condition, ESQ_GOTO, name);
        break;
    case ESQ_CALL:
        esqlca_set(condition, ESQ_CALL, name);
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "CALL", "WHENEVER");
        break;
    case ESQ_STOP:
        if (condition == ESQ_NOT_FOUND) {
            er_write(E_EQ0131_NOT_FOUND_STOP, EQ_ERROR, 0);
            // The changed action also keeps the SQLCA check below from reporting a second error.
            action = ESQ_CONTINUE;
        }
        esqlca_set(condition, action, nullptr);
        flag_warn(E_EQ0506_CLAUSE_NOT_ENTRY, "STOP", "WHENEVER");
        break;
    default:
        action = ESQ_CONTINUE;
        esqlca_set(condition, ESQ_CONTINUE, nullptr);
        break;
    }
    if (action != ESQ_CONTINUE && (esq->esq_inc & ESQ_INC_SQLCA) == 0) {
        er_write(E_EQ0128_NO_SQLCA, EQ_ERROR, 0);
        // Only silences repeats of the error: write_tests looks at gen_sqlca_seen, not at this
        // bit.
        esq->esq_inc |= ESQ_INC_SQLCA;
    }
}

void esq_sqlca(int32_t kind)
{
    switch (kind) {
    case ESQ_INCLUDE_SQLCA:
        include_header("eqsqlca.h");
        out_emit(kSqlcaDeclaration);
        gen_sqlca_seen = 1;
        break;
    case ESQ_INCLUDE_SQLDA:
        include_header("eqsqlda.h");
        break;
    case ESQ_TESTS:
    case ESQ_TESTS_STATUS:
    case ESQ_TESTS_EVENT:
        write_tests(kind);
        break;
    default:
        break;
    }
}

int32_t esqlca_dump()
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "SQLCA Structure Dump:\n");
    SIfprintf(dump, "  - Condition  - Action -\n");
    for (std::size_t condition = 0; condition < kConditions.size(); ++condition) {
        const ESQLCA_ENTRY &entry = esqlca_store[condition];
        // Guards the table lookup, since esqlca_set stores any action number unchecked. After a
        // reset a line can show Continue beside an old name.
        const bool known = entry.action >= 0 && entry.action < static_cast<int32_t>(kActionNames.size());
        SIfprintf(dump, "  [%10s] : %8s  %s\n", kConditions[condition].dump_name,
                  known ? kActionNames[static_cast<std::size_t>(entry.action)] : "?",
                  entry.name != nullptr ? entry.name : "");
    }
    SIflush(dump);
    return 0;
}

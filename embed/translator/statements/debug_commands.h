/* The internal debug commands: a source line starting with "$_" names a
 * command that dumps translator state or changes a debug setting. */
#ifndef EMBED_TRANSLATOR_DEBUG_COMMANDS_H
#define EMBED_TRANSLATOR_DEBUG_COMMANDS_H

#include <cstdint>

/* One command: dialect mask (1 DRAL, 2 ESQL), name, action with its
 * argument, description. The action receives the scan pointer (just after
 * the name) and may move it. */
struct DBG_CMD {
    int32_t dbg_mask;
    const char *dbg_name;
    void (*dbg_func)(char **scan, int32_t argument);
    int32_t dbg_arg;
    const char *dbg_desc;
};

constexpr int32_t DBG_ROWS = 22;

extern const DBG_CMD dbg_tab[DBG_ROWS];

/* The language-specific commands (null for C and C++), ended by a row
 * with a null name. */
extern const DBG_CMD *sc_dbglang;

/* Runs the command at `*scan` (just after "$_"): up to 10 letters name it;
 * "?" after the name prints its description. Moves `*scan` past what the
 * command used and flushes standard output. */
void sc_dbgcomment(char **scan);

#endif

/* The code generator: the output record through which every generated
 * character passes, the two generated-call tables with their argument
 * emitters, and the writers of calls, control flow, labels, comments, line
 * directives, include lines and arguments, with the layout rules
 * (indentation, wrapping at column 78, literals split at column 70). */
#ifndef EMBED_TRANSLATOR_CODEGEN_H
#define EMBED_TRANSLATOR_CODEGEN_H

#include <cstdint>

#include "codegen/call_numbers.h"
#include "esq_state.h"

extern OUT_DESC *out_cur;

/* Set by the include-file manager while the output of an include file is
 * suppressed: the default callback then writes nothing. */
extern int32_t out_suspend;

void out_emit(const char *text);
OUT_DESC *out_switch(OUT_DESC *record);
OUT_DESC *out_init_state(OUT_DESC *record, void (*callback)(char c));
void out_put_def(char c);

/* The language code that calls passing a descriptor or starting a
 * connection carry: the generated program is C. */
constexpr int32_t GEN_LANGUAGE_C = 0;

/* One row of a generated-call table. */
typedef int32_t (*GEN_EMITTER)(int32_t flags, int32_t count);
struct GEN_CALLDEF {
    const char *g_name;
    GEN_EMITTER g_func;
    int32_t g_flags;
    int32_t g_numargs;
};

constexpr int32_t GEN_CALL_ROWS = 190;
constexpr int32_t GEN_SQLCALL_ROWS = 34;

extern const GEN_CALLDEF gen_calls[GEN_CALL_ROWS];
extern const GEN_CALLDEF gen_sqlcalls[GEN_SQLCALL_ROWS];

/* The argument emitters. */
int32_t gen_args(int32_t flags, int32_t count);
int32_t gen_varargs(int32_t flags, int32_t count);
int32_t gen_ioargs(int32_t flags, int32_t count);
int32_t gen_handlerargs(int32_t flags, int32_t count);
int32_t gen_lodataargs(int32_t flags, int32_t count);
int32_t gen_posargs(int32_t flags, int32_t count);

/* Layout. */
void gen_text(int32_t indent, const char *text);
int32_t gen_indent(int32_t delta);
void gen_host(int32_t flags, const char *text);

/* gen_host flags. */
constexpr int32_t G_H_INDENT = 0x1;
constexpr int32_t G_H_OUTDNT = 0x2;
constexpr int32_t G_H_NEWLINE = 0x4;
constexpr int32_t G_H_KEY = 8;
constexpr int32_t G_H_OP = 16;
constexpr int32_t G_H_SCONST = 32;
constexpr int32_t G_H_CODE = 64;

/* Calls and control flow. */
void gen_call(int32_t n);
int32_t gen_func(int32_t n);
void gen_if(int32_t mode, int32_t n, int32_t op, int32_t value);
void gen_else(int32_t mode, int32_t n, int32_t op, int32_t value);
void gen_if_goto(int32_t n, int32_t op, int32_t value, int32_t kind, int32_t num);
void gen_loop(int32_t mode, int32_t n, int32_t op, int32_t value);
void gen_goto(int32_t cond, int32_t kind, int32_t num);
void gen_label(int32_t kind, int32_t num);
void gen_comment(int32_t newline, const char *text);
void gen_block(int32_t close, const char *comment);
void gen_line(const char *comment);
void gen_include(const char *name, const char *ext, const char *suffix);

/* Comparison operators. */
constexpr int32_t C_EQ = 1;
constexpr int32_t C_GTR = 2;
constexpr int32_t C_LESS = 3;
constexpr int32_t C_NOTEQ = -1;
constexpr int32_t C_LESSEQ = -2;
constexpr int32_t C_GTREQ = -3;

/* Argument writers. */
void gen_arg(int32_t mode, int32_t i);
void gen_hostvar(int32_t mode, int32_t i);
void gen_hostconst(int32_t mode, int32_t i);
void gen_ind(int32_t i);
void gen_sconst(const char *text);
void gen_int(int32_t value);
void gen_float(double value);

/* SQLCA arguments. */
void gen_sqlca_arg();
void gen_sqlcode_arg();
void gen_sqlstate_init();

/* Set by INCLUDE SQLCA for the rest of the run. */
extern int32_t gen_sqlca_seen;

/* Set while the current statement asks for the null-terminator checks of
 * -check_eos on character arrays it sends. */
extern int32_t gen_eos_check;

#endif

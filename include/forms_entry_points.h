/* The forms statements' alternate entry points (libformsrt), for callers
 * that cannot call the statement routines themselves. Each ZRp<name>
 * takes the arguments of ZR<name>, calls it once with them in the same
 * order and returns its result. Each ZRX<name> takes a pointer to a 32-bit
 * result and then the arguments of its statement, calls the statement,
 * stores the result at the pointer and returns it. Neither adds anything
 * to the statement. */
#ifndef FORMS_ENTRY_POINTS_H
#define FORMS_ENTRY_POINTS_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declared at file scope because the parameter lists of FRsqDescribe and FRsqExecute name struct
   SQLDA. In C, a struct tag that first appears inside a prototype is scoped to that prototype
   alone, so without this line each declaration would have its own incompatible type and callers
   could not pass their pointer without a diagnostic. The incomplete type is enough here since only
   pointers to it are passed, which spares includers the full definition. */
struct SQLDA;

/* The list of entry points, one line per statement:
 *   ENTRY(family, statement, wrapper, (parameters), (arguments))
 *   ENTRY0(family, statement, wrapper) for a statement without arguments
 * where the statement is ZR<statement>, the family says which entry points
 * it has (P: ZRp<statement>, X: ZRX<wrapper>, PX: both) and the wrapper's
 * name is empty for the P family. ZRinqset, ZRiqset's wrapper and
 * ZRinqset's wrapper take variable arguments and are declared below. */
#define ZR_FORMS_ENTRY_POINTS(ENTRY, ENTRY0)                                                          \
    ENTRY(X, actclm, actclm, (const char *table, const char *column, int code), (table, column, code)) \
    ENTRY(PX, actcomm, actcomm, (int command, int code), (command, code))                             \
    ENTRY(X, actfld, actfld, (const char *field, int code), (field, code))                            \
    ENTRY(PX, actscrl, actscrl, (const char *table, int direction, int code), (table, direction, code)) \
    ENTRY(P, addform, , (void *frame), (frame))                                                       \
    ENTRY0(PX, chkfrm, chkfrm)                                                                        \
    ENTRY0(P, clrflds, )                                                                              \
    ENTRY0(P, clrscr, )                                                                               \
    ENTRY(PX, dispfrm, dispfrm, (const char *form, const char *mode), (form, mode))                   \
    ENTRY0(P, endforms, )                                                                             \
    ENTRY0(P, endfrm, )                                                                               \
    ENTRY0(PX, endmu, endmu)                                                                          \
    ENTRY0(PX, endnest, endnest)                                                                      \
    ENTRY(P, fldclear, , (const char *field), (field))                                                \
    ENTRY0(PX, fnames, fnames)                                                                        \
    ENTRY(P, forminit, , (const char *form), (form))                                                  \
    ENTRY(P, forms, , (int language), (language))                                                     \
    ENTRY(PX, FRaeAlerterEvent, FRaeAlerter, (int code), (code))                                      \
    ENTRY(PX, FRafActFld, FRafActFld, (const char *field, int entry, int code), (field, entry, code)) \
    ENTRY(P, FRgotofld, , (int direction), (direction))                                               \
    ENTRY(P, FRgpcontrol, , (int operation, int unused), (operation, unused))                         \
    ENTRY(P, FRgpsetio, ,                                                                             \
          (int option, short *indicator, int by_address, int host_type, int length, const void *address), \
          (option, indicator, by_address, host_type, length, address))                               \
    ENTRY(P, FRInternal, , (int flag), (flag))                                                        \
    ENTRY0(PX, FRitIsTimeout, FRitIsTimeo)                                                            \
    ENTRY0(P, FRreResEntry, )                                                                         \
    ENTRY(P, FRsaSetAttrio, ,                                                                         \
          (int attribute, const char *column, short *indicator, int by_address, int host_type,        \
           int length, const void *address),                                                          \
          (attribute, column, indicator, by_address, host_type, length, address))                     \
    ENTRY(P, frshelp, , (int ignored, const char *subject, const char *file), (ignored, subject, file)) \
    ENTRY(P, FRsqDescribe, ,                                                                          \
          (int language, int is_form, const char *form, const char *table, const char *mode,          \
           struct SQLDA *sqlda),                                                                      \
          (language, is_form, form, table, mode, sqlda))                                              \
    ENTRY(P, FRsqExecute, , (int fixed_char, int is_form, int is_put, struct SQLDA *sqlda),           \
          (fixed_char, is_form, is_put, sqlda))                                                       \
    ENTRY(PX, FRtoact, FRtoact, (int timeout, int code), (timeout, code))                             \
    ENTRY(PX, fsetio, fsetio, (const char *form), (form))                                             \
    ENTRY(P, fsinqio, ,                                                                               \
          (short *indicator, int by_address, int host_type, int length, void *address,                \
           const char *attribute),                                                                    \
          (indicator, by_address, host_type, length, address, attribute))                             \
    ENTRY(P, fssetio, ,                                                                               \
          (const char *attribute, short *indicator, int by_address, int host_type, int length,        \
           const void *address),                                                                      \
          (attribute, indicator, by_address, host_type, length, address))                             \
    ENTRY(P, getfldio, ,                                                                              \
          (short *indicator, int by_address, int host_type, int length, void *address,                \
           const char *field),                                                                        \
          (indicator, by_address, host_type, length, address, field))                                 \
    ENTRY(P, getoper, , (int flag), (flag))                                                           \
    ENTRY(P, gtqryio, ,                                                                               \
          (short *indicator, int by_address, int host_type, int length, void *address,                \
           const char *field),                                                                        \
          (indicator, by_address, host_type, length, address, field))                                 \
    ENTRY(P, helpfile, , (const char *subject, const char *file), (subject, file))                    \
    ENTRY0(PX, initmu, initmu)                                                                        \
    ENTRY(P, iqfsio, ,                                                                                \
          (short *indicator, int by_address, int host_type, int length, void *address,                \
           int attribute, const char *name, int row),                                                 \
          (indicator, by_address, host_type, length, address, attribute, name, row))                  \
    ENTRY(P, iqset, , (int object, int row, const char *name1, const char *name2, const char *name3), \
          (object, row, name1, name2, name3))                                                         \
    ENTRY(P, message, , (const char *text), (text))                                                   \
    ENTRY0(P, muonly, )                                                                               \
    ENTRY0(PX, nestmu, nestmu)                                                                        \
    ENTRY(PX, nfrskact, nfrskact,                                                                     \
          (int key, const char *explanation, int validate, int activate, int code),                   \
          (key, explanation, validate, activate, code))                                               \
    ENTRY(PX, nmuact, nmuact,                                                                         \
          (const char *text, const char *explanation, int validate, int activate, int code),          \
          (text, explanation, validate, activate, code))                                              \
    ENTRY(P, prmptio, ,                                                                               \
          (int no_echo, const char *prompt, short *indicator, int by_address, int host_type,          \
           int length, void *answer),                                                                 \
          (no_echo, prompt, indicator, by_address, host_type, length, answer))                        \
    ENTRY(P, prnscr, , (const char *file), (file))                                                    \
    ENTRY(P, putfldio, ,                                                                              \
          (const char *field, short *indicator, int by_address, int host_type, int length,            \
           const void *address),                                                                      \
          (field, indicator, by_address, host_type, length, address))                                 \
    ENTRY(P, putoper, , (int flag), (flag))                                                           \
    ENTRY0(P, redisp, )                                                                               \
    ENTRY(P, rescol, , (const char *table, const char *column), (table, column))                      \
    ENTRY(P, resfld, , (const char *field), (field))                                                  \
    ENTRY0(P, resmu, )                                                                                \
    ENTRY0(P, resnext, )                                                                              \
    ENTRY0(PX, retval, retval)                                                                        \
    ENTRY(P, rf_param, , (const char *format, void *arguments), (format, arguments))                  \
    ENTRY0(PX, runform, runform)                                                                      \
    ENTRY(P, runmu, , (int on_form), (on_form))                                                       \
    ENTRY0(PX, runnest, runnest)                                                                      \
    ENTRY(P, sf_param, , (const char *format, void *arguments), (format, arguments))                  \
    ENTRY(P, sleep, , (int seconds), (seconds))                                                       \
    ENTRY(P, stfsio, ,                                                                                \
          (int attribute, const char *name, int row, short *indicator, int by_address, int host_type, \
           int length, const void *address),                                                          \
          (attribute, name, row, indicator, by_address, host_type, length, address))                  \
    ENTRY(PX, tbact, tbact, (const char *form, const char *table, int load), (form, table, load))     \
    ENTRY(PX, TBcaClmAct, TBcaClmAct, (const char *table, const char *column, int entry, int code),   \
          (table, column, entry, code))                                                               \
    ENTRY0(P, TBceColEnd, )                                                                           \
    ENTRY(PX, tbinit, tbinit, (const char *form, const char *table, const char *mode),                \
          (form, table, mode))                                                                        \
    ENTRY(PX, tbsetio, tbsetio, (int code, const char *form, const char *table, int row),             \
          (code, form, table, row))                                                                   \
    ENTRY(P, tbsmode, , (const char *mode), (mode))                                                   \
    ENTRY(P, tclrcol, , (const char *column), (column))                                               \
    ENTRY0(P, tclrrow, )                                                                              \
    ENTRY(P, tcogetio, ,                                                                              \
          (short *indicator, int by_address, int host_type, int length, void *address,                \
           const char *column),                                                                       \
          (indicator, by_address, host_type, length, address, column))                                \
    ENTRY(P, tcolval, , (const char *column), (column))                                               \
    ENTRY(P, tcoputio, ,                                                                              \
          (const char *column, short *indicator, int by_address, int host_type, int length,           \
           const void *address),                                                                      \
          (column, indicator, by_address, host_type, length, address))                                \
    ENTRY0(PX, tdata, tdata)                                                                          \
    ENTRY0(P, tdatend, )                                                                              \
    ENTRY(PX, tdelrow, tdelrow, (int in_data_set), (in_data_set))                                     \
    ENTRY0(P, tfill, )                                                                                \
    ENTRY(P, thidecol, , (const char *column, const char *type), (column, type))                      \
    ENTRY0(PX, tinsert, tinsert)                                                                      \
    ENTRY(P, trc_param, , (const char *format, void *variables), (format, variables))                 \
    ENTRY(PX, tscroll, tscroll, (int unused, int record), (unused, record))                           \
    ENTRY(P, tsc_param, , (const char *format, void *variables), (format, variables))                 \
    ENTRY0(P, tunend, )                                                                               \
    ENTRY0(PX, tunload, tunload)                                                                      \
    ENTRY0(P, tvalrow, )                                                                              \
    ENTRY(PX, tvalval, tvalval, (int flag), (flag))                                                   \
    ENTRY(PX, valfld, valfld, (const char *field), (field))

/* Strips the parentheses from a parameter list. The list keeps each parameter list in parentheses
   so that its commas do not split it into several macro arguments; written directly before such a
   group, this name becomes a macro call that yields the bare contents. (const char *field, int
   code) thus turns into const char *field, int code, ready to follow another parameter. It is
   variadic because the lists differ in length, from the single parameter of fldclear to the eight
   of iqfsio. */
#define ZR_ENTRY_PARAMETERS(...) __VA_ARGS__
/* Uses the parenthesised list as it stands, since it already has the form of a prototype's
   parameter list: addform with (void *frame) gives int ZRpaddform (void *frame); and nothing needs
   unwrapping. The wrapper argument is accepted but not used, so that every family macro for
   statements with arguments has the same signature and the dispatch by family can call each of
   them alike. An empty wrapper is therefore harmless here. */
#define ZR_DECLARE_P(statement, wrapper, parameters) int ZRp##statement parameters;
/* Puts the result pointer in front of the statement's own parameters, which is why the list must
   first lose its parentheses. For actfld it gives int ZRXactfld(int32_t *result, const char
   *field, int code); and the pointer stays first whatever the statement takes. The name is built
   from the wrapper and not from the statement, because the two can differ: FRaeAlerterEvent has
   ZRpFRaeAlerterEvent but ZRXFRaeAlerter. An empty wrapper in this family would declare a function
   called just ZRX. */
#define ZR_DECLARE_X(statement, wrapper, parameters) \
    int ZRX##wrapper(int32_t *result, ZR_ENTRY_PARAMETERS parameters);
/* Declares both entry points from one line of the list, so their parameters cannot drift apart.
   tdelrow, for example, gives int ZRptdelrow (int in_data_set); and int ZRXtdelrow(int32_t
   *result, int in_data_set);. No separator is needed between the two calls because each one
   supplies its own semicolon. A change to either single-family macro reaches the PX statements
   through here as well. */
#define ZR_DECLARE_PX(statement, wrapper, parameters) \
    ZR_DECLARE_P(statement, wrapper, parameters) ZR_DECLARE_X(statement, wrapper, parameters)
/* Statements without arguments need their own set of macros. The (void) makes this a true
   prototype: in C before C23, empty parentheses would leave the arguments unspecified and the
   compiler would accept a call with stray ones. clrscr, for instance, becomes int
   ZRpclrscr(void);. */
#define ZR_DECLARE_P0(statement, wrapper) int ZRp##statement(void);
/* The result pointer is the sole parameter, so no comma may follow it. Sending such a statement
   through the macro for statements with arguments, with an empty list, would leave a dangling
   comma after result and fail to compile. No line of the list uses family X with ENTRY0, so this
   macro is reached through the PX form, as when endmu gives int ZRXendmu(int32_t *result);. */
#define ZR_DECLARE_X0(statement, wrapper) int ZRX##wrapper(int32_t *result);
/* Counterpart of the PX macro for statements without arguments. Here too the names may differ
   between the pair: FRitIsTimeout with wrapper FRitIsTimeo yields int ZRpFRitIsTimeout(void); and
   int ZRXFRitIsTimeo(int32_t *result);. */
#define ZR_DECLARE_PX0(statement, wrapper) ZR_DECLARE_P0(statement, wrapper) ZR_DECLARE_X0(statement, wrapper)
/* Picks the declaring macro by pasting the family onto its name: PX selects ZR_DECLARE_PX, and a
   family without a matching macro breaks the build. Pasting also keeps the family from being
   macro-expanded first. The statement and wrapper have no such protection, as they are passed on
   as ordinary arguments, so a macro already defined under a name such as message or sleep would
   alter the declared function. The arguments column must be accepted because the list supplies it,
   but a declaration has no use for it, so a mismatch between it and the parameters goes unnoticed
   here. */
#define ZR_DECLARE_ENTRY(family, statement, wrapper, parameters, arguments) \
    ZR_DECLARE_##family(statement, wrapper, parameters)
/* The trailing 0 is pasted on after the family, so P leads to ZR_DECLARE_P0 and PX to
   ZR_DECLARE_PX0. A new family therefore needs two macros, one with the 0 and one without, if it
   is to serve both kinds of statement. */
#define ZR_DECLARE_ENTRY0(family, statement, wrapper) ZR_DECLARE_##family##0(statement, wrapper)

/* The list expands below without a semicolon of its own, since each generated declaration brings
   one. The functions after it are written by hand because the list cannot express them: three take
   variable arguments, and ZRFRsaSetAttri has neither prefix, so its parameters must be kept equal
   to those of FRsaSetAttrio by hand. The compiler cannot check count against what is really
   passed. With a count of 3, ZRXiqset expects object, row and one name. The null that ends
   ZRpinqset's names should be a typed pointer, as a plain 0 is passed as an int. */
ZR_EXPORT_BEGIN

ZR_FORMS_ENTRY_POINTS(ZR_DECLARE_ENTRY, ZR_DECLARE_ENTRY0)

/* ZRinqset with its names: at most three, up to a null pointer. */
int ZRpinqset(const char *object, ...);
/* ZRiqset with `count` (2 to 6) of the arguments object, row and up to
 * four names given; the absent ones are passed as null. */
int ZRXiqset(int32_t *result, int count, ...);
/* ZRinqset with `count` (0 to 5) arguments given; the absent ones are
 * passed as null. */
int ZRXinqset(int32_t *result, int count, ...);
/* A second name of ZRFRsaSetAttrio. */
int ZRFRsaSetAttri(int attribute, const char *column, short *indicator, int by_address, int host_type,
                   int length, const void *address);

/* Closes the group opened before the list, and does so inside the extern "C" block so that the two
   nest properly; a new entry point belongs above this line to get the same treatment as the
   others. C linkage means that the symbol names carry no parameter types. Changing a parameter
   list therefore still lets callers built against the old declaration link, and they would then
   pass the wrong arguments, so they have to be rebuilt together with this header. */
ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif

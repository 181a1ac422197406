/* The actions of the 4GL statements' grammar (fourgl_statements.y): each
 * keeps the object handle and row number it reads until the call that
 * takes them, and writes the ZRG4 calls of the run time's 4GL interface. */
#ifndef EMBED_TRANSLATOR_FOURGL_STATEMENTS_H
#define EMBED_TRANSLATOR_FOURGL_STATEMENTS_H

#include <cstdint>

#include "sym.h"

/* The start of a 4GL statement (EXEC 4GL) and a call with the arguments
 * pushed. */
void fgl_start(const char *word);
void fgl_call(int32_t call);

/* CALLPROC (0) and CALLFRAME (1): the call's block, each parameter's name
 * (a name or string, a variable, "" for none) and its end (by value, or
 * by reference), and the end of the call. */
void fgl_call_kind(int32_t kind);
void fgl_init_call();
void fgl_param_name(const char *name);
void fgl_param_name_host();
void fgl_param_end(int32_t byref);
void fgl_call_end();

/* Object handles (E_EQ0518_NOT_OBJECT), row numbers (E_EQ0059 and
 * E_EQ0061, then 0) and row objects. */
void fgl_object_host();
void fgl_object_constant(const char *text);
void fgl_row_object_host();
void fgl_row_object_constant(const char *text);
void fgl_no_row();
void fgl_row_constant(const char *sign, const char *digits);
void fgl_row_not_integer(const char *text);
void fgl_row_host();

/* The statements. `mode` of the attribute check: 1 get, 2 set. */
void fgl_object_call(int32_t call);
void fgl_fill_descriptor(const char *descriptor);
void fgl_check_object(int32_t mode);
void fgl_use_descriptor(int32_t get, const char *descriptor);
void fgl_attribute_end();
void fgl_global_start(int32_t set);
void fgl_get_global(const char *word);
void fgl_set_global(const char *word);
void fgl_get_row(const char *word);
void fgl_row_call(const char *word, const char *expected, int32_t call);
void fgl_set_row(const char *word);
void fgl_send_event();
void fgl_send_event_end();

/* INSERTROW's row record: its start, an item's value, the item, the
 * end. */
void fgl_insert_start();
void fgl_insert_value(const char *text, int32_t type, SYM *sym);
void fgl_insert_host();
void fgl_insert_item(const char *word);
void fgl_insert_end();

/* INQUIRE_4GL (0) and SET_4GL (1): the modes around the items, an item
 * without an object, and the items. */
void fgl_modes_start(int32_t set);
void fgl_modes_end(int32_t set);
void fgl_no_item_object();
void fgl_inquire_item(const char *word, int32_t has_object);
void fgl_set_item(const char *word, int32_t has_object);

/* The recovery after a syntax error: closes the block that a broken
 * statement left open. */
void fgl_recover();

#endif

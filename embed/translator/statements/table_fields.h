/* The actions of the table-field statements' grammar (table_fields.y):
 * each statement's selection call opens a C block, its column items write
 * one call each, and its end writes the closing calls; TABLEDATA and
 * UNLOADTABLE loop over the columns or rows of a table field. */
#ifndef EMBED_TRANSLATOR_TABLE_FIELDS_H
#define EMBED_TRANSLATOR_TABLE_FIELDS_H

#include <cstdint>

/* The statements. */
constexpr int32_t TBL_INIT = 0;
constexpr int32_t TBL_LOAD = 1;
constexpr int32_t TBL_INSERT = 2;
constexpr int32_t TBL_PUT = 3;
constexpr int32_t TBL_GET = 4;
constexpr int32_t TBL_DELETE = 5;
constexpr int32_t TBL_CLEAR = 6;
constexpr int32_t TBL_VALID = 7;
constexpr int32_t TBL_SCROLL = 8;
constexpr int32_t TBL_PURGE = 9;
constexpr int32_t TBL_UNLOAD = 10;

/* The statement's start, its current row (-2), its selection call with
 * the modes that follow it, and its end with ZRTBceColEnd, the closing
 * modes and braces. */
void tbl_start(int32_t statement);
void tbl_current_row();
void tbl_select(int32_t statement);
void tbl_end();

/* INITTABLE: the ZRtbinit block, a hidden column's type word, held in a
 * variable, its length and null clauses, the column, a variable naming
 * the hidden columns, and the end with ZRtfill. */
void tbl_inittable();
void tbl_type(const char *word);
void tbl_type_host();
void tbl_type_length(const char *length, const char *scale);
void tbl_type_null(const char *clause);
void tbl_hidden_column(const char *name);
void tbl_hidden_variable();
void tbl_inittable_end();

/* The OUT list and the IN list (null when none) of
 * DELETEROW and SCROLL UP or DOWN, with the -w warnings; a column of
 * CLEARROW or VALIDROW, or the whole row; the row attributes of LOADTABLE
 * and INSERTROW. */
void tbl_out_list();
void tbl_in_list(const char *word);
void tbl_column();
void tbl_whole_row();
void tbl_attributes();

/* SCROLL: the mode word ("to", "up", "down"), the TO row and TO END. */
void tbl_scroll_mode(const char *word);
void tbl_scroll_to();
void tbl_scroll_to_end();

/* TABLEDATA and UNLOADTABLE. */
void tbl_tabledata();
void tbl_tabledata_loop();
void tbl_tabledata_end();
void tbl_unload_head();
void tbl_unload_items_end();
void tbl_unload_end();

#endif

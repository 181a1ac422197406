/* Routines of the translator's later parts (scanner, include files,
 * parser, symbol table, query writer, WHENEVER store, cursor table, forms
 * statements) that the driver, the grammar hook and the debug commands
 * call. Until those parts are built they are link placeholders, defined in
 * placeholders.cpp. */
#ifndef EMBED_TRANSLATOR_LATER_PARTS_H
#define EMBED_TRANSLATOR_LATER_PARTS_H

#include <cstdint>

struct LOCATION;

/* Scanner. */
int32_t yylex(int32_t mode);
void sc_needline();
void sc_dump();

/* Query-text writer: the statement flush hook, the repeat-query dump. */
void db_sqlflush(int32_t mods);
void rep_dump();

/* Include files: the -h directories, the base directory of the main
 * input, popping every open include file, the include-stack dump. */
void inc_add_inc_dir(const char *directory);
void inc_basedir(const LOCATION *directory);
void inc_pop_all();
void inc_dump();

/* Symbol table: seeding the built-in names, the $_sym command. */
void gr_seed_symbols();
void sym_command(char **scan);

/* Parser state, identifiers, records, retrieve list. */
void gr_dump();
void id_dump();
void rec_dump();
void ret_dump();

/* WHENEVER store and cursor table. */
void esqlca_set(int32_t kind);
void esqlca_dump();
void ecs_reset();
void ecs_dump();

/* Forms statements: activate queues, frs record, WITH clauses. */
void act_dump();
void frs_dump();
void with_dump();

#endif

// What the units of table names, table lists and column attributes share:
// the level tests that choose their queries, the lookup of a table by name
// alone, and the reading of a row of text columns. Private to libformsrt;
// callers check fe::run_time_loaded() first.
#ifndef FRONT_CATALOG_TABLES_H
#define FRONT_CATALOG_TABLES_H

#include <cstdint>
#include <initializer_list>

#include "catalog/catalog_statements.h"
#include "fe_tables.h"

namespace fe::catalog {

// Whether the session's standard catalog level is "00605" or above: the
// catalogs of grants and synonyms are there.
bool new_catalogs();
// Whether the session's common SQL level is "00605" or above: names are
// resolved by the server.
bool new_sql();

// The table of the name (catalog form) that the user, the DBA or the
// system owner owns, with details: of two of one name below common SQL
// level "00605", the user's. 0, E_UI0002_NO_MORE_ROWS,
// E_UI0003_AMBIGUOUS_NAME or the error number.
int32_t find_owned_table(const char *table, FE_REL_INFO &info);

// Reads rows of the running retrieve loop until one moves into every
// target without error: true with a row, its texts' trailing blanks cut
// (and with `blank_empty`, an empty first or second text made one blank);
// false at the end.
bool next_texts(std::initializer_list<TextTarget> targets, bool blank_empty = false);

// The record of a name resolved (FE_resolve, catalog form) into buffers of
// its own.
struct ResolvedTable {
    char owner[FE_NAME_SIZE] = "";
    char table[FE_NAME_SIZE] = "";
    FE_RSLV_NAME name{nullptr, owner, table, 1, 0, 0, 0, 0};

    ResolvedTable() = default;
    ResolvedTable(const ResolvedTable &) = delete;
    ResolvedTable &operator=(const ResolvedTable &) = delete;

    bool found(const char *given_table, const char *given_owner)
    {
        return FE_resolve(&name, given_table, given_owner) != 0;
    }
};

}  // namespace fe::catalog

#endif

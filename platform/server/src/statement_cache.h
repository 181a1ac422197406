// The SQLite statements one session keeps prepared for its plain statements
// with host values, by statement text: at most DBS_STATEMENT_CACHE of them,
// the least recently used letting go of its statement when another comes.
// The database empties it when the schema may have changed under them.
#ifndef DBSERVER_STATEMENT_CACHE_H
#define DBSERVER_STATEMENT_CACHE_H

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "prepared.h"

namespace dbserver {

class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement kept for `text`, now the most recently used; null when
    // none is kept.
    KeptStatement *find(const std::string &text);
    // Whether a statement is kept for `text`.
    bool holds(const std::string &text) const { return by_text_.count(text) != 0; }
    // Keeps `prepared` for `text` (which find() did not know) as the most
    // recently used, finalizing the least recently used one past the bound;
    // the statement kept.
    KeptStatement *keep(const std::string &text, Prepared prepared);
    // Finalizes every statement kept.
    void clear();
    size_t size() const { return entries_.size(); }

private:
    using Entry = std::pair<std::string, KeptStatement>;
    std::list<Entry> entries_;   // the most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> by_text_;   // views of the entries' texts
};

}  // namespace dbserver

#endif

// The session's statements by text, least recently used first to go.
#include "statement_cache.h"

#include <dbserver/dbserver.h>

namespace dbserver {

KeptStatement *StatementCache::find(const std::string &text)
{
    const auto found = by_text_.find(text);
    if (found == by_text_.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterators and text views in by_text_
    // stay valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->second;
}

KeptStatement *StatementCache::keep(const std::string &text, Prepared prepared)
{
    if (entries_.size() >= DBS_STATEMENT_CACHE) {
        // The map goes first, since its key is a view of the text that pop_back destroys.
        by_text_.erase(entries_.back().first);
        entries_.pop_back();
    }
    entries_.emplace_front(text, KeptStatement{std::move(prepared), {}, -1, {}});
    // The key views the entry's own copy; the caller's text may not outlive this call.
    by_text_.emplace(entries_.front().first, entries_.begin());
    return &entries_.front().second;
}

void StatementCache::clear()
{
    by_text_.clear();
    entries_.clear();
}

}  // namespace dbserver

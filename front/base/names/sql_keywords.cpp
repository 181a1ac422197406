// The SQL keywords: the words a name may not be without quotes, each with
// the common SQL level from which it is reserved. The table is constant;
// a string hash table over it is built on the first question.
#include <cstring>

#include "fe_catalog.h"
#include "fe_hash.h"
#include "fe_names.h"
#include "base/names/name_chars.h"

namespace {

// Decides whether a word is reserved at the session's common SQL level. ZRUGIsSQLKeyWord trims and
// lowers the word into a fixed key, looks it up in the hash table that keyword_table provides, and
// compares the level of the record it finds with that of the session. The table stores pointers to
// the records of kKeywords, which live as long as the program. Since the session level is read at
// each question, a change of level needs no rebuilding.
constexpr int kKeywordSize = 20;
constexpr int kLevelSize = 8;
constexpr int32_t kBuckets = 137;

// Words must be written in lower case, because the lookup key is lowered before the search. A word
// has at most 19 characters, leaving one byte for the terminator.
struct SqlKeyword {
    char word[kKeywordSize];
    char level[kLevelSize];   // five digits: reserved from this level up
};

// In alphabetical order, both levels mixed, ended by an empty record.
constexpr SqlKeyword kKeywords[] = {
    {"abort", "00000"}, {"add", "00000"}, {"all", "00000"}, {"alter", "00000"}, {"and", "00000"},
    {"any", "00000"}, {"as", "00000"}, {"asc", "00000"}, {"at", "00000"},
    {"authorization", "00605"}, {"avg", "00000"}, {"begin", "00605"}, {"between", "00000"},
    {"by", "00000"}, {"byref", "00605"}, {"callproc", "00605"}, {"cascade", "00605"},
    {"check", "00000"}, {"close", "00000"}, {"commit", "00000"}, {"constraint", "00605"},
    {"constraints", "00605"}, {"continue", "00605"}, {"copy", "00000"}, {"count", "00000"},
    {"create", "00000"}, {"current", "00000"}, {"current_user", "00605"}, {"cursor", "00000"},
    {"declare", "00000"}, {"default", "00605"}, {"define", "00605"}, {"delete", "00000"},
    {"describe", "00000"}, {"disable", "00605"}, {"distinct", "00000"}, {"do", "00000"},
    {"drop", "00000"}, {"else", "00000"}, {"elseif", "00000"}, {"enable", "00605"},
    {"end", "00605"}, {"endif", "00000"}, {"endloop", "00000"}, {"endwhile", "00000"},
    {"escape", "00000"}, {"excluding", "00605"}, {"execute", "00000"}, {"fetch", "00605"},
    {"for", "00000"}, {"foreign", "00605"}, {"from", "00000"}, {"full", "00605"},
    {"global", "00605"}, {"grant", "00000"}, {"group", "00000"}, {"having", "00000"},
    {"if", "00000"}, {"immediate", "00000"}, {"import", "00605"}, {"in", "00000"},
    {"index", "00000"}, {"initial_user", "00605"}, {"inner", "00605"}, {"insert", "00000"},
    {"integrity", "00000"}, {"into", "00000"}, {"is", "00000"}, {"join", "00605"},
    {"key", "00605"}, {"left", "00605"}, {"like", "00000"}, {"local", "00605"}, {"max", "00000"},
    {"message", "00000"}, {"min", "00000"}, {"modify", "00000"}, {"module", "00605"},
    {"natural", "00605"}, {"not", "00000"}, {"null", "00000"}, {"of", "00000"}, {"on", "00000"},
    {"open", "00000"}, {"option", "00605"}, {"or", "00000"}, {"order", "00000"},
    {"permit", "00000"}, {"prepare", "00000"}, {"preserve", "00605"}, {"primary", "00605"},
    {"privileges", "00000"}, {"procedure", "00000"}, {"public", "00000"}, {"raise", "00605"},
    {"references", "00605"}, {"referencing", "00000"}, {"register", "00605"},
    {"relocate", "00000"}, {"remove", "00605"}, {"repeat", "00605"}, {"restrict", "00605"},
    {"return", "00000"}, {"revoke", "00000"}, {"right", "00605"}, {"rollback", "00000"},
    {"rows", "00605"}, {"save", "00000"}, {"savepoint", "00000"}, {"schema", "00605"},
    {"select", "00000"}, {"session", "00605"}, {"session_user", "00605"}, {"set", "00000"},
    {"some", "00000"}, {"sql", "00000"}, {"sum", "00000"}, {"system_user", "00605"},
    {"table", "00000"}, {"temporary", "00605"}, {"then", "00000"}, {"to", "00000"},
    {"union", "00000"}, {"unique", "00000"}, {"until", "00000"}, {"update", "00000"},
    {"user", "00000"}, {"using", "00000"}, {"values", "00000"}, {"view", "00000"},
    {"when", "00605"}, {"where", "00000"}, {"while", "00000"}, {"with", "00000"},
    {"work", "00000"},
    {"", ""},
};

UG_HTAB *keyword_table()
{
    // A function-local static is initialised once, on the first call, and C++ makes other threads
    // wait for it. If the hash table cannot be made, the null pointer is kept and each later
    // question is answered with 0.
    static UG_HTAB *table = [] {
        UG_HTAB *built = nullptr;
        if (ZRUGhiHtabInit(kBuckets, nullptr, nullptr, nullptr, &built) != 0)
            return static_cast<UG_HTAB *>(nullptr);
        // Starting at the size minus one leaves out the empty end record, and the test before the
        // decrement lets the loop reach index 0 with an unsigned counter. The cast only suits the
        // parameter of the enter call; the record is read back as const.
        for (auto i = std::size(kKeywords) - 1; i-- > 0;)
            ZRUGheHtabEnter(built, kKeywords[i].word,
                            const_cast<SqlKeyword *>(&kKeywords[i]));
        return built;
    }();
    return table;
}

}  // namespace

extern "C" int32_t ZRUGIsSQLKeyWord(const char *word)
{
    if (word == nullptr || word[0] == '\0')
        return 0;
    // Trailing white space is ignored, so "SELECT   " is looked up as select.
    std::size_t length = std::strlen(word);
    while (length > 0 && names::is_white(word[length - 1]))
        --length;
    // No keyword is this long, and the check also keeps the copy and its terminator within key: 19
    // characters fill it exactly.
    if (length == 0 || length >= kKeywordSize)
        return 0;
    char key[kKeywordSize];
    for (std::size_t i = 0; i < length; ++i)
        key[i] = names::lowered(word[i]);
    key[length] = '\0';
    UG_HTAB *table = keyword_table();
    void *data = nullptr;
    // Without a table, or for a word not in it, the answer is that the word is free to use.
    if (table == nullptr || ZRUGhfHtabFind(table, key, &data) != 0)
        return 0;
    const auto *keyword = static_cast<const SqlKeyword *>(data);
    // Levels are digit strings of equal length, so comparing them as text orders them as numbers.
    // For current_user, reserved from "00605", a session at "00600" compares lower and gives 0,
    // while "00605" is equal and gives 1. Words at "00000" are reserved at each of these levels.
    return std::strcmp(ZRUIcsl_CommonSQLLevel(), keyword->level) >= 0 ? 1 : 0;
}

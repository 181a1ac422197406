// Case-blind search of the translator's sorted word tables (keywords,
// reserved words) and case-blind comparison of two words. Only upper-case letters fold, by the character set's
// case table, so tables are sorted by the character codes of their
// lower-case names, where "-" and "_" come before the letters.
#include <string>

#include <portlayer/cm.h>

#include "pools.h"

namespace {

unsigned char fold(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (CM_AttrTab[byte] & CM_A_UPPER) != 0 ? CM_CaseTab[byte] : byte;
}

// The order of a word against a table name (which is lower case).
int32_t compare(const char *word, const char *name)
{
    for (;; ++word, ++name) {
        const unsigned char w = fold(*word);
        const auto n = static_cast<unsigned char>(*name);
        if (w != n)
            return w < n ? -1 : 1;
        if (w == '\0')
            return 0;
    }
}

// Index of the matching entry among `count` sorted names, or -1.
template <class NameOf>
int32_t search(int32_t count, const char *word, NameOf name_of)
{
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t order = compare(word, name_of(middle));
        if (order == 0)
            return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

}  // namespace

const KEY_WORD *sc_bsearch(const KEY_WORD *table, int32_t count, const char *word)
{
    if (table == nullptr || word == nullptr)
        return nullptr;
    const int32_t found = search(count, word, [table](int32_t i) { return table[i].key_term; });
    return found < 0 ? nullptr : &table[found];
}

int32_t sc_inlist(const char *const *list, int32_t count, const char *word)
{
    if (list == nullptr || word == nullptr)
        return 1;
    return search(count, word, [list](int32_t i) { return list[i]; }) < 0 ? 1 : 0;
}

int32_t sc_wordcmp(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        const unsigned char x = fold(*a);
        const unsigned char y = fold(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == '\0')
            return 0;
    }
}

std::string sc_folded(const char *word)
{
    std::string folded;
    for (; word != nullptr && *word != '\0'; ++word)
        folded.push_back(static_cast<char>(fold(*word)));
    return folded;
}

bool same_word(const char *word, const char *wanted)
{
    return sc_wordcmp(word != nullptr ? word : "", wanted != nullptr ? wanted : "") == 0;
}

bool same_prefix(const char *word, const char *prefix)
{
    if (word == nullptr || prefix == nullptr)
        return false;
    for (; *prefix != '\0'; ++word, ++prefix)
        if (*word == '\0' || fold(*word) != fold(*prefix))
            return false;
    return true;
}

// The date keywords of display formats: the texts of the keyword table
// (month and day names, ordinal suffixes, am/pm and unit words of the
// message language), filled once per process, the lookup of a template word
// among them, and the word scanner that date templates are read with.
#include <algorithm>
#include <cstring>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/er.h>

#include "fe_formats.h"

namespace {

constexpr int32_t kDefaultLookahead = 2000;   // characters f_getword looks at when not told

bool has_class(char c, uint16_t classes)
{
    return (CM_AttrTab[static_cast<unsigned char>(c)] & classes) != 0;
}

int32_t text_length(const DATE_KEYWORD &row)
{
    return static_cast<int32_t>(std::strlen(row.dk_text));
}

int32_t longest(const DATE_KEYWORD *rows, int32_t count)
{
    int32_t most = 0;
    for (int32_t i = 0; i < count; ++i)
        most = std::max(most, text_length(rows[i]));
    return most;
}

}  // namespace

extern "C" void f_initlen(void)
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    for (int32_t i = 0; i < F_KEYWORD_ROWS; ++i)
        F_Keywords[i].dk_text = ERget(F_KEYWORD_TEXTS + i);
    F_monlen = text_length(F_Fullmon[1]);
    F_monmax = longest(F_Fullmon, 12);
    F_dowlen = text_length(F_Fulldow[3]);
    F_dowmax = longest(F_Fulldow, 7);
    F_pmlen = text_length(F_Fullpm[1]);
}

extern "C" int32_t f_dkeyword(char *word, char *class_, int32_t *value)
{
    if (word == nullptr)
        return 0;
    const std::size_t length = strnlen(word, F_WORD_MAX + 1);
    if (length > F_WORD_MAX)
        return 0;
    char lowered[F_WORD_MAX + 1];
    std::memcpy(lowered, word, length + 1);
    CVlower(lowered);
    f_initlen();
    for (const DATE_KEYWORD *row = F_Keywords; row->dk_text != nullptr; ++row) {
        if (std::strcmp(row->dk_text, lowered) != 0)
            continue;
        if (class_ != nullptr)
            *class_ = row->dk_class;
        if (value != nullptr)
            *value = row->dk_value;
        return 1;
    }
    return 0;
}

extern "C" int32_t f_getword(char **p, int32_t n, char *word)
{
    if (p == nullptr || *p == nullptr || word == nullptr)
        return 0;
    const int32_t lookahead = n > 0 ? n : kDefaultLookahead;
    char *at = *p;
    int32_t looked = 0;
    while (looked < lookahead && has_class(*at, CM_A_SPACE))
        ++at, ++looked;
    int32_t letters = 0;
    for (; looked < lookahead && has_class(*at, CM_A_ALPHA); ++at, ++looked, ++letters)
        if (letters < F_WORD_MAX)
            word[letters] = *at;
    word[std::min(letters, F_WORD_MAX)] = '\0';
    *p = at;
    return letters;
}

extern "C" void f_copyword(char *word, char **p)
{
    if (word == nullptr || p == nullptr || *p == nullptr)
        return;
    const std::size_t length = std::strlen(word);
    std::memcpy(*p, word, length);
    *p += length;
}

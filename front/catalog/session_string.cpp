// The session string: one line of a session's facts that a parent tool
// leaves in the run time's savestate item, which travels to a child
// program inside the inherited connection, so that the child need not read
// the catalogs again. Words, separated by single blanks:
//   1-3  DBA, user and system owner, as the catalogs give them
//   4    the created-on-use word (1: the record was made on first use)
//   5    the record's autocommit word
//   6    the capability word: nine "y"/"n" letters (rules, logical keys,
//        user-defined types, groups, roles, ESCAPE, distributed, the
//        product's server, physical information), the SQL language, DRAL
//        available and the unique-key rule as one digit each, then the
//        name case
//   7    the format version, written as 4
//   8-11 standard catalog, common SQL, product SQL and DRAL levels (2 on)
//   12   the delimited-name case (3 on); 13 the widest catalog column (4 on)
// A string of 6 words is version 0, whose capabilities come from the
// catalogs.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"
#include "embed_items.h"

namespace {

using fe::catalog::copy_field;

constexpr int32_t kVersionWritten = 4;
constexpr std::size_t kMostWords = 13;
constexpr std::size_t kOldestWords = 6;
constexpr int32_t kSavedStateRead = 999;   // characters of the item read
constexpr std::size_t kCapabilityLetters = 9;
constexpr std::size_t kCapabilityWordLeast = 13;

// The bits of the capability word's letters, in their positions.
constexpr std::array<uint32_t, kCapabilityLetters> kLetterBits = {
    UI_CAP_RULES, UI_CAP_LOGKEYS, UI_CAP_UDT, UI_CAP_GROUPS, UI_CAP_ROLES,
    UI_CAP_ESCAPE, UI_CAP_DISTRIBUTED, UI_CAP_TAMRIS, UI_CAP_PHYSICAL,
};

// The words a version needs.
std::size_t words_needed(int32_t version)
{
    if (version >= 4)
        return 13;
    if (version == 3)
        return 12;
    if (version == 2)
        return 11;
    return kOldestWords;
}

// A whole word read as a decimal integer.
bool whole_number(std::string_view word, int32_t &value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// A name the string can carry: not empty, no white space in it.
bool carried(const char *name)
{
    return name[0] != '\0' && std::strpbrk(name, " \t\n\r\f\v") == nullptr;
}

std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    constexpr std::string_view kWhite = " \t\n\r\f\v";
    std::size_t at = text.find_first_not_of(kWhite);
    while (at != std::string_view::npos && words.size() < kMostWords) {
        const std::size_t end = text.find_first_of(kWhite, at);
        words.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        at = end == std::string_view::npos ? end : text.find_first_not_of(kWhite, end);
    }
    return words;
}

// The digit at a position of the capability word, 0 for another character.
int32_t digit_at(const char *text, std::size_t position)
{
    const char c = text[position];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

extern "C" {

void zruiDcapSave(char *out)
{
    const UI_DBDATA &record = *ZRUIdbdata();
    char letters[kCapabilityLetters + 1] = "";
    for (std::size_t i = 0; i < kCapabilityLetters; ++i)
        letters[i] = (record.ui_capabilities & kLetterBits[i]) != 0 ? 'y' : 'n';
    std::snprintf(out, UI_CAPABILITY_WORD_SIZE, "%s%d%d%d%d", letters,
                  static_cast<int>(record.ui_sql_language), static_cast<int>(record.ui_dral_available),
                  static_cast<int>(record.ui_unique_key_rule), static_cast<int>(record.ui_name_case));
}

void zruiDcRestoreCap(const char *text)
{
    UI_DBDATA &record = *ZRUIdbdata();
    if ((record.ui_capabilities & UI_CAP_KNOWN) != 0 || text == nullptr ||
        std::strlen(text) < kCapabilityWordLeast)
        return;
    for (std::size_t i = 0; i < kCapabilityLetters; ++i) {
        if (text[i] == 'y')
            record.ui_capabilities |= kLetterBits[i];
        else
            record.ui_capabilities &= ~kLetterBits[i];
    }
    record.ui_sql_language = digit_at(text, 9);
    record.ui_dral_available = digit_at(text, 10);
    record.ui_unique_key_rule = digit_at(text, 11);
    int32_t name_case = 0;
    const char *rest = text + 12;
    std::from_chars(rest, rest + std::strlen(rest), name_case);
    record.ui_name_case = name_case;
    ZRUIdml();
    record.ui_capabilities |= UI_CAP_KNOWN;
}

void ZRUIsetData(int32_t created_on_use)
{
    if (!fe::run_time_loaded())
        return;
    const UI_DBDATA &record = *ZRUIdbdata();
    std::string text;
    if (carried(record.ui_dba) && carried(record.ui_user) && carried(record.ui_system_owner)) {
        char capabilities[UI_CAPABILITY_WORD_SIZE];
        zruiDcapSave(capabilities);
        std::array<char, 3 * UI_NAME_SIZE + 4 * UI_SQL_LEVEL_SIZE + UI_CAPABILITY_WORD_SIZE + 80> line{};
        std::snprintf(line.data(), line.size(), "%s %s %s %d %d %s %d %s %s %s %s %d %d",
                      record.ui_dba, record.ui_user, record.ui_system_owner,
                      static_cast<int>(created_on_use), static_cast<int>(record.ui_autocommit),
                      capabilities, static_cast<int>(kVersionWritten), record.ui_catalog_level,
                      record.ui_common_level, record.ui_tamris_level, record.ui_dral_level,
                      static_cast<int>(record.ui_delimited_case),
                      static_cast<int>(record.ui_max_column_width));
        text = line.data();
    }
    ZRLQssSetSqlio(ZR_ITEM_SAVESTATE, nullptr, 1, ZR_HT_CSTRING, 0, text.c_str());
}

int32_t ZRUIsharedData(int32_t *flag)
{
    if (!fe::run_time_loaded())
        return 1;
    char text[kSavedStateRead + 1] = "";
    ZRLQisInqSqlio(nullptr, 1, ZR_HT_CSTRING, kSavedStateRead, text, ZR_ITEM_SAVESTATE);
    const std::vector<std::string_view> words = words_of(text);
    if (words.size() < kOldestWords || words.size() == kOldestWords + 1)
        return 1;
    int32_t version = 0;
    if (words.size() > kOldestWords && !whole_number(words[6], version))
        return 1;
    if (version / 100 != 0 || words.size() < words_needed(version))
        return 1;
    // Everything the record takes must fit before any of it is taken.
    for (std::size_t i = 0; i < 3; ++i)
        if (words[i].size() >= UI_NAME_SIZE)
            return 1;
    int32_t delimited_case = 0;
    int32_t column_width = 0;
    if (version >= 2) {
        if (words[5].size() < kCapabilityWordLeast)
            return 1;
        for (std::size_t i = 7; i <= 10; ++i)
            if (words[i].size() >= UI_SQL_LEVEL_SIZE)
                return 1;
    }
    if ((version >= 3 && !whole_number(words[11], delimited_case)) ||
        (version >= 4 && !whole_number(words[12], column_width)))
        return 1;

    UI_DBDATA &record = *ZRUIdbdata();
    copy_field(record.ui_dba, words[0]);
    copy_field(record.ui_dba_folded, words[0]);
    fe::catalog::lower_case(record.ui_dba_folded);
    copy_field(record.ui_user, words[1]);
    copy_field(record.ui_user_folded, words[1]);
    fe::catalog::lower_case(record.ui_user_folded);
    copy_field(record.ui_system_owner, words[2]);
    if (flag != nullptr)
        *flag = words[3].front() == '1' ? 1 : 0;
    record.ui_autocommit = words[4].front() == '1' ? 1 : 0;
    record.ui_is_dba = std::strcmp(record.ui_user_folded, record.ui_dba_folded) == 0 ? 1 : 0;
    if (version <= 1)
        return ZRUIdci_initcap();
    const std::string capabilities(words[5]);
    zruiDcRestoreCap(capabilities.c_str());
    copy_field(record.ui_catalog_level, words[7]);
    copy_field(record.ui_common_level, words[8]);
    copy_field(record.ui_tamris_level, words[9]);
    copy_field(record.ui_dral_level, words[10]);
    if (version >= 3)
        record.ui_delimited_case = delimited_case;
    if (version >= 4)
        record.ui_max_column_width = column_width;
    return 0;
}

}  // extern "C"

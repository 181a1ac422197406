// Datatype classes and query languages for the forms: which class a
// datatype belongs to (character, numeric, date), which datatypes the forms
// handle at all, and the names of the query languages with the front end's
// current one.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <portlayer/cm.h>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "fe_start.h"

namespace {

struct TypeClass {
    int32_t type;
    int32_t dtclass;
};

constexpr std::array<TypeClass, 8> kTypeClasses = {{
    {DB_DTE_TYPE, 3},
    {DB_MNY_TYPE, 2}, {DB_INT_TYPE, 2}, {DB_FLT_TYPE, 2},
    {DB_CHA_TYPE, 1}, {DB_VCH_TYPE, 1}, {DB_CHR_TYPE, 1}, {DB_TXT_TYPE, 1},
}};

constexpr std::array<int32_t, 10> kFrontEndTypes = {
    DB_DTE_TYPE, DB_MNY_TYPE, DB_DEC_TYPE, DB_CHA_TYPE, DB_VCH_TYPE,
    DB_INT_TYPE, DB_FLT_TYPE, DB_CHR_TYPE, DB_TXT_TYPE, DB_SEC_TYPE,
};

// Query-language names by code: 0 none, DB_DRAL, DB_SQL.
constexpr std::array<const char *, 3> kLanguageNames = {"none", "DRAL", "SQL"};

constexpr std::size_t kLanguageNameLimit = 15;   // characters of a name compared

}  // namespace

extern "C" void ZRAFddcDetermineDatatypeClass(int32_t datatype, int32_t *dtclass)
{
    if (dtclass == nullptr)
        return;
    const int32_t type = adf_base_id(datatype);
    const auto *found = std::find_if(kTypeClasses.begin(), kTypeClasses.end(),
                                     [type](const TypeClass &entry) { return entry.type == type; });
    *dtclass = found != kTypeClasses.end() ? found->dtclass : 0;
}

extern "C" int32_t ZRAFfedatatype(const DB_DATA_VALUE *value)
{
    return value != nullptr &&
                   std::find(kFrontEndTypes.begin(), kFrontEndTypes.end(),
                             adf_base_id(value->db_datatype)) != kFrontEndTypes.end()
               ? 1
               : 0;
}

namespace {

// The query language of a name: its first 15 characters folded to upper
// case, compared with the names; 0 for none.
int32_t language_of(const char *text)
{
    std::array<char, kLanguageNameLimit + 1> folded{};
    std::memcpy(folded.data(), text, strnlen(text, kLanguageNameLimit));
    CVupper(folded.data());
    for (int32_t code : {DB_SQL, DB_DRAL})
        if (std::string_view(folded.data()) == kLanguageNames[static_cast<std::size_t>(code)])
            return code;
    return 0;
}

bool is_language(int32_t language) { return language == DB_DRAL || language == DB_SQL; }

}  // namespace

extern "C" int32_t ZRAFstrDml(ADF_CB *cb, const char *text)
{
    const char *given = text != nullptr ? text : "";
    if (const int32_t code = language_of(given); code != 0)
        return code;
    afe_error(cb, E_AF2000_BAD_QUERY_LANGUAGE, 2, static_cast<int>(std::strlen(given)), given);
    return 0;
}

extern "C" const char *ZRAFdmlStr(int32_t language)
{
    if (is_language(language))
        return kLanguageNames[static_cast<std::size_t>(language)];
    int32_t reported = language;
    ZRUGerr(E_AD1007_BAD_QUERY_LANG, UG_ERR_ERROR, 1, &reported);
    return kLanguageNames[0];
}

extern "C" int32_t ZRUGstrDml(const char *text) { return language_of(text != nullptr ? text : ""); }

extern "C" const char *ZRUGdmlStr(int32_t language)
{
    return kLanguageNames[is_language(language) ? static_cast<std::size_t>(language) : 0];
}

extern "C" int32_t ZRAFdsDmlSet(int32_t language)
{
    ADF_CB *cb = FEadfcb();
    if (cb == nullptr)
        return 0;
    const int32_t previous = cb->adf_qlang;
    cb->adf_qlang = language;
    return previous;
}

// Query-mode wildcards: what a user types into a field in query mode is
// rewritten in place into the pattern form of the datatype facility (DRAL
// patterns, '*' and '?') or into LIKE form ('%' and '_', with '\' as the
// escape when one is needed). Which characters the user's wildcards are
// comes once per process from ZR_PATTERN_MATCH. Also the marking of
// pattern characters through the facility and the test for marked ones.
#include <algorithm>
#include <string>

#include <portlayer/nm.h>

#include "adf_tables.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"
#include "fe_session.h"

namespace {

constexpr int32_t kPatternFormResult = 3;
constexpr int32_t kModeKeepBrackets = 2;
constexpr int32_t kModePatternForm = 3;

bool is_dral_wildcard(unsigned char c) { return c == '*' || c == '?'; }
bool is_bracket(unsigned char c) { return c == '[' || c == ']'; }
bool is_like_wildcard(unsigned char c) { return c == '%' || c == '_'; }

// The text in DRAL pattern form: the SQL-style wildcards become '*' and
// '?', and the characters that are special in pattern form but were meant
// literally ('*', '?', brackets, an escaped backslash) are escaped.
std::string to_pattern_form(std::string_view in)
{
    std::string out;
    out.reserve(in.size() * 2);
    const auto literal = [&out](unsigned char c) {
        if (c == '\\' || is_dral_wildcard(c) || is_bracket(c))
            out += '\\';
        out += static_cast<char>(c);
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            if (i + 1 < in.size())
                literal(static_cast<unsigned char>(in[++i]));
        } else if (c == '%') {
            out += '*';
        } else if (c == '_') {
            out += '?';
        } else {
            literal(c);
        }
    }
    return out;
}

// The text in LIKE form, and the result that tells the caller how to use
// it: 0 no pattern, 1 a pattern, 2 a pattern with '\' as its escape.
struct LikeForm {
    std::string text;
    int32_t result = 0;
};

// The user's text with its escapes taken as literal characters and no
// escape left, the DRAL wildcards turned into LIKE ones.
std::string without_escapes(std::string_view in, bool dral)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\\') {
            if (i + 1 < in.size())
                out += in[++i];
            continue;
        }
        if (dral && c == '*')
            c = '%';
        else if (dral && c == '?')
            c = '_';
        out += c;
    }
    return out;
}

LikeForm to_like_form(std::string_view in, bool dral, int32_t mode)
{
    LikeForm like;
    std::string &out = like.text;
    out.reserve(in.size() * 2);
    bool pattern = false;          // a wildcard of LIKE form was written
    bool escaped_wildcard = false; // '\' before '%', '_' or a bracket was written
    bool escaped_backslash = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            if (i + 1 >= in.size())
                continue;
            const auto next = static_cast<unsigned char>(in[++i]);
            if (next == '\\' || is_like_wildcard(next)) {
                (next == '\\' ? escaped_backslash : escaped_wildcard) = true;
                out += '\\';
            }
            out += static_cast<char>(next);
        } else if (is_bracket(c) && mode != kModeKeepBrackets && dral) {
            out += '\\';
            out += static_cast<char>(c);
            escaped_wildcard = pattern = true;
        } else if (is_like_wildcard(c)) {
            if (dral) {
                out += '\\';
                escaped_wildcard = true;
            } else {
                pattern = true;
            }
            out += static_cast<char>(c);
        } else if (dral && is_dral_wildcard(c)) {
            out += c == '*' ? '%' : '_';
            pattern = true;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Escapes that nothing needs are taken out again.
    if (((escaped_wildcard || escaped_backslash) && !pattern) ||
        (pattern && escaped_backslash && !escaped_wildcard)) {
        out = without_escapes(in, dral);
        like.result = pattern ? 1 : 0;
    } else {
        like.result = escaped_backslash || escaped_wildcard ? 2 : pattern ? 1 : 0;
    }
    return like;
}

// Puts the rewritten text back into the value proper: fixed strings padded
// with blanks, varying ones behind their count. False, with the value
// untouched, when it does not fit.
bool put_back(const DB_DATA_VALUE &proper, const afe::StringText &old, std::string_view text)
{
    auto *bytes = static_cast<unsigned char *>(proper.db_data);
    if (afe::is_fixed_string(proper.db_datatype)) {
        std::string_view kept = text;
        while (!kept.empty() && kept.back() == ' ')
            kept.remove_suffix(1);
        if (static_cast<int64_t>(kept.size()) > proper.db_length)
            return false;
        std::copy(kept.begin(), kept.end(), bytes);
        std::fill(bytes + kept.size(), bytes + proper.db_length, ' ');
        return true;
    }
    if (static_cast<int64_t>(text.size()) > proper.db_length - afe::kCountBytes)
        return false;
    std::copy(text.begin(), text.end(), old.text);
    afe::store_count(bytes, static_cast<int32_t>(text.size()));
    return true;
}

}  // namespace

int32_t afe::wildcard_style()
{
    static int32_t style = 0;   // 0 until first needed
    if (style == 0) {
        char *value = nullptr;
        NMgtAt("ZR_PATTERN_MATCH", &value);
        style = value != nullptr && *value != '\0' && ZRAFstrDml(FEadfcb(), value) == DB_SQL
                    ? afe::kSqlWildcards
                    : afe::kDralWildcards;
    }
    return style;
}

extern "C" DB_STATUS ZRAFcvWildCard(DB_DATA_VALUE *value, int32_t language, int32_t mode,
                                    int32_t *result)
{
    int32_t unused = 0;
    int32_t &answer = result != nullptr ? *result : unused;
    answer = 0;
    if (mode == 0 || value == nullptr || value->db_data == nullptr || adf_is_null(value))
        return E_DB_OK;
    const DB_DATA_VALUE proper = afe::base_view(*value);
    if (!afe::is_string(proper.db_datatype) ||
        (afe::is_varying_string(proper.db_datatype) && proper.db_length < afe::kCountBytes))
        return E_DB_OK;
    const afe::StringText old = afe::string_text(proper);
    const std::string_view in(reinterpret_cast<const char *>(old.text),
                              static_cast<std::size_t>(old.length));

    std::string text;
    int32_t outcome = 0;
    if (language == DB_DRAL) {
        if (mode != kModePatternForm && afe::wildcard_style() != afe::kSqlWildcards) {
            answer = kPatternFormResult;
            return E_DB_OK;
        }
        text = to_pattern_form(in);
        outcome = kPatternFormResult;
    } else {
        LikeForm like = to_like_form(in, afe::wildcard_style() == afe::kDralWildcards, mode);
        text = std::move(like.text);
        outcome = like.result;
    }
    if (!put_back(proper, old, text))
        return afe_error(FEadfcb(), E_AF600E_TEXT_TOO_LONG, 0);
    answer = outcome;
    return E_DB_OK;
}

extern "C" DB_STATUS ZRAFpmEncode(DB_DATA_VALUE *value, int32_t flag, int32_t *found)
{
    int32_t lines = 0;
    const int32_t flags = flag != 0 ? ADI_PM_PATTERN | ADI_PM_ESCAPES : ADI_PM_ESCAPES;
    return adi_pm_encode(FEadfcb(), flags, value, &lines, found);
}

extern "C" int32_t ZRAFfpcFindPatternChars(const DB_DATA_VALUE *value)
{
    if (value == nullptr || adf_is_null(value))
        return 0;
    const DB_DATA_VALUE proper = afe::base_view(*value);
    if (!afe::is_string(proper.db_datatype))
        return 0;
    const afe::StringText text = afe::string_text(proper);
    return std::any_of(text.text, text.text + text.length,
                       [](unsigned char c) { return c >= DB_PAT_ANY && c <= DB_PAT_RBRAC; })
               ? 1
               : 0;
}

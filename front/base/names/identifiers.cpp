// Identifiers of SQL text: whether a name is regular, delimited or invalid
// under the server's case rules, its normalised form, the name written back
// into SQL text, variable names and front-end names, and trimming a value's
// trailing blanks. Tools build statements from names that users type or
// catalogs hold through these.
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/st.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_names.h"
#include "fe_session.h"
#include "base/names/name_chars.h"

namespace {

// Classification is the centre here: ZRUGdlm_ChkdlmBEobject trims its text in place, lets collect
// gather the name and how it was written, then weighs keywords and case to answer 1 for delimited,
// 0 for regular and -1 for invalid. ZRUGxri_id and ZRUGlbo_lowerBEobject branch on that answer.
// The case rules are asked from the session at each call, so one name can change class when the
// session changes. The functions that write a name take no buffer size, so the caller must provide
// room for the longest result.
constexpr std::string_view kSystemOwner = "$tamris";

// A rule other than lower or upper leaves the name as it is.
void fold(char *name, int32_t rule)
{
    if (rule == UI_LOWER_CASE)
        CVlower(name);
    else if (rule == UI_UPPER_CASE)
        CVupper(name);
}

void trim_white(std::string &text)
{
    while (!text.empty() && names::is_white(text.back()))
        text.pop_back();
}

std::size_t trimmed_length(const char *text)
{
    std::size_t length = std::strlen(text);
    while (length > 0 && names::is_white(text[length - 1]))
        --length;
    return length;
}

// The name collected from a text, and how it was written.
struct Collected {
    // Held without the enclosing quotes, and with each doubled inner quote reduced to one.
    std::string name;
    bool delimited = false;
    bool quoted = false;
};

// Steps 4 and 5 of the classification: false for an invalid text.
bool collect(std::string_view text, bool bare, Collected &c)
{
    // The text must not be empty, since its first character is read unchecked; the caller has
    // dealt with length 0 before.
    std::size_t i = 0;
    if (text[0] == '"') {
        if (!bare && (text.size() <= 2 || text.back() != '"'))
            return false;
        c.quoted = c.delimited = true;
        i = 1;
    } else if (names::is_name_start(text[0])) {
        c.name += text[0];
        i = 1;
    } else {
        if (!names::allowed_in_delimited(text[0]))
            return false;
        c.name += text[0];
        c.delimited = true;
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (names::is_name_char(ch)) {
            c.name += ch;
            continue;
        }
        // A refused character makes the text invalid even between quotes.
        if (!names::allowed_in_delimited(ch))
            return false;
        c.delimited = true;
        // Inside a quoted text a quote must be doubled or be the last character. "a""b" gives a"b,
        // while in "a"b" the second quote is followed by b and the text is invalid.
        if (ch == '"' && c.quoted) {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                c.name += '"';
                ++i;
            } else if (i + 1 == text.size()) {
                break;   // the closing quote
            } else {
                return false;
            }
            continue;
        }
        c.name += ch;
    }
    return true;
}

void copy_out(const std::string &name, char *out)
{
    std::memcpy(out, name.c_str(), name.size() + 1);
}

}  // namespace

extern "C" int32_t ZRUGdlm_ChkdlmBEobject(char *text, char *out, int32_t bare)
{
    const bool unsupported = ZRUIdlmcase() == UI_NO_DELIMITED;
    if (text == nullptr || text[0] == '\0')
        return -1;
    const std::size_t length = trimmed_length(text);
    // The caller's text is cut here, even when the answer turns out to be -1.
    text[length] = '\0';
    if (length > UG_MAX_WRITTEN_NAME)
        return -1;
    if (length == 0) {
        // A text of nothing but white space becomes one blank. It had at least one character and a
        // terminator, so both bytes fit.
        text[0] = ' ';
        text[1] = '\0';
        if (!bare || unsupported)
            return -1;
        if (out != nullptr)
            copy_out(" ", out);
        return 1;
    }

    Collected c;
    if (!collect(std::string_view(text, length), bare != 0, c))
        return -1;
    // Blanks before the closing quote go too, so the length limit applies to what is left.
    trim_white(c.name);
    if (c.name.size() > UG_MAX_NAME)
        return -1;
    if (c.name.empty())
        c.name.push_back(' ');
    if (!c.delimited && ZRUGIsSQLKeyWord(c.name.c_str()))
        c.delimited = true;
    // A bare name is taken as stored, so it is regular only if folding would not change it: under
    // the lower case rule MyTab differs from mytab and needs quotes. A written MyTab is simply
    // folded later.
    if (bare && !c.delimited) {
        std::string folded = c.name;
        fold(folded.data(), ZRUIcase());
        c.delimited = folded != c.name;
    }
    // A written name that needs quotes but has none is invalid, as is any delimited name where the
    // session has none.
    if (c.delimited && (unsupported || (!bare && !c.quoted)))
        return -1;
    if (out != nullptr) {
        fold(c.name.data(), c.delimited ? ZRUIdlmcase() : ZRUIcase());
        copy_out(c.name, out);
    }
    return c.delimited ? 1 : 0;
}

extern "C" void ZRUGdbo_dlmBEobject(char *name, int32_t delimited)
{
    if (name == nullptr || name[0] == '\0')
        return;
    fold(name, delimited ? ZRUIdlmcase() : ZRUIcase());
}

extern "C" void ZRUGlbo_lowerBEobject(char *name)
{
    // Both 0 and -1 lead to folding; a delimited name keeps its case, though its trailing white
    // space is already gone.
    if (name != nullptr && ZRUGdlm_ChkdlmBEobject(name, nullptr, 1) != 1)
        ZRUGdbo_dlmBEobject(name, 0);
}

// The output needs up to twice the name's length plus 3 bytes: two outer quotes, the terminator,
// and each inner quote doubled.
extern "C" void ZRUGrqd_Requote_dlm(const char *name, char *out)
{
    if (out == nullptr)
        return;
    *out++ = '"';
    for (; name != nullptr && *name != '\0'; ++name) {
        if (*name == '"')
            *out++ = '"';
        *out++ = *name;
    }
    *out++ = '"';
    *out = '\0';
}

extern "C" int32_t ZRUGxri_id(const char *name, char *out)
{
    if (out == nullptr)
        return 0;
    out[0] = '\0';
    if (name == nullptr)
        return 0;
    // The classification writes into its text, so it gets a copy.
    std::string copy(name);
    const int32_t kind = ZRUGdlm_ChkdlmBEobject(copy.data(), nullptr, 1);
    copy.resize(std::strlen(copy.c_str()));   // as the classification trimmed it
    if (kind == 1) {
        std::string written(2 * copy.size() + 3, '\0');
        ZRUGrqd_Requote_dlm(copy.c_str(), written.data());
        written.resize(std::strlen(written.c_str()));
        if (written.size() > UG_MAX_WRITTEN_NAME)
            return 0;
        copy_out(written, out);
        return 1;
    }
    // The '$' makes the system owner invalid as a name, so it is let through here by comparison,
    // unquoted and in the case it came in.
    if (kind == 0 || ZRSTbcompare(copy.c_str(), static_cast<int32_t>(copy.size()),
                                  kSystemOwner.data(),
                                  static_cast<int32_t>(kSystemOwner.size()), 1) == 0) {
        copy_out(copy, out);   // a regular name or the system owner: short enough
        return 1;
    }
    return 0;
}

// Returns 0 for a good name and 1 for a bad one. A leading '$' is allowed and counts towards the
// length.
extern "C" int32_t ZRUGcvnCheckVarname(const char *name)
{
    if (name == nullptr)
        return 1;
    const std::string_view text(name);
    std::size_t i = text.starts_with('$') ? 1 : 0;
    if (text.size() > UG_MAX_NAME || i >= text.size() || !names::is_name_start(text[i]))
        return 1;
    for (++i; i < text.size(); ++i)
        if (!names::is_name_char(text[i]))
            return 1;
    return 0;
}

extern "C" void ZRUGfnFeName(const char *text, char *out)
{
    if (out == nullptr)
        return;
    std::size_t kept = 0;
    if (text != nullptr) {
        while (*text != '\0' && !names::is_name_start(*text))
            ++text;
        // Characters that cannot continue a name are dropped rather than ending it: "  AB-c"
        // becomes abc.
        for (; *text != '\0' && kept < UG_MAX_NAME; ++text)
            if (names::is_name_char(*text))
                out[kept++] = names::lowered(*text);
    }
    out[kept] = '\0';
}

// The result starts as a copy of the descriptor, and trimming then adjusts that copy. A null value
// succeeds untrimmed; a failing library call is reported through FEafeerr and returns 1.
extern "C" int32_t ZRftrim(DB_DATA_VALUE *value, DB_DATA_VALUE *result)
{
    if (value == nullptr || result == nullptr)
        return 1;
    *result = *value;
    ADF_CB *cb = FEadfcb();
    int32_t is_null = 0;
    if (adc_isnull(cb, value, &is_null) != E_DB_OK) {
        FEafeerr(cb);
        return 1;
    }
    if (is_null)
        return 0;
    if (afe_dtrimlen(cb, result) != E_DB_OK) {
        FEafeerr(cb);
        return 1;
    }
    return 0;
}

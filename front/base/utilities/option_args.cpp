// One command-line option argument of the front-end tools taken apart:
// "-name=value,value" (also "+name", "-/name" and "-/-/name"), its name and
// its list of values copied into the caller's tagged memory, with a status
// that tells what is wrong with it; the longest line of a text; and the
// texts of the comparison operators.
#include <array>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>

#include "fe_utilities.h"
#include "base/names/name_chars.h"

namespace {

// Builds the result of one argument.
class Extraction {
public:
    // Writes a defined result before anything is examined, so every later return leaves a kind, a
    // status, a null name and an empty list, whatever the structure held before.
    Extraction(UG_PARMXTRACT &result, FE_TAG tag) : result_(result), tag_(tag)
    {
        result_ = UG_PARMXTRACT{UG_PX_WORD, UG_PX_OK, nullptr, nullptr};
        // Points at the link to fill next: first the list head, then the next field of the newest
        // node. Appending needs neither a walk nor a special case for the first value.
        last_ = &result_.values;
    }

    // A copy of `text` under the caller's tag; null (status UG_PX_NO_MEMORY)
    // when memory runs out.
    char *copy(std::string_view text)
    {
        // One byte more than the text for the closing null, so an empty text still gives "" and
        // not null.
        auto *copied = static_cast<char *>(
            ZRMEreqmem(tag_, static_cast<uint32_t>(text.size() + 1), 0, nullptr));
        if (copied == nullptr) {
            fail(UG_PX_NO_MEMORY);
            return nullptr;
        }
        std::memcpy(copied, text.data(), text.size());
        copied[text.size()] = '\0';
        return copied;
    }

    void name(std::string_view text) { result_.name = copy(text); }

    // Appends a value, trailing white space removed.
    void value(std::string_view text)
    {
        // Only the end is trimmed here, because the callers have skipped leading white space.
        // Blanks inside quotes stay, since the closing quote then ends the text.
        while (!text.empty() && names::is_white(text.back()))
            text.remove_suffix(1);
        auto *node = static_cast<UG_ARGVALUE *>(ZRMEreqmem(tag_, sizeof(UG_ARGVALUE), 1, nullptr));
        char *copied = copy(text);
        // The node is linked only when both requests succeeded, so the list never holds a node
        // without its text.
        if (node == nullptr || copied == nullptr) {
            fail(UG_PX_NO_MEMORY);
            return;
        }
        node->value = copied;
        *last_ = node;
        last_ = &node->next;
    }

    void kind(int32_t kind) { result_.kind = kind; }

    // The first status found stands.
    void fail(int32_t status)
    {
        if (result_.status == UG_PX_OK)
            result_.status = status;
    }

    bool failed() const { return result_.status != UG_PX_OK; }
    int32_t outcome() const { return failed() ? 0 : 1; }

private:
    UG_PARMXTRACT &result_;
    FE_TAG tag_;
    UG_ARGVALUE **last_;
};

std::string_view skip_white(std::string_view text)
{
    while (!text.empty() && names::is_white(text.front()))
        text.remove_prefix(1);
    return text;
}

// The test for empty text must come first, as text[0] would otherwise read past the end.
bool starts_name(std::string_view text) { return !text.empty() && names::is_name_start(text[0]); }

// The values after '=': split at commas outside quotes; a quote character
// doubled inside its quotes stays part of the value.
void split_values(std::string_view rest, Extraction &extraction)
{
    // Without a comma the text is one value as it stands and its quotes are not looked at, so
    // UG_PX_UNBALANCED can arise only from a text with a comma.
    if (rest.find(',') == std::string_view::npos) {
        extraction.value(rest);
        return;
    }
    std::size_t start = 0;
    // Each pass takes the piece from start to the next comma outside quotes. For a,'b,c' the
    // passes cover positions 0 to 1 and 2 to 7, giving a and 'b,c' with its quotes kept.
    for (;;) {
        std::size_t end = start;
        char quote = '\0';
        for (; end < rest.size(); ++end) {
            const char c = rest[end];
            if (quote != '\0') {
                // This step and the loop's own pass over both quotes of a doubled pair, so the
                // quoted part stays open and a comma after the pair does not split.
                if (c == quote && end + 1 < rest.size() && rest[end + 1] == quote)
                    ++end;
                else if (c == quote)
                    quote = '\0';
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ',') {
                break;
            }
        }
        const std::string_view piece = rest.substr(start, end - start);
        // An empty piece sets the status but does not stop the scan: "a,,b" fails, yet its list
        // holds both a and b.
        if (skip_white(piece).empty())
            extraction.fail(UG_PX_EMPTY_VALUE);
        else
            extraction.value(piece);
        if (quote != '\0') {
            extraction.fail(UG_PX_UNBALANCED);
            return;
        }
        if (end == rest.size())
            return;
        start = end + 1;
        while (start < rest.size() && names::is_white(rest[start]))
            ++start;
        // A comma at the very end, as in "a,", announces a value that does not follow.
        if (start == rest.size()) {
            extraction.fail(UG_PX_EMPTY_VALUE);
            return;
        }
    }
}

// Indexed by operator code; entry 0 is the answer for codes outside 1 to 6.
constexpr std::array<const char *, 7> kOperators = {"", "=", "!=", "<", ">", "<=", ">="};

}  // namespace

// Sorts the argument by its prefix, takes the name up to '=' or white space and splits what
// follows '='. "-name = a, b" gives the name "name" and the values "a" and "b". Returns 1 on
// success and 0 otherwise, with the reason in the status unless result is null.
extern "C" int32_t ZRUGpx_parmxtract(const char *argument, UG_PARMXTRACT *result, FE_TAG tag)
{
    if (result == nullptr)
        return 0;
    Extraction extraction(*result, tag);
    const std::string_view text = argument != nullptr ? argument : "";
    if (text.empty() || (text[0] != '-' && text[0] != '+')) {
        extraction.name(text);
        return extraction.outcome();
    }
    extraction.kind(UG_PX_OPTION);
    std::string_view rest = text.substr(1);
    if (text.starts_with("-/")) {
        extraction.kind(UG_PX_SLASH);
        rest = text.substr(2);
        // The name keeps the second "-/" and everything after it unchecked: "-/-/abc=x" gives the
        // name "-/abc=x" and no values.
        if (rest.starts_with("-/")) {
            extraction.kind(UG_PX_SLASH_SLASH);
            extraction.name(rest);
            return extraction.outcome();
        }
        if (rest.starts_with("-"))
            extraction.fail(UG_PX_NO_SLASH);
        else if (!starts_name(rest))
            extraction.fail(UG_PX_BAD_SLASH);
    } else if (!starts_name(rest)) {
        extraction.fail(UG_PX_BAD_NAME);
    }
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '=' && !names::is_white(rest[end]))
        ++end;
    // Copied before the status is tested, so a caller told of a bad name also receives that name.
    extraction.name(rest.substr(0, end));
    if (extraction.failed())
        return 0;
    rest = skip_white(rest.substr(end));
    if (rest.empty())
        return 1;
    // Text after the name without '=', as in "-name value", is an error, but it is kept as a value
    // for the caller to show.
    if (rest[0] != '=') {
        extraction.fail(UG_PX_NO_EQUALS);
        extraction.value(rest);
        return 0;
    }
    rest = skip_white(rest.substr(1));
    if (rest.empty()) {
        extraction.fail(UG_PX_NO_VALUE);
        return 0;
    }
    split_values(rest, extraction);
    return extraction.outcome();
}

extern "C" int32_t ZRUGmllMaxLineLen(const char *text)
{
    if (text == nullptr)
        return 0;
    std::size_t longest = 0;
    for (std::string_view rest = text;;) {
        // With no line feed left, find gives npos and the minimum becomes the rest's length, which
        // ends the loop. Otherwise end is below that length, so removing end + 1 characters stays
        // within the text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        longest = std::max(longest, end);
        if (end == rest.size())
            break;
        rest.remove_prefix(end + 1);
    }
    return static_cast<int32_t>(std::min<std::size_t>(longest, INT32_MAX));
}

extern "C" const char *zrugOpRep(int32_t op)
{
    return op >= 1 && op < static_cast<int32_t>(kOperators.size())
               ? kOperators[static_cast<std::size_t>(op)]
               : kOperators[0];
}

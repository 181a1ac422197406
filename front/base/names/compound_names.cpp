// Compound names owner.name as users type them: the scan that splits one
// into its owner and name parts, quoted parts kept whole, and says whether
// it is well formed.
#include <cstring>
#include <string_view>

#include "fe_names.h"
#include "base/names/name_chars.h"

namespace {

// Copies a part into its field: false when it is longer than the field holds
// (the part is then cut and terminated).
bool copy_part(std::string_view part, char (&field)[UG_WRITTEN_NAME_SIZE])
{
    const std::size_t kept = std::min<std::size_t>(part.size(), UG_MAX_WRITTEN_NAME);
    if (kept > 0)
        std::memcpy(field, part.data(), kept);
    field[kept] = '\0';
    return kept == part.size();
}

// A quoted part needs its two quotes around something.
bool unbalanced(std::string_view part)
{
    return part.starts_with('"') && (part.size() <= 2 || !part.ends_with('"'));
}

struct Scan {
    const char *input;
    std::size_t at = 0;        // input characters consumed
    char *text;
    std::size_t kept = 0;      // characters in text
    int32_t quotes = 0;
    long dot = -1;             // position of the dot in text

    char next() const { return input[at]; }
    void take()
    {
        if (input[at] == '"')
            ++quotes;
        if (kept < UG_MAX_COMPOUND)
            text[kept++] = input[at];
        ++at;
    }
    void take_dot()
    {
        if (kept < UG_MAX_COMPOUND)
            dot = static_cast<long>(kept);
        take();
        while (next() == ' ')
            ++at;
    }
};

void run_scan(Scan &s, bool allow_owner)
{
    bool inside = false;
    while (s.next() != '\0') {
        const char c = s.next();
        if (c == '"' && !inside) {
            s.take();
            inside = true;
        } else if (c == '"') {
            s.take();
            if (s.next() == '\0')
                return;
            if (s.next() == '"') {
                s.take();
                continue;
            }
            inside = false;
            if (allow_owner && s.next() == '.')
                s.take_dot();
            else
                return;
        } else if (inside || names::is_name_char(c)) {
            s.take();
        } else if (c == '.' && allow_owner) {
            s.take_dot();
        } else {
            return;
        }
    }
}

}  // namespace

extern "C" int32_t ZRUGgci_getcid(const char *text, UG_COMPOUND_ID *id, int32_t allow_owner)
{
    if (id == nullptr)
        return 0;
    if (text == nullptr) {
        id->ug_text[0] = id->ug_owner[0] = id->ug_name[0] = '\0';
        id->ug_dot = id->ug_consumed = id->ug_status = 0;
        return 1;
    }
    Scan s{text, 0, id->ug_text};
    run_scan(s, allow_owner != 0);
    id->ug_text[s.kept] = '\0';
    id->ug_consumed = static_cast<int32_t>(s.at);

    const std::string_view whole(id->ug_text, s.kept);
    std::string_view owner, name = whole;
    if (s.dot >= 0) {
        owner = whole.substr(0, static_cast<std::size_t>(s.dot));
        name = whole.substr(static_cast<std::size_t>(s.dot) + 1);
    }
    id->ug_dot = s.dot >= 0 ? static_cast<int32_t>(s.dot) : 0;
    const bool parts_fit = copy_part(owner, id->ug_owner) & copy_part(name, id->ug_name);

    if (whole.empty())
        id->ug_status = UG_CID_EMPTY;
    else if (s.dot == 0 || (s.dot > 0 && static_cast<std::size_t>(s.dot) + 1 == whole.size()))
        id->ug_status = UG_CID_NO_PART;
    else if (unbalanced(owner) || unbalanced(name))
        id->ug_status = UG_CID_UNBALANCED;
    else if (s.quotes % 2 != 0)
        id->ug_status = UG_CID_ODD_QUOTES;
    else if (!parts_fit)
        id->ug_status = UG_CID_TOO_LONG;
    else
        id->ug_status = UG_CID_OK;
    return id->ug_status == UG_CID_OK ? 1 : 0;
}

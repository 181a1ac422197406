// Table names as users write them and as the server takes them: splitting
// owner.table (either part possibly in double quotes), resolving it to the
// table the user reaches, and writing owner and table back, quoting the
// parts that need it. The catalogs store both parts as separate names of
// at most 32 characters; "$tamris", the system owner, is no valid name but
// is taken wherever an owner is.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <strings.h>

#include "base/run_time_calls.h"
#include "catalog/tables.h"
#include "fe_names.h"

namespace {

constexpr const char *kSystemOwner = "$tamris";
constexpr char kQuote = '"';
constexpr const char *kResolveQuery[] = {"select resolve_table(", ", ", ")"};

bool is_system_owner(const char *name) { return strcasecmp(name, kSystemOwner) == 0; }

// A name into a buffer of FE_NAME_SIZE bytes, as it stands.
void copy_name(char *out, const std::string &name) { std::snprintf(out, FE_NAME_SIZE, "%s", name.c_str()); }

// Appends a character to a part of FE_decompose, at most
// FE_WRITTEN_PART_SIZE - 1 of them.
void put(char *part, std::size_t &length, char c)
{
    if (length + 1 < FE_WRITTEN_PART_SIZE)
        part[length++] = c;
}

// The kind of a name found by resolving, for writing it back: checked in
// catalog form, or as user input between quotes when it holds a blank
// (and is not quoted already). Writes it into `out` (when given): 0
// regular, 1 delimited; -1 invalid, but an owner "$tamris" is copied (0).
int32_t found_kind(const std::string &found, char *out, bool owner)
{
    std::string text = found;
    int32_t form = 1;
    if (!text.empty() && text[0] != kQuote && text.find(' ') != std::string::npos) {
        text = std::string(1, kQuote) + text + kQuote;
        form = 0;
    }
    char bare[UG_NAME_SIZE];
    const int32_t kind = ZRUGdlm_ChkdlmBEobject(text.data(), bare, form);
    if (kind >= 0) {
        if (out != nullptr)
            std::strcpy(out, bare);
        return kind;
    }
    if (!owner || !is_system_owner(found.c_str()))
        return -1;
    if (out != nullptr)
        copy_name(out, found);
    return 0;
}

// A part found by resolving into its buffer (when given): checked for
// writing back when `check`, its kind then into `delimited`, else copied
// as found. False when a checked part is no valid name.
bool write_back(bool check, const std::string &found, char *buffer, int32_t &delimited, bool owner)
{
    if (!check) {
        if (buffer != nullptr)
            copy_name(buffer, found);
        return true;
    }
    const int32_t kind = found_kind(found, buffer, owner);
    if (kind < 0)
        return false;
    delimited = kind;
    return true;
}

// One part of a resolved answer: trailing blanks cut; an all-blank part is
// one blank.
std::string answer_part(std::string_view part)
{
    const std::size_t end = part.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string(" ") : std::string(part.substr(0, end + 1));
}

// What the server's resolve_table gives for the owner and the table, or
// the lookup by name below common SQL level "00605" (which takes no
// owner): the owner and the table, each blank-padded to 32; empty when not
// found.
std::string resolved_text(const char *table, const char *owner, bool &owner_given)
{
    char answer[FE_RESOLVED_SIZE + 1] = "";
    if (!fe::catalog::new_sql()) {
        owner_given = false;
        FE_REL_INFO info{};
        if (fe::catalog::find_owned_table(table, info) != 0)
            return {};
        std::snprintf(answer, sizeof answer, "%-32.32s%-32.32s", info.ri_owner, info.ri_name);
        return answer;
    }
    if (!fe::catalog::select_row({kResolveQuery[0], kResolveQuery[1], kResolveQuery[2]}, {owner, table},
                                 {{answer, FE_RESOLVED_SIZE}}))
        return {};
    return answer;
}

}  // namespace

extern "C" {

void FE_decompose(FE_RSLV_NAME *name)
{
    char *part = name->fr_owner;
    std::size_t length = 0;
    name->fr_owner[0] = name->fr_table[0] = '\0';
    name->fr_owner_given = 0;
    const bool user_form = name->fr_catalog_form == 0;
    const char *text = name->fr_name;
    bool quoted = false;
    std::size_t i = 0;
    if (user_form && text[0] == kQuote) {
        put(part, length, kQuote);
        quoted = true;
        i = 1;
    }
    for (; text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == kQuote) {
            put(part, length, c);
            if (text[i + 1] == kQuote)
                put(part, length, text[++i]);   // a doubled quote stands for one
            else
                quoted = false;
        } else if (c == '.' && !quoted && part == name->fr_owner) {
            part[length] = '\0';
            name->fr_owner_given = 1;
            part = name->fr_table;
            length = 0;
            if (user_form && text[i + 1] == kQuote) {
                put(part, length, text[++i]);
                quoted = true;
            }
        } else {
            put(part, length, c);
        }
    }
    part[length] = '\0';
    if (name->fr_table[0] == '\0') {
        std::strcpy(name->fr_table, name->fr_owner);
        name->fr_owner[0] = '\0';
    }
}

int32_t FE_fullresolve(FE_RSLV_NAME *name)
{
    if (name->fr_name == nullptr || name->fr_name[0] == '\0')
        return 0;
    char owner[FE_WRITTEN_PART_SIZE];
    char table[FE_WRITTEN_PART_SIZE];
    FE_RSLV_NAME parts = *name;
    parts.fr_owner = owner;
    parts.fr_table = table;
    FE_decompose(&parts);
    name->fr_owner_given = parts.fr_owner_given;
    name->fr_owner_delimited = 0;
    if (owner[0] != '\0') {
        const int32_t kind = ZRUGdlm_ChkdlmBEobject(owner, owner, name->fr_catalog_form);
        if (kind < 0) {
            if (name->fr_catalog_form == 0)
                ZRUGdbo_dlmBEobject(owner, 0);
            if (!is_system_owner(owner))
                return 0;
        }
        name->fr_owner_delimited = kind == 1 ? 1 : 0;
    }
    const int32_t kind = ZRUGdlm_ChkdlmBEobject(table, table, name->fr_catalog_form);
    if (kind < 0)
        return 0;
    name->fr_table_delimited = kind;
    return FE_resolve(name, table, owner);
}

int32_t FE_resolve(FE_RSLV_NAME *name, const char *table, const char *owner)
{
    if (owner == nullptr)
        owner = "";
    bool owner_given = owner[0] != '\0';
    name->fr_owner_given = 1;
    const std::string answer =
        fe::run_time_loaded() && table != nullptr ? resolved_text(table, owner, owner_given) : std::string();
    if (answer.empty()) {
        name->fr_owner_given = name->fr_owner_delimited = name->fr_table_delimited = name->fr_differs = 0;
        if (name->fr_owner != nullptr)
            name->fr_owner[0] = '\0';
        if (name->fr_table != nullptr)
            name->fr_table[0] = '\0';
        return 0;
    }
    std::string padded = answer;
    padded.resize(FE_RESOLVED_SIZE, ' ');
    const std::string found_owner = answer_part(std::string_view(padded).substr(0, FE_MAXNAME));
    const std::string found_table = answer_part(std::string_view(padded).substr(FE_MAXNAME));
    name->fr_differs = found_table != table || (owner_given && found_owner != owner) ? 1 : 0;

    const bool owner_kept = write_back(!owner_given || name->fr_differs != 0, found_owner, name->fr_owner,
                                       name->fr_owner_delimited, true);
    return owner_kept && write_back(name->fr_differs != 0, found_table, name->fr_table, name->fr_table_delimited,
                                    false)
               ? 1
               : 0;
}

char *FE_ur_partial(char *part, char *destination, int32_t delimited)
{
    const std::size_t length = std::strlen(part);
    const char kept = length > FE_MAXNAME ? part[FE_MAXNAME] : '\0';
    if (length > FE_MAXNAME)
        part[FE_MAXNAME] = '\0';
    std::size_t used = std::strlen(part);
    while (used > 1 && part[used - 1] == ' ')
        part[--used] = '\0';
    const char *text = part[0] != '\0' ? part : " ";
    if (delimited != 0)
        ZRUGrqd_Requote_dlm(text, destination);
    else
        std::strcpy(destination, text);
    if (length > FE_MAXNAME)
        part[FE_MAXNAME] = kept;
    return destination + std::strlen(destination);
}

void FE_unresolve(FE_RSLV_NAME *name)
{
    char *at = name->fr_name;
    if (name->fr_owner != nullptr && name->fr_owner[0] != '\0') {
        at = FE_ur_partial(name->fr_owner, at, name->fr_owner_delimited);
        *at++ = '.';
    }
    FE_ur_partial(name->fr_table, at, name->fr_table_delimited);
}

int32_t ZRUIxrt_tbl(const char *owner, const char *table, char *out)
{
    if (out == nullptr)
        return 0;
    out[0] = '\0';
    // A part's kind, checked on a copy: 0 regular, 1 delimited, -1 invalid.
    const auto kind_of = [](std::string &part, bool may_be_system_owner) {
        const int32_t kind = ZRUGdlm_ChkdlmBEobject(part.data(), nullptr, 1);
        part.resize(std::strlen(part.c_str()));
        if (kind < 0 && may_be_system_owner && is_system_owner(part.c_str()))
            return 0;
        return kind;
    };
    std::string owner_part = owner != nullptr ? owner : "";
    std::string table_part = table != nullptr ? table : "";
    FE_RSLV_NAME name{};
    if (!owner_part.empty() && (name.fr_owner_delimited = kind_of(owner_part, true)) < 0)
        return 0;
    if ((name.fr_table_delimited = kind_of(table_part, false)) < 0)
        return 0;
    name.fr_name = out;
    name.fr_owner = owner_part.data();
    name.fr_table = table_part.data();
    FE_unresolve(&name);
    return 1;
}

}  // extern "C"

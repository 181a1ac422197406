// What a session's server can do: read once per session from the
// capability catalog zrdbcapabilities into the session record, with the
// user, DBA and system owner from the constants catalog; the query
// language worked out from them and cached; the program's own languages;
// and the accessors through which the rest of the front end asks.
// Levels are five-digit texts compared as text.
#include <charconv>
#include <cstring>
#include <string_view>

#include <portlayer/nm.h>

#include <strings.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"
#include "embed_items.h"
#include "fe_errors.h"
#include "fe_names.h"

namespace {

using fe::catalog::copy_field;

// Fills the session record in layers and answers questions from it. ZRUIgetData() reads the names
// and then calls ZRUIdci_initcap(), which sets defaults, lets each known catalog row override them
// through kRules, has ZRUIdml() settle the language and marks the record as known. The accessors
// at the end only look at the record and never start a read, so until that has run they do not
// describe the server. In this query the value comes before the name, and the fetch must keep that
// order.
constexpr const char *kCapabilityQuery = "select cap_value, cap_capability from zrdbcapabilities";
// The column order of the constants queries has to match the list of targets given to
// select_row().
constexpr const char *kConstantsQuery = "select user_name, dba_name from zrdbconstants";
constexpr const char *kConstantsWithOwnerQuery =
    "select user_name, dba_name, system_owner from zrdbconstants";
// The query ends in an open comparison; the table name is passed with the call and completes it.
constexpr const char *kOwnerQuery =
    "select table_owner, user_name, dba_name from zrtables, zrdbconstants where table_name=";
constexpr const char *kObjectCatalog = "zr_objects";
constexpr const char *kSystemOwner = "$tamris";
constexpr const char *kNoLevel = "00000";
// Below this standard catalog level the constants catalog has no owner.
constexpr const char *kOwnerInConstants = "00604";
constexpr int32_t kValueSize = 32;   // characters of a capability name or value read

// What a capability row does to the record.
enum class Effect {
    dral_level,       // DRAL level; DRAL available unless "00000"
    tamris_level,     // product SQL level; SQL language 2 unless "00000"
    common_raise,     // common SQL level, only upwards
    common_level,     // common SQL level
    catalog_level,    // standard catalog level
    bit,              // capability bit: set when the value begins with `letter`
    name_case,        // "u" upper, "m" mixed, else lower
    delimited_case,   // the same for delimited names
    unique_key,       // "u" 3, "y" 1, else 2
    column_width,     // a decimal number
};

// The name must be in lower case, because rows are lower-cased before the comparison. The fields
// bit and letter matter only for Effect::bit.
struct CapabilityRule {
    std::string_view name;
    Effect effect;
    uint32_t bit = 0;
    char letter = 'y';
};

// Searched from the top for an exact name; a capability that is not listed is ignored.
constexpr CapabilityRule kRules[] = {
    {"tamris/dral_level", Effect::dral_level},
    {"tamris/sql_level", Effect::tamris_level},
    {"common/sql_level", Effect::common_raise},
    {"core/sql_level", Effect::common_level},
    {"standard_catalog_level", Effect::catalog_level},
    {"distributed", Effect::bit, UI_CAP_DISTRIBUTED},
    {"db_name_case", Effect::name_case},
    {"db_delimited_case", Effect::delimited_case},
    {"tamris", Effect::bit, UI_CAP_TAMRIS},
    {"physical_source", Effect::bit, UI_CAP_PHYSICAL, 't'},
    {"unique_key_req", Effect::unique_key},
    {"tamris_rules", Effect::bit, UI_CAP_RULES},
    {"tamris_logical_key", Effect::bit, UI_CAP_LOGKEYS},
    {"tamris_udt", Effect::bit, UI_CAP_UDT},
    {"tamris_auth_group", Effect::bit, UI_CAP_GROUPS},
    {"tamris_auth_role", Effect::bit, UI_CAP_ROLES},
    {"escape", Effect::bit, UI_CAP_ESCAPE},
    {"max_catalog_column_width", Effect::column_width},
};

// Expects a lower-case letter. Anything else, the zero of an empty value included, means lower
// case.
int32_t case_of(char letter)
{
    return letter == 'u' ? UI_UPPER_CASE : letter == 'm' ? UI_MIXED_CASE : UI_LOWER_CASE;
}

// A level value: five characters at most, or none.
bool set_level(char (&field)[UI_SQL_LEVEL_SIZE], std::string_view value)
{
    // A text that is too long is refused and the old level kept, because a shortened one would
    // compare as a different level.
    if (value.size() >= UI_SQL_LEVEL_SIZE)
        return false;
    copy_field(field, value);
    return true;
}

void apply(UI_DBDATA &record, const CapabilityRule &rule, std::string_view value)
{
    // An empty value gives a zero character, which matches no letter: a bit is cleared, a case
    // becomes lower and the key rule becomes 2.
    const char first = value.empty() ? '\0' : value.front();
    switch (rule.effect) {
    case Effect::dral_level:
        // The level is stored even when it is 00000; only the flag then stays as it was. A refused
        // value changes neither.
        if (set_level(record.ui_dral_level, value) && value != kNoLevel)
            record.ui_dral_available = 1;
        break;
    case Effect::tamris_level:
        if (set_level(record.ui_tamris_level, value) && value != kNoLevel)
            record.ui_sql_language = UI_DML_SQL;
        break;
    case Effect::common_raise:
        // Compared as text, which is right for levels of equal length: 00601 replaces the default
        // 00600, and 00500 leaves it.
        if (value.compare(record.ui_common_level) > 0)
            set_level(record.ui_common_level, value);
        break;
    case Effect::common_level:
        // Unlike the rule above, this one may also lower the level.
        set_level(record.ui_common_level, value);
        break;
    case Effect::catalog_level:
        set_level(record.ui_catalog_level, value);
        break;
    case Effect::bit:
        // Any other first letter clears the bit, so a row can also switch off what set_defaults()
        // switched on.
        if (first == rule.letter)
            record.ui_capabilities |= rule.bit;
        else
            record.ui_capabilities &= ~rule.bit;
        break;
    case Effect::name_case:
        record.ui_name_case = case_of(first);
        break;
    case Effect::delimited_case:
        record.ui_delimited_case = case_of(first);
        break;
    case Effect::unique_key:
        record.ui_unique_key_rule = first == 'u' ? 3 : first == 'y' ? 1 : 2;
        break;
    case Effect::column_width: {
        int32_t width = 0;
        // The width changes only when the text starts with a number that fits. Digits followed by
        // other text still count, so 32abc gives 32; a text without a number or one out of range
        // leaves the default 0.
        if (std::from_chars(value.data(), value.data() + value.size(), width).ec == std::errc())
            record.ui_max_column_width = width;
        break;
    }
    }
}

// Decides what the absence of a capability row means, so it has to run before the first row is
// applied.
void set_defaults(UI_DBDATA &record)
{
    record.ui_sql_language = UI_DML_COMMON_SQL;
    record.ui_dral_available = 0;
    record.ui_name_case = UI_LOWER_CASE;
    record.ui_delimited_case = UI_NO_DELIMITED;
    record.ui_unique_key_rule = 2;
    record.ui_max_column_width = 0;
    // Added to the bits already there and not assigned, so other bits of the record survive.
    record.ui_capabilities |= UI_CAP_PHYSICAL | UI_CAP_ESCAPE;
    copy_field(record.ui_common_level, "00600");
    copy_field(record.ui_catalog_level, "00602");
    copy_field(record.ui_tamris_level, kNoLevel);
    copy_field(record.ui_dral_level, kNoLevel);
}

// One capability row: both texts trimmed and lower-cased.
void read_capability(UI_DBDATA &record, char *value, char *name)
{
    // The rules compare whole names and lower-case first letters, so padding or capitals left in
    // either text would make a row miss its rule.
    for (char *text : {value, name}) {
        fe::catalog::trim_trailing(text);
        fe::catalog::lower_case(text);
    }
    for (const CapabilityRule &rule : kRules)
        if (rule.name == name) {
            apply(record, rule, value);
            return;
        }
}

// The as-given and folded forms of a user or DBA name read into the
// folded field.
void settle_name(char (&as_given)[UI_NAME_SIZE], char (&folded)[UI_NAME_SIZE])
{
    // The order matters: the copy is taken after trimming and before folding. The name Fred with
    // trailing blanks gives Fred in as_given and fred in folded.
    fe::catalog::trim_trailing(folded);
    copy_field(as_given, folded);
    fe::catalog::lower_case(folded);
}

// Gives 1 or 0 and not the bit's own value, so callers can compare the answer with 1.
int32_t flag_of(uint32_t bit) { return (ZRUIdbdata()->ui_capabilities & bit) != 0 ? 1 : 0; }

}  // namespace

extern "C" {

int32_t ZRUIdci_initcap(void)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    UI_DBDATA &record = *ZRUIdbdata();
    // Later calls in the session end here. After a failed read the bit is not set, and the next
    // call starts again from the defaults.
    if ((record.ui_capabilities & UI_CAP_KNOWN) != 0)
        return 0;
    set_defaults(record);
    ZRsqInit(nullptr);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, kCapabilityQuery);
    ZRretinit(nullptr, 0);
    if (ZRerrtest() == 0) {
        // The buffers are new for each row, so nothing is carried over from the last. The name is
        // fetched only after the value succeeded, and a row missing either is skipped.
        while (ZRnextget() != 0) {
            char value[kValueSize + 1] = "";
            char name[kValueSize + 1] = "";
            if (ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, kValueSize, value) != 0 &&
                ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, kValueSize, name) != 0)
                read_capability(record, value, name);
        }
        ZRflush(nullptr, 0);
    }
    // Only negative numbers count as failure here; a positive one lets the defaults and the rows
    // read so far stand.
    if (const int32_t error = fe::catalog::error_number(); error < 0) {
        ZRUGerr(E_UI0004_CAPABILITIES, 0, 0);
        return error;
    }
    ZRUIdml();
    // Set last, when rows and language are in place, because it stops any further reading.
    record.ui_capabilities |= UI_CAP_KNOWN;
    return 0;
}

int32_t ZRUIgetData(int32_t created_on_use)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    const int32_t language = ZRUIdml();
    UI_DBDATA &record = *ZRUIdbdata();
    using fe::catalog::TextTarget;
    // The names are read straight into the folded fields. settle_name() later makes the two forms
    // from them, so until then these fields hold unfolded text.
    const TextTarget user{record.ui_user_folded, kValueSize};
    const TextTarget dba{record.ui_dba_folded, kValueSize};
    const TextTarget owner{record.ui_system_owner, kValueSize};
    // On this path the owner is a fixed name and only user and DBA are queried. Otherwise the
    // owner too has to come from the catalogs.
    if (language != UI_DML_COMMON_SQL || ZRUIdcd_dist() != 0) {
        copy_field(record.ui_system_owner, kSystemOwner);
        ZRUGdbo_dlmBEobject(record.ui_system_owner, 0);
        fe::catalog::select_row(kConstantsQuery, {user, dba});
    } else {
        // An error already pending is returned before any of the owner queries runs.
        if (const int32_t error = fe::catalog::error_number(); error != 0)
            return error;
        // A level of 00602 sorts below 00604, so the owner is taken from the zrtables row of the
        // object catalog. From 00604 on the constants catalog supplies it.
        if (std::strcmp(record.ui_catalog_level, kOwnerInConstants) < 0) {
            char table[UI_NAME_SIZE] = "";
            copy_field(table, kObjectCatalog);
            ZRUGdbo_dlmBEobject(table, 0);
            // A failed call, an empty result and an error number are treated alike: the table is
            // named in the message and 1 is returned.
            if (!fe::catalog::select_row(kOwnerQuery, {owner, user, dba}, table) ||
                FEinqrows() == 0 || fe::catalog::error_number() != 0) {
                ZRUGerr(E_UI0037_NO_OWNER_ROW, 0, 1, table);
                return 1;
            }
            fe::catalog::trim_trailing(record.ui_system_owner);
        } else {
            // The owner is the last target here and the first in the query above; the lists must
            // not be exchanged.
            fe::catalog::select_row(kConstantsWithOwnerQuery, {user, dba, owner});
            fe::catalog::trim_trailing(record.ui_system_owner);
        }
    }
    // Checks the constants query of whichever branch ran, as two of the three calls above do not
    // test their result.
    if (const int32_t error = fe::catalog::error_number(); error != 0)
        return error;
    // A failure leaves before the names are settled, so ui_user, ui_dba and ui_is_dba are not set
    // by this call.
    if (const int32_t failed = ZRUIdci_initcap(); failed != 0)
        return failed;
    settle_name(record.ui_user, record.ui_user_folded);
    settle_name(record.ui_dba, record.ui_dba_folded);
    // The folded forms are compared, so Fred and fred count as the same user.
    record.ui_is_dba = std::strcmp(record.ui_user_folded, record.ui_dba_folded) == 0 ? 1 : 0;
    ZRUIsetData(created_on_use);
    return 0;
}

int32_t FEdml(int32_t *default_language, int32_t *available)
{
    // Worked out at the first call and then fixed, so a later change of ZR_DML_DEF has no effect
    // in this process. Only dral, in any case, selects DRAL; no setting or another text gives SQL.
    static const int32_t kDefault = [] {
        char *setting = nullptr;
        NMgtAt("ZR_DML_DEF", &setting);
        return setting != nullptr && strcasecmp(setting, "dral") == 0 ? FE_DML_DRAL : FE_DML_SQL;
    }();
    // Either pointer may be null when the caller does not want that answer.
    if (default_language != nullptr)
        *default_language = kDefault;
    if (available != nullptr)
        *available = FE_DML_BOTH;
    return FE_DML_BOTH;
}

int32_t ZRUIdml(void)
{
    UI_DBDATA &record = *ZRUIdbdata();
    // A language once cached is returned as it is; later changes to the SQL language or the DRAL
    // flag do not reach it.
    if (record.ui_query_language != 0)
        return record.ui_query_language;
    FEdml(nullptr, nullptr);
    // A known SQL language goes before DRAL, which is chosen only when the record has none.
    if (record.ui_sql_language != 0)
        record.ui_query_language = record.ui_sql_language;
    else if (record.ui_dral_available != 0)
        record.ui_query_language = UI_DML_DRAL;
    else
        record.ui_query_language = UI_DML_COMMON_SQL;
    return record.ui_query_language;
}

int32_t ZRUIdcs_sqlLevel(void) { return ZRUIdbdata()->ui_sql_language; }
int32_t ZRUIdcq_dralLevel(void) { return ZRUIdbdata()->ui_dral_available; }
int32_t ZRUIdcd_dist(void) { return flag_of(UI_CAP_DISTRIBUTED); }
int32_t ZRUIcase(void) { return ZRUIdbdata()->ui_name_case; }
int32_t ZRUIdlmcase(void) { return ZRUIdbdata()->ui_delimited_case; }
int32_t ZRUIdcn_tamris(void) { return flag_of(UI_CAP_TAMRIS); }
int32_t ZRUIdck_req(void) { return ZRUIdbdata()->ui_unique_key_rule; }
// Starts as 1 through set_defaults() and turns 0 only when the physical_source row begins with a
// letter other than t or is empty.
int32_t ZRUIdct_use_zrtables(void) { return flag_of(UI_CAP_PHYSICAL); }
int32_t ZRUIdcu_rules(void) { return flag_of(UI_CAP_RULES); }
int32_t ZRUIdcl_logkeys(void) { return flag_of(UI_CAP_LOGKEYS); }
int32_t ZRUIdcy_udt(void) { return flag_of(UI_CAP_UDT); }
int32_t ZRUIdcg_group(void) { return flag_of(UI_CAP_GROUPS); }
int32_t ZRUIdco_role(void) { return flag_of(UI_CAP_ROLES); }
int32_t ZRUIdce_escape(void) { return flag_of(UI_CAP_ESCAPE); }
// This and the next three return pointers into the session record and not copies, so the text
// changes when the record is filled again.
const char *ZRUIisl_TamrisSQLLevel(void) { return ZRUIdbdata()->ui_tamris_level; }
const char *ZRUIcsl_CommonSQLLevel(void) { return ZRUIdbdata()->ui_common_level; }
const char *ZRUIscl_StdCatLevel(void) { return ZRUIdbdata()->ui_catalog_level; }
const char *ZRUIiql_TamrisDralLevel(void) { return ZRUIdbdata()->ui_dral_level; }

}  // extern "C"

// The session record UI_DBDATA: one per run-time session, kept in the
// session's data slot under the front end's owner id, so that the record
// a routine reads is always the current session's and goes with the
// session. It is made when a tool session opens, or on first use; the one
// process-wide fallback record stands in when none can be made.
#include <portlayer/me.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"

namespace {

// The record returned when the current session's cannot be made: all zero
// at first, shared and writable by every such caller.
UI_DBDATA fallback_record{};

constexpr const char *kPlaceholderName = "dummy";
constexpr const char *kSystemOwner = "$tamris";

// Makes a zero-filled record and stores it in the current session's slot,
// marked valid, with the database text: the record, or null with the
// refusal in *status.
UI_DBDATA *stored_record(const char *database, int32_t *status)
{
    *status = 1;
    if (!fe::run_time_loaded())
        return nullptr;
    auto *record = static_cast<UI_DBDATA *>(ZRMEreqmem(0, sizeof(UI_DBDATA), 1, status));
    if (record == nullptr) {
        if (*status == 0)
            *status = 1;
        return nullptr;
    }
    if (const int32_t refused = ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, record); refused != 0) {
        MEfree(record);
        *status = refused;
        return nullptr;
    }
    *status = 0;
    record->ui_valid = 1;
    if (database != nullptr)
        fe::catalog::copy_field(record->ui_database, database);
    return record;
}

}  // namespace

extern "C" {

UI_DBDATA *ZRUIcddCheckDBdata(void)
{
    if (!fe::run_time_loaded())
        return nullptr;
    return static_cast<UI_DBDATA *>(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END));
}

int32_t ZRUIssdStoreSessionData(const char *database, int32_t created_on_use, int32_t take_over,
                                int32_t *fallback)
{
    int32_t ignored = 0;
    int32_t &parent_word = fallback != nullptr ? *fallback : ignored;
    parent_word = 0;
    int32_t status = 0;
    if (stored_record(database, &status) == nullptr)
        return status;
    if (take_over != 0) {
        int32_t flag = 0;
        if (ZRUIsharedData(&flag) == 0) {
            parent_word = flag;
            if (parent_word == 0 && created_on_use != 0)
                ZRUIsetData(created_on_use);
            return 0;
        }
        parent_word = 1;
    }
    if (const int32_t failed = ZRUIdci_initcap(); failed != 0)
        return failed;
    return ZRUIgetData(created_on_use);
}

UI_DBDATA *ZRUIdbdata(void)
{
    if (UI_DBDATA *record = ZRUIcddCheckDBdata(); record != nullptr)
        return record;
    int32_t ignored = 0;
    if (ZRUIssdStoreSessionData(nullptr, 1, 0, &ignored) != 0)
        return &fallback_record;
    UI_DBDATA *record = ZRUIcddCheckDBdata();
    return record != nullptr ? record : &fallback_record;
}

int32_t ZRUIpsdPartialSessionData(const char *database)
{
    int32_t status = 0;
    UI_DBDATA *record = stored_record(database, &status);
    if (record == nullptr)
        return 1;
    using fe::catalog::copy_field;
    copy_field(record->ui_system_owner, kSystemOwner);
    for (char *name : {record->ui_dba_folded, record->ui_user_folded, record->ui_dba, record->ui_user})
        copy_field(name, UI_NAME_SIZE, kPlaceholderName);
    copy_field(record->ui_tamris_level, "00600");
    copy_field(record->ui_common_level, "00600");
    copy_field(record->ui_catalog_level, "00602");
    copy_field(record->ui_dral_level, "00600");
    record->ui_sql_language = UI_DML_SQL;
    record->ui_dral_available = 1;
    record->ui_name_case = UI_LOWER_CASE;
    record->ui_delimited_case = UI_NO_DELIMITED;
    record->ui_unique_key_rule = 2;
    record->ui_max_column_width = 0;
    record->ui_capabilities |= UI_CAP_KNOWN | UI_CAP_TAMRIS;
    record->ui_is_dba = 1;
    return 0;
}

}  // extern "C"

// Test controls of the session record and the front end's test mode (see
// session_for_test.h).
#include "session_for_test.h"

#include <cstring>

#include "fe_catalog.h"

void ZRUIsetSessionForTest(int32_t name_case, int32_t delimited_case, const char *level, int32_t dml)
{
    UI_DBDATA &record = *ZRUIdbdata();
    record.ui_name_case = name_case;
    record.ui_delimited_case = delimited_case;
    record.ui_query_language = dml;
    // With UI_DML_DRAL as the query language, the SQL language is still recorded as UI_DML_SQL;
    // other values go into both fields.
    record.ui_sql_language = dml == UI_DML_DRAL ? UI_DML_SQL : dml;
    // The bit is added with OR, so capabilities already in the record stay.
    record.ui_capabilities |= UI_CAP_KNOWN;
    if (level != nullptr) {
        std::strncpy(record.ui_common_level, level, UI_SQL_LEVEL_SIZE - 1);
        // strncpy writes no terminator when the level fills the space.
        record.ui_common_level[UI_SQL_LEVEL_SIZE - 1] = '\0';
    }
}

void set_product_session_for_test()
{
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_SQL);
}

void ZRUIsetTestModeForTest(int32_t on) { ZRUIfedata()->fd_test_mode = on != 0 ? 1 : 0; }

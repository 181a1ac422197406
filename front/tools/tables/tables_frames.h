// What the tables utility's main frame, examine frame and table picker
// share: message texts, the row statements they make on their table
// fields, the compiled forms they add, and the session's facts they test.
// Private to libformsrt.
#ifndef FRONT_TOOLS_TABLES_TABLES_FRAMES_H
#define FRONT_TOOLS_TABLES_TABLES_FRAMES_H

#include <cstdint>
#include <string>

namespace tables {

// Message texts of the utility.
inline constexpr int32_t kTableWord = 0x1058002E;
inline constexpr int32_t kViewWord = 0x1058001C;
inline constexpr int32_t kIndexWord = 0x1058001D;
inline constexpr int32_t kSynonymWord = 0x1058006E;
inline constexpr int32_t kValueWord = 0x10580074;
inline constexpr int32_t kHelpLabel = 0x10A1002B;
inline constexpr int32_t kEndLabel = 0x10A1001E;

// The text of a message number (ERget).
std::string text(int32_t number);

// The session's facts.
std::string session_user();
// The standard catalog level compared with a level text: <0, 0, >0.
int catalog_level_against(const char *level);

// Adds a compiled form of the form index file once per process: true
// when it is (or was already) added. `added` is the caller's flag.
bool add_compiled_form(const char *name, bool &added);

// Row statements on a table field. The current row (getrow): true when
// it can be read; its cells follow (tools/field_text.h), then end_row.
bool current_row(const char *form, const char *table);
bool display_row(const char *form, const char *table, int32_t row);
void end_row();

// Scrolls the table field to a record (kLastRecord: the last).
inline constexpr int32_t kLastRecord = -1;
void scroll_to(const char *form, const char *table, int32_t record);
// An attribute of the table field (FRS_ATTR_ROWNO, FRS_ATTR_LASTROW,
// FRS_ATTR_DATAROWS): 0 when it cannot be inquired.
int32_t table_attribute(const char *form, const char *table, int32_t attribute);

}  // namespace tables

#endif

// What the units of the COPY client share: the message numbers, the report
// of a copy error with the row number, the map guard's statement checks and
// the character classes of the row formats.
#ifndef EMBED_COPY_COPY_PRIVATE_H
#define EMBED_COPY_COPY_PRIVATE_H

#include <cstdint>

#include "embed_copy.h"
#include "rows/long_values.h"

namespace embed::copy {

constexpr int32_t E_CO0005_FROM_OPEN = 0xB80005;
constexpr int32_t E_CO0006_INTO_OPEN = 0xB80006;
constexpr int32_t E_CO000B_BAD_COUNT = 0xB8000B;
constexpr int32_t E_CO0014_BLANKED = 0xB80014;
constexpr int32_t E_CO0015_TRUNCATED = 0xB80015;
constexpr int32_t E_CO0022_BAD_MAP = 0xB80022;
constexpr int32_t E_CO0023_VALUE_CHECK = 0xB80023;
constexpr int32_t E_CO0024_SHORT_ROW = 0xB80024;
constexpr int32_t E_CO0028_ENDED_WITH_MESSAGES = 0xB80028;
constexpr int32_t E_CO0029_ENDED_EARLY = 0xB80029;
constexpr int32_t E_CO002A_NO_ROWS_KEPT = 0xB8002A;
constexpr int32_t E_CO002B_BAD_ROWS = 0xB8002B;
constexpr int32_t E_CO002C_BAD_ROWS_LOGGED = 0xB8002C;
constexpr int32_t E_CO002F_LOG_WRITE = 0xB8002F;
constexpr int32_t E_CO0030_LOG_CLOSE = 0xB80030;
constexpr int32_t E_CO0031_FILE_CLOSE = 0xB80031;
constexpr int32_t E_CO0032_BAD_CHARACTERS = 0xB80032;
constexpr int32_t E_CO0036_LOG_OPEN = 0xB80036;
constexpr int32_t E_CO0037_NO_MEMORY = 0xB80037;
constexpr int32_t E_CO0038_NO_ROW_MEMORY = 0xB80038;
constexpr int32_t E_CO0039_FROM_CONVERSION = 0xB80039;
constexpr int32_t E_CO003A_INTO_CONVERSION = 0xB8003A;
constexpr int32_t E_CO003B_FILE_WRITE = 0xB8003B;
constexpr int32_t E_CO003C_HANDLER_READ = 0xB8003C;
constexpr int32_t E_CO003D_HANDLER_WRITE = 0xB8003D;
constexpr int32_t E_CO003E_NULL_NOT_NULLABLE = 0xB8003E;
constexpr int32_t E_CO003F_FEWER_STORED = 0xB8003F;
constexpr int32_t E_CO0040_END_IN_ROW = 0xB80040;
constexpr int32_t E_CO0041_LONG_WRITE = 0xB80041;
constexpr int32_t E_CO0042_NULL_READ = 0xB80042;
constexpr int32_t E_CO0043_SEGMENT_READ = 0xB80043;
constexpr int32_t E_CO0044_LONG_ORDER = 0xB80044;
constexpr int32_t E_CO0045_BAD_NULL_INDICATOR = 0xB80045;
constexpr int32_t E_CO0046_NULL_AFTER_DATA = 0xB80046;
constexpr int32_t E_CO0047_FORMATTED_LONG = 0xB80047;
// Texts the long-value messages above carry, looked up by number.
constexpr int32_t E_CO0053_NULL_NOT_NULLABLE = 0xB80053;
constexpr int32_t E_CO0054_WRITE_NULL_BYTE = 0xB80054;
constexpr int32_t E_CO0056_WRITE_COLUMN = 0xB80056;
constexpr int32_t E_CO0058_WRITE_LENGTH = 0xB80058;
constexpr int32_t E_CO0059_WRITE_SEGMENT = 0xB80059;
constexpr int32_t E_CO005A_WRITE_END = 0xB8005A;
constexpr int32_t E_CO005B_READ_LENGTH = 0xB8005B;
constexpr int32_t E_CO005C_READ_NULL_INDICATOR = 0xB8005C;
constexpr int32_t E_CO005E_READ_NULL_BYTE = 0xB8005E;
constexpr int32_t E_CO005F_BAD_LENGTH = 0xB8005F;
constexpr int32_t E_CO0060_READ_SEGMENT = 0xB80060;
constexpr int32_t E_CO0061_READ_NEXT_LENGTH = 0xB80061;
constexpr int32_t E_CO0063_NO_NULL_TEXT = 0xB80063;
constexpr int32_t E_CO0064_READ_END = 0xB80064;
constexpr int32_t E_CO0065_NO_END_AFTER_NULL = 0xB80065;
constexpr int32_t E_CO0066_SEEK_BACK = 0xB80066;
constexpr int32_t E_CO0067_SEEK_BACK_LENGTH = 0xB80067;
constexpr int32_t E_CO0068_READ_NULL_TEXT = 0xB80068;
constexpr int32_t E_CO0069_READ_DELIMITER = 0xB80069;
constexpr int32_t E_CO006A_BAD_DELIMITER = 0xB8006A;

constexpr int32_t kDatatypeBadCharacters = 0x21014;

// The row number of messages: cp_rowcount + 1 as text.
class RowText {
public:
    explicit RowText(const ZR_CP_STRUCT &cb);
    const char *get() const { return text_; }

private:
    char text_[16];
};

// A copy error through ZRlocerr, counted as a message of the copy.
void report(ZR_CP_STRUCT &cb, int32_t generic, int32_t number, int32_t count, const char *a1 = nullptr,
            const char *a2 = nullptr);

inline int32_t base_type(int32_t type) { return type < 0 ? -type : type; }
// c, char, varchar, varbyte and text.
bool character_like(int32_t type);
using embed::long_type;

// One file column of a COPY INTO row formatted from the tuple at `at`,
// which moves past it (ZRcprowformat does every column so): 0, or 1 after
// reporting.
int32_t format_column(ZR_CP_STRUCT &cb, char *tuple, int32_t index, char *&at);
// One file column of a COPY FROM row at `at` converted into the tuple, `at`
// moving past it (ZRcptupformat does every column so): 0, or 1 after
// reporting.
int32_t convert_column(ZR_CP_STRUCT &cb, char *tuple, int32_t index, char *&at);

// Reads the next copy data message into `data`: false when the server's
// response came instead (or the link was lost).
bool next_copy_message(ZR_CP_DATA &data);
// Opens the copy data message the rows of a COPY FROM go into (cp_pending
// set): 0, or 1 when it could not.
int32_t open_copy_message(ZR_CP_STRUCT &cb, ZR_CP_DATA &data);
// Takes `count` bytes of copy data into `to`, reading on into the next data
// messages: 0; ZR_CP_END_OF_INPUT when the server's response came before
// the first byte of a row (`row_start`); 1 when the link was lost or the
// data ended within a row.
int32_t take_copy_data(ZR_CP_DATA &data, char *to, int32_t count, bool row_start);
// Reads table column `index` of the row into `at`, its full width: a
// varying value that arrives compressed is widened, its null byte last.
// 0, ZR_CP_END_OF_INPUT (at the first column) or 1 after reporting.
int32_t take_table_column(ZR_CP_DATA &data, int32_t index, char *at);

// The COPY of tables with long columns (copy_long_objects.cpp): the rest of
// the transfer; 9900 at its end, 1 on failure.
int32_t ZRCPbbrBulkBlobRead(ZR_CP_STRUCT &cb, ZR_CP_DATA &data);
int32_t ZRCPfbrFmtBlobRead(ZR_CP_STRUCT &cb, ZR_CP_DATA &data);
int32_t ZRCPbbwBulkBlobWrite(ZR_CP_STRUCT &cb, ZR_CP_DATA &data);
int32_t ZRCPfbwFmtBlobWrite(ZR_CP_STRUCT &cb, ZR_CP_DATA &data);

}  // namespace embed::copy

#endif

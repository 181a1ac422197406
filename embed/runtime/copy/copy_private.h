// What the units of the COPY client share: the message numbers, the report
// of a copy error with the row number, the map guard's statement checks and
// the character classes of the row formats.
#ifndef EMBED_COPY_COPY_PRIVATE_H
#define EMBED_COPY_COPY_PRIVATE_H

#include <cstdint>

#include "embed_copy.h"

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
constexpr int32_t E_CO0044_LONG_ORDER = 0xB80044;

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
bool long_type(int32_t type);

}  // namespace embed::copy

#endif

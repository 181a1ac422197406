// The codes the facility's error reporter knows: for each range of internal
// codes, its error class, the user error number it shows and whether a
// message text is looked up. Shared by the reporter and its tests.
#ifndef ADF_ERROR_TABLE_H
#define ADF_ERROR_TABLE_H

#include <cstdint>
#include <span>

namespace adf {

enum class ErrorKind : uint8_t {
    OwnUserNumber,    // class 2, shown under its own user error number
    CodeIsUserNumber, // class 2, the code is its user error number
    Internal,         // class 1, looked up by the code
    InternalNoText,   // class 1, no message lookup
};

struct ErrorCodeRange {
    int32_t first;
    int32_t last;
    ErrorKind kind;
    int32_t user_number;  // OwnUserNumber only
};

// The known codes, ascending and not overlapping.
std::span<const ErrorCodeRange> error_code_table();

// The entry of a code, or null for a code the reporter does not know.
const ErrorCodeRange *find_error_code(int32_t code);

// The status a code gives, from its range alone.
int32_t error_status(int32_t code);

}  // namespace adf

#endif

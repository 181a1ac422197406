// Error reporting of the datatype facility. A routine that detects a problem
// calls adu_error with the session block, an internal code and up to three
// message parameters; the error block receives the code, class, user error
// number, SQLSTATE and message text, and the code's status word comes back
// for the routine to return.
#include <array>
#include <cstdarg>
#include <cstring>

#include "adf.h"
#include "adf_errors.h"
#include "error_table.h"
#include "value_access.h"
#include <portlayer/er.h>

namespace adf {
namespace {

using enum ErrorKind;

// One row for a single code whose user error number differs from it: own(0x20100, 4224) shows
// 0x20100 to the user as 4224.
constexpr ErrorCodeRange own(int32_t code, int32_t user_number)
{
    return {code, code, OwnUserNumber, user_number};
}
constexpr ErrorCodeRange self(int32_t first, int32_t last) { return {first, last, CodeIsUserNumber, 0}; }
constexpr ErrorCodeRange self(int32_t code) { return self(code, code); }
constexpr ErrorCodeRange text(int32_t first, int32_t last) { return {first, last, Internal, 0}; }
constexpr ErrorCodeRange text(int32_t code) { return text(code, code); }
constexpr ErrorCodeRange no_text(int32_t code) { return {code, code, InternalNoText, 0}; }

// adu_error reports a code outside these rows by calling itself with E_AD1025_UNKNOWN_ERROR, so
// that code must keep a row here or the calls would not end. New rows go in at their numeric
// place, or the static_assert below fails.
constexpr auto kErrorCodes = std::to_array<ErrorCodeRange>({
    no_text(0x20001),   text(0x20002),
    own(0x20100, 4224), text(0x20101),      self(0x20102),
    no_text(0x20115),   no_text(0x20116),
    own(0x20120, 4216), own(0x20121, 4215), own(0x20122, 4218), own(0x20123, 4217),
    own(0x20124, 4219), own(0x20125, 4410), self(0x20126, 0x20127),
    own(0x20500, 4317),
    text(0x21001, 0x2100b), text(0x21010, 0x21011), self(0x21012, 0x21013),
    no_text(0x21014),   self(0x21015, 0x21018), text(0x21019), self(0x2101a),
    text(0x21020, 0x21021), text(0x21025), self(0x21030), text(0x21040, 0x21041),
    no_text(0x21050),   self(0x21060, 0x21069), self(0x21070, 0x21073),
    text(0x21080, 0x21081), self(0x21082, 0x21083), self(0x21090),
    self(0x21095, 0x21098),
    own(0x21120, 4201), own(0x21121, 4200), own(0x21122, 4203), own(0x21123, 4202),
    own(0x21124, 4204), own(0x21125, 4410), self(0x21126, 0x21127),
    self(0x22001),      text(0x22002),      self(0x22003), text(0x22004, 0x22005),
    self(0x22006, 0x22008), no_text(0x22009), no_text(0x2200a), text(0x2200b, 0x2200d),
    text(0x22010),      text(0x22020, 0x22021), no_text(0x22022), text(0x22030),
    text(0x22040, 0x22043), text(0x22050), text(0x22060, 0x22063),
    self(0x22070, 0x22074), self(0x22080), self(0x22085), self(0x22090),
    text(0x22100, 0x22105),
    text(0x23001, 0x23003), text(0x23005, 0x23009), text(0x23010, 0x23012),
    own(0x23050, 2710),
    text(0x24001, 0x24005),
    text(0x25001, 0x25002), own(0x25003, 4111), text(0x25004), own(0x25005, 4150),
    own(0x25020, 4400), own(0x25021, 4408), own(0x25022, 4406),
    own(0x25031, 4401), own(0x25032, 4402),
    own(0x25050, 4300), own(0x25051, 4301), own(0x25052, 4302), own(0x25053, 4303),
    own(0x25054, 4304), own(0x25055, 4305), own(0x25056, 4306), own(0x25058, 4308),
    own(0x25059, 4309), own(0x2505a, 4310), own(0x2505b, 4311), own(0x2505c, 4312),
    own(0x2505d, 4313), own(0x2505e, 4316), own(0x2505f, 4315),
    text(0x25060),      self(0x25061),      self(0x25080),
    text(0x25500, 0x25504), no_text(0x25505), no_text(0x25506),
    text(0x25507, 0x25509), no_text(0x2550a), text(0x2550b, 0x25511),
    own(0x26000, 4209), text(0x26001),
    text(0x27000, 0x27012),
    self(0x28999),
    text(0x29004),      text(0x29999),
});

constexpr bool ascending(std::span<const ErrorCodeRange> table)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].first > table[i].last)
            return false;
        // Equality is refused too, since a code that ends one range and starts the next would have
        // two entries. Neighbours such as 0x20125 and 0x20126 pass.
        if (i > 0 && table[i - 1].last >= table[i].first)
            return false;
    }
    return true;
}
static_assert(ascending(kErrorCodes), "error codes must ascend without overlap");

constexpr char kNoTextSqlstate[DB_SQLSTATE_LENGTH] = {'5', '0', '0', '0', 'B'};
constexpr int kMaxParameters = 3;

// Stores "5000B" and no text: the outcome of every report without lookup.
void store_without_text(ADF_ERR_BLOCK &err)
{
    std::memcpy(err.ad_sqlstate, kNoTextSqlstate, DB_SQLSTATE_LENGTH);
    err.ad_emsglen = 0;
}

// ERslookup gets the block's own SQLSTATE and text buffer to fill, so adu_error checks the buffer
// before it comes here. A failed lookup sets ad_emsglen to 0, whatever the buffer then holds.
int32_t lookup(ADF_CB *cb, int32_t number, int32_t count, ER_ARGUMENT *parameters)
{
    ADF_ERR_BLOCK &err = cb->adf_errcb;
    CL_ERR_DESC scratch{};
    int32_t length = 0;
    const int32_t status = ERslookup(number, nullptr, 1, err.ad_sqlstate, err.ad_errmsgp,
                                     err.ad_ebuflen, cb->adf_slang, &length, &scratch,
                                     count, parameters);
    err.ad_emsglen = status == 0 ? length : 0;
    return status;
}

}  // namespace

std::span<const ErrorCodeRange> error_code_table() { return kErrorCodes; }

const ErrorCodeRange *find_error_code(int32_t code)
{
    for (const ErrorCodeRange &range : kErrorCodes)
        if (code >= range.first && code <= range.last)
            return &range;
    return nullptr;
}

int32_t error_status(int32_t code)
{
    if (code == E_AD0002_INCOMPLETE)
        return E_DB_INFO;
    // The status depends on the number alone, listed or not: 0 gives E_DB_OK, 0x20126 a warning,
    // 0x21015 an error and 0x29004 severe.
    if (code < 0x20100)
        return E_DB_OK;
    if (code <= 0x20FFF)
        return E_DB_WARN;
    if (code <= 0x28FFF)
        return E_DB_ERROR;
    return E_DB_SEVERE;
}

}  // namespace adf

extern "C" DB_STATUS adu_error(ADF_CB *cb, int32_t code, int32_t count, ...)
{
    // Worked out first so that a caller without a session block still gets the status of its code.
    DB_STATUS status = adf::error_status(code);
    if (cb == nullptr)
        return status;
    ADF_ERR_BLOCK &err = cb->adf_errcb;
    // Code 0 resets ad_errcode alone; the class, SQLSTATE and text of an earlier report stay in
    // the block.
    if (code == 0) {
        err.ad_errcode = 0;
        return E_DB_OK;
    }

    const adf::ErrorCodeRange *known = adf::find_error_code(code);
    // The unknown code becomes the message parameter, 4 being the size of the int32_t behind
    // &code. The caller gets the status of E_AD1025_UNKNOWN_ERROR, not the one worked out above.
    if (known == nullptr)
        return adu_error(cb, E_AD1025_UNKNOWN_ERROR, 2, 4, &code);

    err.ad_errcode = code;
    err.ad_errclass = ADF_USER_ERROR;
    bool wants_text = true;
    switch (known->kind) {
    case adf::ErrorKind::OwnUserNumber:
        err.ad_usererr = known->user_number;
        break;
    case adf::ErrorKind::CodeIsUserNumber:
        err.ad_usererr = code;
        break;
    case adf::ErrorKind::Internal:
        err.ad_errclass = ADF_INTERNAL_ERROR;
        break;
    case adf::ErrorKind::InternalNoText:
        err.ad_errclass = ADF_INTERNAL_ERROR;
        wants_text = false;
        break;
    }

    // Code, class and status stand even when no text can be stored; only the lookup is skipped.
    if (!wants_text || err.ad_errmsgp == nullptr || err.ad_ebuflen <= 0 ||
        adf::trace_flag(ADF_008_NO_ERLOOKUP)) {
        adf::store_without_text(err);
        return status;
    }

    std::array<ER_ARGUMENT, adf::kMaxParameters> parameters{};
    int32_t parameter_count = 0;
    // count is the number of variable arguments, two for each parameter. A count such as 3 or 8
    // cannot be read as pairs within the limit, so no argument is touched and
    // E_AD1021_BAD_ERROR_PARAMS is looked up without parameters. The status stays that of the
    // original code.
    if (count < 0 || count % 2 != 0 || count > 2 * adf::kMaxParameters) {
        err.ad_errcode = E_AD1021_BAD_ERROR_PARAMS;
        err.ad_errclass = ADF_INTERNAL_ERROR;
    } else {
        va_list args;
        va_start(args, count);
        for (parameter_count = 0; parameter_count < count / 2; ++parameter_count) {
            // Each pair must be passed as an int and then a pointer, because va_arg cannot check
            // the types.
            parameters[parameter_count].er_size = va_arg(args, int);
            parameters[parameter_count].er_value = va_arg(args, void *);
        }
        va_end(args);
    }

    // User errors are looked up by the number the user sees, 0x20100 as 4224; internal ones by
    // ad_errcode, which may be the code set just above.
    const int32_t number =
        err.ad_errclass == ADF_USER_ERROR ? err.ad_usererr : err.ad_errcode;
    // When the message cannot be found, a second lookup reports that failure with the original
    // code as its parameter. Its own result is ignored: if it fails too, the block keeps the code
    // and a text length of 0. The status becomes E_DB_ERROR even if the original code was only a
    // warning.
    if (adf::lookup(cb, number, parameter_count, parameters.data()) != 0) {
        err.ad_errcode = E_AD1020_ERLOOKUP_FAILED;
        err.ad_errclass = ADF_INTERNAL_ERROR;
        ER_ARGUMENT reported{4, &code};
        adf::lookup(cb, E_AD1020_ERLOOKUP_FAILED, 1, &reported);
        status = E_DB_ERROR;
    }
    return status;
}

// Takes code and text as given, without kErrorCodes or a message lookup, and returns E_DB_OK once
// they are stored; the code's severity is not reflected in the result.
extern "C" DB_STATUS adu_ome_error(ADF_CB *cb, int32_t code, const char *text)
{
    if (cb == nullptr)
        return E_DB_ERROR;
    ADF_ERR_BLOCK &err = cb->adf_errcb;
    err.ad_errclass = ADF_USER_ERROR;
    err.ad_errcode = code;
    err.ad_usererr = code;
    std::memcpy(err.ad_sqlstate, adf::kNoTextSqlstate, DB_SQLSTATE_LENGTH);
    if (err.ad_errmsgp != nullptr && err.ad_ebuflen > 0) {
        if (text == nullptr) {
            err.ad_emsglen = 0;
        } else {
            // The text is cut to the buffer: 25 bytes into a buffer of 10 store 10. No terminating
            // null is added, so ad_emsglen alone tells where the text ends.
            const size_t length = strnlen(text, static_cast<size_t>(err.ad_ebuflen));
            std::memcpy(err.ad_errmsgp, text, length);
            err.ad_emsglen = static_cast<int32_t>(length);
        }
    }
    return E_DB_OK;
}

// Errors of the front end's datatype layer: afe_error records a front-end
// message number (or a code of the datatype facility) in the session
// block's error block with its class, status and text, and afe_errtostr
// hands the last error's text to a caller, formatting it first when the
// block holds none. Forms, tools and the embedded run time print datatype
// errors through these.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <span>
#include <string_view>

#include <portlayer/er.h>

#include "adf_errors.h"
#include "base/datatypes/afe_shared.h"
#include "fe_datatypes.h"

namespace {

constexpr int32_t kMaxPairs = 3;           // parameters an error takes
constexpr int32_t kFacilityShift = 16;
constexpr int32_t kDatatypeFacility = 2;   // codes 0x2xxxx are the facility's own
constexpr int32_t kUserClassBit = 0x4000;

using Pairs = std::span<const ER_ARGUMENT>;

bool is_facility_code(int32_t number) { return (number >> kFacilityShift) == kDatatypeFacility; }

// A facility code goes through the facility's own reporting, with the same
// parameters.
DB_STATUS record_facility_code(ADF_CB *cb, int32_t code, Pairs p)
{
    const int32_t words = static_cast<int32_t>(p.size()) * 2;
    switch (p.size()) {
    case 0:
        return adu_error(cb, code, 0);
    case 1:
        return adu_error(cb, code, words, p[0].er_size, p[0].er_value);
    case 2:
        return adu_error(cb, code, words, p[0].er_size, p[0].er_value, p[1].er_size,
                         p[1].er_value);
    default:
        return adu_error(cb, code, words, p[0].er_size, p[0].er_value, p[1].er_size,
                         p[1].er_value, p[2].er_size, p[2].er_value);
    }
}

// The text of `number` into the block's message buffer; its length, or -1
// when the message files have none.
int32_t look_up(ADF_CB *cb, int32_t number, Pairs p)
{
    ADF_ERR_BLOCK &err = cb->adf_errcb;
    int32_t length = 0;
    CL_ERR_DESC error{};
    const int32_t status = ERlookup(number, nullptr, 0, nullptr, err.ad_errmsgp, err.ad_ebuflen,
                                    cb->adf_slang, &length, &error, static_cast<int32_t>(p.size()),
                                    const_cast<ER_ARGUMENT *>(p.data()));
    return status == OK ? length : -1;
}

// Records a front-end number: class and status from its low 16 bits, the
// text when the block has a buffer for it.
DB_STATUS record(ADF_CB *cb, int32_t number, Pairs p)
{
    if (is_facility_code(number))
        return record_facility_code(cb, number, p);

    int32_t n = number & 0xFFFF;
    int32_t error_class = ADF_INTERNAL_ERROR;
    if (n >= kUserClassBit) {
        error_class = ADF_USER_ERROR;
        n -= kUserClassBit;
    }
    DB_STATUS status = n < 0x1000 ? E_DB_OK : n < 0x2000 ? E_DB_WARN : n < 0x3000 ? E_DB_ERROR
                                                                                  : E_DB_SEVERE;
    if (cb == nullptr)
        return status;

    ADF_ERR_BLOCK &err = cb->adf_errcb;
    err.ad_errcode = number;
    err.ad_errclass = error_class;
    err.ad_emsglen = 0;
    if (err.ad_errmsgp == nullptr || err.ad_ebuflen <= 0)
        return status;

    int32_t length = look_up(cb, number, p);
    if (length < 0) {
        err.ad_errcode = E_AD1020_ERLOOKUP_FAILED;
        err.ad_errclass = ADF_USER_ERROR;
        int32_t missing = number;
        const ER_ARGUMENT named{static_cast<int32_t>(sizeof missing), &missing};
        length = std::max(look_up(cb, E_AD1020_ERLOOKUP_FAILED, Pairs(&named, 1)), 0);
        status = E_DB_ERROR;
    }
    err.ad_emsglen = length;
    return status;
}

// Gives the held error its text: the facility's codes as the facility
// words them, front-end numbers as afe_error does, without parameters.
void format_held_error(ADF_CB *cb)
{
    const int32_t code = cb->adf_errcb.ad_errcode;
    if (code != 0)
        record(cb, code, Pairs());
}

}  // namespace

namespace afe {

DB_STATUS record_without_text(ADF_CB *cb, int32_t code)
{
    if (cb != nullptr) {
        cb->adf_errcb.ad_errcode = code;
        cb->adf_errcb.ad_errclass = ADF_INTERNAL_ERROR;
        cb->adf_errcb.ad_emsglen = 0;
    }
    return E_DB_ERROR;
}

}  // namespace afe

extern "C" DB_STATUS afe_error(ADF_CB *cb, int32_t number, int32_t count, ...)
{
    std::array<ER_ARGUMENT, kMaxPairs> pairs{};
    std::size_t given = 0;
    if (count < 0 || count % 2 != 0 || count > 2 * kMaxPairs) {
        number = E_AF6014_BAD_WORD_COUNT;
    } else {
        va_list args;
        va_start(args, count);
        for (given = 0; given < static_cast<std::size_t>(count / 2); ++given) {
            pairs[given].er_size = va_arg(args, int);
            pairs[given].er_value = va_arg(args, void *);
        }
        va_end(args);
    }
    return record(cb, number, Pairs(pairs.data(), given));
}

extern "C" DB_STATUS afe_errtostr(ADF_CB *cb, char *buffer, int32_t *size)
{
    if (cb == nullptr || buffer == nullptr || size == nullptr)
        return E_DB_ERROR;
    ADF_ERR_BLOCK &err = cb->adf_errcb;
    if (err.ad_emsglen <= 0)
        format_held_error(cb);

    std::string_view text;
    if (err.ad_errmsgp != nullptr && err.ad_emsglen > 0)
        text = std::string_view(err.ad_errmsgp,
                                static_cast<std::size_t>(std::min(err.ad_emsglen, err.ad_ebuflen)));
    const int32_t room = std::max(*size, 0);
    if (static_cast<int64_t>(text.size()) < room) {
        afe::move_bytes(buffer, text.data(), static_cast<int64_t>(text.size()));
        buffer[text.size()] = '\0';
        *size = static_cast<int32_t>(text.size());
        return E_DB_OK;
    }
    // Cut, but always ended within the caller's buffer.
    const int32_t copied = std::max(room - 1, 0);
    if (room > 0) {
        afe::move_bytes(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    *size = copied;
    return afe_error(cb, E_AF6005_ERROR_TEXT_CUT, 0);
}

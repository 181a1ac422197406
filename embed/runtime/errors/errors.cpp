// The road of every error the run time meets: a local error it finds
// itself, or an error the server sends. Either is recorded in the current
// block's error record and the SQLSTATE, its laid-out text saved in the
// SQLCA or the record, offered to the program's error function and error
// handler, printed when nobody else takes it, shown in the query trace and
// announced to the forms system. Also the error functions a program can
// install, the forms system's errors, errors raised as if by a statement,
// and the plain message display.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/si.h>

#include "embed_statements.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kMaxArguments = 5;
constexpr std::size_t kMessageSize = 1000 + 1;       // a formatted local message
constexpr std::size_t kLayoutSize = 4001;            // its layout, with the status text
constexpr std::size_t kServerTextMax = 1000;         // of a server text to lay out
constexpr std::size_t kServerLayoutSize = 2001;
constexpr std::size_t kFormattedTextMax = 1999;      // of a server text laid out already
constexpr int32_t kFormattedSeverity = 0x10;         // the server laid its text out
constexpr std::string_view kServerSqlstate = "5000K";
constexpr std::array<int32_t, 2> kDataWarnings = {50, 0};   // generic numbers a loop survives
constexpr int kFakeSqlMode = 2;                      // ZRfakeerr: start SQL handling first

int32_t magnitude(int32_t number)
{
    if (number >= 0)
        return number;
    return number == INT32_MIN ? INT32_MAX : -number;
}

// Records the two numbers: the generic one first in SQL without the
// dbmserror mode, else the local one first.
void record_numbers(ZR_LBQ_SESSION &block, int32_t generic, int32_t local, int32_t severity)
{
    ZR_LBQ_ERROR &error = block.lq_error;
    if (block.lq_dml == ZR_DML_SQL && (error.err_mode & ZR_EM_DBMSERROR) == 0) {
        error.err_number = generic;
        error.err_other = local;
    } else {
        error.err_number = local;
        error.err_other = generic;
    }
    error.err_severity = severity;
}

// Offers the error to the program's error function when no SQLCA takes
// it, no error handler is installed and the function is not running
// already: false when the function stopped the error there.
bool offered_error_goes_on(ZR_LBQ_SESSION &block)
{
    ZR_LBQ_ERROR &error = block.lq_error;
    const ZR_ERROR_FUNCTION function = ZRglbcb->lg_error_function;
    if (embed::sql_mode(block) || (error.err_mode & ZR_EM_USER_FUNCTION) != 0 ||
        ZRglbcb->lg_error_handler != nullptr || function == nullptr)
        return true;
    int32_t number = error.err_number;
    error.err_mode |= ZR_EM_USER_FUNCTION;
    const int32_t result = function(&number);
    error.err_mode &= ~ZR_EM_USER_FUNCTION;
    return result != 0;
}

// An error is printed when neither an SQLCA nor an error handler takes it,
// or when sqlprint asks for every error.
bool printed(const ZR_LBQ_SESSION &block)
{
    return (!embed::sql_mode(block) && ZRglbcb->lg_error_handler == nullptr) ||
           (block.lq_error.err_mode & ZR_EM_SQLPRINT) != 0;
}

void announce_to_forms()
{
    if (ZRLIBQgdata->gd_after_error != nullptr)
        ZRLIBQgdata->gd_after_error();
}

// What follows the record of an error once the error function let it go
// on: the error handler, then (for the block current after it, which the
// handler may have changed) the printing when `print` asks for it, the
// query text of the failed statement for errorqry, and the forms system's
// after-error hook.
template <class Print>
void hand_on(Print print)
{
    embed::run_user_handler(ZRglbcb->lg_error_handler, ZR_HR_ERROR);
    if (printed(*ZRlbqcb)) {
        ZRmain();
        print();
    }
    if ((ZRglbcb->lg_options & ZR_OPT_ERRORQRY) != 0)
        ZRdbg_dump();
    announce_to_forms();
}

const char *status_text(const ZR_LBQ_SESSION &block)
{
    const char *text = block.lq_error.err_status_text;
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

// A server text as given: at most `limit` characters of `length`, ending
// at a NUL when it holds one.
std::string_view server_text(const char *text, int32_t length, std::size_t limit)
{
    if (text == nullptr || length <= 0)
        return {};
    const std::size_t taken = std::min(static_cast<std::size_t>(length), limit);
    return {text, strnlen(text, taken)};
}

// Keeps `text` in the error record's text buffer, which grows to the
// text's length and its NUL; without memory the record keeps no text.
void keep_text(ZR_LBQ_ERROR &error, std::string_view text)
{
    if (error.err_text == nullptr || static_cast<std::size_t>(error.err_text_size) <= text.size()) {
        void *room = text.size() < INT32_MAX
                         ? ZRMEreqmem(0, static_cast<uint32_t>(text.size() + 1), 0, nullptr)
                         : nullptr;
        if (room == nullptr) {
            if (error.err_text != nullptr)
                error.err_text[0] = '\0';
            return;
        }
        if (error.err_text != nullptr)
            MEfree(error.err_text);
        error.err_text = static_cast<char *>(room);
        error.err_text_size = static_cast<int32_t>(text.size() + 1);
    }
    std::memcpy(error.err_text, text.data(), text.size());
    error.err_text[text.size()] = '\0';
}

}  // namespace

extern "C" {

void ZRlocerr(int32_t generic, int32_t message, int32_t severity, int32_t count, ...)
{
    std::array<void *, kMaxArguments> arguments{};
    const int32_t taken = std::clamp(count, 0, kMaxArguments);
    va_list list;
    va_start(list, count);
    for (int32_t i = 0; i < taken; ++i)
        arguments[static_cast<std::size_t>(i)] = va_arg(list, void *);
    va_end(list);

    if (ZRglbcb->lg_error_function == nullptr)
        ZRglbcb->lg_error_function = ZRret_err;
    generic = magnitude(generic);
    if (message == 0)
        message = generic;

    std::array<char, kMessageSize> text{};
    std::array<char, DB_SQLSTATE_LENGTH> sqlstate{'5', '0', '0', '0', '0'};
    ZRUGsber(sqlstate.data(), text.data(), static_cast<int32_t>(text.size()), message, severity,
             taken, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
    ZRLQdaSIsetItem(1, sqlstate.data());

    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const char *status = status_text(block);
    std::array<char, kLayoutSize> laid_out{};
    ZRUGfemFormatErrorMessage(laid_out.data(), static_cast<int32_t>(laid_out.size()), text.data(),
                              0);
    if (status != nullptr) {
        const std::size_t used = std::strlen(laid_out.data());
        ZRUGfemFormatErrorMessage(laid_out.data() + used,
                                  static_cast<int32_t>(laid_out.size() - used), status, 0);
    }

    record_numbers(block, generic, message, severity);
    ZRer_save(laid_out.data());
    if (!offered_error_goes_on(block))
        return;
    hand_on([&] {
        if (const char *shown = status_text(*ZRlbqcb); shown != nullptr)
            ZRUGeppErrorPrettyPrint(stdout, shown, 0);
        ZRUGeppErrorPrettyPrint(stdout, text.data(), 0);
    });
}

void ZRsdberr(const char *sqlstate, int32_t generic, int32_t local, int32_t severity,
              int32_t text_length, const char *text, int32_t flag)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (block.lq_dml == ZR_DML_SQL && sqlstate != nullptr)
        ZRLQdaSIsetItem(1, sqlstate);
    if ((block.lq_qflags & ZR_QF_FAILED) != 0)
        return;
    if (generic == 0 && local == 0) {
        if ((ZRglbcb->lg_options & ZR_OPT_MONITOR) != 0)
            block.lq_error.err_number = 0;
        return;
    }
    generic = magnitude(generic);
    if (local == 0)
        local = generic;
    if (std::find(kDataWarnings.begin(), kDataWarnings.end(), generic) != kDataWarnings.end())
        block.lq_qflags |= ZR_QF_DATA_WARN;
    else
        block.lq_qflags &= ~ZR_QF_DATA_WARN;

    const bool formatted = (severity & kFormattedSeverity) != 0;
    record_numbers(block, generic, local, severity & ~kFormattedSeverity);
    std::array<char, kServerLayoutSize> saved{};
    std::array<char, kServerTextMax + 1> plain{};
    if (formatted) {
        const std::string_view given = server_text(text, text_length, kFormattedTextMax);
        std::copy(given.begin(), given.end(), saved.begin());
        saved[given.size()] = '\n';
    } else {
        const std::string_view given = server_text(text, text_length, kServerTextMax);
        std::copy(given.begin(), given.end(), plain.begin());
        ZRUGfemFormatErrorMessage(saved.data(), static_cast<int32_t>(saved.size()), plain.data(),
                                  flag);
    }

    ZRer_save(saved.data());
    if (!offered_error_goes_on(block))
        return;
    hand_on([&] {
        if (formatted)
            ZRmsgutil(saved.data());
        else
            ZRUGeppErrorPrettyPrint(stdout, plain.data(), flag);
    });
}

void ZRdberr(int32_t generic, int32_t local, int32_t severity, int32_t text_length,
             const char *text, int32_t flag)
{
    ZRsdberr(kServerSqlstate.data(), generic, local, severity, text_length, text, flag);
}

void ZRer_save(const char *text)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_LBQ_ERROR &error = block.lq_error;
    if (embed::sql_mode(block) && ZRsqSaveErr(1, error.err_number, error.err_other, text) == 0)
        return;   // the SQLCA keeps the statement's first error
    error.err_saved = error.err_number;
    keep_text(error, text != nullptr ? std::string_view(text) : std::string_view());
}

ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function)
{
    const ZR_ERROR_FUNCTION previous = ZRglbcb->lg_error_function;
    ZRglbcb->lg_error_function = function;
    return previous;
}

int32_t ZRret_err(int32_t *number)
{
    return number != nullptr ? *number : 0;
}

int32_t ZRno_err(int32_t *)
{
    return 0;
}

void ZRmsgutil(const char *text)
{
    if (text == nullptr)
        return;
    const ZR_LBQ_GDATA &forms = *ZRLIBQgdata;
    if (forms.gd_forms_active != 0 && forms.gd_message != nullptr) {
        forms.gd_message(const_cast<char *>(text));
        return;
    }
    SIfprintf(stdout, "%s", text);
    SIflush(stdout);
}

int32_t ZRLQfrserror(int32_t number)
{
    const ZR_ERROR_FUNCTION function = ZRglbcb->lg_error_function;
    ZR_LBQ_ERROR &error = ZRlbqcb->lq_error;
    if (function == nullptr || (error.err_mode & ZR_EM_USER_FUNCTION) != 0)
        return number;
    int32_t offered = number;
    error.err_mode |= ZR_EM_USER_FUNCTION;
    const int32_t result = function(&offered);
    ZRlbqcb->lq_error.err_mode &= ~ZR_EM_USER_FUNCTION;
    return result == 0 ? 0 : number;
}

int ZRfakeerr(int mode, int generic, int message, int severity, int count, void *a1, void *a2,
              void *a3, void *a4, void *a5)
{
    if (mode == kFakeSqlMode)
        ZRsqInit(nullptr);
    ZRlocerr(generic, message, severity, count, a1, a2, a3, a4, a5);
    ZRqry_end();
    return 0;
}

}  // extern "C"

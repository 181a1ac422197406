// The reporters of the validation-check and derivation parsers, and what
// the parsers share (parse_shared.h). A report lays its text out in the
// parse message buffer, goes through the forms error reporter, sets the
// parser's error flag and raises FD_PARSE_ERROR, which unwinds from any
// depth of the scanner, parser or tree builder to the parse driver.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/pc.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/parse_shared.h"

namespace {

char parse_buffer[FD_PARSE_MESSAGE_SIZE] = "";
char expanded_buffer[FD_PARSE_MESSAGE_SIZE] = "";

using Arguments = std::array<void *, UG_MAX_ARGUMENTS>;

// The `count` argument pointers of a variadic report (at most ten).
Arguments collect(int32_t count, va_list list)
{
    Arguments arguments{};
    for (int32_t i = 0; i < count && i < UG_MAX_ARGUMENTS; ++i)
        arguments[static_cast<std::size_t>(i)] = va_arg(list, void *);
    return arguments;
}

int32_t bounded(int32_t count) { return count < 0 ? 0 : count > UG_MAX_ARGUMENTS ? UG_MAX_ARGUMENTS : count; }

// Lays out the text of `code` in the parse message, reports it and raises.
[[noreturn]] void report_code(int32_t code, int32_t count, const Arguments &a, int32_t *flag)
{
    count = bounded(count);
    ZRUGfmt(parse_buffer, sizeof parse_buffer, ERget(code), count, a[0], a[1], a[2], a[3], a[4],
            a[5], a[6], a[7], a[8], a[9]);
    ZRFDerror(code, count, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    *flag = 1;
    fv::raise_parse_error();
}

// report_code with the arguments of a variadic report, whose list it ends.
[[noreturn]] void report_listed(int32_t code, int32_t count, va_list list, int32_t *flag)
{
    const Arguments arguments = collect(bounded(count), list);
    va_end(list);
    report_code(code, count, arguments, flag);
}

}  // namespace

namespace fv {

void *allocate(std::size_t size, const char *routine)
{
    void *block = FEreqmem(0, static_cast<uint32_t>(size), 1, nullptr);
    if (block == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return block;
}

char *copy_text(const char *text, std::size_t length, const char *routine)
{
    auto *copy = static_cast<char *>(allocate(length + 1, routine));
    if (length > 0)
        std::memcpy(copy, text, length);
    return copy;
}

DB_DATA_VALUE *new_value(const DB_DATA_VALUE &description, bool with_data, const char *routine)
{
    auto *value = allocate<DB_DATA_VALUE>(routine);
    *value = description;
    value->db_data = nullptr;
    if (with_data && description.db_length > 0)
        value->db_data = allocate(static_cast<std::size_t>(description.db_length), routine);
    return value;
}

DB_DATA_VALUE described(const FLDTYPEINFO *type)
{
    DB_DATA_VALUE value{};
    value.db_datatype = static_cast<DB_DT_ID>(type->fldatatype);
    value.db_length = type->fllength;
    value.db_prec = static_cast<int16_t>(type->flprec);
    return value;
}

const char *form_name() { return vl_curfrm != nullptr ? vl_curfrm->frname : ""; }

const char *field_name() { return vl_curhdr != nullptr ? vl_curhdr->fldname : ""; }

char *parse_message() { return parse_buffer; }

void raise_parse_error()
{
    EXsignal(FD_PARSE_ERROR, 0);
    // Only a handler that lets the signal continue comes back here; the
    // parse cannot go on after its error.
    ZRUGerr(E_FD1FBA_PARSE_INTERRUPTED, UG_ERR_FATAL, 0);
    PCexit(-1);
}

const char *message_text(int32_t message, std::initializer_list<const char *> arguments)
{
    Arguments a{};
    int32_t count = 0;
    for (const char *argument : arguments)
        if (count < UG_MAX_ARGUMENTS)
            a[static_cast<std::size_t>(count++)] = const_cast<char *>(argument);
    return ZRUGfmt(expanded_buffer, sizeof expanded_buffer, ERget(message), count, a[0], a[1],
                   a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

void par_error(const char *caller, int32_t message, std::initializer_list<const char *> arguments)
{
    vl_par_error(caller, "%s", message_text(message, arguments));
    raise_parse_error();
}

void nopar_error(int32_t code, std::initializer_list<const char *> arguments)
{
    Arguments a{};
    int32_t count = 0;
    for (const char *argument : arguments)
        if (count < UG_MAX_ARGUMENTS)
            a[static_cast<std::size_t>(count++)] = const_cast<char *>(argument);
    report_code(code, count, a, &ZRFVverrflag);
}

bool formula_of_column() { return ZRFVcfCurFld != nullptr && ZRFVcfCurFld->fltag == FD_TABLE; }

}  // namespace fv

extern "C" {

void vl_par_error(const char *caller, const char *format, ...)
{
    va_list list;
    va_start(list, format);
    std::vsnprintf(parse_buffer, sizeof parse_buffer, format, list);
    va_end(list);
    const char *last = Lastok != nullptr ? Lastok : "";
    ZRFDerror(E_FD206C_PARSE_ERROR, 5, caller, fv::form_name(), fv::field_name(), parse_buffer,
              last);
    ZRFVverrflag = 1;
    fv::raise_parse_error();
}

void vl_nopar_error(int32_t code, int32_t count, ...)
{
    va_list list;
    va_start(list, count);
    report_listed(code, count, list, &ZRFVverrflag);
}

void ZRFVdpError(int32_t code, int32_t count, ...)
{
    va_list list;
    va_start(list, count);
    report_listed(code, count, list, &ZRFVdeflag);
}

char *FDpar_str(void) { return parse_buffer; }

void ZRFVdsmDrvSetMsg(const char *text)
{
    std::snprintf(parse_buffer, sizeof parse_buffer, "%s", text != nullptr ? text : "");
}

}  // extern "C"

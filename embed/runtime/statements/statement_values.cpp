// What a statement's message is filled with: query text taken from host
// variables (with trailing blanks trimmed), control text, host values
// described and converted for the server (each written as a value marker
// in the text and the value in the message), and host values written into
// the text as literals. A statement that failed takes nothing more.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "adf_errors.h"
#include "embed_connect.h"
#include "embed_host_values.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "statements/host_values.h"
#include "runtime_calls.h"

namespace {

using embed::get_count;
using embed::kCountSize;

constexpr int32_t kSendWorkSize = 4104;     // where a value sent is described
constexpr int32_t kLongLevel = 60;          // the protocol level that takes long values
constexpr int32_t kPutSegment = 3;          // PUT DATA: a segment and its length are given
constexpr std::string_view kBlank = " ";
constexpr char kNullStandIn[] = "    ";     // the data of a NULL given without an address

// The datatype facility's codes after a failed conversion, and what the
// statement reports for each.
struct ConversionError {
    int32_t code;
    int32_t generic;
    int32_t message;
};

constexpr ConversionError kConversionErrors[] = {
    {E_AD1010_BAD_HOST_TYPE, ZR_GE_BAD_HOST_VALUE, E_LQ0014_BAD_HOST_VALUE},
    {E_AD1011_BAD_HOST_LENGTH, ZR_GE_BAD_HOST_VALUE, E_LQ0014_BAD_HOST_VALUE},
    {E_AD1012_NULL_TO_NONNULL, ZR_GE_NEED_INDICATOR, E_LQ0016_NEED_INDICATOR},
    {E_AD1013_HOST_OVERFLOW, ZR_GE_NUMERIC_OVERFLOW, E_LQ0015_HOST_OVERFLOW},
    {E_AD9999_INTERNAL_ERROR, ZR_GE_CONVERSION, E_LQ00EC_CANNOT_CONVERT},
};
constexpr ConversionError kOtherConversionError{0, ZR_GE_CONVERSION, E_LQ0017_CANNOT_SEND};

bool statement_failed() { return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0; }

void fail(int32_t generic, int32_t message)
{
    ZRlocerr(generic, message, 0, 0);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
}

void fail_conversion(int32_t code)
{
    const auto entry = std::find_if(std::begin(kConversionErrors), std::end(kConversionErrors),
                                    [code](const ConversionError &e) { return e.code == code; });
    const ConversionError &error =
        entry != std::end(kConversionErrors) ? *entry : kOtherConversionError;
    fail(error.generic, error.message);
}

// Makes sure a query message is open for more of the statement, starting
// the statement when none is (or a retrieve loop or procedure holds the
// session): false when it was refused.
bool statement_open(std::string_view text)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    if ((block.lq_qflags & ZR_QF_OPEN) != 0 &&
        (block.lq_flags & (ZR_SF_LOOP | ZR_SF_PROCEDURE)) == 0)
        return true;
    return ZRqry_start(GCA_QUERY, 0, static_cast<int32_t>(text.size()), text.data()) == 0;
}

void put_text(std::string_view text)
{
    DB_DATA_VALUE value{const_cast<char *>(text.data()), static_cast<int32_t>(text.size()),
                        GCA_QTXT_TYPE, 0};
    ZRcgc_put_msg(ZRlbqcb->lq_cgc, 0, ZR_PUT_TEXT, &value);
}

// The characters of a C string: up to its NUL, within a positive length.
// With the termination check on, a negative length must hold its NUL
// (false: the statement failed).
bool c_string(const char *data, int32_t length, std::string_view &text)
{
    if ((ZRlbqcb->lq_flags & ZR_SF_NUL_TERM) != 0 && adh_chkeos(data, length) != 0) {
        fail(ZR_GE_DATA, E_LQ00EC_CANNOT_CONVERT);
        return false;
    }
    text = length > 0 ? std::string_view(data, strnlen(data, static_cast<std::size_t>(length)))
                      : std::string_view(data);
    return true;
}

// The count and characters of a varying value, kept within a positive
// length.
std::string_view varying(const char *data, int32_t length)
{
    int32_t count = std::max<int32_t>(get_count(data), 0);
    if (length > 0)
        count = std::min(count, std::max(length - kCountSize, 0));
    return {data + kCountSize, static_cast<std::size_t>(count)};
}

// The text a host variable gives to the statement; false when it failed
// the statement.
bool host_text(int32_t host_type, int32_t length, const void *address, std::string_view &text)
{
    if (address == nullptr) {
        text = kBlank;
        return true;
    }
    const char *data = static_cast<const char *>(address);
    switch (host_type) {
    case ZR_HT_CHAR:
        text = length > 0 ? std::string_view(data, static_cast<std::size_t>(length))
                          : std::string_view(data);
        return true;
    case ZR_HT_VARCHAR:
        text = varying(data, length);
        return true;
    case ZR_HT_CSTRING:
        return c_string(data, length, text);
    case ZR_HT_DBV: {
        const auto &value = *static_cast<const DB_DATA_VALUE *>(address);
        if (adf_is_null(&value)) {
            fail(ZR_GE_BAD_STATEMENT, E_LQ0018_NULL_TEXT);
            return false;
        }
        const char *bytes = static_cast<const char *>(value.db_data);
        const int32_t size = value.db_length - (value.db_datatype < 0 ? 1 : 0);
        switch (std::abs(value.db_datatype)) {
        case DB_CHA_TYPE:
        case DB_CHR_TYPE:
            text = bytes != nullptr ? std::string_view(bytes, static_cast<std::size_t>(std::max(size, 0)))
                                    : kBlank;
            return true;
        case DB_VCH_TYPE:
        case DB_TXT_TYPE:
        case DB_LTXT_TYPE:
            text = bytes != nullptr && size >= kCountSize ? varying(bytes, size) : kBlank;
            return true;
        default:
            text = kBlank;
            return true;
        }
    }
    default:
        text = kBlank;
        return true;
    }
}

// Text of a literal: pieces gathered and put into the message as they fill
// the buffer, so that a long literal needs no memory of its own.
class Literal {
public:
    void add(char c)
    {
        if (used_ == buffer_.size())
            flush();
        buffer_[used_++] = c;
    }
    void flush()
    {
        if (used_ > 0)
            put_text(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    std::array<char, 256> buffer_{};
    std::size_t used_ = 0;
};

// A string written into the text as a quoted literal: in SQL the
// apostrophe quotes and escapes, in DRAL the double quote quotes and the
// backslash escapes; every quote or escape inside gets the escape first.
void put_quoted(std::string_view characters)
{
    const bool sql = ZRlbqcb->lq_dml == ZR_DML_SQL;
    const char quote = sql ? '\'' : '"';
    const char escape = sql ? '\'' : '\\';
    Literal literal;
    literal.add(quote);
    for (const char c : characters) {
        if (c == quote || c == escape)
            literal.add(escape);
        literal.add(c);
    }
    literal.add(quote);
    literal.flush();
}

// The bytes of a value passed by value, narrowed to its length (little
// end first).
struct ByValue {
    std::array<unsigned char, sizeof(intptr_t)> bytes{};
    explicit ByValue(const void *address)
    {
        const intptr_t value = reinterpret_cast<intptr_t>(address);
        std::memcpy(bytes.data(), &value, sizeof value);
    }
};

bool read_integer(const void *data, int32_t length, int64_t &value)
{
    switch (length) {
    case 1: {
        int8_t v = 0;
        std::memcpy(&v, data, sizeof v);
        value = v;
        return true;
    }
    case 2: {
        int16_t v = 0;
        std::memcpy(&v, data, sizeof v);
        value = v;
        return true;
    }
    case 4: {
        int32_t v = 0;
        std::memcpy(&v, data, sizeof v);
        value = v;
        return true;
    }
    case 8:
        std::memcpy(&value, data, sizeof value);
        return true;
    default:
        return false;
    }
}

ADF_CB *session_adf()
{
    if (ZRlbqcb->lq_adf == nullptr && ZRLQasAdfcbSetup() != 0)
        return nullptr;
    return ZRlbqcb->lq_adf;
}

// A value too long for one message value goes as a long value: the host
// variable's bytes, as many as the value described has (a C string of
// unknown size as long as its text).
void send_long(const ZR_HOST_VALUE &host, int32_t length, int32_t value_length)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    block.lq_lo_flags = ZR_LO_WRITING | ZR_LO_HEADER_PENDING;
    block.lq_flags |= ZR_SF_LONG_SEND;
    ZRLQlpd_LoPutData(kPutSegment, host.hv_type, length, host.hv_data, value_length, 1);
    ZRlbqcb->lq_flags &= ~ZR_SF_LONG_SEND;
    ZRLQlcc_LoCbClear();
}

bool goes_long(const DB_DATA_VALUE &value, int32_t host_type)
{
    const ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
    if (host_type == ZR_HT_DECIMAL || conn == nullptr || conn->cg_level < kLongLevel)
        return false;
    const int32_t base = std::abs(value.db_datatype);
    const bool counted = base == DB_VCH_TYPE || base == DB_VBYTE_TYPE || base == DB_LTXT_TYPE;
    return value.db_length >
           ZR_LONG_VALUE_SIZE + (value.db_datatype < 0 ? 1 : 0) + (counted ? 2 : 0);
}

}  // namespace

extern "C" {

int ZRwritio(int trim, short *, int, int host_type, int length, const void *address)
{
    if (statement_failed())
        return 0;
    std::string_view text;
    if (!host_text(host_type, length, address, text))
        return 0;
    if (trim != 0)
        while (text.size() > 2 && text.ends_with("   "))
            text.remove_suffix(1);
    if (!statement_open(text))
        return 0;
    put_text(text);
    return 0;
}

int ZRwritedb(const char *text) { return ZRwritio(1, nullptr, 1, ZR_HT_CSTRING, 0, text); }

int ZRputctrl(int code)
{
    static constexpr const char *kControls[] = {"\n"};
    if (code < 0 || code >= static_cast<int>(std::size(kControls)))
        return 0;
    return ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, kControls[code]);
}

int ZRputdomio(short *indicator, int by_address, int host_type, int length, const void *address)
{
    if (statement_failed())
        return 0;
    bool null = indicator != nullptr && *indicator == -1;
    if (by_address != 0 && address == nullptr) {
        // A descriptor is needed even for a NULL one.
        if (!null || host_type == ZR_HT_DBV) {
            fail(ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS);
            return 0;
        }
        address = kNullStandIn;
    }
    if (host_type == ZR_HT_DBV && by_address != 0)
        null = null || adf_is_null(static_cast<const DB_DATA_VALUE *>(address));
    if (!statement_open({}))
        return 0;
    ADF_CB *cb = session_adf();
    if (cb == nullptr) {
        ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
        return 0;
    }

    ZR_LBQ_SESSION &block = *ZRlbqcb;
    DB_DATA_VALUE value{};
    ZR_HOST_VALUE host{static_cast<int16_t>(host_type), 0, const_cast<void *>(address), nullptr};
    if (length > std::numeric_limits<int16_t>::max())
        value.db_length = length;
    else
        host.hv_length = static_cast<int16_t>(std::max<int>(length, std::numeric_limits<int16_t>::min()));
    if (indicator != nullptr && (null || (block.lq_qflags & ZR_QF_REPEAT) != 0))
        host.hv_indicator = indicator;
    std::optional<ByValue> by_value;
    if (by_address == 0) {
        // The argument holds at most its own size: a descriptor or a date
        // cannot come in it.
        if (host_type == ZR_HT_DBV || host_type == ZR_HT_DATE) {
            fail_conversion(E_AD1010_BAD_HOST_TYPE);
            return 0;
        }
        if (length < 1 || length > static_cast<int>(sizeof(intptr_t))) {
            fail_conversion(E_AD1011_BAD_HOST_LENGTH);
            return 0;
        }
        by_value.emplace(address);
        host.hv_data = by_value->bytes.data();
    }
    int16_t widened = 0;
    if (host_type == ZR_HT_INTEGER && length == 1) {
        int8_t narrow = 0;
        std::memcpy(&narrow, host.hv_data, sizeof narrow);
        widened = narrow;
        host.hv_data = &widened;
        host.hv_length = sizeof widened;
    }

    std::array<unsigned char, kSendWorkSize> work_bytes;
    const DB_DATA_VALUE work{work_bytes.data(), kSendWorkSize, 0, 0};
    if (DB_FAILURE_MACRO(adh_evtodb(cb, &host, &value, &work, 0))) {
        fail_conversion(cb->adf_errcb.ad_errcode);
        return 0;
    }
    if (!null && goes_long(value, host_type)) {
        send_long(host, length, value.db_length);
        return 0;
    }
    // A char or byte value longer than a host length is converted from
    // as many characters as a host length holds.
    if (host.hv_length == 0 && length > 0 && (host_type == ZR_HT_CHAR || host_type == ZR_HT_BYTE))
        host.hv_length = std::numeric_limits<int16_t>::max();
    if (DB_FAILURE_MACRO(adh_evcvtdb(cb, &host, &value))) {
        fail_conversion(cb->adf_errcb.ad_errcode);
        return 0;
    }
    if ((block.lq_qflags & ZR_QF_COMMA) != 0)
        put_text(",");
    else if ((block.lq_qflags & ZR_QF_USING) != 0)
        block.lq_qflags |= ZR_QF_COMMA;
    ZRcgc_put_msg(block.lq_cgc, 1, ZR_PUT_VALUE, &value);
    return 0;
}

int ZRsetdom(int by_address, int host_type, int length, const void *address)
{
    return ZRputdomio(nullptr, by_address, host_type, length, address);
}

int ZRLQdtDbvTrim(const DB_DATA_VALUE *value)
{
    if (value != nullptr && !adf_is_null(value)) {
        const int32_t base = std::abs(value->db_datatype);
        if (base == DB_CHA_TYPE || base == DB_CHR_TYPE) {
            const bool nullable = value->db_datatype < 0;
            short not_null = 0;
            return ZRputdomio(nullable ? &not_null : nullptr, 1, ZR_HT_CHAR,
                              value->db_length - (nullable ? 1 : 0), value->db_data);
        }
    }
    return ZRputdomio(nullptr, 1, ZR_HT_DBV, 0, value);
}

int ZRvarstrio(short *indicator, int by_address, int host_type, int length, const void *address)
{
    if (statement_failed())
        return 0;
    // NULLs, missing addresses and values of other types go as values.
    const auto as_value = [&] { return ZRputdomio(indicator, by_address, host_type, length, address); };
    if ((indicator != nullptr && *indicator == -1) || (by_address != 0 && address == nullptr))
        return as_value();
    int32_t type = host_type;
    int32_t size = length;
    const void *data = address;
    if (host_type == ZR_HT_DBV && by_address != 0) {
        const auto &dbv = *static_cast<const DB_DATA_VALUE *>(address);
        if (adf_is_null(&dbv)) {
            fail(ZR_GE_BAD_STATEMENT, E_LQ0018_NULL_TEXT);
            return 0;
        }
        type = std::abs(dbv.db_datatype);
        // A c value is fixed characters, not a C string.
        if (type == DB_CHR_TYPE)
            type = ZR_HT_CHAR;
        size = dbv.db_length - (dbv.db_datatype < 0 ? 1 : 0);
        data = dbv.db_data;
        if (data == nullptr)
            return as_value();
        // A descriptor's length is its value's, never measured in its data:
        // one too short for any characters gives an empty literal.
        const bool varying_type =
            type == ZR_HT_VARCHAR || type == ZR_HT_TEXT || type == ZR_HT_LONGTEXT;
        if ((type == ZR_HT_CHAR && size <= 0) || (varying_type && size < kCountSize)) {
            if (statement_open({}))
                put_quoted({});
            return 0;
        }
    }
    // Only integers come by value.
    std::optional<ByValue> by_value;
    if (by_address == 0) {
        if (type != ZR_HT_INTEGER)
            return as_value();
        by_value.emplace(address);
        data = by_value->bytes.data();
    }

    const char *characters = static_cast<const char *>(data);
    std::string_view text;
    switch (type) {
    case ZR_HT_INTEGER: {
        int64_t number = 0;
        if (!read_integer(data, size, number))
            return as_value();
        std::array<char, 24> digits{};
        const int written = std::snprintf(digits.data(), digits.size(), "%" PRId64, number);
        text = std::string_view(digits.data(), static_cast<std::size_t>(written));
        if (statement_open(text))
            put_text(text);
        return 0;
    }
    case ZR_HT_CHAR:
        text = size > 0 ? std::string_view(characters, static_cast<std::size_t>(size))
                        : std::string_view(characters);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        break;
    case ZR_HT_CSTRING:
        if (!c_string(characters, size, text))
            return 0;
        break;
    case ZR_HT_VARCHAR:
    case ZR_HT_TEXT:
    case ZR_HT_LONGTEXT:
        text = varying(characters, size);
        break;
    default:
        return as_value();
    }
    if (statement_open(text))
        put_quoted(text);
    return 0;
}

}  // extern "C"

// Query-text constants: a value written as the text of a constant in a
// query (12, 'it''s', date('...'), money(12.50), X'0A09'), quoted for SQL
// or DRAL. One routine both counts (adc_klen) and writes (adc_kcvt) the
// text, so the length given first is always the length written. Every
// constant reads back as the value it came from: quotes are escaped or
// doubled, and under SQL a value with a control byte is written in
// hexadecimal.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t kDateText = 25;         // characters of a date's text
constexpr int32_t kLabelText = 128;       // characters of a security label's text
constexpr int32_t kCountBytes = 2;        // varchar, byte varying, text, longtext
constexpr int32_t kBitCountBytes = 4;     // bit varying
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Room for any number's text: a decimal's p + 3 characters at most, a
// float's 22, and the NUL.
constexpr std::size_t kNumberRoom = DB_MAX_DECPREC + 4;
using NumberBuffer = char[kNumberRoom];

// The text of a constant: written into `out`, or only counted when `out` is
// null. `size` is the bytes so far.
class ConstantText {
public:
    explicit ConstantText(char *out) : out_(out) {}

    bool counting() const { return out_ == nullptr; }
    void put(char c)
    {
        if (out_ != nullptr)
            out_[size_] = c;
        ++size_;
    }
    void put(std::string_view text)
    {
        for (const char c : text)
            put(c);
    }
    // Where a routine that writes its own text writes the next `count`
    // bytes, which are then counted.
    char *reserve(int32_t count)
    {
        char *at = out_ != nullptr ? out_ + size_ : nullptr;
        size_ += count;
        return at;
    }
    int32_t finish()
    {
        put('\0');
        return size_;
    }

private:
    char *out_;
    int32_t size_ = 0;
};

enum class Quoting : uint8_t { Sql, Dral };

Quoting quoting_of(const ADF_CB &cb, int32_t flags)
{
    if ((flags & ADC_QUOTE_SQL) != 0)
        return Quoting::Sql;
    if ((flags & ADC_QUOTE_DRAL) != 0)
        return Quoting::Dral;
    return cb.adf_qlang == DB_SQL ? Quoting::Sql : Quoting::Dral;
}

char quote_of(Quoting q) { return q == Quoting::Sql ? '\'' : '"'; }

// The letter of DRAL's escape for a control byte, or 0 when it has none.
char escape_letter(unsigned char byte)
{
    switch (byte) {
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\f': return 'f';
    case '\r': return 'r';
    default: return 0;
    }
}

bool control_byte(unsigned char byte)
{
    return escape_letter(byte) != 0 || (CM_AttrTab[byte] & CM_A_CONTROL) != 0;
}

void put_hex(ConstantText &t, std::basic_string_view<unsigned char> bytes)
{
    t.put("X'");
    for (const unsigned char byte : bytes) {
        t.put(kHexDigits[byte >> 4]);
        t.put(kHexDigits[byte & 0x0F]);
    }
    t.put('\'');
}

void put_string(ConstantText &t, Quoting quoting, std::basic_string_view<unsigned char> bytes)
{
    if (quoting == Quoting::Sql && std::any_of(bytes.begin(), bytes.end(), control_byte)) {
        put_hex(t, bytes);
        return;
    }
    const char q = quote_of(quoting);
    t.put(q);
    for (const unsigned char byte : bytes) {
        const char c = static_cast<char>(byte);
        if (quoting == Quoting::Sql) {
            if (c == '\'')
                t.put(c);
            t.put(c);
        } else if (const char letter = escape_letter(byte); letter != 0) {
            t.put('\\');
            t.put(letter);
        } else if (control_byte(byte)) {
            t.put('\\');
            for (const int shift : {6, 3, 0})
                t.put(static_cast<char>('0' + (byte >> shift & 7)));
        } else {
            if (c == '\\' || c == '"')
                t.put('\\');
            t.put(c);
        }
    }
    t.put(q);
}

// The text CVfa writes, without the blanks it is justified with.
std::string_view float_text(double value, int32_t width, int32_t precision, char style,
                            char decimal, NumberBuffer &buffer)
{
    int16_t length = 0;
    if (CVfa(value, width, precision, style, decimal, buffer, &length) != 0)
        length = 0;
    std::string_view text(buffer, static_cast<std::size_t>(std::max<int16_t>(length, 0)));
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

// A value another routine writes as a char value of `count` characters
// straight into the text.
DB_STATUS put_converted(ADF_CB *cb, ConstantText &t, DB_DATA_VALUE &dv, int32_t count,
                        DB_STATUS (*convert)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *))
{
    char *at = t.reserve(count);
    if (t.counting())
        return E_DB_OK;
    DB_DATA_VALUE text{at, count, DB_CHA_TYPE, 0};
    return convert(cb, &dv, &text);
}

// A constant written as a call of a conversion on quoted text:
// name(q text q).
DB_STATUS put_call(ADF_CB *cb, ConstantText &t, std::string_view name, char q, DB_DATA_VALUE &dv,
                   int32_t count, DB_STATUS (*convert)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *))
{
    t.put(name);
    t.put('(');
    t.put(q);
    if (const DB_STATUS status = put_converted(cb, t, dv, count, convert); status != E_DB_OK)
        return status;
    t.put(q);
    t.put(')');
    return E_DB_OK;
}

std::basic_string_view<unsigned char> counted_bytes(const DB_DATA_VALUE &dv)
{
    const int32_t stored = load<uint16_t>(dv.db_data);
    const int32_t count = std::clamp(stored, 0, dv.db_length - kCountBytes);
    return {bytes_of(dv) + kCountBytes, static_cast<std::size_t>(count)};
}

DB_STATUS constant_text(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, ConstantText &t)
{
    if (const DB_STATUS status = adc_lenchk(cb, 0, dv, nullptr); status != E_DB_OK)
        return status;
    const Quoting quoting = quoting_of(*cb, flags);
    const char q = quote_of(quoting);
    const char decimal = adf::decimal_char(*cb);
    const int32_t length = dv->db_length;
    const unsigned char *bytes = bytes_of(*dv);
    NumberBuffer buffer;
    switch (dv->db_datatype) {
    case DB_DTE_TYPE:
        return put_call(cb, t, "date", q, *dv, kDateText, adu_6datetostr);
    case DB_MNY_TYPE:
        t.put("money(");
        t.put(float_text(load<double>(bytes) / 100.0, 18, 2, 'f', decimal, buffer));
        t.put(')');
        return E_DB_OK;
    case DB_DEC_TYPE: {
        const int32_t p = DB_PREC_TO_PREC(dv->db_prec);
        const int32_t s = DB_PREC_TO_SCALE(dv->db_prec);
        int32_t written = 0;
        if (CVpka(bytes, p, s, decimal, p + 3, s, 1, buffer, &written) != 0)
            return adu_error(cb, E_AD1014_BAD_VALUE, 0);
        t.put(std::string_view(buffer, static_cast<std::size_t>(written)));
        return E_DB_OK;
    }
    case DB_LOGKEY_TYPE:
    case DB_TABKEY_TYPE:
        put_hex(t, {bytes, static_cast<std::size_t>(length)});
        return E_DB_OK;
    case DB_BIT_TYPE:
    case DB_VBIT_TYPE: {
        int64_t bits = adf::bit_count(*dv);
        if (dv->db_datatype == DB_VBIT_TYPE) {
            if (length < kBitCountBytes)
                return adf::bad_length(cb);
            bits = std::clamp<int64_t>(load<int32_t>(bytes), 0, bits);
        }
        t.put(q);
        if (const DB_STATUS status =
                put_converted(cb, t, *dv, static_cast<int32_t>(bits), adu_bit2str);
            status != E_DB_OK)
            return status;
        t.put(q);
        return E_DB_OK;
    }
    case DB_CHA_TYPE:
    case DB_BYTE_TYPE:
    case DB_CHR_TYPE:
        put_string(t, quoting, {bytes, static_cast<std::size_t>(length)});
        return E_DB_OK;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        put_string(t, quoting, counted_bytes(*dv));
        return E_DB_OK;
    case DB_INT_TYPE: {
        int32_t v = 0;
        if (!adf::read_int(bytes, length, &v))
            return adf::bad_length(cb);
        CVla(v, buffer);
        t.put(buffer);
        return E_DB_OK;
    }
    case DB_FLT_TYPE: {
        const bool single = length == 4;
        const double v = single ? load<float>(bytes) : load<double>(bytes);
        t.put(float_text(v, single ? 13 : 22, single ? 6 : 15, 'e', decimal, buffer));
        return E_DB_OK;
    }
    case DB_SEC_TYPE:
        return put_call(cb, t, "security_label", q, *dv, kLabelText, adu_3seclbltostr);
    case DB_SECID_TYPE:
        // An id's label, from the security-object service.
        return put_call(cb, t, "security_label", q, *dv, kLabelText, adu_3secidtostr);
    default:
        return adf::unknown_datatype(cb);
    }
}

}  // namespace

// Object and table keys are counted at four bytes a byte: more than is
// written, which is enough for a caller sizing its text.
extern "C" DB_STATUS adc_1klen_qmx(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *length)
{
    if (dv->db_datatype == DB_LOGKEY_TYPE || dv->db_datatype == DB_TABKEY_TYPE) {
        if (const DB_STATUS status = adc_lenchk(cb, 0, dv, nullptr); status != E_DB_OK)
            return status;
        *length = 4 * dv->db_length;
        return E_DB_OK;
    }
    ConstantText t(nullptr);
    const DB_STATUS status = constant_text(cb, flags, dv, t);
    if (status == E_DB_OK)
        *length = t.finish();
    return status;
}

extern "C" DB_STATUS adc_2kcvt_qmx(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, char *text,
                                   int32_t *length)
{
    ConstantText t(text);
    const DB_STATUS status = constant_text(cb, flags, dv, t);
    if (status == E_DB_OK)
        *length = t.finish();
    return status;
}

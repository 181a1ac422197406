// The key builder of character columns (c, char, varchar, text, longtext):
// a bound from a comparison, and a range from a LIKE pattern or, under
// DRAL, from an equality with pattern codes. The pattern is read element by
// element through a small state machine over sets ([a-c]); the keys are
// filled from both ends: the low key with the smallest byte that can follow
// (a blank, 0x01 or 0x00 by the kind of comparison), the high key with 0xFF.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/strings/string_helpers.h"

namespace {

using adf::bytes_of;

// How the comparison treats blanks: c ignores them, text counts them,
// char and varchar pad with them.
enum class Kind : uint8_t { IgnoresBlanks = 1, Text = 2, Padded = 3 };

constexpr unsigned char kHighFiller = 0xFF;
// This is the byte right after the blank (0x21 after 0x20). Blanks are dropped for this kind, so
// the blank itself need not be covered.
constexpr unsigned char kKindOneSingle = '!';   // the low byte of "_" for c keys
constexpr int32_t kCountBytes = 2;

// DRAL's pattern codes.
constexpr unsigned char kDralAny = 0x01, kDralOne = 0x02, kDralSetBegin = 0x03,
                        kDralSetEnd = 0x04;

bool string_type(int32_t type)
{
    return type == DB_CHR_TYPE || type == DB_CHA_TYPE || type == DB_VCH_TYPE || type == DB_TXT_TYPE ||
           type == DB_LTXT_TYPE;
}

bool counted(int32_t type) { return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE; }

// Either side can decide the kind, and c wins over text: a char constant against a c key ignores
// blanks. A longtext without c or text on the other side counts as padded.
Kind kind_of(int32_t value, int32_t key)
{
    if (value == DB_CHR_TYPE || key == DB_CHR_TYPE)
        return Kind::IgnoresBlanks;
    if (value == DB_TXT_TYPE || key == DB_TXT_TYPE)
        return Kind::Text;
    return Kind::Padded;
}

unsigned char low_filler(Kind kind)
{
    switch (kind) {
    case Kind::IgnoresBlanks: return ' ';
    case Kind::Text: return 0x01;
    default: return 0x00;
    }
}

// A key being written: its bytes (null when it is not wanted), its
// capacity and the bytes written so far.
struct KeyText {
    // Points past the length count of a counted type, so positions start at 0 for every key type.
    // With null, put and fill store nothing.
    unsigned char *data;
    int32_t written = 0;

    // The position is not checked here; PatternKeys tests full() before it writes.
    void put(int32_t at, unsigned char byte)
    {
        if (data != nullptr)
            data[at] = byte;
    }
    void fill(int32_t from, int32_t to, unsigned char byte)
    {
        if (data != nullptr && to > from)
            std::memset(data + from, byte, static_cast<std::size_t>(to - from));
        // The length only grows, and it grows even when there is no buffer.
        written = std::max(written, to);
    }
};

KeyText key_text(const DB_DATA_VALUE &key)
{
    if (key.db_data == nullptr)
        return {nullptr};
    return {bytes_of(key) + (counted(adf_base_id(key.db_datatype)) ? kCountBytes : 0)};
}

// Must run after the last write, since it stores the final length in front of the text.
// Fixed-length keys have no count and are left alone.
void finish_key(const DB_DATA_VALUE &key, const KeyText &text)
{
    if (key.db_data != nullptr && counted(adf_base_id(key.db_datatype)))
        adf::store<uint16_t>(key.db_data, static_cast<uint16_t>(text.written));
}

// A counted key shorter than its own count gives 0 instead of a negative capacity.
int32_t capacity_of(const DB_DATA_VALUE &key)
{
    return std::max(key.db_length - (counted(key.db_datatype) ? kCountBytes : 0), 0);
}

// ---- Bounds: <, <=, >, >= -------------------------------------------------

DB_STATUS build_bound(ADF_CB *cb, ADC_KEY_BLOCK &b, Kind kind, const adf::strings::Text &text)
{
    const int32_t op = b.adc_opkey;
    // An upper limit on the column (<, <=) becomes the high key, a lower limit (>, >=) the low
    // key.
    const bool high = op == ADI_LT_OP || op == ADI_LE_OP;
    if (!high && op != ADI_GT_OP && op != ADI_GE_OP)
        return adf::internal_error(cb);
    // Under DRAL a constant with pattern codes has no single place in the sort order, so the bound
    // is given up and all rows match. The first code found decides: a set end before any opening
    // is an error.
    if (cb->adf_qlang == DB_DRAL) {
        for (int32_t i = 0; i < text.count; ++i) {
            if (text.data[i] == kDralSetEnd)
                return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
            if (text.data[i] == kDralAny || text.data[i] == kDralOne || text.data[i] == kDralSetBegin) {
                b.adc_tykey = ADC_KALLMATCH;
                return E_DB_OK;
            }
        }
    }
    b.adc_tykey = high ? ADC_KHIGHKEY : ADC_KLOWKEY;
    const DB_DATA_VALUE &key = high ? b.adc_hikey : b.adc_lokey;
    // The key type is already set, so a caller that passes no buffer still learns which bound
    // applies.
    if (key.db_data == nullptr)
        return E_DB_OK;
    const int32_t capacity = capacity_of(key);
    const int32_t copied = std::min(text.count, capacity);
    KeyText out = key_text(key);
    if (copied > 0)
        std::memcpy(out.data, text.data, static_cast<std::size_t>(copied));
    out.written = copied;
    // Fixed-length keys are filled with blanks, and counted keys too when the comparison pads:
    // 'ab' for a char key of 5 becomes 'ab' and three blanks. Other counted keys keep the copied
    // length.
    const int32_t type = key.db_datatype;
    if (type == DB_CHR_TYPE || type == DB_CHA_TYPE || kind == Kind::Padded)
        out.fill(copied, capacity, ' ');
    finish_key(key, out);
    // A constant cut to the key orders after it: x < 'abcd' holds for 'abc'.
    if (copied < text.count && op == ADI_LT_OP)
        b.adc_opkey = ADI_LE_OP;
    return E_DB_OK;
}

// ---- Patterns: like, and = or != under DRAL -------------------------------

enum class Element : uint8_t { Character, Dash, One, Any, SetBegin, SetEnd, End };

// Reads the pattern's elements one at a time.
class Elements {
public:
    // Without an escape character escape_ is -1, which no pattern byte equals, so the escape
    // branch in next is never taken.
    Elements(const ADC_KEY_BLOCK &b, const adf::strings::Text &text, bool dral)
        : text_(text), like_(b.adc_opkey == ADI_LIKE_OP), dral_(dral),
          escape_(b.adc_isescape != 0 ? b.adc_escape : -1)
    {
    }

    // The next element and, for a character or a dash, its byte; 0x21017
    // or 0x21018 for a misplaced escape.
    DB_STATUS next(ADF_CB *cb, Element *element, unsigned char *byte)
    {
        if (at_ >= text_.count) {
            *element = Element::End;
            return E_DB_OK;
        }
        const unsigned char c = text_.data[at_++];
        *byte = c;
        *element = Element::Character;
        // Outside LIKE and DRAL each byte is a plain character, the dash included. Under LIKE a
        // bare '[' is plain as well; only the escape character in front of it opens a set.
        if (like_) {
            if (c == escape_) {
                if (at_ >= text_.count)
                    return adu_error(cb, E_AD1017_ESCAPE_AT_END, 0);
                // The escaped byte is delivered instead of the escape character. An escaped '-'
                // stays a Character, so inside a set it is a member and not the sign of a range.
                const unsigned char e = text_.data[at_++];
                *byte = e;
                if (e == '[')
                    *element = Element::SetBegin;
                else if (e == ']')
                    *element = Element::SetEnd;
                else if (e != '%' && e != '-' && e != '_' && e != escape_)
                    return adu_error(cb, E_AD1018_BAD_ESCAPE, 0);
                return E_DB_OK;
            }
            *element = c == '%' ? Element::Any : c == '_' ? Element::One
                     : c == '-' ? Element::Dash : Element::Character;
        } else if (dral_) {
            *element = c == kDralAny ? Element::Any : c == kDralOne ? Element::One
                     : c == kDralSetBegin ? Element::SetBegin : c == kDralSetEnd ? Element::SetEnd
                     : c == '-' ? Element::Dash : Element::Character;
        }
        return E_DB_OK;
    }

private:
    adf::strings::Text text_;
    int32_t at_ = 0;
    bool like_;
    bool dral_;
    int32_t escape_;
};

// The pattern builder's work: both keys, the position, the set being read.
class PatternKeys {
public:
    // Capacity is taken from the low key alone and both keys are written at the same positions, so
    // the high key needs at least as much room. The key type set here holds for a constant without
    // wildcards; later steps replace it.
    PatternKeys(ADC_KEY_BLOCK &b, Kind kind)
        : b_(b), kind_(kind), low_(key_text(b.adc_lokey)), high_(key_text(b.adc_hikey)),
          capacity_(capacity_of(b.adc_lokey)), low_fill_(low_filler(kind))
    {
        b.adc_tykey = b.adc_opkey == ADI_LIKE_OP ? ADC_KRANGEKEY
                      : b.adc_opkey == ADI_NE_OP  ? ADC_KNOTEQUAL
                                                  : ADC_KEXACTKEY;
    }

    // Runs the pattern through the state machine and finishes the keys.
    DB_STATUS build(ADF_CB *cb, Elements &elements)
    {
        // The order matters: end_action may run only when the scan reached the end of the pattern,
        // and the length counts are stored after all filling. On an error the counts are not
        // written.
        DB_STATUS status = scan(cb, elements);
        if (status == E_DB_OK && !stopped_)
            status = end_action(cb);
        if (status == E_DB_OK) {
            finish_key(b_.adc_lokey, low_);
            finish_key(b_.adc_hikey, high_);
        }
        return status;
    }

private:
    bool full() const { return at_ >= capacity_; }

    // Ends the scan loop and keeps end_action from running, so the key type given here is final
    // unless stop is called again.
    void stop(int32_t key_type)
    {
        b_.adc_tykey = key_type;
        stopped_ = true;
    }

    void append(unsigned char byte)
    {
        // The constant is longer than the key. With padding and no wildcard so far, surplus blanks
        // are harmless: 'abc ' still fits a key of 3. The test below also covers the byte that
        // overflowed, so 'abcd' gives ADC_KNOMATCH at once.
        if (full()) {
            if (kind_ == Kind::Padded && !has_pattern_)
                blanks_only_ = true;   // the rest may only be blanks
            else
                stop(ADC_KNOMATCH);
            if (blanks_only_ && byte != ' ')
                stop(ADC_KNOMATCH);
            return;
        }
        put(byte, byte);
    }

    void put(unsigned char low, unsigned char high)
    {
        low_.put(at_, low);
        high_.put(at_, high);
        ++at_;
        low_.written = high_.written = at_;
    }

    void one_character()
    {
        if (full()) {
            stop(ADC_KNOMATCH);
            return;
        }
        b_.adc_tykey = ADC_KRANGEKEY;
        put(kind_ == Kind::IgnoresBlanks ? kKindOneSingle : low_fill_, kHighFiller);
    }

    void any_sequence()
    {
        // A pattern that starts with an any-sequence leaves no prefix to search by, so all rows
        // match.
        if (at_ == 0) {
            stop(ADC_KALLMATCH);
            return;
        }
        b_.adc_tykey = ADC_KRANGEKEY;
        // For 'ab%' in a padded key of 5, low becomes 'ab' and three 0x00, high 'ab' and three
        // 0xFF. A text low key stays 'ab' with length 2, as the bare prefix already orders before
        // its longer continuations.
        if (kind_ != Kind::Text)
            low_.fill(at_, capacity_, low_fill_);
        high_.fill(at_, capacity_, kHighFiller);
        // The rest of the pattern is not read, since nothing after an any-sequence can narrow the
        // range. An error further on therefore goes unreported here.
        stopped_ = true;
    }

    // Only the extremes are kept, so the keys may span more than the set: [ax] gives a low byte of
    // 'a' and a high byte of 'x'.
    void add_member(unsigned char m)
    {
        set_min_ = std::min(set_min_, m);
        set_max_ = std::max(set_max_, m);
    }

    void close_set()
    {
        if (set_min_ > set_max_)
            return;   // an empty set writes nothing
        if (full()) {
            stop(ADC_KNOMATCH);
            return;
        }
        // A set takes one position. [a-c] writes 'a' low and 'c' high and makes the key a range;
        // [b] writes the same byte to both and leaves the key type as it was.
        put(set_min_, set_max_);
        if (set_min_ < set_max_)
            b_.adc_tykey = ADC_KRANGEKEY;
    }

    void pad_both()
    {
        low_.fill(at_, capacity_, ' ');
        high_.fill(at_, capacity_, ' ');
    }

    DB_STATUS scan(ADF_CB *cb, Elements &elements)
    {
        // States: 0 outside a set, 1 just after its opening, 2 with a member held back, 3 after
        // that member and a dash, 4 after a range. [a-cx] runs 0, 1, 2, 3, 4, 2, 0: the range adds
        // 'a' and 'c', the closing adds 'x', and close_set writes 'a' low and 'x' high.
        int state = 0;
        unsigned char member = 0;
        while (!stopped_) {
            Element e{};
            unsigned char byte = 0;
            if (const DB_STATUS status = elements.next(cb, &e, &byte); status != E_DB_OK)
                return status;
            if (e == Element::End) {
                if (state != 0)
                    return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
                return E_DB_OK;
            }
            // Dropped before the state machine sees them, so 'a b' builds the same c key as 'ab',
            // and a blank inside a set is no member.
            if (e == Element::Character && kind_ == Kind::IgnoresBlanks && (byte == ' ' || byte == 0))
                continue;
            if (e == Element::Any || e == Element::One || e == Element::SetBegin)
                has_pattern_ = true;
            // The keys are full and only blanks may follow. Any other element means that no column
            // value can match.
            if (blanks_only_) {
                if (e != Element::Character || byte != ' ')
                    stop(ADC_KNOMATCH);
                continue;
            }
            const bool wildcard = e == Element::Any || e == Element::One || e == Element::SetBegin;
            const bool member_byte = e == Element::Character;
            switch (state) {
            case 0:
                switch (e) {
                case Element::Character: case Element::Dash: append(byte); break;
                case Element::One: one_character(); break;
                case Element::Any: any_sequence(); break;
                case Element::SetBegin:
                    // The limits start crossed over, so the first member sets both of them, and a
                    // set without members is recognised by min above max.
                    set_min_ = 0xFF;
                    set_max_ = 0x00;
                    state = 1;
                    break;
                default: return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
                }
                break;
            case 1:
            case 4:
                // States 1 and 4 differ only in the dash: right after the opening it is a member
                // itself, after a range it is an error, so [a-c-e] is refused.
                if (wildcard)
                    return adu_error(cb, E_AD1016_PATTERN_IN_SET, 0);
                if (e == Element::SetEnd) {
                    close_set();
                    state = 0;
                } else if (member_byte || (state == 1 && e == Element::Dash)) {
                    member = byte;
                    state = 2;
                } else {
                    return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
                }
                break;
            case 2:
                if (wildcard)
                    return adu_error(cb, E_AD1016_PATTERN_IN_SET, 0);
                if (e == Element::Dash) {
                    state = 3;
                } else {
                    // No dash followed, so the held member stands alone. It could not be added
                    // earlier, because it might have been the start of a range.
                    add_member(member);
                    if (e == Element::SetEnd) {
                        close_set();
                        state = 0;
                    } else {
                        member = byte;
                    }
                }
                break;
            default:   // 3: after a member and a dash
                if (wildcard)
                    return adu_error(cb, E_AD1016_PATTERN_IN_SET, 0);
                // A dash after a member needs a character behind it; [a-] is an error.
                if (!member_byte)
                    return adu_error(cb, E_AD1015_BAD_PATTERN_RANGE, 0);
                if (byte > member) {
                    add_member(member);
                    add_member(byte);
                }
                state = 4;
                break;
            }
        }
        return E_DB_OK;
    }

    // The text ended with room left in the keys.
    DB_STATUS end_action(ADF_CB *cb)
    {
        // Full keys need neither padding nor a check for missing characters.
        if (full())
            return E_DB_OK;
        switch (b_.adc_lokey.db_datatype) {
        case DB_CHA_TYPE:
            // With a c constant, blanks in the column do not count and may stand anywhere, so no
            // key bounds the matches. Under padding, a pattern that ends short cannot match a char
            // column, whose values have full length: 'a_' fills only 2 of 3 positions. Plain
            // constants are padded with blanks.
            if (kind_ == Kind::IgnoresBlanks)
                stop(ADC_KALLMATCH);
            else if (kind_ == Kind::Padded && has_pattern_)
                stop(ADC_KNOMATCH);
            else
                pad_both();
            return E_DB_OK;
        case DB_VCH_TYPE:
            // A varchar key carries its length, so a short constant is left unpadded. Only a char
            // constant with wildcards is ruled out here.
            if (kind_ == Kind::IgnoresBlanks)
                stop(ADC_KALLMATCH);
            else if (kind_ == Kind::Padded && has_pattern_ && b_.adc_kdv.db_datatype == DB_CHA_TYPE)
                stop(ADC_KNOMATCH);
            return E_DB_OK;
        case DB_CHR_TYPE:
            // kind_of gives IgnoresBlanks whenever the key is c, so another kind means
            // inconsistent input. The test for text keys below rests on the same rule.
            if (kind_ != Kind::IgnoresBlanks)
                return adf::internal_error(cb);
            pad_both();
            return E_DB_OK;
        case DB_TXT_TYPE:
            if (kind_ == Kind::Padded)
                return adf::internal_error(cb);
            if (kind_ == Kind::IgnoresBlanks)
                stop(ADC_KALLMATCH);
            return E_DB_OK;
        default:
            return adf::internal_error(cb);
        }
    }

    ADC_KEY_BLOCK &b_;
    Kind kind_;
    KeyText low_, high_;
    int32_t capacity_;
    unsigned char low_fill_;
    // The next position in both keys, which always advance together.
    int32_t at_ = 0;
    bool stopped_ = false;
    bool has_pattern_ = false;
    bool blanks_only_ = false;
    unsigned char set_min_ = 0xFF, set_max_ = 0x00;
};

// The key type alone, for a constant without data.
DB_STATUS key_type_only(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    const int32_t value = b.adc_kdv.db_datatype;
    switch (b.adc_opkey) {
    case ADI_NE_OP: b.adc_tykey = ADC_KNOTEQUAL; return E_DB_OK;
    case ADI_LT_OP: case ADI_LE_OP: b.adc_tykey = ADC_KHIGHKEY; return E_DB_OK;
    case ADI_EQ_OP:
        // A c constant against a key of another type gives no usable key, the same answer
        // end_action gives when such a constant ends short of the key.
        b.adc_tykey = value == DB_CHR_TYPE && b.adc_lokey.db_datatype != DB_CHR_TYPE ? ADC_KALLMATCH
                                                                                 : ADC_KEXACTKEY;
        return E_DB_OK;
    case ADI_GT_OP: case ADI_GE_OP: b.adc_tykey = ADC_KLOWKEY; return E_DB_OK;
    case ADI_LIKE_OP: b.adc_tykey = ADC_KRANGEKEY; return E_DB_OK;
    default: return adf::internal_error(cb);
    }
}

}  // namespace

extern "C" DB_STATUS adu_cbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    // Without constant data only the key type can be told; the key buffers are not touched.
    if (b->adc_kdv.db_data == nullptr)
        return key_type_only(cb, *b);
    const int32_t value = b->adc_kdv.db_datatype;
    if (!string_type(value)) {
        b->adc_tykey = ADC_KALLMATCH;
        return E_DB_OK;
    }
    const Kind kind = kind_of(value, b->adc_lokey.db_datatype);
    adf::strings::Text text{};
    if (const DB_STATUS status = adf::strings::trimmed_text(cb, &b->adc_kdv, &text);
        status != E_DB_OK)
        return status;
    const int32_t op = b->adc_opkey;
    // All other operators go to build_bound, which refuses those that are not one of the four
    // order comparisons.
    if (op != ADI_EQ_OP && op != ADI_NE_OP && op != ADI_LIKE_OP)
        return build_bound(cb, *b, kind, text);
    Elements elements(*b, text, cb->adf_qlang == DB_DRAL);
    PatternKeys keys(*b, kind);
    return keys.build(cb, elements);
}

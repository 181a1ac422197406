// The session parameters of GCA_MD_ASSOC: version and query language, one
// parameter per connect flag, and the settings of the environment and the
// session's datatype block. They are gathered first and then written, so
// the count that leads them is exactly the number that follows (one more
// when the caller adds the last).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <portlayer/cv.h>
#include <portlayer/nm.h>
#include <portlayer/tm.h>

#include "protocol_client.h"
#include "wire_codec.h"

namespace {

using namespace embed::protocol;

// One parameter: an integer, or a text (sent as char of its length; an
// empty one as a varchar of length 4 and count 0).
struct Parameter {
    int32_t code;
    bool is_text;
    int32_t number;
    std::string_view text;
};

// The parameters of one message and the texts made for them (lower-cased
// words), which stay in place while the parameters point at them.
struct Gathered {
    std::vector<Parameter> list;
    std::deque<std::string> made;

    void integer(int32_t code, int32_t value) { list.push_back({code, false, value, {}}); }
    void text(int32_t code, std::string_view value) { list.push_back({code, true, 0, value}); }
    void made_text(int32_t code, std::string value)
    {
        made.push_back(std::move(value));
        text(code, made.back());
    }
};

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equal_blind(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An environment setting, or an empty view when it is unset.
std::string_view setting(const char *name)
{
    char *value = nullptr;
    NMgtAt(name, &value);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

bool off_or_no(std::string_view value)
{
    return equal_blind(value, "off") || equal_blind(value, "no");
}

// How a flag after its sign and letter is taken.
enum class Rule {
    number,         // the rest as a number
    text,           // the rest, not empty
    lowered,        // the rest in lower case, not empty
    switch_word,    // nothing more: 0 after "-", 1 after "+"
    exclusive,      // nothing more: 0
    decfloat,       // the rest, starting with d or f
    mathex_letter,  // the rest, starting with f or w
    saved,          // a saved association: no parameter
};

struct FlagRow {
    char letter;
    int32_t code;
    Rule rule;
    bool plus_too;   // also taken after "+"
};

constexpr FlagRow kFlags[] = {
    {'A', GCA_APPLICATION, Rule::number, false},
    {'G', GCA_GRPID, Rule::text, false},
    {'P', GCA_RUPASS, Rule::text, false},
    {'R', GCA_APLID, Rule::text, false},
    {'U', GCA_XUPSYS, Rule::switch_word, true},
    {'Y', GCA_SUPSYS, Rule::switch_word, true},
    {'w', GCA_WAIT_LOCK, Rule::switch_word, true},
    {'l', GCA_EXCLUSIVE, Rule::exclusive, false},
    {'k', GCA_DECFLOAT, Rule::decfloat, false},
    {'x', GCA_MATHEX, Rule::mathex_letter, false},
    {'n', GCA_IDX_STRUCT, Rule::lowered, false},
    {'r', GCA_RES_STRUCT, Rule::lowered, false},
    {'u', GCA_EUSER, Rule::text, false},
    {'X', 0, Rule::saved, false},
};

// Flags that name a setting and take one of a few words (any case, blanks
// ignored), which goes in lower case.
struct WordFlag {
    std::string_view name;   // after the "-", up to the "="
    int32_t code;
    std::array<std::string_view, 3> words;
};

constexpr WordFlag kWordFlags[] = {
    {"numeric_overflow", GCA_MATHEX, {"fail", "ignore", "warn"}},
    {"string_truncation", GCA_STRING_TRUNC, {"fail", "ignore", ""}},
};

// The parameter of a "-name=word" flag; false when the flag is not one or
// its word is not taken (`named` tells whether it names such a setting).
bool word_flag(Gathered &out, std::string_view flag, bool &named)
{
    named = false;
    for (const WordFlag &row : kWordFlags) {
        if (!flag.substr(1).starts_with(row.name))
            continue;
        named = true;
        const std::string_view rest = flag.substr(1 + row.name.size());
        if (!rest.starts_with('='))
            return false;
        std::string word;
        for (const char c : rest.substr(1))
            if (c != ' ' && c != '\t')
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string_view taken : row.words)
            if (!taken.empty() && word == taken) {
                out.made_text(row.code, word);
                return true;
            }
        return false;
    }
    return false;
}

// The parameter of a flag that starts with "-" or "+"; false when it fits
// no row (the caller then sends it whole as GCA_MISC_PARM).
bool option_flag(Gathered &out, std::string_view flag)
{
    if (flag.size() < 2)
        return false;
    const bool plus = flag[0] == '+';
    bool named = false;
    if (!plus && word_flag(out, flag, named))
        return true;
    if (named)
        return false;
    char letter = flag[1];
    std::string_view rest = flag.substr(2);
    if (letter == '^' && flag.size() == 3) {
        // -^u, +^u, -^y, +^y: the switches again.
        const char spelled = static_cast<char>(std::toupper(static_cast<unsigned char>(flag[2])));
        if (spelled != 'U' && spelled != 'Y')
            return false;
        letter = spelled;
        rest = {};
    }
    const auto row = std::find_if(std::begin(kFlags), std::end(kFlags),
                                  [letter](const FlagRow &r) { return r.letter == letter; });
    if (row == std::end(kFlags) || (plus && !row->plus_too))
        return false;
    switch (row->rule) {
    case Rule::number: {
        const std::string digits(rest);
        int32_t value = 0;
        if (rest.empty() || CVal(digits.c_str(), &value) != 0)
            return false;
        out.integer(row->code, value);
        return true;
    }
    case Rule::text:
        if (rest.empty())
            return false;
        out.text(row->code, rest);
        return true;
    case Rule::lowered:
        if (rest.empty())
            return false;
        out.made_text(row->code, lowered(rest));
        return true;
    case Rule::switch_word:
        if (!rest.empty())
            return false;
        out.integer(row->code, plus ? 1 : 0);
        return true;
    case Rule::exclusive:
        if (!rest.empty())
            return false;
        out.integer(row->code, 0);
        return true;
    case Rule::decfloat:
        if (!rest.starts_with('d') && !rest.starts_with('f'))
            return false;
        out.text(row->code, rest);
        return true;
    case Rule::mathex_letter:
        if (!rest.starts_with('f') && !rest.starts_with('w'))
            return false;
        out.text(row->code, rest);
        return true;
    case Rule::saved:
        return true;
    }
    return false;
}

// The database word as the server takes it: after its last "::", up to
// its first "/".
std::string_view database_name(std::string_view word)
{
    const std::size_t node_end = word.rfind("::");
    if (node_end != std::string_view::npos)
        word.remove_prefix(node_end + 2);
    return word.substr(0, word.find('/'));
}

// Seconds east of Greenwich of the zone now: the kind of local time of the
// last change that has happened (the first kind before any).
int32_t offset_now(const TM_ZONE *zone)
{
    if (zone == nullptr || zone->types < 1 || zone->type == nullptr)
        return 0;
    SYSTIME now{};
    TMnow(&now);
    int32_t kind = 0;
    for (int32_t i = 0; i < zone->transitions && zone->at != nullptr; ++i) {
        if (zone->at[i] > now.TM_secs)
            break;
        kind = zone->type_of != nullptr ? zone->type_of[i] : 0;
    }
    return kind < zone->types ? zone->type[kind].utoff : 0;
}

// Whether the server may prompt: ZR_DBPROMPT "off" or "no" says no, any
// other value yes; without one, when standard input is a terminal.
bool can_prompt()
{
    const std::string_view value = setting("ZR_DBPROMPT");
    if (!value.empty())
        return !off_or_no(value);
    return ::isatty(STDIN_FILENO) == 1;
}

// The datatype block's settings, in the order the server reads them.
void datatype_settings(Gathered &out, const ADF_CB &cb)
{
    if (cb.adf_slang != 0 && cb.adf_slang != 1)
        out.integer(GCA_NLANGUAGE, cb.adf_slang);
    if (cb.adf_dfmt != 0)
        out.integer(GCA_DATE_FORMAT, cb.adf_dfmt);
    if (cb.adf_mfmt_prec != 2)
        out.integer(GCA_MPREC, cb.adf_mfmt_prec);
    if (cb.adf_mfmt_locat != 0)
        out.integer(GCA_MLORT, cb.adf_mfmt_locat);
    const std::pair<int32_t, int32_t> widths[] = {
        {GCA_CWIDTH, cb.adf_c_width},   {GCA_TWIDTH, cb.adf_t_width},
        {GCA_I1WIDTH, cb.adf_i1_width}, {GCA_I2WIDTH, cb.adf_i2_width},
        {GCA_I4WIDTH, cb.adf_i4_width}, {GCA_F4WIDTH, cb.adf_f4_width},
        {GCA_F8WIDTH, cb.adf_f8_width}, {GCA_F4PRECISION, cb.adf_f4_prec},
        {GCA_F8PRECISION, cb.adf_f8_prec},
    };
    for (const auto &[code, value] : widths)
        out.integer(code, value);
    const std::string_view sign(cb.adf_mfmt_sign, strnlen(cb.adf_mfmt_sign, sizeof cb.adf_mfmt_sign));
    if (!sign.starts_with('$'))
        out.text(GCA_MSIGN, sign);
    const char decimal =
        cb.adf_decimal_given != 0 ? static_cast<char>(cb.adf_decimal_char & 0xFF) : '.';
    if (decimal != '.')
        out.made_text(GCA_DECIMAL, std::string(1, decimal));
    out.text(GCA_F4STYLE, std::string_view(&cb.adf_f4_style, 1));
    out.text(GCA_F8STYLE, std::string_view(&cb.adf_f8_style, 1));
}

void put_word(ZR_CGC_CONN &conn, int32_t word)
{
    std::array<unsigned char, 4> bytes{};
    embed::wire::put_i4(bytes.data(), word);
    DB_DATA_VALUE value{bytes.data(), 4, DB_INT_TYPE, 0};
    ZRcgc_put_msg(&conn, 0, ZR_PUT_RAW, &value);
}

void put_parameter(ZR_CGC_CONN &conn, const Parameter &p)
{
    put_word(conn, p.code);
    std::array<unsigned char, 4> bytes{};
    DB_DATA_VALUE value{bytes.data(), 4, DB_INT_TYPE, 0};
    if (!p.is_text) {
        embed::wire::put_i4(bytes.data(), p.number);
    } else if (!p.text.empty()) {
        value = {const_cast<char *>(p.text.data()),
                 static_cast<int32_t>(std::min<std::size_t>(p.text.size(), INT32_MAX)), DB_CHA_TYPE,
                 0};
    } else {
        value.db_datatype = DB_VCH_TYPE;   // count 0 and two bytes of nothing
    }
    ZRcgc_put_msg(&conn, 0, ZR_PUT_VALUE, &value);
}

}  // namespace

extern "C" int32_t ZRcc1_connect_params(ZR_CGC_CONN *conn, int32_t flag_count, char **flags,
                                        int32_t keep_open, int32_t send_time_zone,
                                        ADF_CB *adf_cb, char *target)
{
    if (conn == nullptr)
        return 1;
    const std::string_view zone_name = setting("ZR_TIMEZONE_NAME");
    if (zone_name.empty()) {
        ZRcc1_util_error(conn, 1, E_LC0037_NO_TIME_ZONE, 0, nullptr, nullptr, nullptr, nullptr);
        return 1;
    }
    int32_t century = 0;
    const std::string_view boundary = setting("ZR_DATE_CENTURY_BOUNDARY");
    const bool has_century = !boundary.empty() && CVal(boundary.data(), &century) == 0;
    const int32_t level = conn->cg_level;

    Gathered out;
    out.integer(GCA_VERSION, 0);
    out.integer(GCA_QLANGUAGE, conn->cg_language);
    bool database_seen = false;
    bool decfloat_flag = false;
    for (int32_t i = 0; i < flag_count && flags != nullptr; ++i) {
        if (flags[i] == nullptr || flags[i][0] == '\0')
            continue;
        const std::string_view flag(flags[i]);
        if (flag[0] == '-' || flag[0] == '+') {
            decfloat_flag = decfloat_flag || flag.starts_with("-k");
            if (!option_flag(out, flag))
                out.text(GCA_MISC_PARM, flag);
        } else if (flag[0] == ' ' || database_seen) {
            out.text(GCA_MISC_PARM, flag);
        } else {
            database_seen = true;
            const std::string_view name = database_name(flag);
            out.text(GCA_DBNAME, name);
            if (target != nullptr) {
                const std::size_t kept = std::min<std::size_t>(name.size(), ZR_CGC_TARGET_MAX);
                std::copy_n(name.data(), kept, target);
                target[kept] = '\0';
            }
        }
    }
    const std::string_view literal = setting("ZR_NUMERIC_LITERAL");
    if (!decfloat_flag &&
        (equal_blind(literal.substr(0, 7), "decimal") || equal_blind(literal.substr(0, 5), "float")))
        out.made_text(GCA_DECFLOAT, std::string(1, static_cast<char>(std::tolower(
                                                       static_cast<unsigned char>(literal[0])))));
    if (adf_cb != nullptr)
        datatype_settings(out, *adf_cb);
    if (send_time_zone != 0) {
        if (level >= 4 && level < 60 && adf_cb != nullptr)
            out.integer(GCA_TIMEZONE,
                        offset_now(static_cast<const TM_ZONE *>(adf_cb->adf_tzcb)) / -60);
        else if (level >= 60)
            out.text(GCA_TIMEZONE_NAME, zone_name);
    }
    if (level > 61 && has_century)
        out.integer(GCA_YEAR_CUTOFF, century);
    if (level >= 60 && !off_or_no(setting("ZR_CLIENT_SL")))
        out.integer(GCA_SL_TYPE, 1);
    if (level >= 60 && can_prompt())
        out.integer(GCA_CAN_PROMPT, 1);

    put_word(*conn, static_cast<int32_t>(out.list.size()) + (keep_open != 0 ? 1 : 0));
    for (const Parameter &p : out.list)
        put_parameter(*conn, p);
    return 0;
}

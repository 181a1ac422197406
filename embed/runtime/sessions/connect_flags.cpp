// The connect flags: the strings of a connect copied into slots and taken
// apart into what the run time acts on itself and what goes on to the
// protocol client. The datatype output settings (-c, -t, -i, -f) go into
// the new session's datatype block and the default block's, so that later
// sessions inherit them; a flag whose value is malformed goes on unchanged.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include <string.h>

#include "sessions/connect_arguments.h"
#include "runtime_calls.h"

namespace embed::connect {

namespace {

// A width or precision: digits only, within an int32.
std::optional<int32_t> number(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int32_t value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

using Field = int32_t ADF_CB::*;

struct WidthFlag {
    char letter;    // after the minus
    char size;      // after the letter; 0 when none follows
    Field width;
};

// -c n, -t n, -i1 n, -i2 n, -i4 n.
constexpr WidthFlag kWidthFlags[] = {
    {'c', 0, &ADF_CB::adf_c_width},    {'t', 0, &ADF_CB::adf_t_width},
    {'i', '1', &ADF_CB::adf_i1_width}, {'i', '2', &ADF_CB::adf_i2_width},
    {'i', '4', &ADF_CB::adf_i4_width},
};

struct FloatFlag {
    char size;
    Field width;
    Field precision;
    char ADF_CB::*style;
};

// -f4 s w [. p], -f8 s w [. p].
constexpr FloatFlag kFloatFlags[] = {
    {'4', &ADF_CB::adf_f4_width, &ADF_CB::adf_f4_prec, &ADF_CB::adf_f4_style},
    {'8', &ADF_CB::adf_f8_width, &ADF_CB::adf_f8_prec, &ADF_CB::adf_f8_style},
};

constexpr std::string_view kFloatStyles = "efgn";

// The named flags whose value is the next string.
enum class Named { local_user, local_password, remote_user, remote_password, dbms_password };

struct NamedFlag {
    std::string_view text;
    Named kind;
    bool password;
};

constexpr NamedFlag kNamedFlags[] = {
    {"-local_system_user", Named::local_user, false},
    {"-local_system_password", Named::local_password, true},
    {"-remote_system_user", Named::remote_user, false},
    {"-remote_system_password", Named::remote_password, true},
    {"-dbms_password", Named::dbms_password, true},
};

void set_both(ADF_CB *session, ADF_CB *fallback, Field field, int32_t value)
{
    if (session != nullptr)
        session->*field = value;
    if (fallback != nullptr)
        fallback->*field = value;
}

void refuse_flag(const char *flag)
{
    ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ0005_BAD_FLAG, 0, 1, const_cast<char *>(flag));
}

bool empty(const char *text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

Arguments::~Arguments()
{
    // The slots and the "-P" flag may hold passwords.
    for (Slot &slot : slots_)
        explicit_bzero(slot.text.data(), slot.text.size());
    explicit_bzero(password_flag_.data(), password_flag_.size());
}

void Arguments::pass_on(char *text)
{
    if (static_cast<std::size_t>(count_) < kMaxStrings)
        passed_[static_cast<std::size_t>(count_++)] = text;
}

bool Arguments::datatype_flag(const char *flag, ADF_CB *session, ADF_CB *fallback)
{
    const std::string_view text(flag);
    const char letter = text[1];
    if (letter == 'f') {
        if (text.size() < 5)
            return false;
        const auto row = std::find_if(std::begin(kFloatFlags), std::end(kFloatFlags),
                                      [&](const FloatFlag &r) { return r.size == text[2]; });
        const char style = static_cast<char>(std::tolower(static_cast<unsigned char>(text[3])));
        if (row == std::end(kFloatFlags) || kFloatStyles.find(style) == std::string_view::npos)
            return false;
        const std::string_view rest = text.substr(4);
        const std::size_t dot = rest.find('.');
        const std::optional<int32_t> width = number(rest.substr(0, dot));
        const std::optional<int32_t> precision =
            dot == std::string_view::npos ? std::optional<int32_t>(0) : number(rest.substr(dot + 1));
        if (!width || !precision)
            return false;
        set_both(session, fallback, row->width, *width);
        set_both(session, fallback, row->precision, *precision);
        if (session != nullptr)
            session->*(row->style) = style;
        if (fallback != nullptr)
            fallback->*(row->style) = style;
        return true;
    }
    for (const WidthFlag &row : kWidthFlags) {
        if (row.letter != letter)
            continue;
        const std::size_t start = row.size == 0 ? 2 : 3;
        if (row.size != 0 && (text.size() < 3 || text[2] != row.size))
            continue;
        const std::optional<int32_t> width = number(text.substr(start));
        if (!width)
            return false;
        set_both(session, fallback, row.width, *width);
        return true;
    }
    return false;
}

bool Arguments::take_value(std::size_t &i, const char *&value, bool password, const char *flag)
{
    value = "";
    if (i + 1 >= used_)
        return true;
    ++i;
    if (password && slots_[i].cut) {
        refuse_flag(flag);
        refused_ = true;
        return false;
    }
    value = slots_[i].text.data();
    return true;
}

void Arguments::parse(const char *const (&strings)[kMaxStrings], ADF_CB *session,
                      ADF_CB *fallback)
{
    // Each string in its slot, trailing blanks trimmed. An empty string is
    // skipped, except as the value of a named flag: a user or password
    // given empty leaves its pair out rather than taking the next string.
    for (std::size_t i = 0; i < kMaxStrings; ++i) {
        const char *given = strings[i];
        if (given == nullptr) {
            if (i == 0)
                continue;
            break;
        }
        Slot &slot = slots_[used_++];
        const std::size_t length = strnlen(given, kSlotSize);
        const std::size_t kept = std::min(length, kSlotSize - 1);
        std::memcpy(slot.text.data(), given, kept);
        slot.text[kept] = '\0';
        slot.cut = length > kept;
        std::size_t end = kept;
        while (end > 0 && (slot.text[end - 1] == ' ' || slot.text[end - 1] == '\t'))
            slot.text[--end] = '\0';
    }

    for (std::size_t i = 0; i < used_; ++i) {
        char *text = slots_[i].text.data();
        if (text[0] == '\0')
            continue;
        if (text[0] == '+' || text[0] == ' ' || text[0] == '\t') {
            pass_on(text);
            continue;
        }
        if (text[0] != '-') {
            database_ = text;
            pass_on(text);
            continue;
        }
        const auto named = std::find_if(std::begin(kNamedFlags), std::end(kNamedFlags),
                                        [text](const NamedFlag &r) { return r.text == text; });
        if (named != std::end(kNamedFlags)) {
            const char *value = nullptr;
            if (!take_value(i, value, named->password, named->text.data()))
                continue;
            switch (named->kind) {
            case Named::local_user: local_user_ = value; break;
            case Named::local_password: local_password_ = value; break;
            case Named::remote_user: remote_user_ = value; break;
            case Named::remote_password: remote_password_ = value; break;
            case Named::dbms_password:
                std::snprintf(password_flag_.data(), password_flag_.size(), "-P%s", value);
                pass_on(password_flag_.data());
                break;
            }
            continue;
        }
        switch (text[1]) {
        case '$':
        case 'E':
            no_exit_ = true;
            break;
        case 'L':
            break;
        case 'e':
            e_flag_ = true;
            refuse_flag(text);
            break;
        case 'Q':
            refuse_flag(text);
            break;
        case 'X':
            inherited_ = true;
            pass_on(text);
            break;
        case 'P':
            if (slots_[i].cut) {
                refuse_flag("-P");
                refused_ = true;
            } else {
                pass_on(text);
            }
            break;
        case 'c':
        case 't':
        case 'i':
        case 'f':
            if (!datatype_flag(text, session, fallback))
                pass_on(text);
            break;
        default:
            pass_on(text);
            break;
        }
    }

    // A pair goes to the request only whole.
    if (empty(local_user_) || empty(local_password_))
        local_user_ = local_password_ = nullptr;
    if (empty(remote_user_) || empty(remote_password_))
        remote_user_ = remote_password_ = nullptr;
}

}  // namespace embed::connect

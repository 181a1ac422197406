// The character-expression evaluator: a recursive-descent parser that
// evaluates while it reads, over 32-bit integers, booleans and strings. Every
// error is reported through ZRUGeeExprErr, whose exception unwinds to the
// evaluation's frame; every integer operation and literal is checked, and an
// overflow raises the arithmetic exception that the frame turns into a
// report. Strings and the result come from the registered allocation routine.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/st.h>

#include "fe_errors.h"
#include "fe_expr.h"

namespace {

// The arithmetic exceptions that end an evaluation with E_UG0046; the
// evaluator's own overflow checks raise the second.
constexpr int32_t kArithmeticExceptions[] = {0x10A65, 0x10A66};
// The value is taken from the array, so evaluation_handler recognizes what overflow() signals.
// Reordering the entries changes which exception is raised.
constexpr int32_t kOverflowException = kArithmeticExceptions[1];

// The longest rest of text a value token is read from, the longest token,
// and the deepest nesting of parentheses (a deeper one could not be closed
// within that rest).
constexpr std::size_t kMostCharacters = 250;

// Room for a 32-bit integer's digits: "-2147483648" and the NUL.
constexpr std::size_t kDigitsRoom = 12;

// Operator tokens, in the order they are tried.
constexpr std::array<std::string_view, 14> kOperators = {
    "<>", "!=", "<=", ">=", "<", ">", "=", "+", "-", "*", "/", "(", ")", "^",
};

// The kind none says that the current token compares nothing, so comparison() hands back its left
// operand unchanged.
enum class Comparison { none, equal, not_equal, greater, greater_equal, less, less_equal };

struct ComparisonOperator {
    std::string_view text;
    Comparison kind;
};

// Texts are matched against the whole token, so the order here is free, unlike in kOperators. A
// new entry also needs its text in kOperators, or read_token() will not cut it out as one token.
constexpr std::array<ComparisonOperator, 7> kComparisons = {{
    {"=", Comparison::equal},
    {"<>", Comparison::not_equal},
    {"!=", Comparison::not_equal},
    {">", Comparison::greater},
    {">=", Comparison::greater_equal},
    {"<", Comparison::less},
    {"<=", Comparison::less_equal},
}};

// The characters that end a number or a word, beside white space and the end.
constexpr std::string_view kEndingCharacters = "+-*/=()^!<>";

// The cast matters where char is signed: a byte above 127 would otherwise index before the start
// of the table.
bool is_blank(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_SPACE) != 0; }

bool is_digit(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_DIGIT) != 0; }

// Quotes are not ending characters, so a digit run or word touching one does not stop there: 12'a'
// fails as a number instead of giving two tokens.
bool ends_token(char c)
{
    return c == '\0' || is_blank(c) || kEndingCharacters.find(c) != std::string_view::npos;
}

// Thrown to leave the parse should a report's exception ever come back.
struct Abandoned {};

// The type's bits say which member of word is in use: text when the string bit is set, number for
// integers and booleans. Test is_string() before reading either.
struct Value {
    int32_t type;
    union {
        int32_t number;
        char *text;
    } word;

    bool is_string() const { return (type & UG_EXPR_STRING_BIT) != 0; }
};

Value integer_value(int32_t type, int32_t number)
{
    Value value{type, {}};
    value.word.number = number;
    return value;
}

// One token is held at a time. A grammar method starts with the current token as the first of its
// own part and returns with the current token just after that part, so whoever consumes an
// operator must call read_token() before parsing the operand. In 1+2*3, sum() takes 1, sees +, and
// lets product() consume 2*3 whole before adding 6. Operands are evaluated as they are read, so an
// error in a later operand is found after the earlier ones were computed.
class Evaluator {
public:
    Evaluator(const char *text, UG_EXPR_ALLOC allocate) : rest_(text), allocate_(allocate) {}

    // The value of the whole text, as text.
    char *evaluate()
    {
        read_token();
        const Value value = expression();
        if (value.is_string())
            return value.word.text;
        // A boolean result is written as a number too, so 1<2 yields the text 1 and 2<1 yields 0.
        char *digits = allocate(kDigitsRoom);
        CVla(value.word.number, digits);
        return digits;
    }

private:
    // Reports a message with the evaluation's ending exception.
    template <class... Arguments>
    [[noreturn]] void fail(int32_t msgid, Arguments... arguments)
    {
        // The arguments must be pointers, since ZRUGeeExprErr reads each as void *. Callers may
        // pass the address of a local: the report is made before the exception unwinds the frame.
        // The end flag selects the exception that evaluation_handler answers with EX_DECLARE.
        ZRUGeeExprErr(msgid, UG_EXPR_END_FLAG, static_cast<int32_t>(sizeof...(arguments)),
                      const_cast<void *>(static_cast<const void *>(arguments))...);
        throw Abandoned{};
    }

    // No message is given here; evaluation_handler reports E_UG0046 when it sees the exception, so
    // reporting here as well would show the error twice.
    [[noreturn]] void overflow()
    {
        EXsignal(kOverflowException, 0);
        throw Abandoned{};
    }

    char *allocate(std::size_t bytes)
    {
        char *area = allocate_(static_cast<int32_t>(bytes), 0);
        if (area == nullptr)
            fail(E_UG0009_NO_MEMORY, "ZRUGeceEvalCharExpr");
        return area;
    }

    // The token's characters live in text_, which the next read_token() overwrites, so a string
    // value needs an area of its own.
    char *copy(std::string_view text)
    {
        char *area = allocate(text.size() + 1);
        std::memcpy(area, text.data(), text.size());
        area[text.size()] = '\0';
        return area;
    }

    // Tokens.

    bool is_operator(char first) const
    {
        return type_ == UG_EXPR_OPERATOR && token_.front() == first;
    }

    void read_token()
    {
        while (is_blank(*rest_))
            ++rest_;
        // The first match wins, which is why kOperators lists <= and <> before <. Operators are
        // tried before the length check, so a long text may begin with them; the limit applies
        // once a value or word is to be read.
        for (const std::string_view op : kOperators)
            if (std::strncmp(rest_, op.data(), op.size()) == 0) {
                set_token(UG_EXPR_OPERATOR, op);
                rest_ += op.size();
                return;
            }
        if (std::strlen(rest_) > kMostCharacters) {
            int32_t limit = kMostCharacters;
            fail(E_UG004F_TEXT_TOO_LONG, &limit);
        }
        if (is_digit(*rest_))
            read_number();
        else if (*rest_ == '\'' || *rest_ == '"')
            read_string();
        else
            read_word();
    }

    // The run goes up to an ending character and must be digits throughout: 12+3 gives 12, while
    // 12ab fails at the a. Signs are left to signed_value(), and the range is checked in
    // primary().
    void read_number()
    {
        const char *start = rest_;
        for (; !ends_token(*rest_); ++rest_)
            if (!is_digit(*rest_))
                fail(E_UG0040_VALUE_EXPECTED);
        set_token(UG_EXPR_INTEGER, {start, static_cast<std::size_t>(rest_ - start)});
    }

    // The string ends at the next quote of the same kind, with no escape for it inside. The other
    // kind may appear freely, as in "it's". The quotes are not part of the token.
    void read_string()
    {
        const char quote[2] = {*rest_, '\0'};
        const char *close = std::strchr(rest_ + 1, quote[0]);
        if (close == nullptr)
            fail(E_UG0050_OPEN_STRING, quote);
        set_token(UG_EXPR_STRING, {rest_ + 1, static_cast<std::size_t>(close - rest_ - 1)});
        rest_ = close + 1;
    }

    void read_word()
    {
        const char *start = rest_;
        while (!ends_token(*rest_))
            ++rest_;
        set_token(UG_EXPR_END, {start, static_cast<std::size_t>(rest_ - start)});
        // An empty token at the NUL is the real end of the text. An empty token elsewhere, as from
        // a lone !, goes on to the word tests and is refused as unknown.
        if (token_.empty() && *rest_ == '\0')
            return;
        const auto is = [this](const char *word) {
            return ZRSTbcompare(token_.data(), static_cast<int32_t>(token_.size()), word, 0, 1) == 0;
        };
        if (is("TRUE") || is("FALSE"))
            type_ = UG_EXPR_BOOLEAN;
        else if (is("AND"))
            type_ = UG_EXPR_AND;
        else if (is("OR"))
            type_ = UG_EXPR_OR;
        else
            fail(E_UG0044_UNKNOWN_WORD, text_.data());
    }

    // The token is copied so that it ends in a NUL, which CVal and the message arguments rely on,
    // and token_ views that copy. Copying an Evaluator would leave the new token_ viewing the old
    // object's buffer.
    void set_token(int32_t type, std::string_view text)
    {
        type_ = type;
        const std::size_t length = std::min(text.size(), kMostCharacters);
        std::memcpy(text_.data(), text.data(), length);
        text_[length] = '\0';
        token_ = {text_.data(), length};
    }

    // The grammar, from the lowest binding.

    Value expression()
    {
        Value left = comparison();
        while (type_ == UG_EXPR_AND || type_ == UG_EXPR_OR) {
            const bool is_and = type_ == UG_EXPR_AND;
            read_token();
            const Value right = comparison();
            if (left.is_string() || right.is_string())
                fail(E_UG0045_LOGIC_ON_STRING);
            const bool a = left.word.number != 0;
            const bool b = right.word.number != 0;
            left.word.number = is_and ? (a && b) : (a || b);
        }
        return left;
    }

    Comparison comparison_operator() const
    {
        if (type_ == UG_EXPR_OPERATOR)
            for (const ComparisonOperator &op : kComparisons)
                if (token_ == op.text)
                    return op.kind;
        return Comparison::none;
    }

    // One comparison is made at this level and its result is boolean; using that result in another
    // comparison takes parentheses, as in (1<2)=TRUE.
    Value comparison()
    {
        const Value left = sum();
        const Comparison kind = comparison_operator();
        if (kind == Comparison::none)
            return left;
        read_token();
        const Value right = sum();
        if (ZRUGtcTypeMatch(left.type, right.type) == 0)
            fail(E_UG0047_TYPE_MISMATCH);
        int order = 0;
        if (left.is_string())
            order = std::strcmp(left.word.text != nullptr ? left.word.text : "",
                                right.word.text != nullptr ? right.word.text : "");
        else
            order = (left.word.number > right.word.number) - (left.word.number < right.word.number);
        bool holds = false;
        switch (kind) {
        case Comparison::equal: holds = order == 0; break;
        case Comparison::not_equal: holds = order != 0; break;
        case Comparison::greater: holds = order > 0; break;
        case Comparison::greater_equal: holds = order >= 0; break;
        case Comparison::less: holds = order < 0; break;
        case Comparison::less_equal: holds = order <= 0; break;
        case Comparison::none: break;
        }
        return integer_value(UG_EXPR_BOOLEAN, holds);
    }

    // Operators group from the left, so 10-3-2 is 5. Two strings may be joined by +, but a string
    // with a number, or under -, is an error. A boolean takes part as 0 or 1: TRUE+TRUE is 2.
    Value sum()
    {
        Value left = product();
        while (is_operator('+') || is_operator('-')) {
            const bool plus = token_.front() == '+';
            read_token();
            const Value right = product();
            if (plus && left.is_string() && right.is_string()) {
                left.word.text = join(left.word.text, right.word.text);
                continue;
            }
            if (left.is_string() || right.is_string())
                fail(E_UG004B_STRING_ARITH);
            if (plus ? __builtin_add_overflow(left.word.number, right.word.number, &left.word.number)
                     : __builtin_sub_overflow(left.word.number, right.word.number, &left.word.number))
                overflow();
        }
        return left;
    }

    // The result is a new area; the operands are left as they are and not released here. The
    // second copy includes the terminating NUL.
    char *join(const char *a, const char *b)
    {
        const std::size_t a_length = std::strlen(a);
        const std::size_t b_length = std::strlen(b);
        char *joined = allocate(a_length + b_length + 1);
        std::memcpy(joined, a, a_length);
        std::memcpy(joined + a_length, b, b_length + 1);
        return joined;
    }

    Value product()
    {
        Value left = power();
        while (is_operator('*') || is_operator('/')) {
            const bool times = token_.front() == '*';
            read_token();
            const Value right = power();
            if (left.is_string() || right.is_string())
                fail(E_UG004B_STRING_ARITH);
            if (times) {
                if (__builtin_mul_overflow(left.word.number, right.word.number, &left.word.number))
                    overflow();
            } else if (right.word.number == 0) {
                left.word.number = 0;
                fail(E_UG0043_DIVIDE_BY_ZERO);
            } else if (left.word.number == INT32_MIN && right.word.number == -1) {
                overflow();
            } else {
                left.word.number /= right.word.number;
            }
        }
        return left;
    }

    // The exponent comes from a recursive call, so powers group from the right: 2^3^2 is 2^9, or
    // 512. The base comes with its sign already applied, so -2^2 is 4, and 2^-1 needs no
    // parentheses.
    Value power()
    {
        Value base = signed_value();
        if (!is_operator('^'))
            return base;
        read_token();
        const Value exponent = power();
        if (base.is_string() || exponent.is_string())
            fail(E_UG004B_STRING_ARITH);
        base.word.number = raise(base.word.number, exponent.word.number);
        return base;
    }

    // base ^ exponent by squaring; a negative exponent gives the truncated
    // quotient 1 / base ^ -exponent.
    int32_t raise(int32_t base, int32_t exponent)
    {
        if (exponent < 0) {
            if (base == 0)
                fail(E_UG0043_DIVIDE_BY_ZERO);
            // These bases are answered directly: 1 stays 1, and -1 depends on whether the exponent
            // is odd, so (-1)^-3 is -1. Any larger magnitude truncates to 0, as in 2^-1.
            if (base == 1 || base == -1)
                return base == -1 && (exponent & 1) != 0 ? -1 : 1;
            return 0;
        }
        const auto fits = [](int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; };
        int64_t result = 1;
        // Both factors stay within 32 bits, so their product always fits in 64 and can be checked
        // afterwards. For 2^16 the square goes 2, 4, 16, 256, 65536, and the last bit makes that
        // the result. Squaring once more would give 4294967296 and a false overflow, hence the
        // test that bits remain. An exponent of 0 gives 1, even for base 0.
        int64_t square = base;
        for (uint32_t bits = static_cast<uint32_t>(exponent); bits != 0;) {
            if ((bits & 1) != 0 && !fits(result *= square))
                overflow();
            bits >>= 1;
            if (bits != 0 && !fits(square *= square))
                overflow();   // |base| > 1 here, so the result cannot fit either
        }
        return static_cast<int32_t>(result);
    }

    // One sign is taken at most, so --1 fails while -(-1) works.
    Value signed_value()
    {
        const bool minus = is_operator('-');
        if (minus || is_operator('+'))
            read_token();
        Value value = primary();
        if (!minus)
            return value;
        if (value.is_string())
            fail(E_UG004B_STRING_ARITH);
        // The most negative number has no positive counterpart in 32 bits; -(-2147483647-1) ends
        // here.
        if (value.word.number == INT32_MIN)
            overflow();
        value.word.number = -value.word.number;
        return value;
    }

    Value primary()
    {
        Value value{};
        switch (type_) {
        case UG_EXPR_OPERATOR:
            if (!is_operator('('))
                fail(E_UG0040_VALUE_EXPECTED);
            // Opening parentheses are operators and escape read_token()'s length check, so this
            // count is what bounds the recursion on a long run of them. The 251st open level is
            // refused.
            if (++depth_ > kMostCharacters) {
                int32_t limit = kMostCharacters;
                fail(E_UG004F_TEXT_TOO_LONG, &limit);
            }
            read_token();
            value = expression();
            if (!is_operator(')'))
                fail(E_UG0041_NO_CLOSING);
            --depth_;
            break;
        case UG_EXPR_BOOLEAN:
            value = integer_value(UG_EXPR_BOOLEAN,
                                  ZRSTbcompare(token_.data(), static_cast<int32_t>(token_.size()),
                                               "TRUE", 0, 1) == 0);
            break;
        case UG_EXPR_INTEGER: {
            int32_t number = 0;
            // The token holds digits only, so the failure to expect is a number out of range. The
            // sign is applied later, so 2147483648 overflows even after a minus.
            if (CVal(text_.data(), &number) != OK)
                overflow();
            value = integer_value(UG_EXPR_INTEGER, number);
            break;
        }
        case UG_EXPR_STRING:
            value.type = UG_EXPR_STRING;
            value.word.text = copy(token_);
            break;
        case UG_EXPR_AND:
        case UG_EXPR_OR:
            fail(E_UG0048_LOGIC_AS_VALUE);
        default:
            fail(E_UG0040_VALUE_EXPECTED);
        }
        // This steps past the value, or past the closing parenthesis, to give the callers their
        // next operator.
        read_token();
        return value;
    }

    const char *rest_;
    UG_EXPR_ALLOC allocate_;
    int32_t type_ = UG_EXPR_END;
    std::array<char, kMostCharacters + 1> text_{};
    std::string_view token_;
    std::size_t depth_ = 0;
};

// The evaluation's frame: a parse error lets its signaller go on; an
// arithmetic exception is reported; every exception ends the evaluation.
int32_t evaluation_handler(EX_ARGS *args)
{
    // This exception comes from ZRUGeeExprErr called without the end flag: the message has been
    // shown and the caller of that routine carries on.
    if (args->exarg_num == UG_EXPR_PARSE_ERROR)
        return EX_CONTINUES;
    for (const int32_t arithmetic : kArithmeticExceptions)
        if (args->exarg_num == arithmetic)
            ZRUGerr(E_UG0046_OVERFLOW, UG_ERR_ERROR, 0);
    return EX_DECLARE;
}

}  // namespace

extern "C" {

// The answer is null when no routine is registered, when the text is null, or when the evaluation
// fails. The result is assigned only once evaluate() returns, so an unwind leaves it null. The
// routine is read once at the start, and registering another during an evaluation does not affect
// it.
char *ZRUGeceEvalCharExpr(const char *text)
{
    const UG_EXPR_ALLOC allocate = ZRUGecbExprCallBack;
    if (allocate == nullptr || text == nullptr)
        return nullptr;
    char *result = nullptr;
    EXguard(evaluation_handler, [&] {
        try {
            result = Evaluator(text, allocate).evaluate();
        } catch (const Abandoned &) {
            result = nullptr;
        }
    });
    return result;
}

// What comes back is the routine just registered, not the previous one. Registering null makes
// later evaluations return null.
UG_EXPR_ALLOC ZRUGrefRegisterExpFns(UG_EXPR_ALLOC routine)
{
    ZRUGecbExprCallBack = routine;
    return routine;
}

// At most three pointer arguments are read, whatever nargs says, and unused places are null. The
// message is shown first; then the flag decides whether the signal ends the evaluation or lets the
// caller continue.
void ZRUGeeExprErr(int32_t msgid, int32_t flags, int32_t nargs, ...)
{
    std::array<void *, 3> arguments{};
    const int32_t count = std::clamp(nargs, 0, static_cast<int32_t>(arguments.size()));
    va_list list;
    va_start(list, nargs);
    for (int32_t i = 0; i < count; ++i)
        arguments[static_cast<std::size_t>(i)] = va_arg(list, void *);
    va_end(list);
    ZRUGerr(msgid, UG_ERR_ERROR, count, arguments[0], arguments[1], arguments[2]);
    EXsignal((flags & UG_EXPR_END_FLAG) != 0 ? UG_EXPR_ERROR : UG_EXPR_PARSE_ERROR, 0);
}

// Booleans and integers match each other, so TRUE=1 can be compared and holds; strings match only
// strings.
int32_t ZRUGtcTypeMatch(int32_t type1, int32_t type2)
{
    constexpr int32_t kNumeric = UG_EXPR_BOOLEAN_BIT | UG_EXPR_INTEGER_BIT;
    const bool numeric = (type1 & kNumeric) != 0 && (type2 & kNumeric) != 0;
    const bool strings = (type1 & UG_EXPR_STRING_BIT) != 0 && (type2 & UG_EXPR_STRING_BIT) != 0;
    return numeric || strings ? 1 : 0;
}

}

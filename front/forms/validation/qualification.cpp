// A field's query text turned into a qualification for the database. The
// text holds comparisons (an optional operator and a value), joined by
// "and", "or" and parentheses; each value is converted into the field's
// datatype through its display format, wildcards becoming patterns. With a
// sink the qualification goes out piece by piece, text pieces collected in
// a buffer and values handed over as they are converted, in the DRAL or
// the SQL dialect; without one the text is only checked. The scanner and
// parser keep their state in one record per call.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/ex.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_names.h"
#include "fe_session.h"

namespace {

// Scans the text into tokens, parses them by recursive descent and sends the resulting comparisons
// to the caller's sink. FDrngchk checks its arguments, finds the field's value and format, and
// runs one Qualifier, whose parse pulls tokens from next and passes each value to comparison for
// conversion. Text pieces gather in a fixed buffer that must be flushed before a value is
// delivered, or the sink would get them out of order. Errors at any depth are thrown as Stop and
// become FDrngchk's return status; pieces sent before that are not taken back.
constexpr int32_t kBufferSize = 256;
constexpr uint16_t kWhiteSpace = 0x10;
constexpr int32_t kEscapeHandling = 1;   // wildcard mode: brackets and escapes handled
constexpr int32_t kBracketsKept = 2;
constexpr int32_t kEmptyTextLength = 10;

// An error that ends the qualification with a status.
struct Stop {
    int32_t status;
};

enum class Kind { End, Open, Close, Operator, Connector, Value };

// The text is a view into the caller's query text, so a token must not outlive it.
struct Token {
    Kind kind = Kind::End;
    std::string_view text;
};

// Two-character operators come first because the first match wins: with ">" ahead of ">=", the
// text ">=5" would give ">" followed by a stray "=".
constexpr std::array<std::string_view, 7> kOperators = {"!=", ">=", "<=", "<>", "=", ">", "<"};

bool white(char c) { return (CM_AttrTab[static_cast<unsigned char>(c)] & kWhiteSpace) != 0; }

// Setting bit 0x20 turns an ASCII capital into its small letter, so "AND" matches "and". The word
// itself must be given in small letters.
bool blind_prefix(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i])
            return false;
    return true;
}

[[noreturn]] void fail(int32_t code)
{
    ZRUGerr(code, UG_ERR_ERROR, 0);
    throw Stop{1};
}

// Built for one text and run once. set_target must come before run, and set_name too when there is
// a sink, since comparisons use the target, format and name without testing for them.
class Qualifier {
public:
    Qualifier(std::string_view text, bool sink, FD_QUALIFY_SINK fn, void *argument, int32_t dialect,
              bool single)
        : rest_(text), sink_(sink), fn_(fn), argument_(argument), dral_(dialect == 1),
          escapes_(dialect == 3), single_(single)
    {
        clear_buffer();
    }

    void set_target(DB_DATA_VALUE *target, FMT *format)
    {
        target_ = target;
        format_ = format;
    }
    void set_name(std::string name) { name_ = std::move(name); }

    void send(const char *text) { deliver(const_cast<char *>(text), FD_QP_TEXT); }

    // The text as a whole; 0 at its end.
    void run()
    {
        parse(0);
        flush();
    }

private:
    // ---- Pieces ----
    void deliver(void *pointer, char kind)
    {
        QUALPIECE piece{};
        piece.qp_pointer = pointer;
        piece.qp_kind = kind;
        // A nonzero status from the sink stops the whole qualification and is returned to the
        // caller unchanged.
        if (const int32_t status = fn_(argument_, &piece); status != 0)
            throw Stop{status};
    }

    void clear_buffer()
    {
        // The blanks matter: emit skips over the separator after a piece without writing it,
        // relying on this fill.
        buffer_.fill(' ');
        used_ = 0;
    }

    // Appends a piece and its blank, flushing first when it does not fit;
    // one too long for the buffer goes out on its own.
    void emit(std::string_view piece)
    {
        if (!sink_)
            return;
        // One byte is the separating blank, and the limit of 255 leaves a byte for the terminator
        // flush writes. With 250 bytes used, a piece of 4 brings the total to 255 and fits; a
        // piece of 5 would make 256 and forces a flush.
        const std::size_t needed = piece.size() + 1;
        if (used_ + needed > kBufferSize - 1)
            flush();
        if (needed > kBufferSize - 1) {
            std::string alone(piece);
            alone += ' ';
            send(alone.c_str());
            return;
        }
        std::memcpy(buffer_.data() + used_, piece.data(), piece.size());
        used_ += needed;
    }

    void flush()
    {
        if (!sink_ || used_ == 0)
            return;
        buffer_[used_] = '\0';
        send(buffer_.data());
        clear_buffer();
    }

    // ---- Tokens ----
    bool value_stop(char c) const
    {
        // A quote is not a stop, so one in the middle of an unquoted value belongs to that value.
        // "^" ends a value except in the DRAL dialect.
        return white(c) || c == '(' || c == ')' || c == '=' || c == '>' || c == '<' || c == '!' ||
               (!dral_ && c == '^');
    }

    Token take(Kind kind, std::size_t length)
    {
        Token token{kind, rest_.substr(0, length)};
        rest_.remove_prefix(length);
        return token;
    }

    std::string_view matched_operator() const
    {
        for (std::string_view op : kOperators)
            if (rest_.substr(0, op.size()) == op)
                return op;
        return {};
    }

    // Returns the pushed-back token first, if there is one. At the end of the text it returns End
    // however often it is called, which the parser relies on when a group is left open.
    Token next()
    {
        if (pushed_back_) {
            pushed_back_ = false;
            return back_;
        }
        if (single_) {
            if (rest_.empty())
                return {};
            // In single mode an operator is looked for once, at the very start, and the rest is
            // one value with its blanks, parentheses and connectors. "=a and b" gives "=" and then
            // "a and b".
            if (!single_operator_taken_) {
                single_operator_taken_ = true;
                if (std::string_view op = matched_operator(); !op.empty())
                    return take(Kind::Operator, op.size());
            }
            return take(Kind::Value, rest_.size());
        }
        while (!rest_.empty() && white(rest_.front()))
            rest_.remove_prefix(1);
        if (rest_.empty())
            return {};
        if (rest_.front() == '(')
            return take(Kind::Open, 1);
        if (rest_.front() == ')')
            return take(Kind::Close, 1);
        if (std::string_view op = matched_operator(); !op.empty())
            return take(Kind::Operator, op.size());
        // The word must be followed by a stop or the end of the text, so "and(" starts with a
        // connector while "android" is a value.
        for (std::string_view word : {std::string_view("and"), std::string_view("or")})
            if (blind_prefix(rest_, word) && (rest_.size() == word.size() || value_stop(rest_[word.size()])))
                return take(Kind::Connector, word.size());
        if (rest_.front() == '"') {
            std::size_t end = 1;
            // A quote after a backslash does not close the value, and the backslash stays in the
            // token for the conversion to deal with.
            while (end < rest_.size() && !(rest_[end] == '"' && rest_[end - 1] != '\\'))
                ++end;
            if (end >= rest_.size())
                fail(E_FQ0020_OPEN_QUOTE);
            Token token{Kind::Value, rest_.substr(1, end - 1)};
            rest_.remove_prefix(end + 1);
            if (token.text.empty())
                fail(E_FQ0025_NO_VALUE);
            return token;
        }
        std::size_t length = 0;
        while (length < rest_.size() && !value_stop(rest_[length]))
            ++length;
        // Reached by a character that stops a value but starts no token, such as a "!" without
        // "=".
        if (length == 0)
            fail(E_FQ0025_NO_VALUE);
        return take(Kind::Value, length);
    }

    void push_back(const Token &token)
    {
        back_ = token;
        pushed_back_ = true;
    }

    // ---- Comparisons ----
    void set_operator(std::string_view op)
    {
        // Both spellings of "not equal" are kept as "<>", so later tests need one form;
        // emit_comparison picks the dialect's spelling again.
        operator_ = op == "!=" ? "<>" : std::string(op);
        equality_ = operator_ == "=" || operator_ == "<>";
    }

    // Converts a value text into the target; the conversion's status.
    DB_STATUS convert(std::string_view text)
    {
        // Builds a counted text: two bytes of length, then the characters. The length fits 16 bits
        // because the whole query text came with a 16-bit count. Text "abc" gives a count of 3 and
        // a db_length of 5.
        std::vector<unsigned char> counted(text.size() + 4, 0);
        const auto count = static_cast<uint16_t>(text.size());
        std::memcpy(counted.data(), &count, sizeof count);
        std::memcpy(counted.data() + 2, text.data(), text.size());
        DB_DATA_VALUE display{counted.data(), static_cast<int32_t>(text.size() + 2), DB_LTXT_TYPE, 0};
        ADF_CB *cb = FEadfcb();
        // The format belongs to the field, so the change for a reversed one is made on a local
        // copy.
        FMT unreversed = *format_;
        FMT *format = format_;
        int32_t reversed = 0;
        if (fmt_isreversed(cb, format_, &reversed) == E_DB_OK && reversed != 0) {
            unreversed.fmt_var.fmt_value = 0;
            format = &unreversed;
        }
        // With title and name cleared, a message from FDadfxhdlr describes the field in general
        // words instead of naming the one validated last.
        ZRFDftFldTitle[0] = '\0';
        ZRFDfinFldInternalName[0] = '\0';
        DB_STATUS status = E_DB_ERROR;
        pattern_ = FMT_WILD_NONE;
        const int32_t raised = EXguard(FDadfxhdlr, [&] {
            status = fcvt_sql(cb, format, &display, target_, 1, dral_ ? DB_DRAL : DB_SQL,
                              escapes_ ? kEscapeHandling : kBracketsKept, &pattern_);
        });
        // An exception becomes an ordinary error status, so after the handler's own message
        // comparison also reports a bad value.
        return raised != 0 ? E_DB_ERROR : status;
    }

    // Emits the comparison of the target as converted.
    void emit_comparison()
    {
        ADF_CB *cb = FEadfcb();
        int32_t is_null = 0;
        adc_isnull(cb, target_, &is_null);
        // The name has already been emitted, so a null completes it as "is null" or "is not null"
        // and no value piece follows. Ordering operators have no such form and are refused.
        if (is_null != 0) {
            if (operator_ == "=")
                emit(" is null ");
            else if (operator_ == "<>")
                emit(" is not null ");
            else
                fail(E_FQ0021_NULL_OPERATOR);
            flush();
            return;
        }
        // Trimming and the length change below work on a second descriptor, so the target keeps
        // its full length for the next conversion.
        sent_ = *target_;
        ZRftrim(&sent_, &sent_);
        const int32_t datatype = sent_.db_datatype < 0 ? -sent_.db_datatype : sent_.db_datatype;
        if (datatype == DB_VCH_TYPE || datatype == DB_TXT_TYPE) {
            uint16_t count = 0;
            std::memcpy(&count, sent_.db_data, sizeof count);
            // The length is cut to what is in use: two count bytes, the characters, and one more
            // byte for a negative datatype. Three characters give 5, or 6 when the type is
            // negative.
            sent_.db_length = count == 0 ? kEmptyTextLength : count + 2 + (sent_.db_datatype < 0 ? 1 : 0);
        }
        const bool like = pattern_ == FMT_WILD_PATTERN || pattern_ == FMT_WILD_ESCAPED;
        if (like)
            emit(operator_ == "=" ? "like" : "not like");
        else if (operator_ == "<>")
            emit(dral_ ? "!=" : "<>");
        else
            emit(operator_);
        // The name and operator must reach the sink before the value, which does not pass through
        // the buffer.
        flush();
        // The piece points into storage the next comparison overwrites, so the sink must use or
        // copy the value before it returns.
        deliver(&sent_, pattern_ == FMT_WILD_QUOTED ? FD_QP_PATTERN : FD_QP_VALUE);
        if (pattern_ == FMT_WILD_ESCAPED) {
            emit(" ESCAPE '\\'");
            flush();
        }
    }

    // The text is converted even without a sink, which is how a pure check finds bad values and
    // misplaced wildcards.
    void comparison(std::string_view text)
    {
        const DB_STATUS status = convert(text);
        const bool like = pattern_ == FMT_WILD_PATTERN || pattern_ == FMT_WILD_ESCAPED;
        if (like && !equality_)
            fail(E_FQ0026_WILDCARD_OPERATOR);
        // Dialect 3 may need an ESCAPE clause for this pattern, so it is refused when
        // ZRUIdce_escape answers 0.
        if (escapes_ && pattern_ == FMT_WILD_ESCAPED && ZRUIdce_escape() == 0) {
            ZRUGerr(E_FQ0027_NO_ESCAPE, UG_ERR_ERROR, 1, "%");
            throw Stop{1};
        }
        if (status != E_DB_OK) {
            ZRUGerr(E_FQ001A_BAD_VALUE, UG_ERR_ERROR, 0);
            throw Stop{status};
        }
        if (sink_)
            emit_comparison();
        equality_ = false;
        pattern_ = FMT_WILD_NONE;
    }

    // Handles an operator with no value after it, as in "=" or "(<>)", by comparing with the
    // datatype's empty value.
    void empty_comparison()
    {
        if (!sink_)
            return;
        if (adc_getempty(FEadfcb(), target_) != E_DB_OK)
            fail(E_FQ001B_NO_EMPTY_VALUE);
        pattern_ = FMT_WILD_NONE;
        emit_comparison();
        equality_ = false;
    }

    // ---- Parser ----
    enum class State { Term, Value, After, Close };

    // One level: the whole text, or a parenthesised group (depth > 0),
    // which ends before its ")".
    void parse(int32_t depth)
    {
        State state = State::Term;
        bool after_connector = false;
        Token token = next();
        for (;;) {
            switch (state) {
            case State::Term:
                switch (token.kind) {
                case Kind::End:
                    // Text that stops right after "and" or "or" is incomplete and ends with status
                    // 1.
                    if (after_connector)
                        throw Stop{1};
                    return;
                case Kind::Open: {
                    emit("(");
                    // Cleared before the group and tested after it, so "()" is refused, while
                    // "((5))" passes because the inner comparison sets it for both levels.
                    produced_ = false;
                    parse(depth + 1);
                    if (!produced_)
                        fail(E_FQ0017_EMPTY_GROUP);
                    state = State::Close;
                    token = next();
                    break;
                }
                case Kind::Close:
                    if (depth == 0)
                        fail(E_FQ0018_CLOSE_OUTSIDE);
                    flush();
                    // The ")" is left for the level that opened the group, which reads it again in
                    // state Close.
                    push_back(token);
                    return;
                case Kind::Operator:
                    emit(name_);
                    set_operator(token.text);
                    produced_ = true;
                    state = State::Value;
                    token = next();
                    break;
                case Kind::Connector:
                    fail(E_FQ0019_CONNECTOR_FIRST);
                case Kind::Value:
                    // A bare value means equality. The token is not consumed, so state Value picks
                    // up the same one.
                    emit(name_);
                    set_operator("=");
                    state = State::Value;
                    break;
                }
                after_connector = false;
                break;
            case State::Value:
                if (token.kind == Kind::Value) {
                    comparison(token.text);
                    produced_ = true;
                    token = next();
                } else {
                    // The token in hand is not an operand and is kept, so state After sees the
                    // connector, ")" or end that followed the operator.
                    empty_comparison();
                }
                state = State::After;
                break;
            case State::After:
                if (single_ && token.kind != Kind::End)
                    fail(E_FQ001D_MORE_TEXT);
                switch (token.kind) {
                case Kind::End:
                    return;
                case Kind::Close:
                    if (depth == 0)
                        fail(E_FQ001E_CLOSE_AFTER);
                    flush();
                    push_back(token);
                    return;
                case Kind::Connector:
                    emit(token.text);
                    after_connector = true;
                    state = State::Term;
                    token = next();
                    break;
                default:
                    // Neighbouring comparisons without a connector are joined by "and", and the
                    // token is kept for state Term. With the name x, "> 5 < 10" becomes x > 5 and
                    // x < 10.
                    emit("and");
                    state = State::Term;
                    break;
                }
                break;
            case State::Close:
                // For "(5" the inner level returns at the end of the text and next gives End
                // again, so the missing ")" is caught here.
                if (token.kind != Kind::Close)
                    fail(E_FQ001C_CLOSE_EXPECTED);
                emit(")");
                state = State::After;
                token = next();
                break;
            }
        }
    }

    std::string_view rest_;
    bool sink_;
    FD_QUALIFY_SINK fn_;
    void *argument_;
    bool dral_;
    bool escapes_;
    bool single_;
    bool single_operator_taken_ = false;
    std::string name_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool produced_ = false;
    std::string operator_ = "=";
    bool equality_ = false;
    int32_t pattern_ = FMT_WILD_NONE;
    DB_DATA_VALUE *target_ = nullptr;
    FMT *format_ = nullptr;
    DB_DATA_VALUE sent_{};
    Token back_;
    bool pushed_back_ = false;
};

// Prefix "t" and attribute "c" give "t.c"; with one of them null the other stands alone without
// the dot, and with both null the name is empty.
std::string comparison_name(const char *prefix, const char *attribute)
{
    std::string name = prefix != nullptr ? prefix : "";
    if (prefix != nullptr && attribute != nullptr)
        name += '.';
    if (attribute != nullptr)
        name += attribute;
    return name;
}

}  // namespace

extern "C" {

// Returns 0 on success, FQ_NOTHING_TO_QUALIFY for blank text, and otherwise an error status, which
// may come from the field lookup or the sink.
int32_t FDrngchk(FRAME *frame, const char *field, const char *column, DB_DATA_VALUE *text, int32_t with_sink,
                 const char *prefix, const char *attribute, int32_t single, int32_t dialect,
                 const char *first_piece, FD_QUALIFY_SINK fn, void *user_argument)
{
    if (text == nullptr || text->db_data == nullptr || text->db_datatype != DB_LTXT_TYPE || text->db_length < 2)
        return E_FD21FD_NOT_QUERY_TEXT;
    uint16_t count = 0;
    std::memcpy(&count, text->db_data, sizeof count);
    // The smaller of the stored count and the room after the two count bytes is used, so a count
    // of 50 in a value of length 12 reads 10 characters.
    const std::string_view whole(static_cast<const char *>(text->db_data) + 2,
                                 std::min<std::size_t>(count, static_cast<std::size_t>(text->db_length - 2)));
    std::string_view scan = whole;
    while (!scan.empty() && white(scan.front()))
        scan.remove_prefix(1);
    if (scan.empty())
        return FQ_NOTHING_TO_QUALIFY;
    // Leading blanks belong to the value in single mode, so the skipping above serves just the
    // test for blank text.
    if (single != 0)
        scan = whole;
    if (FEadfcb() == nullptr)
        return 1;
    const bool sink = with_sink != 0;
    if (sink && fn == nullptr)
        return E_FD21FC_NO_SINK;
    DB_DATA_VALUE *value = nullptr;
    FMT *format = nullptr;
    if (const int32_t status = FDdbvget(frame, field, column, 0, &value); status != 0)
        return status;
    if (const int32_t status = FDfmtget(frame, field, column, 0, &format); status != 0)
        return status;
    // Dialect 1 is DRAL and 3 is SQL with escape handling; any other number is treated as plain
    // SQL.
    if (dialect != 1 && dialect != 3)
        dialect = 2;
    int32_t datatype_class = 0;
    ZRAFddcDetermineDatatypeClass(value->db_datatype, &datatype_class);
    // Character values go to a value of the field's own size, so that the
    // field keeps what it shows.
    std::vector<unsigned char> private_data;
    DB_DATA_VALUE private_value = *value;
    DB_DATA_VALUE *target = value;
    // Values of other classes are converted straight into the field's own storage, so its value
    // changes even when the text is only being checked.
    if (datatype_class == 1) {
        private_data.assign(static_cast<std::size_t>(std::max(value->db_length, 1)), 0);
        private_value.db_data = private_data.data();
        target = &private_value;
    }
    Qualifier qualifier(scan, sink, fn, user_argument, dialect, single != 0);
    qualifier.set_target(target, format);
    // Stop is caught here so that no qualification error crosses the C interface. The first piece
    // bypasses the buffer, which is still empty at this point, so it stays ahead of the rest.
    try {
        if (sink) {
            qualifier.set_name(comparison_name(prefix, attribute));
            if (first_piece != nullptr)
                qualifier.send(first_piece);
        }
        qualifier.run();
    } catch (const Stop &stop) {
        return stop.status;
    }
    return 0;
}

// Sends closing text straight to the sink, so it belongs after FDrngchk has returned and flushed
// its last piece. The result is the sink's own status.
int32_t ZRFDrcsRangeCheckSuffix(const char *text, FD_QUALIFY_SINK fn, void *user_argument)
{
    if (fn == nullptr)
        return E_FD21FC_NO_SINK;
    QUALPIECE piece{};
    piece.qp_pointer = const_cast<char *>(text);
    piece.qp_kind = FD_QP_TEXT;
    return fn(user_argument, &piece);
}

}  // extern "C"

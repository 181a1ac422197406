// Database procedures: their text, their catalog and their invocation
// body.
#include "procedures.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "column_types.h"
#include "dbserver/dbserver.h"
#include "errors.h"
#include "sql_tokens.h"

namespace dbserver {

namespace {

// Parses CREATE PROCEDURE text into parameters and runnable body steps, keeps procedure texts in a
// table of the database file, and decodes invocation messages. parse_procedure works on one token
// list: it takes the name, lets read_parameters fill the parameter list, then cuts the body at
// semicolons and hands each piece to read_step. Parameters have to come first because steps refer
// to them by index. The catalog methods share the database handle and reach the table through
// ready, which creates it on demand. The parser and the catalog do not call each other, so a
// caller combines them.
constexpr const char *catalog_table =
    "create table if not exists zr_procedures (name, owner, id1, id2, body, "
    "primary key (name, owner))";

ErrorElement syntax(const std::string &why)
{
    return make_error(DBS_ERR_SYNTAX, "create procedure: " + why);
}

BoundValue integer_bound(int64_t number)
{
    BoundValue value;
    value.kind = BoundValue::Kind::integer;
    value.integer = number;
    return value;
}

BoundValue text_bound(std::string text)
{
    BoundValue value;
    value.kind = BoundValue::Kind::text;
    value.text = std::move(text);
    return value;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold for bytes above 127.
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parameter of that name, or the count when none has it.
size_t parameter_index(const Procedure &procedure, std::string_view name)
{
    // With no match find_if gives end(), so the difference below equals the number of parameters,
    // which callers test for as "unknown".
    const auto found = std::find_if(procedure.parameters.begin(), procedure.parameters.end(),
                                    [name](const ProcedureParameter &p) { return p.name == name; });
    return static_cast<size_t>(found - procedure.parameters.begin());
}

// The text between two tokens with each ":PARAM" made a numbered marker.
bool with_markers(std::string_view text, std::span<const Token> tokens, const Procedure &procedure,
                  ProcedureStep &step, std::string &out, ErrorElement &error)
{
    // An empty span adds nothing to `out` and is no error; front() and back() below need at least
    // one token.
    if (tokens.empty())
        return true;
    // `copied` is the offset of the first source character not yet in `out`. Copying from the
    // source instead of joining tokens keeps the spacing and quoting as written.
    size_t copied = tokens.front().begin;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Only a colon with the name directly behind it is a parameter; a colon followed by a
        // blank stays in the text unchanged.
        if (!is_mark(tokens[i], ':') || i + 1 == tokens.size() || !tokens[i + 1].name ||
            tokens[i + 1].begin != tokens[i].end)
            continue;
        const size_t index = parameter_index(procedure, tokens[i + 1].value);
        if (index == procedure.parameters.size()) {
            error = syntax("unknown parameter " + tokens[i + 1].value);
            return false;
        }
        out.append(text.substr(copied, tokens[i].begin - copied));
        // Each occurrence gets a marker of its own, even for a repeated parameter: with parameters
        // a and b, "x = :a + :b + :a" becomes "x = ?1 + ?2 + ?3" and `uses` holds 0, 1, 0.
        // Numbering follows the size of `uses`, so it continues when a second call adds to the
        // same step, as read_raise does.
        step.uses.push_back(index);
        out += "?" + std::to_string(step.uses.size());
        copied = tokens[i + 1].end;
        ++i;
    }
    out.append(text.substr(copied, tokens.back().end - copied));
    return true;
}

bool read_parameters(std::string_view text, std::span<const Token> tokens, size_t &at,
                     Procedure &procedure, ErrorElement &error)
{
    // Without an opening parenthesis the procedure has no parameters and `at` stays where it was.
    // An empty pair "()" is refused, since a name must follow.
    if (at >= tokens.size() || !is_mark(tokens[at], '('))
        return true;
    ++at;
    for (;;) {
        if (at >= tokens.size() || !tokens[at].name)
            return (error = syntax("a parameter name is expected")), false;
        ProcedureParameter parameter;
        parameter.name = tokens[at].quoted ? tokens[at].value : lower(tokens[at].value);
        // The look-up runs before the parameter is added, so any index other than the count means
        // an earlier one has the name.
        if (parameter_index(procedure, parameter.name) != procedure.parameters.size())
            return (error = syntax("parameter " + parameter.name + " is named twice")), false;
        // `first` is the first token of the type, just after the name.
        const size_t first = ++at;
        // The depth keeps a comma or parenthesis inside the type from ending it: in "a
        // decimal(10,2), b integer" the type of a runs up to the second comma.
        int depth = 0;
        while (at < tokens.size() && !(depth == 0 && (is_mark(tokens[at], ',') || is_mark(tokens[at], ')')))) {
            depth += is_mark(tokens[at], '(') ? 1 : is_mark(tokens[at], ')') ? -1 : 0;
            ++at;
        }
        if (at >= tokens.size() || at == first)
            return (error = syntax("parameter " + parameter.name + " has no type")), false;
        size_t last = at;
        // Three tokens are required so that a type is left once "not null" is cut off: "integer
        // not null" leaves "integer".
        if (last - first >= 3 && is_word(tokens[last - 2], "not") && is_word(tokens[last - 1], "null")) {
            parameter.not_null = true;
            last -= 2;
        }
        parameter.declared = std::string(text.substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin));
        ColumnType type;
        if (read_declared_type(parameter.declared, type) != Declared::type)
            return (error = syntax("parameter " + parameter.name + " has a type the server does not keep: " +
                                   parameter.declared)),
                   false;
        procedure.parameters.push_back(std::move(parameter));
        // The scan above stopped on ',' or ')', so `at` is in range here. Either mark is stepped
        // over; a comma leads to the next parameter and a closing parenthesis ends the list.
        if (is_mark(tokens[at++], ')'))
            return true;
    }
}

// The length of the value that `tokens` begins with in a raise error: a
// parameter, or a token `plain` accepts; 0 when it is neither.
size_t raise_operand(std::span<const Token> tokens, bool (*plain)(const Token &))
{
    // A parameter takes two tokens, the colon and the name directly behind it.
    if (tokens.size() >= 2 && is_mark(tokens[0], ':') && tokens[1].name && tokens[1].begin == tokens[0].end)
        return 2;
    return !tokens.empty() && plain(tokens[0]) ? 1 : 0;
}

bool error_number(const Token &token)
{
    int32_t number = 0;
    // The whole token has to be consumed, so "12ab" fails, and a number beyond int32_t, such as
    // 2147483648, is reported as out of range and fails too.
    const auto [end, failure] = std::from_chars(token.value.data(), token.value.data() + token.value.size(), number);
    return token.name && !token.quoted && failure == std::errc() && end == token.value.data() + token.value.size() &&
           number > 0;
}

bool error_text(const Token &token) { return token.literal; }

// "raise error NUMBER ['text']": the step selects the number and the text.
bool read_raise(std::string_view text, std::span<const Token> tokens, const Procedure &procedure,
                ProcedureStep &step, ErrorElement &error)
{
    // read_step has already matched the words "raise" and "error", so what remains are the
    // operands.
    const std::span<const Token> operands = tokens.subspan(2);
    const size_t number = raise_operand(operands, error_number);
    const size_t message = number == 0 ? 0 : raise_operand(operands.subspan(number), error_text);
    // The two lengths must cover all operands, so anything left over is an error. In "raise error
    // :n :msg" both are 2 and the four operand tokens are used up.
    if (number == 0 || number + message != operands.size())
        return (error = syntax("raise error NUMBER ['text'] is expected")), false;
    step.kind = ProcedureStep::Kind::raise;
    step.text = "select ";
    if (!with_markers(text, operands.first(number), procedure, step, step.text, error))
        return false;
    // The second column is present with or without a text, so each raise step selects two columns:
    // "raise error 700 :msg" becomes "select 700, ?1", and "raise error 700" becomes "select 700,
    // NULL".
    step.text += ", ";
    if (message == 0)
        step.text += "NULL";
    else if (!with_markers(text, operands.subspan(number), procedure, step, step.text, error))
        return false;
    return true;
}

bool read_step(std::string_view text, std::span<const Token> tokens, Procedure &procedure,
               ErrorElement &error)
{
    ProcedureStep step;
    std::span<const Token> expression;
    // The caller passes at least one token, which the tests of tokens[0] below rely on. A
    // statement that matches none of the special forms is kept as SQL text.
    if (tokens.size() >= 2 && is_word(tokens[0], "raise") && is_word(tokens[1], "error")) {
        if (!read_raise(text, tokens, procedure, step, error))
            return false;
        procedure.steps.push_back(std::move(step));
        return true;
    }
    if (tokens.size() >= 3 && is_mark(tokens[0], ':') && tokens[1].name && is_mark(tokens[2], '=')) {
        step.kind = ProcedureStep::Kind::assign;
        step.target = parameter_index(procedure, tokens[1].value);
        if (step.target == procedure.parameters.size())
            return (error = syntax("unknown parameter " + tokens[1].value)), false;
        expression = tokens.subspan(3);
        if (expression.empty())
            return (error = syntax("an assignment without a value")), false;
    } else if (is_word(tokens[0], "return")) {
        // A bare "return" leaves the expression empty, and with it the step's text.
        step.kind = ProcedureStep::Kind::ret;
        expression = tokens.subspan(1);
    } else {
        // Only the first word decides, so a query that begins with WITH is kept as an sql step and
        // does not set returns_rows.
        step.kind = is_word(tokens[0], "select") ? ProcedureStep::Kind::select : ProcedureStep::Kind::sql;
        if (step.kind == ProcedureStep::Kind::select) {
            // returns_rows doubles as the memory of an earlier SELECT, which is how a second one
            // is noticed.
            if (procedure.returns_rows)
                return (error = syntax("a second SELECT")), false;
            procedure.returns_rows = true;
        }
        if (!with_markers(text, tokens, procedure, step, step.text, error))
            return false;
        procedure.steps.push_back(std::move(step));
        return true;
    }
    if (!expression.empty()) {
        // The prefix turns the expression into a query of its own: ":a = :b + 1" gives the text
        // "select ?1 + 1", with b in `uses` and a as the target.
        step.text = "select ";
        if (!with_markers(text, expression, procedure, step, step.text, error))
            return false;
    }
    procedure.steps.push_back(std::move(step));
    return true;
}

}  // namespace

bool parse_procedure(std::string_view text, Procedure &procedure, ErrorElement &error)
{
    // Clearing first drops whatever the caller's object held. After a failure it may be partly
    // filled, so its contents count only when the result is true.
    procedure = Procedure{};
    bool closed = false;
    const std::vector<Token> tokens = all_tokens(text, closed);
    if (!closed)
        return (error = syntax("an unclosed quote")), false;
    size_t at = 0;
    if (tokens.size() < 3 || !is_word(tokens[0], "create") || !is_word(tokens[1], "procedure") ||
        !tokens[2].name)
        return (error = syntax("create procedure NAME is expected")), false;
    procedure.name = tokens[2].quoted ? tokens[2].value : lower(tokens[2].value);
    at = 3;
    if (!read_parameters(text, tokens, at, procedure, error))
        return false;
    if (at + 1 >= tokens.size() || !is_word(tokens[at], "as") || !is_word(tokens[at + 1], "begin"))
        return (error = syntax("AS BEGIN is expected")), false;
    at += 2;
    for (;;) {
        if (at >= tokens.size())
            return (error = syntax("the body has no END")), false;
        // END closes the body only as the first word of a statement, so the "end" of a CASE
        // expression inside one does not.
        if (is_word(tokens[at], "end")) {
            ++at;
            if (at < tokens.size() && is_mark(tokens[at], ';'))
                ++at;
            if (at != tokens.size())
                return (error = syntax("text after END")), false;
            return true;
        }
        size_t end = at;
        while (end < tokens.size() && !is_mark(tokens[end], ';'))
            ++end;
        // The last statement needs its semicolon too: in "begin select 1 end" the word "end"
        // belongs to the statement, and this error results.
        if (end == tokens.size())
            return (error = syntax("the body has no END")), false;
        // Empty statements, as between two semicolons, are skipped here; read_step could not take
        // an empty span.
        if (end > at && !read_step(text, std::span(tokens).subspan(at, end - at), procedure, error))
            return false;
        at = end + 1;
    }
}

bool parse_drop(std::string_view text, std::string &name)
{
    bool closed = false;
    const std::vector<Token> tokens = all_tokens(text, closed);
    // Exactly three tokens are accepted, so even a trailing semicolon makes the result false.
    // `name` is then left untouched.
    if (!closed || tokens.size() != 3 || !is_word(tokens[0], "drop") || !is_word(tokens[1], "procedure") ||
        !tokens[2].name)
        return false;
    // A quoted name keeps its case, as in parse_procedure, so both give the same name for the same
    // spelling.
    name = tokens[2].quoted ? tokens[2].value : lower(tokens[2].value);
    return true;
}

bool ProcedureCatalog::ready(ErrorElement &error)
{
    // The statement returns nothing of use; query_values just needs somewhere to put rows. Running
    // it before each access is harmless because of "if not exists".
    std::vector<std::vector<BoundValue>> rows;
    return database_.query_values(Statement{catalog_table, {}}, true, rows, error);
}

bool ProcedureCatalog::store(const std::string &name, const std::string &owner, const std::string &text,
                             ErrorElement &error)
{
    if (!ready(error))
        return false;
    // Ids that differ from any earlier procedure's: the next number and a
    // random one.
    static thread_local std::mt19937 random{std::random_device{}()};
    std::vector<std::vector<BoundValue>> rows;
    if (!database_.query_values(Statement{"select coalesce(max(id1), 0) from zr_procedures", {}}, true,
                                rows, error))
        return false;
    // The remainder wraps the number: a maximum of 3 gives 4, and 0x7fffffff gives 1. The result
    // stays within 1 to 0x7fffffff, which lets find narrow it to int32_t without loss.
    const int64_t first = rows.empty() ? 1 : rows[0][0].integer % 0x7fffffff + 1;
    // The first number can come round again, after a wrap or once the procedure with the highest
    // one is removed; the random second number tells the two apart.
    const int64_t second = std::uniform_int_distribution<int64_t>(1, 0x7fffffff)(random);
    // The primary key on name and owner makes this insert replace an earlier row, whose id numbers
    // then no longer find anything.
    return database_.query_values(
        Statement{"insert or replace into zr_procedures values (?1, ?2, ?3, ?4, ?5)",
                  {text_bound(name), text_bound(owner), integer_bound(first), integer_bound(second),
                   text_bound(text)}},
        true, rows, error);
}

bool ProcedureCatalog::remove(const std::string &name, const std::string &owner, ErrorElement &error)
{
    StoredProcedure found;
    // The look-up comes first because a DELETE that matches no row is not an error in SQL, and it
    // supplies the id numbers used below.
    if (!find_by_name(name, owner, found)) {
        error = make_error(DBS_ERR_UNKNOWN_OBJECT, "no procedure " + name);
        return false;
    }
    std::vector<std::vector<BoundValue>> rows;
    return database_.query_values(Statement{"delete from zr_procedures where id1 = ?1 and id2 = ?2",
                                            {integer_bound(found.first), integer_bound(found.second)}},
                                  true, rows, error);
}

bool ProcedureCatalog::find(const Statement &statement, StoredProcedure &found)
{
    ErrorElement error;
    std::vector<std::vector<BoundValue>> rows;
    // False covers a failed query as well as no match; the error itself stays local.
    if (!ready(error) || !database_.query_values(statement, true, rows, error) || rows.size() != 1)
        return false;
    // The indexes follow the column order of the select lists in find_by_id and find_by_name:
    // name, owner, id1, id2, body. A change there has to be made here too.
    const std::vector<BoundValue> &row = rows[0];
    found.name = row[0].text;
    found.owner = row[1].text;
    found.first = static_cast<int32_t>(row[2].integer);
    found.second = static_cast<int32_t>(row[3].integer);
    found.text = row[4].text;
    return true;
}

bool ProcedureCatalog::find_by_id(int32_t first, int32_t second, StoredProcedure &found)
{
    return find(Statement{"select name, owner, id1, id2, body from zr_procedures where id1 = ?1 and id2 = ?2",
                          {integer_bound(first), integer_bound(second)}},
                found);
}

bool ProcedureCatalog::find_by_name(const std::string &name, const std::string &owner, StoredProcedure &found)
{
    return find(Statement{"select name, owner, id1, id2, body from zr_procedures where name = ?1 and owner = ?2",
                          {text_bound(name), text_bound(owner)}},
                found);
}

Decoded decode_procedure_call(ByteSpan body, bool owner, ProcedureCall &call, std::string &why)
{
    call = ProcedureCall{};
    if (!decode_query_id(body, call.id)) {
        why = "no procedure id";
        return Decoded::malformed;
    }
    Reader reader(body.subspan(QueryId::size));
    ByteSpan bytes;
    // The message does not say whether it carries an owner, so the caller must; without one
    // call.owner stays empty.
    if (owner) {
        if (!reader.counted(bytes)) {
            why = "the owner past the message";
            return Decoded::malformed;
        }
        call.owner.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    if (!reader.i32(call.flags)) {
        why = "no flag word";
        return Decoded::malformed;
    }
    // No count of parameters is read: they run to the end of the message, and leftover bytes that
    // do not form a whole parameter are malformed.
    while (reader.remaining() != 0) {
        // Tested only while bytes remain, so exactly DBS_MAX_VALUES parameters pass and the start
        // of one more gives oversize.
        if (call.arguments.size() == DBS_MAX_VALUES) {
            why = "more than " + std::to_string(DBS_MAX_VALUES) + " parameters";
            return Decoded::oversize;
        }
        ProcedureArgument argument;
        const std::string rank = std::to_string(call.arguments.size() + 1);
        // The reads depend on this order, name then mask then value, and the first that fails
        // stops the rest.
        if (!reader.counted(bytes) || !reader.i32(argument.mask) || !reader.value(argument.value)) {
            why = "parameter " + rank + " past the message";
            return Decoded::malformed;
        }
        argument.name.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        call.arguments.push_back(std::move(argument));
    }
    return Decoded::ok;
}

}  // namespace dbserver

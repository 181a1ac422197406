// DRAL into SQL. The text is read into tokens (names in lower case,
// numbers, strings in single or double quotes, the numbered value markers
// of build_statement, marks) and parsed by recursive descent; each
// expression is written as SQL while the range variables it names are
// gathered in its scope: the statement's, or an aggregate's own, which
// becomes the FROM list of the aggregate's subquery. A variable that no
// range declared names the table of its own name.
#include "dral.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "errors.h"

namespace dbserver {

namespace {

// Both entry points run a Translator: translate_dral turns a whole statement into SQL,
// translate_date_select rewrites only a select of date functions without FROM. The constructor
// tokenizes the text; the parsing methods then move one index over the tokens, from statement
// through expression down to primary, each returning its piece of SQL. Strings and marker values
// leave the text and collect in values_. Scopes fill during parsing, so a FROM list can be written
// only afterwards. A refusal is thrown and caught at the entry points, so out is written only on
// success.
struct Token {
    enum class Kind { name, number, string, value, mark, end };
    Kind kind = Kind::end;
    std::string text;   // a name in lower case, a number, a string's characters, a mark
    size_t value = 0;   // a marker's value, from 0
};

// A refusal of the text, with the reason.
struct Refused {
    std::string why;
};

// The casts to unsigned char are needed because the character functions of C are undefined for
// negative values, which a char above 127 may have.
bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }
bool name_part(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '#' || c == '@';
}

// The tokens of a text; strings in double quotes too when `dral`.
std::vector<Token> tokens_of(std::string_view text, bool dral)
{
    std::vector<Token> tokens;
    size_t at = 0;
    while (true) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
            ++at;
        if (at == text.size())
            break;
        Token token;
        const char c = text[at];
        if (name_start(c)) {
            const size_t start = at;
            while (at < text.size() && name_part(text[at]))
                ++at;
            token.kind = Token::Kind::name;
            token.text.assign(text.substr(start, at - start));
            // Lower case is set here once, so keywords and range variables compare exactly in the
            // parser and names match in any case. Strings keep their case.
            for (char &letter : token.text)
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                   (c == '.' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0)) {
            const size_t start = at;
            // The scan is loose and takes any run of digits and points, with an optional exponent.
            // The check after it refuses what is no number, such as 1.2.3, 1e or 1e+.
            while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.'))
                ++at;
            if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
                ++at;
                if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                    ++at;
                while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
                    ++at;
            }
            token.kind = Token::Kind::number;
            token.text.assign(text.substr(start, at - start));
            if (std::count(token.text.begin(), token.text.end(), '.') > 1 || token.text.back() == 'e' ||
                token.text.back() == 'E' || token.text.back() == '+' || token.text.back() == '-')
                throw Refused{"the number " + token.text + " cannot be read"};
        } else if (c == '\'' || (dral && c == '"')) {
            token.kind = Token::Kind::string;
            bool closed = false;
            // A doubled quote stands for one quote character: 'it''s' gives it's. On the closing
            // quote the index moves past it before the loop ends.
            for (++at; at < text.size(); ++at) {
                if (text[at] != c) {
                    token.text.push_back(text[at]);
                } else if (at + 1 < text.size() && text[at + 1] == c) {
                    token.text.push_back(c);
                    ++at;
                } else {
                    ++at;
                    closed = true;
                    break;
                }
            }
            if (!closed)
                throw Refused{"a string is not closed"};
        } else if (c == '?') {
            const size_t start = ++at;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
                ++at;
            // At most 6 digits are taken, so the conversion below cannot overflow.
            if (at == start || at - start > 6)
                throw Refused{"a value marker cannot be read"};
            token.kind = Token::Kind::value;
            // Markers count from 1 and values from 0. For ?0 the subtraction wraps to the largest
            // size_t, which given_value then refuses as out of range.
            token.value = static_cast<size_t>(std::stoul(std::string(text.substr(start, at - start)))) - 1;
        } else {
            constexpr std::array<std::string_view, 4> pairs = {"!=", "<>", "<=", ">="};
            const std::string_view two = text.substr(at, 2);
            token.kind = Token::Kind::mark;
            // Pairs are tried before single characters; otherwise <= would be read as < followed
            // by =.
            if (std::find(pairs.begin(), pairs.end(), two) != pairs.end()) {
                token.text.assign(two);
                at += 2;
            } else if (std::string_view("(),.=<>+-*/:").find(c) != std::string_view::npos) {
                token.text.assign(1, c);
                ++at;
            } else {
                throw Refused{std::string("the character '") + c + "' cannot be read"};
            }
        }
        tokens.push_back(std::move(token));
    }
    // The closing token of kind end lets the parser look at the next token without testing for the
    // end of the list.
    tokens.push_back({});
    return tokens;
}

// Quoting lets a name that is an SQL keyword, such as order, serve as a table or column. Names
// from tokens_of hold no quote character, so none has to be doubled.
std::string quoted(const std::string &name) { return "\"" + name + "\""; }

// The product's date functions of one argument, and interval's two.
constexpr std::array<std::string_view, 4> date_functions = {"_date", "_time", "date_gmt", "date"};

class Translator {
public:
    // context may be null only when dral is false, because the DRAL branches of primary and
    // function read it without a check. The Translator keeps references to given and context, so
    // both must outlive it.
    Translator(const Statement &given, const DralContext *context, bool dral)
        : given_(given), context_(context), dral_(dral), tokens_(tokens_of(given.text, dral))
    {
    }

    DralStatement statement()
    {
        DralStatement out;
        const std::string verb = take_name();
        // The statement's own scope; use writes to the last scope, so one must exist before any
        // expression is parsed.
        scopes_.emplace_back();
        if (verb == "range")
            range(out);
        else if (verb == "retrieve")
            out.sql.text = retrieve();
        else if (verb == "append")
            out.sql.text = append();
        else if (verb == "replace")
            out.sql.text = replace();
        else if (verb == "delete")
            out.sql.text = remove();
        else if (verb == "destroy")
            out.sql.text = "DROP TABLE " + quoted(take_name());
        else
            throw Refused{"\"" + verb + "\" begins no statement"};
        // Whatever is left after a complete statement is refused, so two statements in one text
        // are never half translated.
        expect_end();
        out.sql.values = std::move(values_);
        return out;
    }

    // A FROM-less select of the date functions; false when the text is none.
    bool date_select(Statement &out)
    {
        if (!is_name("select"))
            return false;
        bool dates = false;
        // Looks over all tokens before parsing. A FROM anywhere, or no date function followed by
        // "(", leaves the select to SQLite. The word from inside a string does not count, since
        // that is a string token.
        for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
            const Token &token = tokens_[i];
            if (token.kind == Token::Kind::name && token.text == "from")
                return false;
            if (token.kind == Token::Kind::name && tokens_[i + 1].text == "(" &&
                (token.text == "interval" ||
                 std::find(date_functions.begin(), date_functions.end(), token.text) != date_functions.end()))
                dates = true;
        }
        if (!dates)
            return false;
        ++at_;
        scopes_.emplace_back();
        std::string sql = "SELECT " + expression();
        while (take_mark(","))
            sql += ", " + expression();
        // Anything the expressions do not cover, such as an AS after one, throws here, and the
        // caller then passes the select on untouched.
        expect_end();
        if (!scopes_.back().empty())
            throw Refused{"a column needs a FROM"};
        out.text = sql;
        out.values = std::move(values_);
        return true;
    }

private:
    // ---- Tokens ----

    const Token &peek(size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
    bool is_name(std::string_view word, size_t ahead = 0) const
    {
        return peek(ahead).kind == Token::Kind::name && peek(ahead).text == word;
    }
    bool is_mark(std::string_view mark, size_t ahead = 0) const
    {
        return peek(ahead).kind == Token::Kind::mark && peek(ahead).text == mark;
    }
    bool take_word(std::string_view word)
    {
        if (!is_name(word))
            return false;
        ++at_;
        return true;
    }
    bool take_mark(std::string_view mark)
    {
        if (!is_mark(mark))
            return false;
        ++at_;
        return true;
    }
    void expect_mark(std::string_view mark)
    {
        if (!take_mark(mark))
            throw Refused{"\"" + std::string(mark) + "\" expected " + where()};
    }
    std::string take_name()
    {
        if (peek().kind != Token::Kind::name)
            throw Refused{"a name expected " + where()};
        // Returns a copy and steps on. The token list is not changed after construction, so
        // references from peek stay valid while the index moves.
        return tokens_[at_++].text;
    }
    void expect_end()
    {
        if (peek().kind != Token::Kind::end)
            throw Refused{"the statement ends " + where()};
    }
    std::string where() const
    {
        const Token &token = peek();
        return token.kind == Token::Kind::end ? "at the end of the text" : "before \"" + token.text + "\"";
    }

    // ---- Values and variables ----

    std::string bind(BoundValue value)
    {
        values_.push_back(std::move(value));
        return "?" + std::to_string(values_.size());
    }
    std::string bind_text(std::string text)
    {
        BoundValue value;
        value.kind = BoundValue::Kind::text;
        value.text = std::move(text);
        return bind(std::move(value));
    }
    const BoundValue &given_value(size_t index) const
    {
        if (index >= given_.values.size())
            throw Refused{"a value marker has no value"};
        return given_.values[index];
    }

    // A variable declared by a range statement gives its table; one not declared is its own table
    // name.
    std::string table_of(const std::string &variable) const
    {
        if (context_ != nullptr && context_->ranges != nullptr)
            if (const auto found = context_->ranges->find(variable); found != context_->ranges->end())
                return found->second;
        return variable;
    }
    // Each variable is kept once and in order of first use, so a table named in several places
    // appears once in the FROM list and is not joined with itself.
    void use(const std::string &variable)
    {
        std::vector<std::string> &scope = scopes_.back();
        if (std::find(scope.begin(), scope.end(), variable) == scope.end())
            scope.push_back(variable);
    }
    // The FROM list of a scope's variables but `skip`; empty for none.
    std::string from_list(const std::vector<std::string> &scope, const std::string &skip = "") const
    {
        std::string from;
        for (const std::string &variable : scope) {
            if (variable == skip)
                continue;
            from += from.empty() ? " FROM " : ", ";
            from += quoted(table_of(variable)) + " AS " + quoted(variable);
        }
        return from;
    }

    // ---- Statements ----

    void range(DralStatement &out)
    {
        if (!take_word("of"))
            throw Refused{"\"of\" expected after range"};
        out.kind = DralStatement::Kind::range;
        out.variable = take_name();
        expect_mark("=");
        out.table = take_name();
    }

    // "name=expression", the name into `names`.
    std::string target(std::vector<std::string> &names)
    {
        names.push_back(take_name());
        expect_mark("=");
        return expression();
    }

    std::string optional_where()
    {
        return take_word("where") ? " WHERE " + expression() : "";
    }

    std::string retrieve()
    {
        const bool unique = take_word("unique");
        expect_mark("(");
        std::vector<std::string> names;
        std::string list;
        do {
            // The value comes first in SQL and the name second: n = e.name becomes "e"."name" AS
            // "n".
            const std::string value = target(names);
            list += (list.empty() ? "" : ", ") + value + " AS " + quoted(names.back());
        } while (take_mark(","));
        expect_mark(")");
        const std::string condition = optional_where();
        std::string order;
        if (take_word("sort")) {
            if (!take_word("by"))
                throw Refused{"\"by\" expected after sort"};
            do {
                const std::string name = take_name();
                // Sorting works on the result's own names, so a column that the retrieve does not
                // name is refused. n:d sorts descending; without a direction the order is
                // ascending.
                if (std::find(names.begin(), names.end(), name) == names.end())
                    throw Refused{"sort by " + name + ", which the retrieve does not name"};
                std::string direction = " ASC";
                if (take_mark(":")) {
                    const std::string word = take_name();
                    if (word == "d" || word == "desc" || word == "descending")
                        direction = " DESC";
                    else if (word != "a" && word != "asc" && word != "ascending")
                        throw Refused{"the sort direction " + word + " is none"};
                }
                order += (order.empty() ? " ORDER BY " : ", ") + quoted(name) + direction;
            } while (take_mark(","));
        }
        // The FROM list is built last, since the targets and the condition both add variables to
        // the scope.
        return std::string("SELECT ") + (unique ? "DISTINCT " : "") + list + from_list(scopes_.back()) +
               condition + order;
    }

    std::string append()
    {
        take_word("to");
        const std::string table = table_of(take_name());
        expect_mark("(");
        std::string columns, list;
        // Three tokens are needed to tell v.all from a target, which also begins with a name. In
        // this form no column list is written, so the values go to the table's columns by
        // position.
        if (peek().kind == Token::Kind::name && is_mark(".", 1) && is_name("all", 2)) {
            const std::string variable = take_name();
            at_ += 2;
            use(variable);
            list = quoted(variable) + ".*";
        } else {
            std::vector<std::string> names;
            do {
                const std::string value = target(names);
                columns += (columns.empty() ? "" : ", ") + quoted(names.back());
                list += (list.empty() ? "" : ", ") + value;
            } while (take_mark(","));
            columns = " (" + columns + ")";
        }
        expect_mark(")");
        const std::string condition = optional_where();
        // Values are always given by a SELECT, even constants. With no variable used there is no
        // FROM and one row is inserted.
        return "INSERT INTO " + quoted(table) + columns + " SELECT " + list + from_list(scopes_.back()) + condition;
    }

    std::string replace()
    {
        const std::string variable = take_name();
        // The replaced variable enters the scope first but is left out of the FROM list, because
        // UPDATE already names it. Other variables follow as UPDATE ... FROM.
        use(variable);
        expect_mark("(");
        std::vector<std::string> names;
        std::string sets;
        do {
            const std::string value = target(names);
            sets += (sets.empty() ? "" : ", ") + quoted(names.back()) + " = " + value;
        } while (take_mark(","));
        expect_mark(")");
        const std::string condition = optional_where();
        return "UPDATE " + quoted(table_of(variable)) + " AS " + quoted(variable) + " SET " + sets +
               from_list(scopes_.back(), variable) + condition;
    }

    std::string remove()
    {
        const std::string variable = take_name();
        use(variable);
        std::string condition = optional_where();
        const std::string others = from_list(scopes_.back(), variable);
        // DELETE has no FROM list for further tables, so they move into a subquery together with
        // the whole condition. A row goes when at least one combination of the others meets it.
        if (!others.empty())
            condition = " WHERE EXISTS (SELECT 1" + others + condition + ")";
        return "DELETE FROM " + quoted(table_of(variable)) + " AS " + quoted(variable) + condition;
    }

    // ---- Expressions ----

    // Counts one level of nesting for the scope of the object.
    class Nesting {
    public:
        // Bounds the recursion so that deep nesting ends in a refusal and not in an exhausted
        // stack. A chain like a + b + c is read by a loop and does not count.
        explicit Nesting(int &depth) : depth_(depth)
        {
            if (++depth_ > DBS_MAX_DRAL_DEPTH)
                throw Refused{"the expression is nested more than " + std::to_string(DBS_MAX_DRAL_DEPTH) +
                              " deep"};
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        int &depth_;
    };

    // The lowest level, OR. The levels mirror SQL's own precedence, so operators can be written
    // out flat and only the parentheses of the source are repeated.
    std::string expression()
    {
        const Nesting nesting(depth_);
        std::string sql = conjunction();
        while (take_word("or"))
            sql = sql + " OR " + conjunction();
        return sql;
    }

    std::string conjunction()
    {
        std::string sql = negation();
        while (take_word("and"))
            sql = sql + " AND " + negation();
        return sql;
    }

    std::string negation()
    {
        if (take_word("not")) {
            // Counted because each NOT calls this method again without passing through expression.
            const Nesting nesting(depth_);
            return "NOT " + negation();
        }
        return comparison();
    }

    std::string comparison()
    {
        std::string sql = sum();
        constexpr std::array<std::string_view, 7> operators = {"=", "!=", "<>", "<", "<=", ">", ">="};
        // At most one comparison is read. In a = b = c the second = is left over, and the caller
        // refuses it.
        if (peek().kind == Token::Kind::mark &&
            std::find(operators.begin(), operators.end(), peek().text) != operators.end()) {
            std::string op = tokens_[at_++].text;
            if (op == "!=")
                op = "<>";
            sql = sql + " " + op + " " + sum();
        }
        return sql;
    }

    std::string sum()
    {
        std::string sql = product();
        while (is_mark("+") || is_mark("-")) {
            // A chain groups from the left. In a date select, a + b - c becomes
            // dbserver_subtract(dbserver_add(a, b), c), so the types are looked at when it runs;
            // DRAL keeps the plain operators.
            const bool add = tokens_[at_++].text == "+";
            const std::string right = product();
            if (dral_)
                sql = sql + (add ? " + " : " - ") + right;
            else
                sql = std::string(add ? "dbserver_add(" : "dbserver_subtract(") + sql + ", " + right + ")";
        }
        return sql;
    }

    std::string product()
    {
        std::string sql = unary();
        while (is_mark("*") || is_mark("/")) {
            const std::string op = tokens_[at_++].text;
            sql = sql + " " + op + " " + unary();
        }
        return sql;
    }

    std::string unary()
    {
        if (take_mark("-")) {
            const Nesting nesting(depth_);
            // The parentheses keep two minus signs apart: - -5 becomes (-(-5)), where -- would
            // begin an SQL comment.
            return "(-" + unary() + ")";
        }
        if (take_mark("+")) {
            const Nesting nesting(depth_);
            return unary();
        }
        return primary();
    }

    std::string primary()
    {
        const Token &token = peek();
        switch (token.kind) {
        case Token::Kind::number:
            ++at_;
            // Numbers are written into the SQL as they stand, since the tokenizer let only digits,
            // points and an exponent through.
            return token.text;
        case Token::Kind::string:
            ++at_;
            // The characters become a bound value and never part of the SQL text, so quotes within
            // them need no escaping.
            return bind_text(token.text);
        case Token::Kind::value:
            ++at_;
            return bind(given_value(token.value));
        case Token::Kind::mark:
            if (take_mark("(")) {
                const std::string inner = expression();
                expect_mark(")");
                return "(" + inner + ")";
            }
            throw Refused{"an expression expected " + where()};
        case Token::Kind::end:
            throw Refused{"an expression expected at the end of the text"};
        case Token::Kind::name:
            break;
        }
        const std::string name = take_name();
        if (take_mark(".")) {
            if (!dral_)
                throw Refused{"a column needs a FROM"};
            const std::string column = take_name();
            // all is a word of append, which reads it before it calls any expression, so reaching
            // it here is a refusal.
            if (column == "all")
                throw Refused{name + ".all stands only in an append"};
            use(name);
            return quoted(name) + "." + quoted(column);
        }
        if (take_mark("("))
            return function(name);
        // Names without a point are session values in DRAL, written as a bound text or a number.
        // The two counters are fixed at 0. Any other bare name is refused, because a column needs
        // its variable.
        if (dral_) {
            if (name == "usercode")
                return bind_text(context_->user);
            if (name == "_et_sec")
                return std::to_string(context_->elapsed_seconds);
            if (name == "_cpu_ms")
                return std::to_string(context_->cpu_ms);
            if (name == "_dio_cnt" || name == "_pfault_cnt")
                return "0";
        }
        throw Refused{"the name " + name + " is no value"};
    }

    // A function's arguments after its "(", up to its ")".
    std::string function(const std::string &name)
    {
        const Nesting nesting(depth_);
        if (dral_ && (name == "count" || name == "any" || name == "max"))
            return aggregate(name);
        if (dral_ && name == "trim") {
            const std::string inner = expression();
            expect_mark(")");
            // Only blanks at the end are cut, as rtrim is given the blank as its one character.
            return "rtrim(" + inner + ", ' ')";
        }
        if (name == "date" && dral_) {
            const Token &argument = peek();
            // A sole argument now, as a string or as a marker's text value, is replaced by the
            // context's own moment, so a statement that says it twice gets the same one. The test
            // is exact, so NOW takes the general path below.
            if ((argument.kind == Token::Kind::string || argument.kind == Token::Kind::value) && is_mark(")", 1)) {
                const bool now = argument.kind == Token::Kind::string
                                     ? argument.text == "now"
                                     : given_value(argument.value).kind == BoundValue::Kind::text &&
                                           given_value(argument.value).text == "now";
                if (now) {
                    // Steps over the argument and the closing parenthesis, both already seen.
                    at_ += 2;
                    return bind_text(context_->now);
                }
            }
        }
        const bool one = std::find(date_functions.begin(), date_functions.end(), name) != date_functions.end();
        // DRAL takes only date from this list; the other names in it are for date selects.
        if (one && (name == "date" || !dral_)) {
            const std::string inner = expression();
            expect_mark(")");
            return name + "(" + inner + ")";
        }
        if (name == "interval" && !dral_) {
            const std::string unit = expression();
            expect_mark(",");
            const std::string value = expression();
            expect_mark(")");
            return "interval(" + unit + ", " + value + ")";
        }
        // Unknown functions are refused here by name, so SQLite functions outside these lists
        // cannot be reached from DRAL.
        throw Refused{"the function " + name + " is none"};
    }

    // count, any or max over its own range variables and where.
    std::string aggregate(const std::string &name)
    {
        // The aggregate's variables go into a scope of their own, so the same variable outside is
        // a separate one. max(e.pay where e.dept = "x") becomes (SELECT max("e"."pay") FROM "emp"
        // AS "e" WHERE "e"."dept" = ?1) when e ranges over emp.
        scopes_.emplace_back();
        const std::string inner = expression();
        const std::string condition = optional_where();
        expect_mark(")");
        const std::string from = from_list(scopes_.back());
        // The FROM list is taken before the scope is dropped; after that, names belong to the
        // surrounding scope again.
        scopes_.pop_back();
        // any gives 1 or 0. count skips NULLs, so rows where the expression is NULL do not make it
        // 1.
        if (name == "any")
            return "(SELECT CASE WHEN count(" + inner + ") > 0 THEN 1 ELSE 0 END" + from + condition + ")";
        return "(SELECT " + name + "(" + inner + ")" + from + condition + ")";
    }

    const Statement &given_;
    const DralContext *context_;
    const bool dral_;
    std::vector<Token> tokens_;
    // Only moves forward; no method goes back to a token already taken.
    size_t at_ = 0;
    int depth_ = 0;
    // In the order of their parameters: the value of ?n is at n - 1.
    std::vector<BoundValue> values_;
    // The last entry is the innermost scope, the one in which names are being gathered.
    std::vector<std::vector<std::string>> scopes_;
};

}  // namespace

// On false, error holds the reason and out is as it was. The length is checked before any token is
// read.
bool translate_dral(const Statement &given, const DralContext &context, DralStatement &out, ErrorElement &error)
{
    if (given.text.size() > DBS_MAX_DRAL_TEXT) {
        error = make_error(DBS_ERR_SYNTAX, "a DRAL statement of more than " + std::to_string(DBS_MAX_DRAL_TEXT) +
                                               " characters is not taken");
        return false;
    }
    try {
        Translator translator(given, &context, true);
        out = translator.statement();
        return true;
    } catch (const Refused &refused) {
        error = make_error(DBS_ERR_SYNTAX, "DRAL syntax error: " + refused.why);
        return false;
    }
}

// False means the select is not one to rewrite, which is no error: too long, not a date select, or
// not readable here. out is filled only on true.
bool translate_date_select(const Statement &given, Statement &out)
{
    if (given.text.size() > DBS_MAX_DRAL_TEXT)
        return false;
    try {
        Translator translator(given, nullptr, false);
        return translator.date_select(out);
    } catch (const Refused &) {
        return false;   // SQLite reports what is wrong with it
    }
}

}  // namespace dbserver

// The four statements of dynamic SQL read word by word (keywords
// case-blind), and the kept texts of an association.
#include "prepared_statements.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>

#include "errors.h"

namespace dbserver {

namespace {

// The cast matters because std::isspace is undefined for a negative char, which a byte above 127
// can be where char is signed.
bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads words off the front of a text.
class Words {
public:
    // Holds only a view, so the text must outlive the reader and any view that rest() returns.
    explicit Words(std::string_view text) : rest_(text) {}

    // The next word (up to white space), lower case; empty at the end.
    std::string next()
    {
        skip_space();
        size_t end = 0;
        while (end < rest_.size() && !space(rest_[end]))
            ++end;
        const std::string word(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return word;
    }
    // Takes the next word when it is `keyword` (lower case).
    bool take(std::string_view keyword)
    {
        // Restoring the saved view puts back a word that does not match, so the caller can try
        // another keyword on it. The whole word is compared: "names," is not "names".
        const std::string_view saved = rest_;
        if (lower(next()) == keyword)
            return true;
        rest_ = saved;
        return false;
    }
    // What is left, without its leading white space.
    std::string_view rest()
    {
        skip_space();
        return rest_;
    }

private:
    void skip_space()
    {
        while (!rest_.empty() && space(rest_.front()))
            rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// Returns false so that a caller can set the error and fail in one return statement.
bool malformed(ErrorElement &error, const std::string &why)
{
    error = make_error(DBS_ERR_MALFORMED, why);
    return false;
}

// 1 to DBS_MAX_STATEMENT_NAME letters, digits or underscores from a letter.
bool valid_name(std::string_view name)
{
    // The empty test comes first because front() on an empty view is undefined.
    return !name.empty() && name.size() <= DBS_MAX_STATEMENT_NAME &&
           std::isalpha(static_cast<unsigned char>(name.front())) != 0 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
           });
}

bool read_name(Words &words, DynamicStatement &statement, ErrorElement &error)
{
    const std::string name = words.next();
    if (!valid_name(name))
        return malformed(error, "a statement name must be 1 to " + std::to_string(DBS_MAX_STATEMENT_NAME) +
                                    " letters, digits or underscores, beginning with a letter");
    // Lowering the name here makes names case-blind: Q1 and q1 give the same key.
    statement.name = lower(name);
    return true;
}

// "?<n>" markers separated by commas, to the end of the text (none: an
// empty list).
bool read_markers(std::string_view text, size_t &count)
{
    count = 0;
    size_t at = 0;
    const auto skip = [&] {
        while (at < text.size() && space(text[at]))
            ++at;
    };
    skip();
    // Only white space is left, so the list is empty and the count stays 0.
    if (at == text.size())
        return true;
    for (;;) {
        skip();
        // Also reached after a comma, so a trailing one fails: "?1 ," has no marker where the next
        // must start.
        if (at >= text.size() || text[at] != '?')
            return false;
        ++at;
        const size_t digits = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        // At least one digit must follow the '?'. The number itself is not read, only the markers
        // are counted: " ?1 , ?2 " gives 2.
        if (at == digits)
            return false;
        ++count;
        skip();
        if (at == text.size())
            return true;
        if (text[at++] != ',')
            return false;
    }
}

}  // namespace

bool read_dynamic(std::string_view text, DynamicStatement &statement, ErrorElement &error)
{
    // Clears what an earlier read left, so kind stays none unless a verb below sets it. After a
    // failure the statement may be partly filled.
    statement = DynamicStatement{};
    Words words(text);
    const std::string verb = lower(words.next());
    if (verb == "prepare") {
        statement.kind = DynamicStatement::Kind::prepare;
        if (!read_name(words, statement, error))
            return false;
        // The optional parts are taken in a fixed order, into, zrsqlda, using, names, so "using
        // names" without "into zrsqlda" fails at the from test below.
        if (words.take("into")) {
            if (!words.take("zrsqlda"))
                return malformed(error, "prepare ... into must name zrsqlda");
            statement.into = true;
            if (words.take("using")) {
                if (!words.take("names"))
                    return malformed(error, "prepare ... into zrsqlda using must be followed by names");
                statement.using_names = true;
            }
        }
        if (!words.take("from"))
            return malformed(error, "prepare NAME must be followed by from and the statement");
        // The rest is kept as written, case and inner spacing included, and may be empty.
        statement.text = std::string(words.rest());
        return true;
    }
    if (verb == "describe") {
        statement.kind = DynamicStatement::Kind::describe;
        if (!read_name(words, statement, error))
            return false;
        if (words.take("using")) {
            if (!words.take("names"))
                return malformed(error, "describe NAME using must be followed by names");
            statement.using_names = true;
        }
        if (!words.rest().empty())
            return malformed(error, "describe NAME [using names] takes nothing more");
        return true;
    }
    // Any other verb, or an empty text, is no error: true with kind none.
    if (verb != "execute")
        return true;
    // Tried before a name is read, so "immediate" right after execute is never taken as a
    // statement name.
    if (words.take("immediate")) {
        statement.kind = DynamicStatement::Kind::execute_immediate;
        statement.text = std::string(words.rest());
        return true;
    }
    statement.kind = DynamicStatement::Kind::execute;
    if (!read_name(words, statement, error))
        return false;
    if (words.rest().empty())
        return true;
    // The || runs left to right, so the markers are read only once using is taken. "execute s1
    // using ?1 , ?2" gives values 2, and using with nothing after it gives 0.
    if (!words.take("using") || !read_markers(words.rest(), statement.values))
        return malformed(error, "execute NAME may only be followed by using and its values");
    return true;
}

bool PreparedStatements::keep(const std::string &name, const std::string &text, ErrorElement &error)
{
    // Looked up before the limit is tested, so a kept name can be given a new text even when the
    // map is full.
    if (const auto found = texts_.find(name); found != texts_.end()) {
        found->second = text;
        return true;
    }
    if (texts_.size() >= DBS_MAX_PREPARED) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "at most " + std::to_string(DBS_MAX_PREPARED) +
                                                      " statements can be kept prepared");
        return false;
    }
    texts_.emplace(name, text);
    return true;
}

// The match is exact, so the name must come in the lower case read_dynamic gives it. The pointer
// leads into the map: adding other names leaves it valid, but keep() under the same name changes
// the text it points to.
const std::string *PreparedStatements::find(const std::string &name) const
{
    const auto found = texts_.find(name);
    return found != texts_.end() ? &found->second : nullptr;
}

}  // namespace dbserver

// What the front end's catalog statements are made of: statements sent
// through the embedded run time without an SQL communications area (text,
// singleton SELECTs of texts, the autocommit question), the run-time items
// that tell their outcome, the checks that names pass before they go into
// statement text, the copying of names into the session record's fields,
// and the scope that holds the catalog-write privilege. Private to
// libformsrt; the units that use it check fe::run_time_loaded() first.
#ifndef FRONT_CATALOG_CATALOG_STATEMENTS_H
#define FRONT_CATALOG_CATALOG_STATEMENTS_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "fe_catalog.h"

namespace fe::catalog {

// Codes of the run time's calls: the transaction statements of ZRxact,
// the statement modifiers of ZRsqMods and the operations of ZRsqParms.
inline constexpr int kAbort = 2;
inline constexpr int kCommit = 3;
inline constexpr int kSingletonSelect = 1;
inline constexpr int kConnectWithOptions = 2;
inline constexpr int kFirstOption = 0;
inline constexpr int kNextOption = 1;
inline constexpr int kEndOfOptions = 2;

// The integer value of a run-time item (errorno, rowcount, session, ...).
int32_t inquire_integer(int32_t item);
// Sets an integer run-time item.
void set_integer(int32_t item, int32_t value);
// The error number of the last statement (item errorno).
int32_t error_number();

// Sends one statement text (ZRsqInit without an SQLCA, ZRwritio,
// ZRsyncup); its error number.
int32_t send(const char *text);
// Commits (or, rolls back) whatever is open on the session.
void commit();
void roll_back();

// A text column of a singleton SELECT: at most `length` characters and a
// NUL into `text`, which holds length + 1 bytes.
struct TextTarget {
    char *text;
    int32_t length;
};
// Runs a singleton SELECT of text columns whose text is `pieces` with
// `values` sent as host values, value i after piece i; true when a row
// came.
bool select_row(std::initializer_list<const char *> pieces, std::initializer_list<const char *> values,
                std::initializer_list<TextTarget> targets);
// The same for one text, with `value` (when given) after it.
bool select_row(const char *text, std::initializer_list<TextTarget> targets,
                const char *value = nullptr);
// A host value or target of a statement: a NUL-terminated text (as a
// target, of at most `length` characters and a NUL) or a 32-bit integer,
// with a null indicator when one is wanted.
struct HostVariable {
    int type;
    int32_t length;
    void *address;
    short *indicator = nullptr;
};
HostVariable text_variable(const char *text);
HostVariable text_variable(char *text, int32_t length);
HostVariable integer_variable(const int32_t &value);
HostVariable integer_variable(int32_t &value, short *indicator = nullptr);

using Pieces = std::initializer_list<const char *>;
using HostVariables = std::initializer_list<HostVariable>;

// Writes statement text `pieces` with `values` as host values, value i
// after piece i, into the statement being built.
void write_statement(Pieces pieces, HostVariables values);
// Sends a statement of pieces and values and reads its response; its
// error number.
int32_t send(Pieces pieces, HostVariables values);
// Runs a singleton SELECT of pieces and values, its row into `targets`;
// true when a row came.
bool select_one(Pieces pieces, HostVariables values, HostVariables targets);
// Runs a statement text as an EXECUTE IMMEDIATE; its error number.
int32_t execute_immediate(const char *text);

// Whether the catalog of the name (folded to the server's case for regular
// names) exists.
bool catalog_exists(const char *name);

// The length of the one column a SELECT describes (prepared as
// `statement`), or 0 when it cannot be described or gives another number
// of columns.
int32_t described_width(const char *statement, const char *text);

// The server's autocommit state: the digit dbmsinfo('AUTOCOMMIT_STATE')
// gives, as a number; 0 when no row comes.
int32_t autocommit_state();

// Checks a list of names, each optionally qualified (owner.table,
// table.column), separated by commas, and writes it as the statement
// gives it: regular names as written, delimited ones requoted, the items
// joined by ", ". False for any other text (a null text included).
bool checked_names(const char *text, std::string &out);
// Checks one name, unqualified, and writes it as checked_names does.
bool checked_name(const char *text, std::string &out);
// Checks UPDATE assignments, "name = ?" items separated by commas, and
// writes them as "name = ?, name = ?".
bool checked_assignments(const char *text, std::string &out);
// Reports E_UI0041 for `text` and returns it.
int32_t refuse_name(const char *text);
// Checks the table text and the column list of a statement (or, with
// `assignments`, UPDATE's assignments) and writes them as the statement
// gives them: 0, or E_UI0041 reported for the first that fails.
int32_t check_statement_names(const char *table, std::string &table_out, const char *columns,
                              std::string &columns_out, bool assignments = false);

// Copies `text` into a record field of `size` bytes, at most size - 1
// characters, trailing blanks cut.
void copy_field(char *field, std::size_t size, std::string_view text);
template <std::size_t N>
void copy_field(char (&field)[N], std::string_view text)
{
    copy_field(field, N, text);
}
// Lower-cases a NUL-terminated text in place.
void lower_case(char *text);
// Cuts the trailing white space of a NUL-terminated text.
void trim_trailing(char *text);

// Holds the catalog-write privilege for a scope: switches it on when the
// current session's record has it off, and off again at the end of the
// scope; a scope inside one that holds it changes nothing.
class CatalogWriteScope {
public:
    CatalogWriteScope();
    ~CatalogWriteScope();
    CatalogWriteScope(const CatalogWriteScope &) = delete;
    CatalogWriteScope &operator=(const CatalogWriteScope &) = delete;

private:
    bool switched_on_;
};

}  // namespace fe::catalog

#endif

// qlinkq: runs one query through qlink's harness and the SQL bridge driver,
// and prints the result's column descriptions and its rows, values converted
// to text by the driver and separated by tabs.
//
//   qlinkq --db NAME [--user USER --password-stdin] "query"
//
// The password is the first line of standard input. The driver is found as
// libsqlbridge.so through the standard search, which includes the library
// directory beside the program's. A statement that succeeds is committed.
// Exit status 0 on success, 1 when the driver reports an error, 2 for a bad
// command line or a driver that does not load.
#include <qlink/harness.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Takes one query from the command line to printed rows through a single driver session. main
// settles the arguments and password, loads the driver and fills the Session; run then
// initialises, connects, queries, describes, prints, and ends the transaction. The functions share
// the Session, where the driver leaves descriptors, values and error texts. A failure is reported
// at the call that returned it, and its status then decides between commit and rollback.
constexpr const char *driver_name = "libsqlbridge.so";
constexpr int query_type = 0;

struct Arguments {
    std::string database, user, query;
    bool password_stdin = false;
};

// Options match only while a value follows, so a final "--db" falls through to the last branch and
// is refused, as is a second plain word after a nonempty query. A query that begins with "--" is
// taken for an unknown option.
bool read_arguments(int argc, char **argv, Arguments &arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word(argv[i]);
        if (word == "--db" && i + 1 < argc)
            arguments.database = argv[++i];
        else if (word == "--user" && i + 1 < argc)
            arguments.user = argv[++i];
        else if (word == "--password-stdin")
            arguments.password_stdin = true;
        else if (!word.starts_with("--") && arguments.query.empty())
            arguments.query = argv[i];
        else
            return false;
    }
    // A user may come without a password, but a password needs a user.
    return !arguments.database.empty() && !arguments.query.empty() &&
           (!arguments.password_stdin || !arguments.user.empty());
}

// What the driver said about its last failure.
std::string failure_text(qlink::Session &session, int32_t code)
{
    // The connection's own text comes first, then the latest error sent through the hook; the bare
    // code is left for a driver that gave neither.
    if (session.connection.error_text != nullptr && session.connection.error_text[0] != '\0')
        return session.connection.error_text;
    if (!session.errors.empty())
        return session.errors.back().text;
    return "the driver returned " + std::to_string(code);
}

int fail(qlink::Session &session, int32_t code)
{
    std::cerr << "qlinkq: " << failure_text(session, code) << "\n";
    return 1;
}

// Only labels the printed description. The number is printed beside it, so a datatype that falls
// to the default can still be identified.
const char *type_name(int16_t datatype)
{
    switch (datatype) {
    case 3: return "date";
    case 5: return "money";
    case 10: return "decimal";
    case 20: return "char";
    case 21: return "varchar";
    case 23: return "byte";
    case 24: return "byte varying";
    case 30: return "integer";
    case 31: return "float";
    case 32: return "c";
    case 37: return "text";
    default: return "type";
    }
}

// Needs the descriptors already fetched, because both the headings and the size of the row buffer
// come from them. Rows go out as they arrive, so a later failure leaves the earlier ones printed.
int print_rows(const qlink::DriverEntries &driver, qlink::Session &session)
{
    QL_STATEMENT &statement = session.statement;
    for (int i = 0; i < statement.column_count; ++i) {
        const QL_DESCRIPTOR &column = statement.descriptors[i];
        std::cout << "column " << i + 1 << ": " << (column.name != nullptr ? column.name : "")
                  << ", " << type_name(column.datatype) << " (" << column.datatype << "), length "
                  << column.length << (column.nullable ? ", nullable" : ", not null") << "\n";
    }
    session.prepare_row_buffer();
    for (;;) {
        const int32_t fetched = driver.stmtZRGetColumns(session.context());
        // 3 ends the result normally; any other nonzero code is an error.
        if (fetched == 3)
            return 0;
        if (fetched != 0)
            return fail(session, fetched);
        std::string line;
        for (int i = 0; i < statement.column_count; ++i) {
            QL_VALUE &value = session.row_buffer.values[i];
            // Keeps the contract for conversion buffers: a column of length 4 gets 4 + 33 = 37
            // bytes, room for 32 characters and a NUL even where the value itself is short.
            std::vector<char> text(static_cast<size_t>(std::max<int16_t>(statement.descriptors[i].length, 0)) +
                                   QL_CONVERT_BUFFER_SIZE);
            // A null value is never passed to the driver, and "NULL" fits whatever the column's
            // length.
            if (value.null_flag != 0) {
                std::strcpy(text.data(), "NULL");
            } else if (const int32_t converted = driver.stmtZRConvertDataToString(
                           session.context(), &value, &statement.descriptors[i], text.data())) {
                return fail(session, converted);
            }
            line += (i > 0 ? "\t" : "") + std::string(text.data());
        }
        // Printed only once each column has converted, so a failed conversion leaves no partial
        // row.
        std::cout << line << "\n";
        ++statement.rows_fetched;
    }
}

int run(const qlink::DriverEntries &driver, qlink::Session &session)
{
    // When initialisation fails nothing has been set up, so the function returns without calling
    // contextZRTerm; every later path reaches it.
    if (const int32_t code = driver.contextZRInit(session.context()))
        return fail(session, code);
    int status = 0;
    if (const int32_t refused = driver.contextZRConnect(session.context())) {
        status = fail(session, refused);
    } else {
        if (const int32_t failed = driver.stmtZRQuery(session.context(), query_type))
            status = fail(session, failed);
        else if (const int32_t described = driver.stmtZRGetDescriptors(session.context()))
            status = fail(session, described);
        else
            status = print_rows(driver, session);
        // Closed after success and failure alike, and before the transaction ends. The error has
        // already been printed, so nothing these closing calls report can replace it.
        driver.stmtZRClose(session.context());
        // A failed commit sets the status to 1 and so leads on to the rollback below.
        if (status == 0)
            if (const int32_t committed = driver.contextZRCommit(session.context()))
                status = fail(session, committed);
        if (status != 0)
            driver.contextZRRollback(session.context());
        driver.contextZRDisconnect(session.context());
    }
    driver.contextZRTerm(session.context());
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    Arguments arguments;
    if (!read_arguments(argc, argv, arguments)) {
        std::cerr << "usage: qlinkq --db NAME [--user USER --password-stdin] \"query\"\n";
        return 2;
    }
    std::string password;
    // An empty first line counts as an empty password; only input that ends before any character
    // is refused.
    if (arguments.password_stdin && !std::getline(std::cin, password)) {
        std::cerr << "qlinkq: no password on standard input\n";
        return 2;
    }
    std::string why;
    const auto driver = qlink::Driver::load(driver_name, why);
    if (driver == nullptr) {
        std::cerr << "qlinkq: " << why << "\n";
        return 2;
    }
    // Declared after the driver, so it is destroyed first, while the library is still loaded.
    qlink::Session session(arguments.database, arguments.user, password);
    // The Session holds its own copy, so clearing this one does not affect the connection.
    std::fill(password.begin(), password.end(), '\0');
    session.set_query(arguments.query);
    return run(driver->entries(), session);
}

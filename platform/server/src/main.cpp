// dbserver, the stand-in database server: checks its options, the data
// directory, the users file and the log, listens, prints "listening on
// ADDRESS" as its first line of output, and serves until SIGTERM or SIGINT.
// With --hash-password it prints the hash of a password read on standard
// input instead, with --init-database it makes a database with its
// catalogs.
#include <dbserver/dbserver.h>

#include <commsvc/gca.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "association.h"
#include "database.h"
#include "listener.h"
#include "log.h"
#include "options.h"
#include "users.h"

namespace {

using namespace dbserver;

constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

int fail(const std::string &message)
{
    std::fprintf(stderr, "dbserver: %s\n", message.c_str());
    return exit_failure;
}

// Reads one line of standard input, without echo on a terminal.
bool read_password(Secret &password)
{
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Password: ", stderr);
    }
    char line[1024];
    const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (got) {
        line[std::strcspn(line, "\r\n")] = '\0';
        password = line;
    }
    ::explicit_bzero(line, sizeof line);
    return got;
}

int print_hash()
{
    Secret password;
    if (!read_password(password))
        return fail("no password on standard input");
    const std::string hash = hash_password(password);
    if (hash.empty())
        return fail("the password cannot be hashed");
    std::printf("%s\n", hash.c_str());
    return 0;
}

bool is_directory(const std::string &path)
{
    Database::configure_library();
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The login name of the process's user; empty when it has none.
std::string login_name()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return "";
    return found->pw_name;
}

// Makes DIR/NAME.sqlite with its catalogs; nothing is left of a failure,
// and an existing file stays as it is.
int init_database(const Options &options)
{
    const std::string &name = options.init_database;
    if (!is_directory(options.data_directory))
        return fail("data directory " + options.data_directory + " is not a directory");
    if (!valid_database_name(name))
        return fail("database name " + name + " is not valid: 1 to " + std::to_string(DBS_MAX_DATABASE_NAME) +
                    " letters, digits or underscores, beginning with a letter");
    Creation creation;
    creation.profile = options.catalog_profile;
    creation.dba = options.dba.empty() ? login_name() : options.dba;
    creation.only_new = true;
    if (!valid_user_name(creation.dba))
        return fail("the DBA's name must be 1 to " + std::to_string(DBS_MAX_USER_NAME) +
                    " characters without white space");
    std::unique_ptr<Database> database;
    std::string why;
    switch (Database::open(options.data_directory, name, &creation, database, why)) {
    case Database::Opened::ok:
        return 0;
    case Database::Opened::exists:
        return fail("database " + name + " exists already");
    case Database::Opened::missing:
    case Database::Opened::failed:
        break;
    }
    return fail("database " + name + " cannot be made: " + why);
}

int serve(const Options &options)
{
    if (!is_directory(options.data_directory))
        return fail("data directory " + options.data_directory + " is not a directory");
    Settings settings;
    settings.data_directory = options.data_directory;
    settings.create_databases = options.create_databases;
    settings.handshake_timeout_ms = options.handshake_timeout_ms;
    settings.lock_timeout_ms = options.lock_timeout_ms;
    settings.test_hooks = options.test_hooks;
    std::string error;
    if (!options.users_file.empty()) {
        settings.users.emplace();
        if (!settings.users->load(options.users_file, error))
            return fail(error);
    }
    Log log;
    if (!options.log_file.empty() && !log.open(options.log_file, error))
        return fail(error);

    // Every thread inherits the blocked signals; the main thread takes them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file-size limit fails as a full disk does, and is
    // answered as an error of the database, never by ending the server.
    std::signal(SIGXFSZ, SIG_IGN);

    GCA_INITIATE_BLOCK initiate{};
    initiate.level = DBS_PROTOCOL_LEVEL;
    if (const int status_code = ZRGCa_call(GCA_INITIATE, &initiate, 1, nullptr, -1, nullptr))
        return fail("the communication library does not start: status " + std::to_string(status_code));
    Server server(settings, log);
    std::string address;
    if (!server.start(options.listen_on, address, error))
        return fail(error);
    std::printf("listening on %s\n", address.c_str());
    std::fflush(stdout);
    server.run_until(signals);
    if (options.listen_on.starts_with('/'))
        ::unlink(options.listen_on.c_str());   // the socket REGISTER made
    std::fflush(nullptr);
    // Listener threads may still wait in LISTEN: end without unwinding them.
    std::_Exit(0);
}

}  // namespace

int main(int argc, char **argv)
{
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "dbserver: %s\n%s", error.c_str(), usage_text);
        return exit_usage;
    }
    if (options.hash_password)
        return print_hash();
    return options.init_database.empty() ? serve(options) : init_database(options);
}

// The server fixture: dbserver started as a child process with its output
// on a pipe, the first line read for the address under a time limit, and the
// stop by signal with a bound, so that no test leaves a server behind even
// when it fails or its process is killed.
#include "server_fixture.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

namespace dbserver_testing {

namespace {

using Clock = std::chrono::steady_clock;

// The failure message in the ServerProcess constructor spells this limit out as "10 s", so the two
// change together.
constexpr auto start_patience = std::chrono::seconds(10);
// How long terminate() lets the child end by itself before SIGKILL follows.
constexpr auto stop_patience = std::chrono::seconds(5);
// Covers reading the output of run_dbserver() and the exit after it together, not one after the
// other.
constexpr auto run_patience = std::chrono::seconds(10);
constexpr std::string_view listening = "listening on ";

// waitpid() without WUNTRACED reports children that have ended, so one that did not exit was ended
// by a signal. The numbers follow the shell: exit 3 gives 3, death by SIGKILL (9) gives 128 + 9 =
// 137.
int status_of(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Milliseconds to `deadline` for poll(), 0 once passed.
int left_ms(Clock::time_point deadline)
{
    // The cast cuts toward zero: with 0.4 ms left the result is 0, and poll() then looks once
    // without waiting.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the child at most `patience`; its status, or none.
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds patience)
{
    const auto deadline = Clock::now() + patience;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll: 0 means the child still runs. The deadline is looked at after
        // the call, so even a patience of 0 collects a child that has already ended.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status_of(status);
        if (done < 0 && errno != EINTR)
            return 128 + SIGKILL;   // not our child any more
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Stops the child: `signal`, SIGKILL after the patience; its status.
int terminate(pid_t pid, int signal = SIGTERM)
{
    ::kill(pid, signal);
    // A child that ends in time is reaped here, and its pid must not be signalled again, for the
    // system may hand it to another process.
    if (std::optional<int> status = wait_for(pid, stop_patience))
        return *status;
    ::kill(pid, SIGKILL);
    int status = 0;
    // This wait needs no limit, for SIGKILL cannot be caught or ignored. It also reaps the child,
    // so that no zombie stays; a signal arriving meanwhile just repeats it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status_of(status);
}

// Starts dbserver with `arguments`; each of the three descriptors, when not
// negative, becomes the child's standard input, output or error. The child
// dies with the test process.
pid_t spawn(const std::vector<std::string> &arguments, int in, int out, int err)
{
    // Taken before the fork, so that the child can tell whether its parent is still the one that
    // started it.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The parent leaves here with the child's pid, or with -1 when fork() failed, which the
    // callers check. What follows runs in the child.
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers a parent that dies after prctl(). If it died between fork() and
    // prctl(), no signal would come, but the child has a new parent by now and ends itself.
    // _exit() skips the exit handlers and stdio buffers copied from the test process.
    if (::getppid() != parent)
        ::_exit(127);
    // dup2() gives the copy no close-on-exec flag, so descriptors 0 to 2 survive execv() while the
    // pipe ends they came from are closed by it. A source of -1 leaves the test's own stream in
    // place.
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {in, out, err};
    for (int i = 0; i < 3; ++i)
        if (sources[i] >= 0)
            ::dup2(sources[i], targets[i]);
    // The signal mask outlasts execv(). Were SIGTERM blocked in the test process, the server would
    // inherit that and not react to the stop.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The pointers borrow the strings of `arguments`, which live until execv() replaces the
    // process. execv() wants the program's name first and a null pointer last.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(dbserver_program()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(dbserver_program(), argv.data());
    ::_exit(127);
}

// Owns both ends of a pipe; -1 marks an end as closed, so closing twice does nothing. The ends are
// close-on-exec: a child started meanwhile would otherwise keep a write end open, and the reader
// would wait in vain for the end of the output.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read = ends[0];
        write = ends[1];
    }
    ~Pipe()
    {
        close_read();
        close_write();
    }
    void close_read()
    {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void close_write()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

}  // namespace

const char *dbserver_program()
{
    return DBSERVER_PROGRAM;
}

TemporaryDirectory::TemporaryDirectory()
{
    // A relative TMPDIR is passed over in favour of /tmp, so the path stays good whatever the
    // working directory.
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                          "/dbserver-test-XXXXXX";
    // mkdtemp() writes the chosen name over the X's in place, so afterwards `pattern` is the
    // directory's real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    // The overload with an error code does not throw for a file it cannot remove; an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Does not throw when the server fails to start: the reason goes to failure_, and the child is
// stopped before the constructor returns. Time-outs of 0 and empty options are left off the
// command line, which leaves them to the server.
ServerProcess::ServerProcess(const ServerOptions &options)
{
    std::vector<std::string> arguments = {"--data", data_.path().string()};
    if (options.users_file.empty())
        arguments.push_back("--trust");
    else
        arguments.insert(arguments.end(), {"--users", options.users_file});
    if (options.create_databases)
        arguments.push_back("--create-databases");
    if (!options.listen.empty())
        arguments.insert(arguments.end(), {"--listen", options.listen});
    if (!options.log_file.empty())
        arguments.insert(arguments.end(), {"--log", options.log_file});
    if (options.handshake_timeout_ms > 0)
        arguments.insert(arguments.end(), {"--handshake-timeout", std::to_string(options.handshake_timeout_ms)});
    if (options.test_hooks)
        arguments.push_back("--test-hooks");
    if (options.lock_timeout_ms > 0)
        arguments.insert(arguments.end(), {"--lock-timeout", std::to_string(options.lock_timeout_ms)});

    Pipe output;
    pid_ = spawn(arguments, -1, output.write, -1);
    // The parent's copy of the write end has to go, or read() would not report the end of output
    // when the server dies early, and the loop below would sit out its whole time limit.
    output.close_write();
    if (pid_ < 0) {
        failure_ = std::string("fork: ") + std::strerror(errno);
        return;
    }

    std::string line;
    const auto deadline = Clock::now() + start_patience;
    // A read may bring part of the line or more than it, so pieces are gathered until a newline
    // shows up. The deadline is fixed before the loop, so a slow trickle of output does not extend
    // it.
    while (line.find('\n') == std::string::npos) {
        pollfd entry{output.read, POLLIN, 0};
        const int ready = ::poll(&entry, 1, left_ms(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            failure_ = "dbserver printed no address within 10 s";
            break;
        }
        char chunk[256];
        const ssize_t count = ::read(output.read, chunk, sizeof chunk);
        if (count <= 0) {
            failure_ = "dbserver ended before it printed its address";
            break;
        }
        line.append(chunk, static_cast<size_t>(count));
    }
    const size_t end = line.find('\n');
    if (failure_.empty() && (end == std::string::npos || !line.starts_with(listening)))
        failure_ = "dbserver's first line is not \"listening on ADDRESS\": " + line;
    if (!failure_.empty()) {
        stop();
        return;
    }
    // For "listening on host:4000" and its newline, the prefix has 13 characters and the newline
    // stands at 22, so 9 characters from 13 on are taken: "host:4000".
    address_ = line.substr(listening.size(), end - listening.size());
}

ServerProcess::~ServerProcess()
{
    stop();
}

std::filesystem::path ServerProcess::database_file(std::string_view name) const
{
    return data_.path() / (std::string(name) + ".sqlite");
}

int ServerProcess::stop(int signal)
{
    // The child is signalled and reaped once; later calls, the destructor's among them, return the
    // kept status whatever signal they name. -1 stands for a server that was never forked.
    if (!exit_status_)
        exit_status_ = pid_ > 0 ? terminate(pid_, signal) : -1;
    return *exit_status_;
}

ProgramResult run_dbserver(const std::vector<std::string> &arguments, const std::string &input)
{
    Pipe in, out, err;
    ProgramResult result;
    const pid_t pid = spawn(arguments, in.read, out.write, err.write);
    in.close_read();
    out.close_write();
    err.close_write();
    if (pid < 0)
        return result;
    // Short inputs fit the pipe, so this never waits on the child.
    if (!input.empty() && ::write(in.write, input.data(), input.size()) < 0)
        result.errors = std::string("write: ") + std::strerror(errno);
    // Closing the write end, also after empty input, lets the child see the end of its input
    // instead of waiting for more.
    in.close_write();

    const auto deadline = Clock::now() + run_patience;
    std::string *targets[] = {&result.output, &result.errors};
    int *sources[] = {&out.read, &err.read};
    // Both pipes are drained side by side. Reading one to its end first could hang both processes,
    // once the child fills the other pipe and blocks on it.
    while ((out.read >= 0 || err.read >= 0) && Clock::now() < deadline) {
        // poll() skips negative descriptors and sets their revents to 0, so a pipe already closed
        // needs no case of its own.
        pollfd entries[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(entries, 2, left_ms(deadline)) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            // A hang-up counts as an event too: read() then returns 0, and the end is closed and
            // set to -1 in the Pipe itself, so its destructor does not close it again.
            if (entries[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t count = ::read(*sources[i], chunk, sizeof chunk);
            if (count > 0)
                targets[i]->append(chunk, static_cast<size_t>(count));
            else
                ::close(std::exchange(*sources[i], -1));
        }
    }
    // The child may still run after closing its output. If that took 3 of the 10 seconds, it has 7
    // left to exit; past that, terminate() stops it and the status tells how it ended.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const std::optional<int> status = wait_for(pid, std::max(left, std::chrono::milliseconds(0)));
    result.status = status ? *status : terminate(pid);
    return result;
}

std::filesystem::path write_users_file(const std::filesystem::path &directory,
                                       const std::vector<std::pair<std::string, std::string>> &users)
{
    std::string content;
    for (const auto &[user, password] : users) {
        // The program under test makes the hash itself, so it comes from the same libcrypt code
        // that later checks the password.
        const ProgramResult hashed = run_dbserver({"--hash-password"}, password + "\n");
        if (hashed.status != 0 || hashed.output.empty())
            throw std::runtime_error("dbserver --hash-password failed: " + hashed.errors);
        content += user + ":" + hashed.output;   // the hash ends with its new line
    }
    const std::filesystem::path path = directory / "users";
    // Users::load() refuses a file that group or others may access, hence 0600. The mode counts
    // when open() creates the file; one already there keeps its permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written =
        fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

void ServerTest::SetUp()
{
    // A failed ASSERT returns from SetUp() at once, before the environment is touched, so
    // TearDown() finds nothing to restore.
    server_ = std::make_unique<ServerProcess>(server_options());
    ASSERT_TRUE(server_->started()) << server_->failure();
    for (const auto &[name, value] : {std::pair<const char *, std::string>{"ZR_DBMS_SERVER", server_->address()},
                                      std::pair<const char *, std::string>{"ZR_TIMEZONE_NAME", test_time_zone}}) {
        const char *old = std::getenv(name);
        // The old value is copied before setenv(), which may invalidate the pointer from getenv().
        // An absent variable is kept as nullopt, apart from an empty one, so that TearDown()
        // unsets it.
        saved_environment_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
}

void ServerTest::TearDown()
{
    for (const auto &[name, value] : saved_environment_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    saved_environment_.clear();
    if (server_ && server_->started()) {
        // A server that outlasts the stop patience is killed and yields 137 here, so a hanging
        // shutdown fails the test as well.
        EXPECT_EQ(server_->stop(), 0) << "dbserver did not exit cleanly on SIGTERM";
    }
    server_.reset();
}

namespace {

// The file opened as the server's sessions share it, waiting for locks;
// null, failing the test, when it cannot be opened.
sqlite3 *open_database(const std::filesystem::path &file)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is an error rather than a new, empty database. A
    // failed open usually still yields a handle, which holds the message and has to be closed.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

std::vector<DatabaseRow> database_rows(const std::filesystem::path &file, const std::string &query)
{
    std::vector<DatabaseRow> rows;
    sqlite3 *db = open_database(file);
    if (db == nullptr)
        return rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << query << ": " << sqlite3_errmsg(db);
    // Starts as SQLITE_DONE so that a query that did not compile, whose statement is null, skips
    // the loop and is not reported a second time below.
    int stepped = SQLITE_DONE;
    while (statement != nullptr && (stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        DatabaseRow row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // SQLite converts the value to text, so an integer 42 arrives as "42", and SQL NULL as
            // a null pointer. The text lasts until the next step, hence the copy.
            const unsigned char *text = sqlite3_column_text(statement, i);
            row.push_back(text != nullptr
                              ? std::optional<std::string>(reinterpret_cast<const char *>(text))
                              : std::nullopt);
        }
        rows.push_back(std::move(row));
    }
    if (stepped != SQLITE_DONE)
        ADD_FAILURE() << query << ": " << sqlite3_errmsg(db);
    // The statement goes first, for sqlite3_close() refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool run_sql(const std::filesystem::path &file, const std::string &text)
{
    sqlite3 *db = open_database(file);
    if (db == nullptr)
        return false;
    char *message = nullptr;
    // Runs the statements of `text` in turn and stops at the first that fails; what earlier ones
    // committed stays.
    const bool ran = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ran)
        ADD_FAILURE() << text << ": " << (message != nullptr ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return ran;
}

bool create_database(const ServerProcess &server, const std::string &name, const std::string &profile,
                     const std::string &dba)
{
    // A second dbserver process makes the database in the data directory of `server`, so it
    // appears beside the databases that server uses.
    std::vector<std::string> arguments = {"--data", server.data_directory().string(), "--init-database", name,
                                          "--catalog-profile", profile};
    if (!dba.empty())
        arguments.insert(arguments.end(), {"--dba", dba});
    const ProgramResult made = run_dbserver(arguments);
    if (made.status != 0)
        ADD_FAILURE() << "dbserver --init-database " << name << " exited " << made.status << ": " << made.errors;
    return made.status == 0;
}

}  // namespace dbserver_testing

// The servers, the clients and the measuring of the server benchmarks'
// cases (setting.h).
#include "setting.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "alternation.h"
#include "child_process.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr const char *kPostgresBin = "/usr/lib/postgresql/15/bin";
constexpr long kDefaultRows = 100000;

// Carries a failed case to the exit status, because SkipWithError marks just the benchmark as
// failed.
bool run_failed = false;

std::string program_path(const char *name) { return std::string(CLIENT_PROGRAMS) + "/" + name; }

// The name goes into the shell's command line as it stands, so it has to be a plain program name.
// The shell's "command -v" ends with status 0 when it finds one.
bool on_path(const std::string &program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A directory made for the run and removed with the object.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const char *pattern)
    {
        // mkdtemp replaces the six X's in place, so the pattern must be in a writable string:
        // "zrbench" might become /tmp/zrbenchAb12Cd.
        std::string name = std::string("/tmp/") + pattern + "XXXXXX";
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a directory under /tmp");
        path_ = name;
    }
    ~ScratchDirectory()
    {
        // The overload with an error code does not throw for a file it cannot remove, as a
        // destructor must not.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the directory while the other object still uses it.
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Runs `arguments` in `directory`, its output into `log`; throws with the
// log's tail when it does not end with status 0.
void must_run(const std::vector<std::string> &arguments, const std::string &directory,
              const std::string &log)
{
    const ChildResult result = run_child(arguments, directory, log);
    if (result.failure.empty() && result.status == 0)
        return;
    // The message names the first argument, which is runuser where PostgresServer::run has put
    // that in front.
    std::string reason = arguments[0] + " failed";
    reason += result.failure.empty() ? " with status " + std::to_string(result.status)
                                     : ": " + result.failure;
    throw std::runtime_error(reason + "\n" + file_tail(log));
}

// The stand-in server with a fresh data directory, listening on a Unix
// socket in `work`, the transport of the PostgreSQL server, or with
// ZR_BENCH_TCP set on a free loopback port.
class StandInServer {
public:
    explicit StandInServer(const std::string &work) : data_(work + "/zr-data")
    {
        fs::create_directory(data_);
        // Port 0 lets the system pick a free port, so the real address is known only from what the
        // server prints.
        const std::string listen = std::getenv("ZR_BENCH_TCP") != nullptr ? "127.0.0.1:0" : work + "/zr.sock";
        const std::string out = work + "/dbserver.out";
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot start dbserver");
        // The child sends its output to files before execl, which keeps the open descriptors; the
        // parent reads the address from the first of them.
        if (pid_ == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen((work + "/dbserver.err").c_str(), "w", stderr);
            ::execl(DBSERVER_PROGRAM, DBSERVER_PROGRAM, "--data", data_.c_str(), "--listen",
                    listen.c_str(), "--trust", "--create-databases", static_cast<char *>(nullptr));
            // Reached only if execl fails. _Exit ends the child without running exit handlers or
            // static destructors inherited from the parent.
            std::_Exit(127);
        }
        // Its first line is "listening on ADDRESS"; 10 seconds for it.
        for (int i = 0; i < 100 && address_.empty(); ++i) {
            // Opened anew on each try, so a line written since the last try is seen. The prefix
            // "listening on " has 13 characters, and the rest of the line is the address.
            std::ifstream in(out);
            std::string line;
            if (std::getline(in, line) && line.rfind("listening on ", 0) == 0)
                address_ = line.substr(13);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (address_.empty())
            throw std::runtime_error("dbserver did not start\n" + file_tail(work + "/dbserver.err"));
    }
    ~StandInServer()
    {
        // Waits for the server to end, so that its data directory is out of use before Setting
        // removes it. The test keeps kill from getting -1, which would signal every process the
        // user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;
    const std::string &address() const { return address_; }

private:
    std::string data_;
    pid_t pid_ = -1;
    std::string address_;
};

// A PostgreSQL 15 server of the run's own, stopped with the object.
class PostgresServer {
public:
    PostgresServer() : socket_("zrpg")
    {
        if (!fs::is_directory(kPostgresBin))
            throw std::runtime_error(std::string("PostgreSQL 15 is missing: ") + kPostgresBin +
                                     " does not exist (tools/install-deps installs postgresql-15)");
        as_postgres_ = ::geteuid() == 0;
        if (as_postgres_) {
            // The server may not run as root: the postgres user owns its files.
            ::chmod(socket_.path().c_str(), 0755);
            // initdb runs as postgres and creates its data directory in here, so the owner has to
            // change before the first command.
            if (std::system(("chown postgres " + socket_.path()).c_str()) != 0)
                throw std::runtime_error("cannot give " + socket_.path() + " to the postgres user");
        }
        data_ = socket_.path() + "/data";
        log_ = socket_.path() + "/log";
        // "trust" lets clients connect without a password, and conninfo gives none. The superuser
        // made here is the user that conninfo names.
        run({std::string(kPostgresBin) + "/initdb", "-D", data_, "-A", "trust", "-U", "postgres"});
        // -w waits until the server accepts connections, so the clients can connect as soon as the
        // constructor returns. The empty listen_addresses turns TCP off, and -k puts the socket in
        // the directory that conninfo gives as host.
        run({std::string(kPostgresBin) + "/pg_ctl", "-D", data_, "-l", log_, "-w", "-o",
             "-c listen_addresses='' -k " + socket_.path(), "start"});
        started_ = true;
    }
    ~PostgresServer()
    {
        if (started_) {
            try {
                // An immediate stop skips the shutdown checkpoint; the data directory is deleted
                // right afterwards. A failure is swallowed, since a destructor must not throw.
                run({std::string(kPostgresBin) + "/pg_ctl", "-D", data_, "-m", "immediate", "-w",
                     "stop"});
            } catch (const std::exception &) {
            }
        }
    }
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;
    std::string conninfo() const { return "host=" + socket_.path() + " user=postgres dbname=postgres"; }

private:
    void run(std::vector<std::string> arguments) const
    {
        // "--" ends runuser's own options, so that -D and the others reach the PostgreSQL program.
        if (as_postgres_)
            arguments.insert(arguments.begin(), {"runuser", "-u", "postgres", "--"});
        must_run(arguments, socket_.path(), socket_.path() + "/command.log");
    }

    // As a member it is destroyed after the destructor's body, so the server is stopped before its
    // files are removed.
    ScratchDirectory socket_;   // short: a socket path has at most 107 bytes
    std::string data_;
    std::string log_;
    bool as_postgres_ = false;
    bool started_ = false;
};

// What a client printed: "rows R seconds S checksum X".
struct ClientReport {
    long rows = 0;
    double seconds = 0;
    double checksum = 0;
};

ClientReport read_report(const std::string &log)
{
    std::ifstream in(log);
    // Passes over other lines in the log and takes the first with the right three labels and three
    // numbers, such as "rows 2000 seconds 0.250000 checksum 3500.0".
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string rows, seconds, checksum;
        ClientReport report;
        if (words >> rows >> report.rows >> seconds >> report.seconds >> checksum >>
                report.checksum &&
            rows == "rows" && seconds == "seconds" && checksum == "checksum")
            return report;
    }
    throw std::runtime_error("no report in " + log + "\n" + file_tail(log));
}

// A client's system calls under strace: the calls of each system call,
// and their total under "total".
using CallCounts = std::map<std::string, double>;

// The receive calls among them (libpq and the communication library both
// receive through recv, that is recvfrom).
double receives(const CallCounts &calls)
{
    // A call missing from strace's table counts as 0. read also covers reads of files, but
    // system_calls has already taken off those of the connect run.
    double count = 0;
    for (const char *name : {"recvfrom", "recvmsg", "read"})
        if (const auto found = calls.find(name); found != calls.end())
            count += found->second;
    return count;
}

// Everything a run needs, made before the first benchmark.
class Setting {
public:
    Setting() : work_("zrbench")
    {
        // Checked before a server is started. Text that is not a number becomes 0 in table_rows
        // and is refused here.
        rows_ = table_rows();
        if (rows_ <= 0)
            throw std::runtime_error("ZR_BENCH_ROWS must be a positive number");
        postgres_.emplace();
        // Both servers have to be up before the environment is set, because it passes their
        // addresses to the clients, which inherit it. A ZR_TIMEZONE_NAME already set is kept.
        stand_in_.emplace(work_.path());
        ::setenv("ZR_DBMS_SERVER", stand_in_->address().c_str(), 1);
        ::setenv("ZR_TIMEZONE_NAME", "GMT", 0);
        ::setenv("ZR_BENCH_CONNINFO", postgres_->conninfo().c_str(), 1);
        // Each client fills t in its own server with the same rows and creates the empty s, which
        // the insert cases need.
        for (const char *client : {"zr_client", "pq_client"})
            must_run({program_path(client), "load", std::to_string(rows_)}, work_.path(),
                     work_.path() + "/load.log");
        // A missing tool is no failure: measure_once leaves out its counters and says so.
        valgrind_ = on_path("valgrind");
        strace_ = on_path("strace");
    }

    bool valgrind() const { return valgrind_; }
    bool strace() const { return strace_; }

    // A client run natively.
    ClientReport run(const char *client, const char *what, long count) const
    {
        const std::string log = work_.path() + "/" + client + ".log";
        must_run({program_path(client), what, std::to_string(count)}, work_.path(), log);
        return read_report(log);
    }

    // The instructions of the client's measured part, under callgrind.
    double instructions(const char *client, const char *what, long count) const
    {
        // The client's toggle requests bound what is counted, so connecting and emptying s stay
        // out. Its printed report goes to valgrind.log and is not read.
        const std::string out = work_.path() + "/" + client + ".callgrind";
        must_run({"valgrind", "--tool=callgrind", "--collect-atstart=no",
                  "--callgrind-out-file=" + out, "--log-file=" + out + ".log",
                  program_path(client), what, std::to_string(count)},
                 work_.path(), work_.path() + "/valgrind.log");
        std::ifstream in(out);
        // Callgrind writes the total as "summary: N"; the number starts after those 9 characters.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("summary: ", 0) == 0)
                return std::strtod(line.c_str() + 9, nullptr);
        throw std::runtime_error("no summary in " + out);
    }

    // The client's system calls for its work: a run's under strace, less
    // those of a run that only connects and disconnects.
    CallCounts system_calls(const char *client, const char *what, long count) const
    {
        // The "total" entry is reduced like the others: 2050 calls in the run and 50 in the
        // connect run leave 2000. The first table is read in full before the second run overwrites
        // the same file.
        CallCounts calls = traced_calls(client, what, count);
        for (const auto &[name, base] : traced_calls(client, "connect", 0))
            calls[name] -= base;
        return calls;
    }

private:
    CallCounts traced_calls(const char *client, const char *what, long count) const
    {
        const std::string out = work_.path() + "/" + client + ".strace";
        // -c gives a table of counts in place of a trace, -f follows child processes and threads,
        // and -o keeps the table apart from the client's output.
        must_run({"strace", "-c", "-f", "-o", out, program_path(client), what, std::to_string(count)},
                 work_.path(), work_.path() + "/strace.log");
        std::ifstream in(out);
        CallCounts calls;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            // The errors column is blank for calls without errors, so a row has five or six
            // fields: the count is always the fourth, the name the last. The heading and the
            // dashed lines fail the test for a number in the first field.
            std::vector<std::string> fields;
            for (std::string word; words >> word;)
                fields.push_back(word);
            // % time, seconds, usecs/call, calls, [errors,] syscall
            if (fields.size() >= 5 && fields[0].find_first_not_of("0123456789.") == std::string::npos)
                calls[fields.back()] = std::strtod(fields[3].c_str(), nullptr);
        }
        // measure_once reads "total" with at(), which relies on this check.
        if (calls.count("total") == 0)
            throw std::runtime_error("no total in " + out);
        return calls;
    }

    ScratchDirectory work_;
    long rows_ = 0;
    // Optional, so that the constructor can check the row count before it starts either server.
    std::optional<PostgresServer> postgres_;
    std::optional<StandInServer> stand_in_;
    bool valgrind_ = false;
    bool strace_ = false;
};

// Null until run_server_benchmarks has built the object; run_case and measure_once need it set.
Setting *setting = nullptr;

// The flag is a static of the caller, one for each tool, so a notice appears once per process and
// not once per case.
void note_once(bool &noted, const char *text)
{
    if (!noted)
        std::cerr << text << "\n";
    noted = true;
}

// The counters measured once per case: instructions, system calls and
// receives per unit of work of each client, and the instructions' ratio.
void measure_once(benchmark::State &state, const ServerCase &c, double units)
{
    static bool no_valgrind = false, no_strace = false;
    const std::string per = std::string("_per_") + c.unit;
    if (setting->valgrind()) {
        // Units are what the client reported, because the case's count can be 0 or a batch size.
        // 200,000,000 instructions over 100,000 rows give 2000 per row.
        const double zr = setting->instructions("zr_client", c.what, c.count) / units;
        const double pq = setting->instructions("pq_client", c.what, c.count) / units;
        state.counters["zr_instructions" + per] = zr;
        state.counters["pq_instructions" + per] = pq;
        state.counters["instructions_zr_over_pq"] = zr / pq;
    } else {
        note_once(no_valgrind, "valgrind is missing: no instruction counts");
    }
    if (setting->strace()) {
        // Many rows share one call, so row cases are scaled up: 200 calls for 100,000 rows show as
        // 2 per 1000 rows, not 0.002.
        const bool rows = std::string(c.unit) == "row";
        const double scale = rows ? 1000 : 1;
        const std::string name = rows ? "_per_1000_rows" : per;
        for (const char *client : {"zr", "pq"}) {
            const CallCounts calls =
                setting->system_calls((std::string(client) + "_client").c_str(), c.what, c.count);
            state.counters[std::string(client) + "_syscalls" + name] =
                calls.at("total") / units * scale;
            state.counters[std::string(client) + "_receives" + name] = receives(calls) / units * scale;
        }
    } else {
        note_once(no_strace, "strace is missing: no system call counts");
    }
}

}  // namespace

long table_rows()
{
    const char *rows = std::getenv("ZR_BENCH_ROWS");
    return rows != nullptr ? std::strtol(rows, nullptr, 10) : kDefaultRows;
}

void run_case(benchmark::State &state, const ServerCase &c)
{
    try {
        Alternation sides;
        double units = 0;
        for (auto _ : state) {
            const ClientReport zr = setting->run("zr_client", c.what, c.count);
            const ClientReport pq = setting->run("pq_client", c.what, c.count);
            // The checksums can be compared exactly, as both were read back from text with one
            // decimal.
            if (zr.rows != pq.rows || zr.checksum != pq.checksum)
                throw std::runtime_error("the clients did different work: " + std::to_string(zr.rows) +
                                         " and " + std::to_string(pq.rows) + " " + c.unit + "s");
            // The seconds are those the clients measured themselves, so starting the process and
            // the first connect are left out.
            sides.add(zr.seconds, pq.seconds);
            units = static_cast<double>(zr.rows);
        }
        const std::string rate = std::string("_") + c.unit + "s_per_s";
        sides.report(state, units, "zr" + rate, "pq" + rate, "rate_zr_over_pq");
        // Runs after the timed loop, so the slow runs under valgrind and strace do not enter the
        // times.
        measure_once(state, c, units);
    } catch (const std::exception &error) {
        // Ends this case alone; the remaining benchmarks still run.
        state.SkipWithError(error.what());
        run_failed = true;
    }
}

int run_server_benchmarks(const char *name, int argc, char **argv)
{
    // Takes the library's own flags out of argv; what is left over is reported as unrecognized,
    // before any server is started.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        // Static, so the servers live until the program exits, when its destructor stops them and
        // removes their directories. An exception from its constructor is caught below.
        static Setting made;
        setting = &made;
    } catch (const std::exception &error) {
        std::cerr << name << ": " << error.what() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return run_failed ? 1 : 0;
}

}  // namespace bench

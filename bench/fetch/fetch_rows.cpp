// Fetching rows through this system's run time against libpq, on the same
// table in two servers of the benchmark's own: dbserver and a PostgreSQL 15
// server (initdb into a temporary directory, no TCP, its socket in a short
// directory under /tmp; as root it runs as the postgres user). Both get t
// (a integer not null, b varchar(30), c float) with ZR_BENCH_ROWS rows
// (100,000 by default). Two client programs read them, fetch_zr through the
// calls translated code makes and fetch_pq through libpq; each run's figures
// are the child's own (its loop's wall time, printed) and, measured once,
// its instructions in the loop under callgrind and its system calls under
// strace. The retrieve loop reads every row, and so do the two cursor cases
// (a read-only cursor loading rows ahead, a libpq cursor FETCHing FORWARD as
// many); the singleton case runs up to 2,000 singleton SELECTs by key. Counters give each client's figures and
// the ratio of this system's over libpq's.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kPostgresBin = "/usr/lib/postgresql/15/bin";
constexpr long kDefaultRows = 100000;
constexpr long kSingletons = 2000;

bool run_failed = false;

std::string program_path(const char *name) { return std::string(FETCH_PROGRAMS) + "/" + name; }

bool on_path(const std::string &program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A directory made for the run and removed with the object.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const char *pattern)
    {
        std::string name = std::string("/tmp/") + pattern + "XXXXXX";
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a directory under /tmp");
        path_ = name;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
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
    const bench::ChildResult result = bench::run_child(arguments, directory, log);
    if (result.failure.empty() && result.status == 0)
        return;
    std::string reason = arguments[0] + " failed";
    reason += result.failure.empty() ? " with status " + std::to_string(result.status)
                                     : ": " + result.failure;
    throw std::runtime_error(reason + "\n" + bench::file_tail(log));
}

// The stand-in server on a free loopback port with a fresh data directory.
class StandInServer {
public:
    explicit StandInServer(const std::string &work) : data_(work + "/zr-data")
    {
        fs::create_directory(data_);
        const std::string out = work + "/dbserver.out";
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot start dbserver");
        if (pid_ == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen((work + "/dbserver.err").c_str(), "w", stderr);
            ::execl(DBSERVER_PROGRAM, DBSERVER_PROGRAM, "--data", data_.c_str(), "--listen",
                    "127.0.0.1:0", "--trust", "--create-databases", static_cast<char *>(nullptr));
            std::_Exit(127);
        }
        // Its first line is "listening on ADDRESS"; 10 seconds for it.
        for (int i = 0; i < 100 && address_.empty(); ++i) {
            std::ifstream in(out);
            std::string line;
            if (std::getline(in, line) && line.rfind("listening on ", 0) == 0)
                address_ = line.substr(13);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (address_.empty())
            throw std::runtime_error("dbserver did not start\n" + bench::file_tail(work + "/dbserver.err"));
    }
    ~StandInServer()
    {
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
            if (std::system(("chown postgres " + socket_.path()).c_str()) != 0)
                throw std::runtime_error("cannot give " + socket_.path() + " to the postgres user");
        }
        data_ = socket_.path() + "/data";
        log_ = socket_.path() + "/log";
        run({std::string(kPostgresBin) + "/initdb", "-D", data_, "-A", "trust", "-U", "postgres"});
        run({std::string(kPostgresBin) + "/pg_ctl", "-D", data_, "-l", log_, "-w", "-o",
             "-c listen_addresses='' -k " + socket_.path(), "start"});
        started_ = true;
    }
    ~PostgresServer()
    {
        if (started_) {
            try {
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
        if (as_postgres_)
            arguments.insert(arguments.begin(), {"runuser", "-u", "postgres", "--"});
        must_run(arguments, socket_.path(), socket_.path() + "/command.log");
    }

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
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string rows, seconds, checksum;
        ClientReport report;
        if (words >> rows >> report.rows >> seconds >> report.seconds >> checksum >>
                report.checksum &&
            rows == "rows" && seconds == "seconds" && checksum == "checksum")
            return report;
    }
    throw std::runtime_error("no report in " + log + "\n" + bench::file_tail(log));
}

// Everything a run needs, made before the first benchmark.
class Setting {
public:
    Setting() : work_("zrfetch")
    {
        const char *rows = std::getenv("ZR_BENCH_ROWS");
        rows_ = rows != nullptr ? std::strtol(rows, nullptr, 10) : kDefaultRows;
        if (rows_ <= 0)
            throw std::runtime_error("ZR_BENCH_ROWS must be a positive number");
        postgres_.emplace();
        stand_in_.emplace(work_.path());
        ::setenv("ZR_DBMS_SERVER", stand_in_->address().c_str(), 1);
        ::setenv("ZR_TIMEZONE_NAME", "GMT", 0);
        ::setenv("ZR_BENCH_CONNINFO", postgres_->conninfo().c_str(), 1);
        for (const char *client : {"fetch_zr", "fetch_pq"})
            must_run({program_path(client), "load", std::to_string(rows_)}, work_.path(),
                     work_.path() + "/load.log");
        valgrind_ = on_path("valgrind");
        strace_ = on_path("strace");
    }

    long rows() const { return rows_; }
    long singletons() const { return std::min(rows_, kSingletons); }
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
        const std::string out = work_.path() + "/" + client + ".callgrind";
        must_run({"valgrind", "--tool=callgrind", "--collect-atstart=no",
                  "--callgrind-out-file=" + out, "--log-file=" + out + ".log",
                  program_path(client), what, std::to_string(count)},
                 work_.path(), work_.path() + "/valgrind.log");
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("summary: ", 0) == 0)
                return std::strtod(line.c_str() + 9, nullptr);
        throw std::runtime_error("no summary in " + out);
    }

    // The client's system calls for its work: a run's under strace, less
    // those of a run that only connects and disconnects.
    double system_calls(const char *client, const char *what, long count) const
    {
        return traced_calls(client, what, count) - traced_calls(client, "connect", 0);
    }

private:
    double traced_calls(const char *client, const char *what, long count) const
    {
        const std::string out = work_.path() + "/" + client + ".strace";
        must_run({"strace", "-c", "-f", "-o", out, program_path(client), what, std::to_string(count)},
                 work_.path(), work_.path() + "/strace.log");
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;)
                fields.push_back(word);
            if (fields.size() >= 5 && fields.back() == "total")
                return std::strtod(fields[3].c_str(), nullptr);
        }
        throw std::runtime_error("no total in " + out);
    }

    ScratchDirectory work_;
    long rows_ = 0;
    std::optional<PostgresServer> postgres_;
    std::optional<StandInServer> stand_in_;
    bool valgrind_ = false;
    bool strace_ = false;
};

Setting *setting = nullptr;

void stop(benchmark::State &state, const std::exception &error)
{
    state.SkipWithError(error.what());
    run_failed = true;
}

void note_once(bool &noted, const char *text)
{
    if (!noted)
        std::cerr << text << "\n";
    noted = true;
}

// The counters measured once per case: instructions and system calls per
// unit of work (a row, a statement) of each client and their ratios.
void measure_once(benchmark::State &state, const char *what, long count, double units,
                  const char *unit)
{
    static bool no_valgrind = false, no_strace = false;
    const std::string per = std::string("_per_") + unit;
    if (setting->valgrind()) {
        const double zr = setting->instructions("fetch_zr", what, count) / units;
        const double pq = setting->instructions("fetch_pq", what, count) / units;
        state.counters["zr_instructions" + per] = zr;
        state.counters["pq_instructions" + per] = pq;
        state.counters["instructions_zr_over_pq"] = zr / pq;
    } else {
        note_once(no_valgrind, "valgrind is missing: no instruction counts");
    }
    if (setting->strace()) {
        const double scale = std::string(unit) == "row" ? 1000 : 1;
        const std::string name = std::string("_syscalls_per_") + (scale == 1000 ? "1000_rows" : unit);
        state.counters["zr" + name] = setting->system_calls("fetch_zr", what, count) / units * scale;
        state.counters["pq" + name] = setting->system_calls("fetch_pq", what, count) / units * scale;
    } else {
        note_once(no_strace, "strace is missing: no system call counts");
    }
}

// Runs both clients natively each iteration; the rates are per second of
// their measured parts.
void run_both(benchmark::State &state, const char *what, long count, const char *unit)
{
    try {
        double zr_seconds = 0, pq_seconds = 0, units = 0;
        for (auto _ : state) {
            const ClientReport zr = setting->run("fetch_zr", what, count);
            const ClientReport pq = setting->run("fetch_pq", what, count);
            if (zr.rows != pq.rows || zr.checksum != pq.checksum)
                throw std::runtime_error("the clients read different rows: " +
                                         std::to_string(zr.rows) + " and " + std::to_string(pq.rows));
            zr_seconds += zr.seconds;
            pq_seconds += pq.seconds;
            units = static_cast<double>(zr.rows);
        }
        const double total = units * static_cast<double>(state.iterations());
        const std::string rate = std::string("_") + unit + "s_per_s";
        state.counters["zr" + rate] = total / zr_seconds;
        state.counters["pq" + rate] = total / pq_seconds;
        state.counters["rate_zr_over_pq"] = pq_seconds / zr_seconds;
        measure_once(state, what, count, units, unit);
    } catch (const std::exception &error) {
        stop(state, error);
    }
}

void BM_RetrieveLoop(benchmark::State &state) { run_both(state, "loop", 0, "row"); }

void BM_SingletonSelect(benchmark::State &state)
{
    run_both(state, "singleton", setting->singletons(), "statement");
}

// A read-only cursor with this system's default rows per load against
// FETCH FORWARD of the same count, then prefetchrows 1000 against FETCH
// FORWARD 1000.
void BM_CursorDefaultRows(benchmark::State &state) { run_both(state, "cursor", 0, "row"); }
void BM_Cursor1000Rows(benchmark::State &state) { run_both(state, "cursor", 1000, "row"); }

BENCHMARK(BM_RetrieveLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorDefaultRows)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cursor1000Rows)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingletonSelect)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        static Setting made;
        setting = &made;
    } catch (const std::exception &error) {
        std::cerr << "fetch_rows: " << error.what() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return run_failed ? 1 : 0;
}

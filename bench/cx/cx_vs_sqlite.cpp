// Compiled expressions against SQLite: the qualification a*b+c > k and the
// expression a*b+c, over the same rows of integers, floats and
// decimal(15,2) values, in row buffers on our side and in an in-memory
// table on SQLite's, the two sides in turn each repetition. Both sides must
// count the same true rows; the counters and the summary give each side's
// rows per second (over the median of its repetitions) and the ratio
// ours / SQLite.
//
// Rows: ZR_BENCH_ROWS or --rows=N (default 1,000,000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/ex.h>

#include "ade.h"
#include "adf.h"
#include "alternation.h"

namespace {

// The values index kKindName and g_data, so the order here and the order of the names must stay
// the same.
enum Kind { kInt, kFloat, kDecimal };
const char *const kKindName[] = {"integer", "float", "decimal"};
// Each value has an 8-byte slot, so the three take 24 of the 32 bytes. An integer fills only the
// first 4 bytes of its slot.
constexpr int kRowBytes = 32;          // a, b, c at 0, 8, 16
// These numbers tie compile() to ours(): an operand carries the number of its base, and ours()
// puts the matching address into excb_bases before it executes.
constexpr int16_t kRowBase = 2;
constexpr int16_t kWorkBase = 3;
constexpr int16_t kOutBase = 5;

int64_t g_rows = 1000000;
// The one session block for compiling and executing. start() must fill it before load() or ours()
// runs.
ADF_CB g_cb;
char g_message[200];

// The rows of one kind in both forms, and the compiled expressions.
struct Data {
    std::vector<unsigned char> rows;
    sqlite3 *db = nullptr;
    // compile() tells ade_bgn_comp that it has 2048 bytes, so neither buffer may be made smaller
    // without changing that figure too.
    std::vector<char> qualification = std::vector<char>(2048);
    std::vector<char> expression = std::vector<char>(2048);
};
Data g_data[3];

// Rates (ours, SQLite's) and counts of true rows by case, for the summary.
std::map<std::string, std::pair<double, double>> g_rates;
// Filled for qualifications only, since an expression has no true rows to compare.
std::map<std::string, std::pair<int64_t, int64_t>> g_counts;

// The handler for the guard in ours(): it deals with no exception itself and passes each one on.
int32_t pass_on(EX_ARGS *) { return EX_RESIGNAL; }

ADE_CX_OPERAND opnd(int32_t length, DB_DT_ID type, int16_t base, int32_t offset, int16_t prec = 0)
{
    return {length, type, base, offset, prec, 0};
}

// Brings up the facility in two steps: adg_startup prepares a block of the size it asks for, then
// adg_init opens the session on it. The block stays allocated for the run because g_cb keeps
// pointing to it.
void start()
{
    const int32_t size = adg_srv_size();
    auto *block = static_cast<ADF_GLOBS *>(std::malloc(static_cast<size_t>(size)));
    if (block == nullptr || adg_startup(block, size, nullptr) != E_DB_OK)
        std::exit(1);
    g_cb.adf_srv_cb = block;
    g_cb.adf_errcb.ad_errmsgp = g_message;
    g_cb.adf_errcb.ad_ebuflen = sizeof g_message;
    g_cb.adf_slang = 1;
    g_cb.adf_c_width = g_cb.adf_t_width = g_cb.adf_i1_width = g_cb.adf_i2_width = -1;
    g_cb.adf_i4_width = g_cb.adf_f4_width = g_cb.adf_f8_width = -1;
    g_cb.adf_f4_prec = g_cb.adf_f8_prec = -1;
    g_cb.adf_qlang = DB_SQL;
    g_cb.adf_exmathopt = ADX_ERR_MATHEX;
    g_cb.adf_maxstring = 4096;
    if (adg_init(&g_cb) != E_DB_OK)
        std::exit(1);
}

// Ends the program on any status but E_DB_OK, so compile() can issue its calls one after another
// without handling errors.
void check(DB_STATUS status, const char *what)
{
    if (status != E_DB_OK) {
        std::fprintf(stderr, "%s: 0x%x\n", what, static_cast<unsigned>(g_cb.adf_errcb.ad_errcode));
        std::exit(1);
    }
}

// Compiles a*b+c, and with `qualify` the comparison with k, into cx; the
// result lies at the work base (qualification) or the output base.
void compile(Kind kind, bool qualify, char *cx)
{
    int32_t bad = 0;
    check(ade_bgn_comp(&g_cb, cx, 2048), "begin");
    // In a qualification the sum is only an intermediate value for the comparison and goes to the
    // work area; in an expression it is the result and goes to the output.
    const int16_t out = qualify ? kWorkBase : kOutBase;
    ADE_CX_OPERAND a, b, c, product, sum, k;
    int16_t mul, add, greater;
    int32_t ik = 100;
    double fk = 100.0;
    unsigned char dk[8];
    DB_DATA_VALUE constant;
    switch (kind) {
    case kInt:
        a = opnd(4, DB_INT_TYPE, kRowBase, 0);
        b = opnd(4, DB_INT_TYPE, kRowBase, 8);
        c = opnd(4, DB_INT_TYPE, kRowBase, 16);
        // The product starts at offset 16 of the work area because a qualification keeps its sum
        // at offset 0, and the widest sum, the decimal one, takes 16 bytes. With less room the two
        // would overlap.
        product = opnd(4, DB_INT_TYPE, kWorkBase, 16);
        sum = opnd(4, DB_INT_TYPE, out, 0);
        mul = 60, add = 50, greater = 30;
        constant = {&ik, 4, DB_INT_TYPE, 0};
        break;
    case kFloat:
        a = opnd(8, DB_FLT_TYPE, kRowBase, 0);
        b = opnd(8, DB_FLT_TYPE, kRowBase, 8);
        c = opnd(8, DB_FLT_TYPE, kRowBase, 16);
        product = opnd(8, DB_FLT_TYPE, kWorkBase, 16);
        sum = opnd(8, DB_FLT_TYPE, out, 0);
        mul = 59, add = 49, greater = 27;
        constant = {&fk, 8, DB_FLT_TYPE, 0};
        break;
    default:
        a = opnd(8, DB_DEC_TYPE, kRowBase, 0, DB_PREC_WORD(15, 2));
        b = opnd(8, DB_DEC_TYPE, kRowBase, 8, DB_PREC_WORD(15, 2));
        c = opnd(8, DB_DEC_TYPE, kRowBase, 16, DB_PREC_WORD(15, 2));
        // The result types lose no digits: (15,2) times (15,2) needs 15+15 = 30 digits with 2+2 =
        // 4 after the point, and the sum gets one more digit for a carry. A packed decimal of 31
        // digits takes 31/2+1 = 16 bytes, one of 15 digits takes 8.
        product = opnd(16, DB_DEC_TYPE, kWorkBase, 16, DB_PREC_WORD(30, 4));
        sum = opnd(16, DB_DEC_TYPE, out, 0, DB_PREC_WORD(31, 4));
        mul = 520, add = 518, greater = 513;
        // The constant has five digits after the point while the sum has four, so the two sides of
        // the comparison differ in scale. No sum can equal it: 100.0000 is below and 100.0001
        // above.
        CVapk("100.00005", '.', 15, 5, dk);
        constant = {dk, 8, DB_DEC_TYPE, DB_PREC_WORD(15, 5)};
        break;
    }
    // The constant goes into the compiled expression, and k comes back as the operand that names
    // it, so this must precede the comparison that uses k.
    if (qualify)
        check(ade_const_gen(&g_cb, cx, &constant, &k), "constant");
    // The result operand comes first, then the two inputs. The multiplication must be generated
    // before the addition, which reads its product.
    ADE_CX_OPERAND m[3] = {product, a, b};
    check(ade_instr_gen(&g_cb, cx, mul, ADE_SMAIN, 3, m, nullptr, &bad), "multiply");
    ADE_CX_OPERAND s[3] = {sum, product, c};
    check(ade_instr_gen(&g_cb, cx, add, ADE_SMAIN, 3, s, nullptr, &bad), "add");
    if (qualify) {
        // The comparison has no result operand; ours() reads its outcome from excb_value.
        ADE_CX_OPERAND g[2] = {sum, k};
        check(ade_instr_gen(&g_cb, cx, greater, ADE_SMAIN, 2, g, nullptr, &bad), "compare");
    }
    int32_t used = 0;
    ade_end_comp(&g_cb, cx, &used);
}

void sql(sqlite3 *db, const char *text)
{
    char *error = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::exit(1);
    }
}

// The values of row i: integers in -50..50 and -100..100; floats and
// decimals with two digits after the point.
void values(int64_t i, int32_t *a, int32_t *b, int32_t *c)
{
    *a = static_cast<int32_t>(i % 101 - 50);
    *b = static_cast<int32_t>((i * 7) % 101 - 50);
    *c = static_cast<int32_t>((i * 13) % 201 - 100);
}

// Fills both sides from the same values(), then compiles both expressions. It needs g_rows settled
// and start() done, and runs once for each kind before any timing.
void load(Kind kind)
{
    Data &d = g_data[kind];
    d.rows.assign(static_cast<size_t>(g_rows) * kRowBytes, 0);
    sqlite3_open(":memory:", &d.db);
    sql(d.db, "CREATE TABLE t(a, b, c)");
    // One transaction holds all the inserts; otherwise SQLite would commit each row by itself.
    sql(d.db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(d.db, "INSERT INTO t VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (int64_t i = 0; i < g_rows; ++i) {
        // Row 0 gives -50, -50, -100. As integers a*b+c is 2500-100 = 2400; as quarters it is
        // 12.5*12.5-25 = 131.25. Both exceed their k, so the row counts as true.
        int32_t v[3];
        values(i, &v[0], &v[1], &v[2]);
        unsigned char *row = d.rows.data() + i * kRowBytes;
        for (int j = 0; j < 3; ++j) {
            switch (kind) {
            case kInt:
                std::memcpy(row + 8 * j, &v[j], 4);
                sqlite3_bind_int(insert, j + 1, v[j]);
                break;
            case kFloat: {
                // Quarters are exact in binary, and so are their products and sums at this size,
                // so rounding cannot make the two sides count different rows.
                const double f = v[j] * 0.25;
                std::memcpy(row + 8 * j, &f, 8);
                sqlite3_bind_double(insert, j + 1, f);
                break;
            }
            default: {
                // v / 4 with two digits after the point.
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", v[j] * 0.25);
                CVapk(text, '.', 15, 2, row + 8 * j);
                // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because the
                // buffer is gone by the time sqlite3_step runs.
                sqlite3_bind_text(insert, j + 1, text, -1, SQLITE_TRANSIENT);
                break;
            }
            }
        }
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it takes new values for the next
        // row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sql(d.db, "COMMIT");
    // The columns have no declared type, so the decimals were stored as text. Casting them here
    // keeps the conversion from text out of the timed queries.
    if (kind == kDecimal)
        sql(d.db, "UPDATE t SET a = CAST(a AS NUMERIC), b = CAST(b AS NUMERIC), c = CAST(c AS NUMERIC)");
    compile(kind, true, d.qualification.data());
    compile(kind, false, d.expression.data());
}

// The clock starts when the object is made, so a Timer belongs after the preparations and directly
// before the work.
struct Timer {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// One pass of MAIN per row; the seconds it took, and the true rows of a
// qualification in `count`.
double ours(Kind kind, bool qualify, int64_t &count)
{
    Data &d = g_data[kind];
    char area[ADE_SZ_EXCB(5)] = {};
    auto *excb = reinterpret_cast<ADE_EXCB *>(area);
    // Large enough for the decimal case: the sum in bytes 0 to 15, the product in bytes 16 to 31.
    // The output needs 16 bytes for the same decimal sum.
    char work[64] = {};
    char output[16] = {};
    char *cx = qualify ? d.qualification.data() : d.expression.data();
    excb->excb_cx = cx;
    excb->excb_seg = ADE_SMAIN;
    excb->excb_nbases = 5;
    // Only the expression writes to the output base, so a qualification names none.
    excb->excb_limited_base = qualify ? -1 : kOutBase;
    excb->excb_bases[0] = cx;
    excb->excb_bases[kWorkBase] = work;
    excb->excb_bases[kOutBase] = output;
    Timer timer;
    count = 0;
    // The guard surrounds the whole loop, so its cost falls once on a pass and not on each row.
    EXguard(pass_on, [&] {
        for (int64_t i = 0; i < g_rows; ++i) {
            // Only the row base moves; the work and output areas are reused, each row overwriting
            // the last one's values.
            excb->excb_bases[kRowBase] = reinterpret_cast<char *>(d.rows.data() + i * kRowBytes);
            excb->excb_size = 16;
            if (ade_execute_cx(&g_cb, excb) != E_DB_OK)
                std::exit(1);
            // Adds 1 for a true row and 0 otherwise. The count means something for a qualification
            // only, and both() drops it for an expression.
            count += excb->excb_value == 1;
        }
    });
    benchmark::DoNotOptimize(output);
    return timer.seconds();
}

// The same over SQLite's table: its statement run to its end once.
double theirs(sqlite3_stmt *stmt, bool qualify, int64_t &count)
{
    double sink = 0;
    Timer timer;
    // Resetting takes the statement back to its start for another repetition but keeps the bound
    // k.
    sqlite3_reset(stmt);
    // A qualification returns a single row holding the count, an expression one row for each row
    // of the table. Summing the latter makes this side fetch every value.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (qualify)
            count = sqlite3_column_int64(stmt, 0);
        else
            sink += sqlite3_column_double(stmt, 0);
    }
    benchmark::DoNotOptimize(sink);
    return timer.seconds();
}

// Both sides in turn each repetition.
void both(benchmark::State &state, Kind kind, bool qualify)
{
    Data &d = g_data[kind];
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(d.db, qualify ? "SELECT count(*) FROM t WHERE a*b+c > ?" : "SELECT a*b+c FROM t",
                       -1, &stmt, nullptr);
    // The same k as in compile() for each kind; if one changes, the other must follow or the
    // counts will differ.
    if (qualify) {
        if (kind == kInt)
            sqlite3_bind_int(stmt, 1, 100);
        else
            sqlite3_bind_double(stmt, 1, kind == kFloat ? 100.0 : 100.00005);
    }
    bench::Alternation sides;
    int64_t our_count = 0, their_count = 0;
    for (auto _ : state) {
        // Our pass gets its own statement so that it ends before SQLite's starts.
        const double our_seconds = ours(kind, qualify, our_count);
        sides.add(our_seconds, theirs(stmt, qualify, their_count));
    }
    sqlite3_finalize(stmt);
    const auto rows = static_cast<double>(g_rows);
    sides.report(state, rows, "ours_rows_per_s", "sqlite_rows_per_s", "ours_over_sqlite");
    const std::string name = std::string(kKindName[kind]) + (qualify ? " qualification" : " expression");
    // Without a repetition there is no median to divide by. The library may call this function
    // more than once for a case, and the last call's figures stand.
    if (!sides.empty())
        g_rates[name] = {rows / sides.ours_median(), rows / sides.peer_median()};
    if (qualify)
        g_counts[name] = {our_count, their_count};
}

}  // namespace

int main(int argc, char **argv)
{
    // The environment is read first, so --rows overrides it. That option is kept out of args
    // because the benchmark library does not know it.
    if (const char *env = std::getenv("ZR_BENCH_ROWS"))
        g_rows = std::atoll(env);
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            g_rows = std::atoll(argv[i] + 7);
        else
            args.push_back(argv[i]);
    }
    // Also catches text that is no number, which atoll reads as 0.
    if (g_rows <= 0)
        g_rows = 1000000;
    // Must come before load(), which compiles with the session block.
    start();
    for (Kind kind : {kInt, kFloat, kDecimal}) {
        load(kind);
        for (bool qualify : {true, false}) {
            const std::string name = std::string(kKindName[kind]) +
                                     (qualify ? "/qualification" : "/expression");
            benchmark::RegisterBenchmark(name.c_str(), both, kind, qualify)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Becomes 1 only when a qualification's counts differ; the rates have no effect on it.
    int status = 0;
    for (Kind kind : {kInt, kFloat, kDecimal}) {
        for (const char *what : {" qualification", " expression"}) {
            // This must spell the key exactly as both() does, with a blank where the registered
            // benchmark name has a slash. A case that was filtered out has no entry and is passed
            // over.
            const std::string name = std::string(kKindName[kind]) + what;
            if (const auto found = g_rates.find(name); found != g_rates.end())
                std::printf("%-24s ours %12.0f rows/s  sqlite %12.0f rows/s  ratio %.2f\n", name.c_str(),
                            found->second.first, found->second.second,
                            found->second.first / found->second.second);
        }
        const std::string q = std::string(kKindName[kind]) + " qualification";
        if (const auto found = g_counts.find(q); found != g_counts.end()) {
            const bool same = found->second.first == found->second.second;
            std::printf("%-24s true rows: ours %lld sqlite %lld %s\n", q.c_str(),
                        static_cast<long long>(found->second.first),
                        static_cast<long long>(found->second.second), same ? "same" : "DIFFERENT");
            if (!same)
                status = 1;
        }
    }
    for (Data &d : g_data)
        sqlite3_close(d.db);
    return status;
}

// A session's DRAL: each statement translated into SQL (dral.h) and run
// as a SQL statement is, under the same rules (the catalog-write
// privilege among them); a range declaration is kept for the association
// once its table is found.
#include "session.h"

#include <dbserver/dbserver.h>

#include <ctime>

#include "catalogs.h"
#include "dral.h"
#include "errors.h"
#include "query.h"

namespace dbserver {

namespace {

// The CPU time of the calling thread, the association's own, in ms.
int64_t thread_cpu_ms()
{
    timespec spent{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent) != 0)
        return 0;
    return static_cast<int64_t>(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
}

}  // namespace

void Session::dral_query(const QueryData &data)
{
    Statement given;
    ErrorElement error;
    if (!build_statement(data, given, error)) {
        answer({error});
        return;
    }
    DralContext context;
    context.ranges = &ranges_;
    context.user = user_;
    context.now = catalog_date_now();
    context.elapsed_seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began_).count();
    context.cpu_ms = thread_cpu_ms();
    DralStatement translated;
    if (!translate_dral(given, context, translated, error)) {
        answer({error});
        return;
    }
    if (translated.kind == DralStatement::Kind::range) {
        Statement probe;
        probe.text = "SELECT 1 FROM \"" + translated.table + "\" WHERE 0";
        if (!database_->check(probe, error)) {
            answer({make_error(DBS_ERR_NO_RANGE_TABLE, "the table " + translated.table + " of the range " +
                                                            translated.variable + " does not exist")});
            return;
        }
        ranges_[translated.variable] = translated.table;
        answer({});
        return;
    }
    connection_.note([&] { return "  as SQL: " + translated.sql.text; });
    run_statement(translated.sql, data.modifier);
}

}  // namespace dbserver

// Front-end transactions: tools run with autocommit on between operations
// and bracket the statements that must go together with autocommit off,
// then commit or roll back. Nested helpers use labelled transactions, of
// which only the outermost acts. Savepoints give a partial rollback where
// the server has them and a whole transaction where it has not. The
// catalog-write privilege is switched on and off around writes to system
// catalogs. The state lives in the session record.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_items.h"
#include "fe_names.h"

namespace {

// The label of the last labelled begin; the first label handed out is
// 1002.
int32_t label_counter = 1001;
// Set: every front-end begin commits what is open first.
int32_t force_commit = 0;

constexpr int32_t kDeadlocks[] = {4700, 4706, 49900};

// A savepoint statement ("SAVEPOINT ", "ROLLBACK WORK TO ") and its name,
// built in stmt_buffer and executed at once.
int32_t savepoint_statement(const char *words, const char *name)
{
    std::snprintf(stmt_buffer, sizeof stmt_buffer, "%s%s", words, name);
    ZRsqInit(nullptr);
    ZRsqExImmed(stmt_buffer);
    ZRsyncup(nullptr, 0);
    return fe::catalog::error_number();
}

// A savepoint name as the rollback sends it: one regular or delimited
// name that fits the statement buffer. False for any other text.
bool savepoint_name(const char *name, std::string &written)
{
    return fe::catalog::checked_name(name, written) &&
           std::strlen("ROLLBACK WORK TO ") + written.size() < UI_STATEMENT_BUFFER_SIZE;
}

// A transaction begun where a savepoint was asked for.
int32_t begin_instead(UI_DBDATA &record)
{
    ZRUIbeginXaction();
    record.ui_savepoint = 0;
    return 1;
}

bool common_sql_only() { return ZRUIdml() == UI_DML_COMMON_SQL; }

void catalog_write(int32_t on)
{
    if (!fe::run_time_loaded() || (common_sql_only() && ZRUIdcd_dist() == 0))
        return;
    ZRsqInit(nullptr);
    ZRlq_Protect(on);
    if (fe::catalog::error_number() == 0)
        ZRUIdbdata()->ui_catalog_write = on;
}

}  // namespace

extern "C" {

int32_t ZRUIautocommit(int32_t on)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    fe::catalog::send(on != 0 ? "set AUTOCOMMIT on" : "set AUTOCOMMIT OFF");
    ZRUIdbdata()->ui_in_transaction = on != 0 ? 0 : 1;
    return fe::catalog::error_number();
}

int32_t ZRUIfxcForceXactCommit(int32_t flag)
{
    const int32_t before = force_commit;
    force_commit = flag;
    return before;
}

int32_t ZRUIbeginXaction(void)
{
    if (ZRUIdbdata()->ui_label != 0)
        return 0;
    if (force_commit != 0 && fe::run_time_loaded())
        fe::catalog::commit();
    return ZRUIautocommit(0);
}

int32_t ZRUIendXaction(void)
{
    if (ZRUIdbdata()->ui_label != 0)
        return 0;
    if (fe::run_time_loaded())
        fe::catalog::commit();
    return ZRUIautocommit(1);
}

int32_t ZRUIabortXaction(void)
{
    if (fe::run_time_loaded())
        fe::catalog::roll_back();
    UI_DBDATA &record = *ZRUIdbdata();
    if (record.ui_label != 0) {
        record.ui_abort_marked = 1;
        return 0;
    }
    return ZRUIautocommit(1);
}

int32_t ZRUIinXaction(void) { return ZRUIdbdata()->ui_in_transaction; }

int32_t ZRUIlxbLabelXactBegin(int32_t *label)
{
    const int32_t mine = ++label_counter;
    if (label != nullptr)
        *label = mine;
    UI_DBDATA &record = *ZRUIdbdata();
    if (record.ui_label != 0)
        return 0;
    const int32_t result = ZRUIbeginXaction();
    if (result == 0) {
        record.ui_label = mine;
        record.ui_abort_marked = 0;
    }
    return result;
}

int32_t ZRUIlxeLabelXactEnd(int32_t label)
{
    UI_DBDATA &record = *ZRUIdbdata();
    if (record.ui_label == 0)
        return ZRUIendXaction();
    if (label != record.ui_label)
        return 0;
    record.ui_label = 0;
    return record.ui_abort_marked != 0 ? ZRUIabortXaction() : ZRUIendXaction();
}

int32_t ZRUIdeadlock(int32_t error)
{
    for (const int32_t deadlock : kDeadlocks)
        if (error == deadlock)
            return 1;
    return 0;
}

int32_t FEinMST(void)
{
    if (!fe::run_time_loaded())
        return 0;
    return fe::catalog::inquire_integer(ZR_ITEM_TRANSACTION) != 0 ? 1 : 0;
}

int32_t ZRUIesp_estabSP(char *name, int32_t in_transaction)
{
    UI_DBDATA &record = *ZRUIdbdata();
    if (name == nullptr)
        return begin_instead(record);
    if (common_sql_only())
        return in_transaction != 0 ? 0 : begin_instead(record);
    if (!fe::run_time_loaded())
        return 0;
    std::snprintf(name, UI_SAVEPOINT_NAME_SIZE, "ZR_%d", static_cast<int>(record.ui_savepoint++));
    const ZR_ERROR_FUNCTION before = ZRseterr(no_err);
    int32_t result = 0;
    if (savepoint_statement("SAVEPOINT ", name) != 0 && in_transaction == 0)
        result = begin_instead(record);
    ZRseterr(before);
    return result;
}

void ZRUIcsp_clearSP(int32_t began)
{
    if (began == 0)
        return;
    ZRUIendXaction();
    ZRUIdbdata()->ui_savepoint = 0;
}

void ZRUIasp_abortSP(const char *name, int32_t began, int32_t in_transaction)
{
    if (common_sql_only() && in_transaction == 1)
        return;
    if (began == 0 && name != nullptr) {
        if (!fe::run_time_loaded())
            return;
        std::string written;
        if (!savepoint_name(name, written)) {
            fe::catalog::refuse_name(name);
            return;
        }
        savepoint_statement("ROLLBACK WORK TO ", written.c_str());
        return;
    }
    ZRUIabortXaction();
    ZRUIdbdata()->ui_savepoint = 0;
}

int32_t FEestabsp(char *name) { return ZRUIesp_estabSP(name, 1); }

void FEclearsp(int32_t began) { ZRUIcsp_clearSP(began); }

void FEabortsp(const char *name, int32_t began) { ZRUIasp_abortSP(name, began, 1); }

int32_t no_err(int32_t *) { return 0; }

void zruicw1_CatWriteOn(void) { catalog_write(1); }

void zruicw0_CatWriteOff(void) { catalog_write(0); }

}  // extern "C"

/* Sessions and transactions of the stand-in: one session and one
 * transaction at a time; a transaction keeps a snapshot of the objects that
 * a roll back brings back. */
#include "database.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps one session flag and one optional snapshot in odb::Database, which the Oms and Otl calls
// share. The order is session start, begin, then end or restore: begin copies the object store,
// end drops the copy, and restore or the end of the session moves it back. The odb_ calls ask
// odb::injected for a failure before they read or change that state, so an injected failure leaves
// it as it was.
int32_t begin_transaction(ODB_CB *cb, const char *name)
{
    if (int32_t status = odb::injected(cb, name)) return status;
    odb::Database &db = odb::database();
    if (!db.session_active) return ODB_NO_SESSION;
    if (db.snapshot) return ODB_IN_TRANSACTION;
    // Copies the object store alone; families and classes added during a transaction survive a
    // roll back.
    db.snapshot = db.store;
    return 0;
}

int32_t end_transaction(ODB_CB *cb, const char *name)
{
    if (int32_t status = odb::injected(cb, name)) return status;
    odb::Database &db = odb::database();
    if (!db.snapshot) return ODB_NO_TRANSACTION;
    // Changes were made in the store itself, so committing means no more than giving up the copy.
    db.snapshot.reset();
    return 0;
}

int32_t check_transaction(ODB_CB *cb, const char *name, int32_t *active)
{
    // Tested ahead of the injection, so a call with a null pointer does not count as a use of the
    // name.
    if (active == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, name)) return status;
    *active = odb::database().snapshot ? 1 : 0;
    return 0;
}

}  // namespace

extern "C" int32_t odb_OmsSsSetDefaultSesParm(ODB_CB *cb, ODB_SESPARM *parm)
{
    if (parm == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsSsSetDefaultSesParm")) return status;
    *parm = ODB_SESPARM{{1024, 128, 0, 0, 0, 0, 0, 0}};
    return 0;
}

extern "C" int32_t odb_OmsSsStart(ODB_CB *cb, const ODB_SESPARM *parm)
{
    if (parm == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsSsStart")) return status;
    odb::Database &db = odb::database();
    if (db.session_active) return ODB_IN_SESSION;
    db.session_active = true;
    // Kept past the end of the session, for odbseed_LastSessionParm.
    db.last_parm = *parm;
    return 0;
}

extern "C" int32_t odb_OmsSsCheck(ODB_CB *cb, int32_t *active)
{
    if (active == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsSsCheck")) return status;
    *active = odb::database().session_active ? 1 : 0;
    return 0;
}

extern "C" int32_t odb_OmsSsEnd(ODB_CB *cb)
{
    if (int32_t status = odb::injected(cb, "odb_OmsSsEnd")) return status;
    odb::Database &db = odb::database();
    if (!db.session_active) return ODB_NO_SESSION;
    if (db.snapshot) {
        db.store = std::move(*db.snapshot);
        // Moving the value out leaves the optional filled; without the reset the next begin would
        // answer ODB_IN_TRANSACTION.
        db.snapshot.reset();
    }
    db.session_active = false;
    return 0;
}

// The Oms and Otl forms differ in the name they pass, which lets a test make one fail and not the
// other.
extern "C" int32_t odb_OmsTrBegin(ODB_CB *cb) { return begin_transaction(cb, "odb_OmsTrBegin"); }
extern "C" int32_t odb_OtlTrBegin(ODB_CB *cb) { return begin_transaction(cb, "odb_OtlTrBegin"); }
extern "C" int32_t odb_OmsTrEnd(ODB_CB *cb) { return end_transaction(cb, "odb_OmsTrEnd"); }
extern "C" int32_t odb_OtlTrEnd(ODB_CB *cb) { return end_transaction(cb, "odb_OtlTrEnd"); }

extern "C" int32_t odb_OmsTrCheck(ODB_CB *cb, int32_t *active)
{
    return check_transaction(cb, "odb_OmsTrCheck", active);
}

extern "C" int32_t odb_OtlTrCheck(ODB_CB *cb, int32_t *active)
{
    return check_transaction(cb, "odb_OtlTrCheck", active);
}

extern "C" int32_t odb_OmsTrRestore(ODB_CB *cb)
{
    if (int32_t status = odb::injected(cb, "odb_OmsTrRestore")) return status;
    odb::Database &db = odb::database();
    if (!db.snapshot) return ODB_NO_TRANSACTION;
    // Same steps as in odb_OmsSsEnd, but the session stays active.
    db.store = std::move(*db.snapshot);
    db.snapshot.reset();
    return 0;
}

extern "C" int32_t odb_OmsSsGetSysObGid(ODB_CB *cb, int32_t *gid)
{
    if (gid == nullptr) return ODB_BAD_ARGUMENT;
    if (int32_t status = odb::injected(cb, "odb_OmsSsGetSysObGid")) return status;
    *gid = static_cast<int32_t>(getgid());
    return 0;
}

extern "C" int32_t odb_OmsChGid(ODB_CB *cb, int fd)
{
    if (int32_t status = odb::injected(cb, "odb_OmsChGid")) return status;
    // An owner of -1 tells fchown to leave the owner alone; the group becomes the process's real
    // group, the one odb_OmsSsGetSysObGid reports.
    if (fd < 0 || fchown(fd, static_cast<uid_t>(-1), getgid()) != 0) return ODB_BAD_ARGUMENT;
    return 0;
}

extern "C" void odbseed_LastSessionParm(ODB_SESPARM *parm)
{
    if (parm != nullptr) *parm = odb::database().last_parm;
}

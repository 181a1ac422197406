/* The test seams' setters: the current user and the DBA answer, the wait
 * after a refused password, the digest cost and the access-control
 * functions. */
#include "seams.h"

#include "security.h"

extern "C" void odb_ScTestSetUser(const ODB_OID *user, int32_t dba)
{
    sc::seams().user = user == nullptr ? sc::null_oid : *user;
    sc::seams().dba = dba;
}

extern "C" void odb_ScTestSetSleep(void (*sleep)(uint32_t))
{
    sc::seams().sleep = sleep;
}

extern "C" void odb_ScTestSetDigestCost(unsigned long cost)
{
    sc::seams().cost = cost;
}

extern "C" void odb_ScTestSetSecurityFunctions(WZ_LOGINCHECK login, WZ_SSFCHECK ssf)
{
    sc::seams().login = login;
    sc::seams().ssf = ssf;
}

extern "C" void odb_ScTestReset(void)
{
    sc::seams() = sc::Seams{};
}

/* A seeded security catalog for the security library's tests: the
 * families "securityCF" and "systemCF", a user family "myCF" with a class
 * "Person", cheap password digests and a recorded wait instead of a sleep. */
#ifndef ODB_SECURITY_TESTS_SECURITY_FIXTURE_H
#define ODB_SECURITY_TESTS_SECURITY_FIXTURE_H

#include <odb_security.h>

#include "seams.h"

#include <odb/datamgr.h>
#include <odb/odbseed.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

/* Prepares the state a security test starts from and offers shorthands for making users, roles and
   family resources and for reading the error log. SetUp first clears the seed and the seams, then
   installs the cheap digest cost and the recording wait, and then seeds the catalog and myCF with
   Person. The wait seam takes a bare function pointer, so the recorded values live in one static
   vector, which SetUp empties for each test. */
inline std::vector<uint32_t> &recorded_sleeps()
{
    static std::vector<uint32_t> sleeps;
    return sleeps;
}

inline void record_sleep(uint32_t milliseconds)
{
    recorded_sleeps().push_back(milliseconds);
}

inline bool same_oid(const ODB_OID &a, const ODB_OID &b)
{
    return a.oid_area == b.oid_area && a.oid_class == b.oid_class && a.oid_inst == b.oid_inst;
}

inline bool is_null_oid(const ODB_OID &oid)
{
    return oid.oid_area == 0 && oid.oid_class == ODB_NULL_OID_CLASS && oid.oid_inst == 0;
}

class SecurityTest : public ::testing::Test {
protected:
    static constexpr int32_t person_class = 300;

    void SetUp() override
    {
        odbseed_Reset();
        odb_ScTestReset();
        odb_ScTestSetDigestCost(1);
        odb_ScTestSetSleep(record_sleep);
        recorded_sleeps().clear();
        ASSERT_EQ(odbseed_AddSecurityCatalog(), 0);
        ASSERT_EQ(odbseed_AddFamily(10, "myCF", ODB_CF_KIND_USER, ""), 0);
        ASSERT_EQ(odbseed_AddClass("myCF", person_class, "Person", ODB_CL_DEFINED, 2), 0);
    }

    /* Only the security trace flag is lowered here; a test that raises other entries of Dtrc has
       to lower them itself. */
    void TearDown() override
    {
        odbseed_Reset();
        odb_ScTestReset();
        Dtrc[ODB_TRACE_SECURITY] = 0;
        odb_TraceClear();
    }

    ODB_OID user(const char *name, const char *password = "secret")
    {
        ODB_OID oid{};
        EXPECT_EQ(odbseed_AddUser(name, password, &oid), 0);
        return oid;
    }

    ODB_OID role(const char *name)
    {
        ODB_OID oid{};
        EXPECT_EQ(odbseed_AddRole(name, &oid), 0);
        return oid;
    }

    /* The CFResource of a family made by the hook. */
    ODB_OID family(const char *name)
    {
        /* EXPECT is needed in helpers that return a value, since a failing ASSERT does a plain
           return and compiles only in void functions. */
        EXPECT_EQ(odb_ScNewCF(name), 0);
        ODB_OID oid{};
        EXPECT_EQ(odb_ScFindCF(name, &oid), 0);
        return oid;
    }

    /* Area 10 is the number SetUp gives myCF, so the default is {10, 300, 0}. */
    ODB_OID class_oid(int32_t number = person_class) const { return ODB_OID{10, static_cast<uint16_t>(number), 0}; }

    /* The security errors recorded so far. */
    std::vector<ODB_LOGENTRY> security_errors() const
    {
        std::vector<ODB_LOGENTRY> found;
        for (int32_t i = 0; i < odbseed_LogCount(); ++i)
            if (odbseed_LogEntry(i)->le_source == ODB_LOG_SECURITY) found.push_back(*odbseed_LogEntry(i));
        return found;
    }

    int32_t internal_errors() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < odbseed_LogCount(); ++i) count += odbseed_LogEntry(i)->le_source == ODB_LOG_INTERNAL;
        return count;
    }
};

#endif

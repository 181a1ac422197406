/* The security catalog through its C interface: seeds a family, a user
 * with a role, a second user and a DBA, grants age.refer on the family to
 * the role, and prints the answers of the family check for both users, of
 * the DBA test and of a password change and validation. */
#include <odb_security.h>

#include "seams.h"

#include <odb/odbseed.h>

#include <stdio.h>

static int failed(const char *what, int32_t status)
{
    fprintf(stderr, "%s failed: 0x%x\n", what, (unsigned)status);
    return 1;
}

int main(void)
{
    ODB_OID ann, bob, root, clerks, family;
    int32_t status;
    SC_GRANTCOUNT count;

    odb_ScTestSetDigestCost(1);
    if ((status = odbseed_AddSecurityCatalog()) != 0) return failed("the catalog", status);
    if ((status = odbseed_AddFamily(10, "myCF", ODB_CF_KIND_USER, "")) != 0) return failed("the family", status);
    if ((status = odbseed_AddSysClassOperation("FamilyManager", "age.refer", SC_INSTANCE_PROPERTY)) != 0)
        return failed("the operation", status);
    if ((status = odbseed_AddUser("ann", "first words", &ann)) != 0 || (status = odbseed_AddUser("bob", "pw", &bob)) != 0 ||
        (status = odbseed_AddDbaUser("root", "pw", 1, &root)) != 0 || (status = odbseed_AddRole("clerks", &clerks)) != 0 ||
        (status = odbseed_GiveRole(&ann, &clerks)) != 0)
        return failed("the users", status);

    if ((status = odb_ScNewCF("myCF")) != 0 || (status = odb_ScFindCF("myCF", &family)) != 0)
        return failed("the family resource", status);
    status = odb_ScAddPrivilege(NULL, &family, "clerks", "age.refer", SC_INSTANCE_PROPERTY, 1, &count);
    printf("grant age.refer to clerks: 0x%x, %d made\n", (unsigned)status, count.gc_count);

    odb_ScTestSetUser(&ann, 0);
    printf("check age.refer for ann: 0x%x\n", (unsigned)odb_ScCheckCFOperation("myCF", "age.refer", SC_INSTANCE_PROPERTY));
    odb_ScTestSetUser(&bob, 0);
    printf("check age.refer for bob: 0x%x\n", (unsigned)odb_ScCheckCFOperation("myCF", "age.refer", SC_INSTANCE_PROPERTY));
    printf("root is a DBA: %d\n", odb_ScIsDbaUser(&root));
    printf("change the password of ann: 0x%x\n", (unsigned)odb_ScChangeUserPassword(&ann, "first words", "second words"));
    printf("validate the new password: 0x%x\n", (unsigned)odb_ScValidateUserPassword(&ann, "second words"));
    return 0;
}

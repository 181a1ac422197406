// The method routines by the names a method catalog gives them: the
// routines of the kernel's classes, of class Class and of the application
// component classes, for a method whose procedure the program's procedure
// table does not give.
#include <cstring>

#include "catalog/objects/objects.h"
#include "fe_appcatalog.h"

namespace {

// Supplies a routine address for a method record. resolve_procedure asks Mproc by method id first
// and, on null, hands the record's procname to procedure_named, which scans a constant table of
// name and address pairs. That scan needs no setup and keeps no state between calls. A null result
// means that neither source knows the method, so the caller has to test for it.
struct NamedProcedure {
    const char *name;
    OO_PROC procedure;
};

#define OO_NAMED(routine) {#routine, routine}

// OO_NAMED makes the string from the routine's own identifier, so an entry's name cannot drift
// from the function it points to. Renaming a routine therefore changes its lookup name too, and a
// procname with the old spelling no longer matches. The order of entries has no effect on the
// result. zrobConfirmName is absent because zrooInteractive stores it in its method directly.
const NamedProcedure kProcedures[] = {
    OO_NAMED(Cdestroy),
    OO_NAMED(Cfetch),
    OO_NAMED(CnameOk),
    OO_NAMED(Crename),
    OO_NAMED(CsubClass),
    OO_NAMED(ENdecode),
    OO_NAMED(ENdestroy),
    OO_NAMED(ENfetch),
    OO_NAMED(ENflush),
    OO_NAMED(ENinit),
    OO_NAMED(ENreadfile),
    OO_NAMED(ENwritefile),
    OO_NAMED(Minit),
    OO_NAMED(MinitDb),
    OO_NAMED(OBclass),
    OO_NAMED(OBcopy),
    OO_NAMED(OBcopyId),
    OO_NAMED(OBdestroy),
    OO_NAMED(OBedit),
    OO_NAMED(OBencode),
    OO_NAMED(OBinit),
    OO_NAMED(OBisEmpty),
    OO_NAMED(OBisNil),
    OO_NAMED(OBmarkChange),
    OO_NAMED(OBname),
    OO_NAMED(OBnoMethod),
    OO_NAMED(OBprint),
    OO_NAMED(OBrename),
    OO_NAMED(OBsetPermit),
    OO_NAMED(OBsetRefNull),
    OO_NAMED(OBsubResp),
    OO_NAMED(OBtime),
    OO_NAMED(REinit),
    OO_NAMED(REinitDb),
    OO_NAMED(ZRflushAll),
    OO_NAMED(fetch0),
    OO_NAMED(fetchAll),
    OO_NAMED(fetchAt),
    OO_NAMED(fetchDb),
    OO_NAMED(flush0),
    OO_NAMED(flushAt),
    OO_NAMED(zroCOalloc),
    OO_NAMED(zroCOat),
    OO_NAMED(zroCOcurrentName),
    OO_NAMED(zroCOdo),
    OO_NAMED(zroCOfirst),
    OO_NAMED(zroCOinit),
    OO_NAMED(zroCOisEmpty),
    OO_NAMED(zroCOnext),
    OO_NAMED(zroCOpatPut),
    OO_NAMED(zroCOprint),
    OO_NAMED(zroCOxatEnd),
    OO_NAMED(zrobAuthorized),
    OO_NAMED(zrobCheckName),
    OO_NAMED(zrooAlloc),
    OO_NAMED(zrooC0new),
    OO_NAMED(zrooCDbnew),
    OO_NAMED(zrooClook),
    OO_NAMED(zrooCnew),
    OO_NAMED(zrooCperform),
    OO_NAMED(zrooCwithName),
    OO_NAMED(zramAuthorized),
    OO_NAMED(zramCkApplName),
    OO_NAMED(zramCkFrmName),
    OO_NAMED(zramCkGlobalName),
    OO_NAMED(zramCkProcName),
    OO_NAMED(zramCkRattName),
    OO_NAMED(zramDbApplName),
    OO_NAMED(zramDbGlobalName),
    OO_NAMED(zramDbRattName),
    OO_NAMED(zramDbRecordName),
    OO_NAMED(zramDestroy),
};

#undef OO_NAMED

}  // namespace

namespace fe::objects {

OO_PROC resolve_procedure(int32_t method_id, const OO_METHOD &method)
{
    if (OO_PROC procedure = Mproc(method_id); procedure != nullptr)
        return procedure;
    return procedure_named(method.procname);
}

OO_PROC procedure_named(const char *name)
{
    if (name == nullptr)
        return nullptr;
    // The comparison is exact, case included: "OBcopy" finds its entry, while "obcopy" falls
    // through to null.
    for (const NamedProcedure &entry : kProcedures)
        if (std::strcmp(entry.name, name) == 0)
            return entry.procedure;
    return nullptr;
}

}  // namespace fe::objects

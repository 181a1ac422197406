// What the application catalog manager's tests against the stand-in server
// share: fred's tool session on database "db" with the object system and
// the manager's classes started, an application 500 whose components are
// seeded straight into the database file, and the rows read back.
#ifndef FRONT_CATALOG_APPCATALOG_TESTS_SERVER_APPCATALOG_SERVER_FIXTURE_H
#define FRONT_CATALOG_APPCATALOG_TESTS_SERVER_APPCATALOG_SERVER_FIXTURE_H

#include <string>
#include <vector>

#include "catalog/objects/tests/server/object_server_fixture.h"
#include "fe_appcatalog.h"

class AppCatalogServer : public ObjectServer {
protected:
    static constexpr int32_t kAppl = 500;

    void open()
    {
        ObjectServer::open();
        ZROOinit(ZRAMolObjectList());
    }

    // The application's row, or a component's rows in zr_objects and
    // zr_kzpobjects.
    bool seed_application(const std::string &name = "shop")
    {
        return seed_object(kAppl, AM_APPL_CLASS, name, "fred");
    }
    bool seed_component(int32_t id, int32_t class_id, const std::string &name, int32_t flags = 0,
                        const std::string &arg6 = "", int32_t appl = kAppl)
    {
        return seed_object(id, class_id, name) &&
               seed("insert into zr_kzpobjects values ('', '', 0, '', 0, 0, 0, '', '', '', '', '', '" + arg6 +
                    "', " + std::to_string(flags) + ", " + std::to_string(appl) + ", " + std::to_string(id) + ")");
    }
    bool seed_dependency(int32_t id, const std::string &name, int32_t class_id, int32_t deptype,
                         const std::string &link = "", int32_t appl = kAppl)
    {
        return seed("insert into zr_kzpdependencies values ('" + name + "', 'fred', " + std::to_string(class_id) +
                    ", " + std::to_string(deptype) + ", '" + link + "', 0, " + std::to_string(id) + ", " +
                    std::to_string(appl) + ")");
    }

    // A component record of the manager's own, in the object table.
    template <class Record = AM_COMPONENT>
    Record *record(int32_t id, int32_t class_id, const char *name)
    {
        OO_OBJECT *r = zrooMemAlloc(OOpclass(class_id), id, 0, sizeof(Record));
        r->name = zrooStrAlloc(r, name);
        r->flags |= OO_ROW;
        return reinterpret_cast<Record *>(r);
    }

    std::vector<std::string> rows(const std::string &query) { return column("db", query); }

    static intptr_t send_to(int32_t id, const char *selector, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0)
    {
        return OOsnd(id, selector, a1, a2, a3, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
};

#endif

// The object system's catalogs: their definitions and first rows. The
// column "table" of zrclass is quoted here; clients write it bare
// (table_word.h).
#include "object_catalogs.h"

#include <array>

namespace dbserver {

namespace {

constexpr std::array<ObjectCatalog, 5> kObjectCatalogs = {{
    {"zr_id", "CREATE TABLE zr_id (object_id integer NOT NULL)", "INSERT INTO zr_id (object_id) VALUES (10000)"},
    {"zrclass",
     "CREATE TABLE zrclass (id integer NOT NULL, \"table\" char(24) NOT NULL, surrogate char(24) NOT NULL, "
     "super smallint NOT NULL, level integer1 NOT NULL, keepstatus integer1 NOT NULL, hasarray integer1 NOT NULL, "
     "memsize smallint NOT NULL, PRIMARY KEY (id))",
     nullptr},
    {"zrreference",
     "CREATE TABLE zrreference (id integer NOT NULL, master smallint NOT NULL, mdelete integer1 NOT NULL, "
     "moffset smallint NOT NULL, connector varchar(14) NOT NULL, detail smallint NOT NULL, "
     "ddelete integer1 NOT NULL, doffset smallint NOT NULL, PRIMARY KEY (id))",
     nullptr},
    {"zrmethod",
     "CREATE TABLE zrmethod (id integer NOT NULL, mclass smallint NOT NULL, procname varchar(22) NOT NULL, "
     "argcount integer1 NOT NULL, defaultperm integer1 NOT NULL, keepstatus integer1 NOT NULL, "
     "fetchlevel integer1 NOT NULL, classmeth integer1 NOT NULL, PRIMARY KEY (id))",
     nullptr},
    {"zrcollection",
     "CREATE TABLE zrcollection (id integer NOT NULL, size smallint NOT NULL, current smallint NOT NULL, "
     "atend integer1 NOT NULL, PRIMARY KEY (id))",
     nullptr},
}};

}  // namespace

std::span<const ObjectCatalog> object_catalogs() { return kObjectCatalogs; }

}  // namespace dbserver

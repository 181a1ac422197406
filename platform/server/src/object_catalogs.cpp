// The object system's catalogs: their definitions and first rows. The
// column "table" of zrclass is quoted here; clients write it bare
// (table_word.h).
#include "object_catalogs.h"

#include <array>

namespace dbserver {

namespace {

constexpr std::array<ObjectCatalog, 10> kObjectCatalogs = {{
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
    // The kinds of each class: one row for each class it is a kind of.
    {"zrakindof", "CREATE TABLE zrakindof (class integer NOT NULL, akindof integer NOT NULL)", nullptr},
    // The status of objects that keep it, and its history.
    {"_zrcurstat",
     "CREATE TABLE _zrcurstat (id integer NOT NULL, user char(32) NOT NULL, method integer NOT NULL, "
     "date char(25) NOT NULL, revision integer NOT NULL, remarks char(60) NOT NULL)",
     nullptr},
    {"_zrhiststat",
     "CREATE TABLE _zrhiststat (id integer NOT NULL, user char(32) NOT NULL, method integer NOT NULL, "
     "date char(25) NOT NULL, revision integer NOT NULL, remarks char(60) NOT NULL)",
     nullptr},
    // The timings of methods.
    {"zrperform",
     "CREATE TABLE zrperform (stamp char(25) NOT NULL, id integer NOT NULL, class integer NOT NULL, "
     "op char(32) NOT NULL, et integer NOT NULL, cpu integer NOT NULL, dio integer NOT NULL, pf integer NOT NULL)",
     nullptr},
    // The sequences of table columns.
    {"zr_sequence_values",
     "CREATE TABLE zr_sequence_values (sequence_owner char(32) NOT NULL, sequence_table char(32) NOT NULL, "
     "sequence_column char(32) NOT NULL, sequence_value integer NOT NULL)",
     nullptr},
}};

}  // namespace

std::span<const ObjectCatalog> object_catalogs() { return kObjectCatalogs; }

}  // namespace dbserver

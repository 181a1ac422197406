// The catalogs of the front end's object system, made with every database
// and owned by "$tamris": zr_id (the highest object id reserved, 10000 at
// first), the class catalogs zrclass, zrreference, zrmethod and
// zrcollection, the kind-of catalog zrakindof, the status catalogs
// _zrcurstat and _zrhiststat, the method timings zrperform and the column
// sequences zr_sequence_values, made empty.
#ifndef DBSERVER_OBJECT_CATALOGS_H
#define DBSERVER_OBJECT_CATALOGS_H

#include <span>
#include <string_view>

namespace dbserver {

struct ObjectCatalog {
    std::string_view name;
    const char *definition;   // CREATE TABLE, as SQLite takes it
    const char *first_rows;   // an INSERT of the rows it is made with, or null
};

std::span<const ObjectCatalog> object_catalogs();

}  // namespace dbserver

#endif

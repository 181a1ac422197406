// What the units of the application catalog manager share: the repeat
// queries' ids, the statements through the object system's statement
// layer, the session's user and DBA names, and the component lookups the
// graph and the methods both use. Private to libformsrt.
#ifndef FRONT_CATALOG_APPCATALOG_APPCATALOG_H
#define FRONT_CATALOG_APPCATALOG_APPCATALOG_H

#include <cstdint>
#include <string>

#include "catalog/objects/object_statements.h"
#include "fe_appcatalog.h"

namespace fe::appcatalog {

using fe::objects::Ending;
using fe::objects::get_integer;
using fe::objects::get_text;
using fe::objects::integer_value;
using fe::objects::RepeatQuery;
using fe::objects::run_repeat;
using fe::objects::run_sql;
using fe::objects::string_value;

// The session's user and DBA names as the catalogs give them.
const char *user_name();
const char *dba_name();

// The id of the application's component of `name` among the frames,
// procedures, globals and constants; 0 for none.
int32_t global_component(int32_t appl, const char *name, int32_t *class_out = nullptr);

// The name lower-cased and cut to 32 characters.
std::string folded_name(const char *name);

// Remembers the record type whose members were read last, for the
// members' "withName".
void members_read(AM_RECORD_TYPE *record);

// Ends a retrieve loop that may still have rows.
void end_rows(bool more);

}  // namespace fe::appcatalog

#endif

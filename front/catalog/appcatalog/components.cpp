// The methods of the component classes ("authorized", "destroy",
// "withName", "confirmName"), the name checks a proposed name passes, the
// application's component list kept sorted by id, and the lookups of
// components by name that the methods and the graph share.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/appcatalog/appcatalog.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/objects.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "fe_utilities.h"
#include "portlayer/er.h"

namespace fe::appcatalog {

// Answers the catalog methods sent to applications and their components, and keeps an
// application's components in a linked list in ascending id order. A confirmName method checks the
// proposed name, looks for another holder of it and then stores a copy in the object; a withName
// method turns a name into an id, with 0 for none. Adding or removing a component also updates the
// dependency graph while that is active. The two name lists and the last read record type are
// shared state set from outside, so member lookups find nothing until members_read has been
// called.
const char *user_name() { return ZRUIdbdata()->ui_user; }
const char *dba_name() { return ZRUIdbdata()->ui_dba; }

// Cuts to AM_NAME_SIZE characters before lowering the case, and turns null into an empty string.
// zramDbApplName searches for applications by this form of the name.
std::string folded_name(const char *name)
{
    std::string text = name != nullptr ? name : "";
    if (text.size() > AM_NAME_SIZE)
        text.resize(AM_NAME_SIZE);
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Callers pass true when they left the fetch loop before its last row; the query is then broken
// off rather than flushed.
void end_rows(bool more)
{
    if (more)
        ZRbreak();
    else
        ZRflush(nullptr, 0);
}

// Frames, procedures, globals and constants are searched together, so they share one name space.
// Callers take 0 as not found. Record types are not among the classes passed; zramDbRecordName
// looks those up.
int32_t global_component(int32_t appl, const char *name, int32_t *class_out)
{
    int32_t found_class = 0;
    const int32_t id = ZRAMclComponentLookup(appl, name, &found_class, AM_FRAMES, AM_PROC4GL, AM_PROCDB,
                                             AM_PROC3GL, AM_GLOBAL, AM_CONSTANT);
    if (class_out != nullptr)
        *class_out = found_class;
    return id;
}

namespace {

using fe::objects::pointer;
using fe::objects::word;

constexpr RepeatQuery kDeleteApplication{"iamcdel21", 29111, 30417};
constexpr RepeatQuery kDeleteComponent{"iamcdel12", 29112, 8893};

// The chains of the name checks: each entry begins with the name's address.
void *first_names = nullptr;
void *second_names = nullptr;
void *list_word = nullptr;

// Each entry is a pair of pointers, the name and then the next entry. The comparison is
// case-sensitive, and an empty chain matches nothing.
bool in_list(void *head, const char *name)
{
    for (void **entry = static_cast<void **>(head); entry != nullptr; entry = static_cast<void **>(entry[1]))
        if (entry[0] != nullptr && std::strcmp(static_cast<const char *>(entry[0]), name) == 0)
            return true;
    return false;
}

// Asks about the name until the answer is yes or no: true for yes.
bool asked(int32_t prompt, const char *name)
{
    const char *text = ERget(prompt);
    for (;;) {
        char answer[16] = {};
        ZRUIfedata()->fd_prompt(text, 0, 0, answer, static_cast<int32_t>(sizeof answer), 1, name);
        int32_t status = 0;
        const int32_t yes = ZRUGyn(answer, &status);
        if (status == E_UG0004_ANSWER_YES || status == E_UG0005_ANSWER_NO)
            return yes == 1;
        ZRUGerr(status, UG_ERR_ERROR, 0);
    }
}

// The name checks: a built-in function's name or a name of either list
// is taken only when the user says yes.
bool names_pass(const char *name)
{
    // The first test that matches decides alone, so the user gets at most one question: a function
    // name accepted here is not looked for in the lists.
    if (ZRAFckFuncName(name, 0) == 1)
        return asked(AM_PROMPT_FUNCTION_NAME, name);
    if (in_list(first_names, name))
        return asked(AM_PROMPT_FIRST_LIST, name);
    if (in_list(second_names, name))
        return asked(AM_PROMPT_SECOND_LIST, name);
    return true;
}

// Stores a copy of the name as the object's: its id.
intptr_t accept(OO_OBJECT *self, const char *name)
{
    // When there is no memory the old name stays and the id is returned all the same, so the
    // failure shows only in zramStatus.
    if (char *copy = zrooStrAlloc(self, name))
        self->name = copy;
    else
        zramStatus = E_AC0018_NO_TEXT_MEMORY;
    return self->id;
}

// An object without OO_ROW counts as renamed even when the name is equal, so check_by_class looks
// it up before accepting it.
bool renamed(const OO_OBJECT *self, const char *name)
{
    return (self->flags & OO_ROW) == 0 || self->name == nullptr || std::strcmp(self->name, name) != 0;
}

int32_t appl_of(const OO_OBJECT *self)
{
    const auto *c = reinterpret_cast<const AM_COMPONENT *>(self);
    return c->appl != nullptr ? c->appl->header.id : 0;
}

// The component check of frames, procedures, globals and record types.
intptr_t check_component(OO_OBJECT *self, const char *name, intptr_t check_only, int32_t message)
{
    if (!names_pass(name))
        return 0;
    // Check-only ends here, after the prompts but before the lookup, and leaves the object's name
    // alone.
    if (check_only != 0)
        return self->id;
    const int32_t other = global_component(appl_of(self), name);
    if (other != 0 && other != self->id) {
        ZRUGerr(message, UG_ERR_ERROR, 1, name);
        return 0;
    }
    return accept(self, name);
}

// The check of applications and members: a new name that the class's
// "withName" finds for another object is refused with `message`.
intptr_t check_by_class(OO_OBJECT *self, const char *name, int32_t message)
{
    if (renamed(self, name)) {
        // Goes to the class, so applications are searched in the catalog by zramDbApplName and
        // members in last_record by zramDbRattName.
        const int32_t other = static_cast<int32_t>(fe::objects::send(self->class_id, _withName, name));
        if (other != 0 && other != self->id) {
            ZRUGerr(message, UG_ERR_ERROR, 1, name);
            return 0;
        }
    }
    return accept(self, name);
}

// The record type whose members were read last.
AM_RECORD_TYPE *last_record = nullptr;

}  // namespace

// Keeps the pointer without copying, so the record must stay alive until the member checks are
// done or a later call replaces it.
void members_read(AM_RECORD_TYPE *record) { last_record = record; }

}  // namespace fe::appcatalog

using namespace fe::appcatalog;

extern "C" {

int32_t zramStatus = 0;

void **ZRAMfnlFirstNameList(void) { return &first_names; }
void **ZRAMsnlSecondNameList(void) { return &second_names; }
void **ZRAMnlwNameListWord(void) { return &list_word; }

OO_METHOD_ROUTINE(zramAuthorized) { return 1; }

// Drops a component from its application's list and from the graph first, and then deletes from
// zr_objects in a transaction. 1 means the delete went through; 0 covers a null self, a run time
// that is not loaded and a failed statement.
OO_METHOD_ROUTINE(zramDestroy)
{
    if (self == nullptr)
        return 0;
    const bool application = self->class_id == AM_APPL_CLASS;
    if (!application) {
        auto *component = reinterpret_cast<AM_COMPONENT *>(self);
        if (component->appl != nullptr)
            ZRAMcxComponentRemove(component->appl, component);
        else if (AM_ENTITY *e = ZRAMfeFindEntity(self->name, self->class_id))
            ZRAMreRemoveEntity(e);
    }
    if (!fe::run_time_loaded())
        return 0;
    fe::catalog::CatalogWriteScope write;
    ZRUIbeginXaction();
    const int32_t id = self->id;
    if (application)
        run_repeat(kDeleteApplication,
                   {{"delete from zr_objects where object_id in(select object_id from zr_kzpobjects where applid=",
                     integer_value(id)},
                    {")"}},
                   Ending::no_rows);
    else
        run_repeat(kDeleteComponent, {{"delete from zr_objects where object_id=", integer_value(id)}, {""}},
                   Ending::no_rows);
    if (FEinqerr() != 0) {
        ZRUIabortXaction();
        ZRUGerr(E_AC0002_CATALOG_STATEMENT, UG_ERR_ERROR, 0);
        return 0;
    }
    ZRUIendXaction();
    return 1;
}

// withName of applications: a1 the name (self the class).
OO_METHOD_ROUTINE(zramDbApplName)
{
    if (!fe::run_time_loaded())
        return 0;
    const int32_t class_id = self->id;
    const std::string name = folded_name(pointer<const char>(a1));
    run_sql({{"select object_id from zr_objects where object_name=", string_value(name.c_str())},
             {"and object_class=", integer_value(class_id)},
             {""}},
            Ending::singleton);
    int32_t id = 0;
    if (ZRnextget() == 0 || !get_integer(id))
        id = 0;
    ZRsqFlush(nullptr, 0);
    return FEinqerr() != 0 ? 0 : id;
}

// withName of components: a1 the name, a2 flags, a3 the application.
OO_METHOD_ROUTINE(zramDbGlobalName)
{
    return global_component(static_cast<int32_t>(a3), pointer<const char>(a1));
}

OO_METHOD_ROUTINE(zramDbRecordName)
{
    int32_t found = 0;
    return ZRAMclComponentLookup(static_cast<int32_t>(a3), pointer<const char>(a1), &found, self->id, 0, 0, 0, 0,
                                 0);
}

OO_METHOD_ROUTINE(zramDbRattName)
{
    const char *name = pointer<const char>(a1);
    if (last_record == nullptr || name == nullptr)
        return 0;
    for (AM_MEMBER *m = last_record->members; m != nullptr; m = m->next)
        if (m->header.name != nullptr && std::strcmp(m->header.name, name) == 0)
            return m->header.id;
    return 0;
}

// confirmName: a1 the name, a2 not 0 to check only.
OO_METHOD_ROUTINE(zramCkApplName)
{
    // Check-only gives -1 with no test at all, unlike check_component, which still asks its
    // questions and answers the object's id.
    return a2 != 0 ? -1 : check_by_class(self, pointer<const char>(a1), E_AM0020_APPL_NAME_TAKEN);
}

OO_METHOD_ROUTINE(zramCkRattName)
{
    return a2 != 0 ? -1 : check_by_class(self, pointer<const char>(a1), E_AM0028_MEMBER_NAME_TAKEN);
}

OO_METHOD_ROUTINE(zramCkFrmName)
{
    return check_component(self, pointer<const char>(a1), a2, E_AM0021_FRAME_NAME_TAKEN);
}

OO_METHOD_ROUTINE(zramCkProcName)
{
    return check_component(self, pointer<const char>(a1), a2, E_AM0022_PROC_NAME_TAKEN);
}

OO_METHOD_ROUTINE(zramCkGlobalName)
{
    const char *name = pointer<const char>(a1);
    if (name == nullptr)
        return 0;
    // Refuses the prefix in either case, as in ZrCount, even for check-only. name[1] is read only
    // after name[0] matched, so an empty name is not read past its end.
    if (std::tolower(static_cast<unsigned char>(name[0])) == 'z' &&
        std::tolower(static_cast<unsigned char>(name[1])) == 'r') {
        ZRUGerr(E_AM0025_RESERVED_PREFIX, UG_ERR_ERROR, 1, name);
        return 0;
    }
    const bool record = self->class_id == AM_RECORD;
    if (record) {
        AFE_TYPEDESC type{};
        std::strncpy(type.afe_type_text, name, std::min<std::size_t>(23, sizeof type.afe_type_text - 1));
        DB_DATA_VALUE value{};
        // Success leads to the refusal: it means the name would be taken for a datatype.
        if (afe_tychk(FEadfcb(), &type, &value) == E_DB_OK) {
            ZRUGerr(E_AM0026_DATATYPE_NAME, UG_ERR_ERROR, 1, name);
            return 0;
        }
    }
    return check_component(self, name, a2, record ? E_AM0024_RECORD_NAME_TAKEN : E_AM0023_GLOBAL_NAME_TAKEN);
}

void ZRAMcaComponentAdd(AM_APPLICATION *application, AM_COMPONENT *component)
{
    AM_COMPONENT **at = &application->components;
    // Stops at the first id not below the new one: adding 20 to 10, 30 links it between them. The
    // pointer to a pointer makes the head no special case.
    while (*at != nullptr && (*at)->header.id < component->header.id)
        at = &(*at)->next;
    component->next = *at;
    *at = component;
    component->appl = application;
    if (ZRAMgaGraphActive() != 0)
        ZRAMgeGetEntity(component->header.name, component->header.class_id)->component = component;
}

void ZRAMcxComponentRemove(AM_APPLICATION *application, AM_COMPONENT *component)
{
    // A component that is not in the list is still detached and dropped from the graph. Its memory
    // is not freed here.
    for (AM_COMPONENT **at = &application->components; *at != nullptr; at = &(*at)->next)
        if (*at == component) {
            *at = component->next;
            break;
        }
    component->next = nullptr;
    component->appl = nullptr;
    if (ZRAMgaGraphActive() != 0)
        if (AM_ENTITY *e = ZRAMfeFindEntity(component->header.name, component->header.class_id))
            ZRAMreRemoveEntity(e);
}

AM_COMPONENT *ZRAMcfComponentFind(AM_APPLICATION *application, int32_t id)
{
    // The ascending order lets the search give up early: looking for 30 in 10, 20, 40 ends at 40.
    for (AM_COMPONENT *c = application->components; c != nullptr && c->header.id <= id; c = c->next)
        if (c->header.id == id)
            return c;
    return nullptr;
}

void ZRAMcmComponentMove(AM_APPLICATION *application, AM_COMPONENT *component, int32_t id)
{
    for (AM_COMPONENT **at = &application->components; *at != nullptr; at = &(*at)->next)
        if (*at == component) {
            *at = component->next;
            break;
        }
    // Set only after unlinking, since a new id in the old place would break the ascending order
    // that the insertion below and ZRAMcfComponentFind rely on.
    component->header.id = id;
    AM_COMPONENT **at = &application->components;
    while (*at != nullptr && (*at)->header.id < id)
        at = &(*at)->next;
    component->next = *at;
    *at = component;
}

}  // extern "C"

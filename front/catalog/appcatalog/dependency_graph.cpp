// The in-memory dependency graph of one application: an entity per named
// thing (class and name, classes normalised so that forms and form
// references, or the procedure classes, share one name space), relations
// from the dependency rows, kept in a hash table of 255 buckets, and walks
// that visit the relations kind by kind. Entities and relations come 50 at
// a time from the graph's memory tag and go back to free lists.
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/appcatalog/appcatalog.h"
#include "catalog/catalog_statements.h"
#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_errors.h"
#include "fe_hash.h"

namespace fe::appcatalog {
namespace {

// Keeps the relations between an application's named things in memory, so that a change to one can
// mark what depends on it for compiling. ZRAMdrDepRead fills the graph: for a whole application it
// resets it through ZRAMgsGraphSetup, then adds a relation for each dependency row, with entities
// made on first mention. Each relation sits in two doubly linked lists, its source's outgoing and
// its target's incoming, and ZRAMwkWalk follows either as a table of kinds directs. The functions
// share one static graph, and a new setup invalidates the entity and relation pointers handed out
// before.
constexpr int32_t kBuckets = 255;
constexpr int32_t kBlock = 50;

// The free lists hold records that live in the tag's memory, so they must be emptied whenever it
// is freed. counter stamps the entities a recursive walk has seen, and walking guards it, since
// two such walks at once would share one counter.
struct Graph {
    bool active = false;
    int32_t appl = 0;
    FE_TAG tag = 0;
    UG_HTAB *table = nullptr;
    AM_ENTITY *free_entities = nullptr;
    AM_RELATION *free_relations = nullptr;
    bool walking = false;
    int32_t counter = 1;
};
Graph graph;

// The routine-set switch of the dependency reader; nothing sets it.
bool routine_set = false;

// The key is an entity, of which only class and name count. Reducing at every step keeps h below
// size: with 255 buckets, class 2110 starts at 70, and the name "a" then gives (97 + 70 * 128) %
// 255 = 132.
int32_t key_hash(const char *key, int32_t size)
{
    const auto *entity = reinterpret_cast<const AM_ENTITY *>(key);
    uint32_t h = static_cast<uint32_t>(entity->class_id) % static_cast<uint32_t>(size);
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(entity->name); *p != '\0'; ++p)
        h = (*p + h * 128u) % static_cast<uint32_t>(size);
    return static_cast<int32_t>(h);
}

int32_t key_compare(const char *a, const char *b)
{
    const auto *x = reinterpret_cast<const AM_ENTITY *>(a);
    const auto *y = reinterpret_cast<const AM_ENTITY *>(b);
    return x->class_id == y->class_id && std::strcmp(x->name, y->name) == 0 ? 0 : 1;
}

void table_error(const char *) { ZRUGbmaBadMemoryAllocation("zramxGEgetEntity"); }

FE_TAG graph_tag()
{
    if (graph.tag == 0)
        graph.tag = FEgettag();
    return graph.tag;
}

void make_table()
{
    if (graph.table == nullptr && ZRUGhiHtabInit(kBuckets, table_error, key_compare, key_hash, &graph.table) != 0)
        ZRUGbmaBadMemoryAllocation("zramxGEgetEntity");
}


// A cleared record from the free list, which takes a block of 50 from the
// graph's tag when it is empty; `link` is the field that chains free
// records. No memory is the fatal report naming `routine`.
template <class T, class Link>
T *take(T *&free_list, Link T::*link, const char *routine)
{
    if (free_list == nullptr) {
        int32_t status = 0;
        auto *block = static_cast<T *>(FEreqmem(graph_tag(), sizeof(T) * kBlock, 1, &status));
        if (block == nullptr)
            ZRUGbmaBadMemoryAllocation(routine);
        for (int32_t i = 0; i < kBlock; ++i) {
            block[i].*link = free_list;
            free_list = &block[i];
        }
    }
    T *record = free_list;
    // The link is read before the next statement clears the record and the link with it.
    free_list = record->*link;
    *record = T{};
    return record;
}

AM_ENTITY *new_entity() { return take(graph.free_entities, &AM_ENTITY::free_next, "zramxGEgetEntity"); }
AM_RELATION *new_relation() { return take(graph.free_relations, &AM_RELATION::out_next, "get_relation"); }

void unlink_relation(AM_RELATION *r)
{
    AM_ENTITY *s = r->source, *t = r->target;
    (r->out_prev != nullptr ? r->out_prev->out_next : s->out_first) = r->out_next;
    (r->out_next != nullptr ? r->out_next->out_prev : s->out_last) = r->out_prev;
    (r->in_prev != nullptr ? r->in_prev->in_next : t->in_first) = r->in_next;
    (r->in_next != nullptr ? r->in_next->in_prev : t->in_last) = r->in_prev;
    // out_next now chains the free list, so a caller looping over relations must fetch its next
    // one beforehand.
    r->out_next = graph.free_relations;
    graph.free_relations = r;
}

// Cuts to AM_NAME_SIZE and adds the terminator that strncpy leaves out for a longer name. Stored
// names and search keys both pass through here, so an overlong name still finds its entity.
void copy_name(char (&to)[AM_NAME_SIZE + 1], const char *from)
{
    std::strncpy(to, from != nullptr ? from : "", AM_NAME_SIZE);
    to[AM_NAME_SIZE] = '\0';
}

bool is_frame(int32_t normalised) { return normalised >= 2200 && normalised <= 2299; }

int32_t mark(int32_t appl, AM_RELATION *relation, intptr_t bits, intptr_t)
{
    return ZRAMmcMarkCompile(appl, relation, static_cast<int32_t>(bits));
}

int32_t report_cycle(int32_t, AM_RELATION *relation, intptr_t message, intptr_t)
{
    ZRUGerr(static_cast<int32_t>(message), UG_ERR_ERROR, 2, relation->source->name, relation->target->name);
    return 0;
}

// The dependency types the reader leaves out.
struct Excluded {
    int32_t x = -1, y = -1, z = -1;
};

constexpr RepeatQuery kReadAll{"iamdmint1", 29101, 11742};
constexpr RepeatQuery kReadOne{"iamdmint2", 29102, 23817};
constexpr RepeatQuery kReadFlags{"iamdmchk1", 29103, 5521};
constexpr RepeatQuery kDeleteDeps{"iamdpad2", 29104, 17390};

}  // namespace
}  // namespace fe::appcatalog

using namespace fe::appcatalog;

extern "C" {

// Indexed by the kinds of ZRAMrkRelationKind; an entry reads present, direction (1 for incoming),
// routine, argument, recurse. Sources over kinds 2, 3 and 6 are marked. Globals and record types
// that depend on a type (4 and 5) are not marked themselves but walked through, so that their own
// users are marked in turn.
const AM_WALK_ENTRY zramMarkTable[AM_KINDS] = {
    {}, {}, {1, 1, mark, AM_COMPILE_CALL, 0}, {1, 1, mark, AM_COMPILE_TYPE, 0}, {1, 1, nullptr, 0, 1},
    {1, 1, nullptr, 0, 1}, {1, 1, mark, AM_COMPILE_TYPE, 0}, {}, {},
};

const AM_WALK_ENTRY zramCycleTable[AM_KINDS] = {
    {}, {}, {}, {}, {1, 0, report_cycle, E_AM0030_GLOBAL_CYCLE, 0},
    {1, 0, report_cycle, E_AM0031_RECORD_CYCLE, 0}, {}, {}, {},
};

// Classes that map to one value share a name space in the graph: a 3GL and a 4GL procedure named
// alike are one entity. Classes not listed stay as they are.
int32_t ZRAMncNormClass(int32_t class_id)
{
    switch (class_id) {
    case AM_FORM:
    case AM_FORMREF:
        return AM_FORMREF;
    case AM_PROC3GL:
    case AM_PROC4GL:
    case AM_PROCDB:
        return AM_PROCEDURES;
    case AM_GLOBAL:
    case AM_CONSTANT:
        return AM_GLOBAL;
    case AM_FRAME4GL:
    case AM_OLDFRAME:
    case AM_MENU_FRAME:
    case AM_APPEND_FRAME:
    case AM_UPDATE_FRAME:
        return AM_FRAMES;
    default:
        return class_id;
    }
}

// The answer indexes the walk tables, and -1 makes ZRAMwkWalk pass the relation by. A type
// dependency is split by its source's class, because the mark table treats a procedure or frame
// differently from a global or record type.
int32_t ZRAMrkRelationKind(int32_t deptype, int32_t source)
{
    switch (deptype) {
    case AM_DEP_FORM: return 0;
    case AM_DEP_CHILD: return 1;
    case AM_DEP_PROC: return 2;
    case AM_DEP_RECORD: return 3;
    case AM_DEP_FORMREC: return 7;
    case AM_DEP_TABLE: return 8;
    case AM_DEP_TYPE:
        switch (ZRAMncNormClass(source)) {
        case AM_PROCEDURES:
        case AM_FRAMES: return 6;
        case AM_GLOBAL: return 4;
        case AM_RECORD: return 5;
        default: return -1;
        }
    default: return -1;
    }
}

int32_t ZRAMgaGraphActive(void) { return graph.active ? 1 : 0; }

void ZRAMgsGraphSetup(int32_t appl, AM_APPLICATION *application)
{
    // The table is released before the tag's memory, which holds the entities it points to.
    if (graph.table != nullptr) {
        ZRUGhrHtabRelease(graph.table);
        graph.table = nullptr;
    }
    if (graph.tag != 0)
        FEfree(graph.tag);
    // These records lay in the memory just freed; keeping the lists would hand them out again.
    graph.free_entities = nullptr;
    graph.free_relations = nullptr;
    make_table();
    if (application != nullptr)
        for (AM_COMPONENT *c = application->components; c != nullptr; c = c->next)
            ZRAMgeGetEntity(c->header.name, c->header.class_id)->component = c;
    graph.appl = appl;
    graph.active = true;
}

AM_ENTITY *ZRAMfeFindEntity(const char *name, int32_t class_id)
{
    if (graph.table == nullptr)
        return nullptr;
    AM_ENTITY key{};
    key.class_id = ZRAMncNormClass(class_id);
    copy_name(key.name, name);
    void *found = nullptr;
    return ZRUGhfHtabFind(graph.table, reinterpret_cast<const char *>(&key), &found) == 0
               ? static_cast<AM_ENTITY *>(found)
               : nullptr;
}

AM_ENTITY *ZRAMgeGetEntity(const char *name, int32_t class_id)
{
    if (AM_ENTITY *found = ZRAMfeFindEntity(name, class_id))
        return found;
    make_table();
    AM_ENTITY *entity = new_entity();
    // The key handed to the table is the entity's own memory, so class and name must be set before
    // entering and left unchanged until ZRUGhdHtabDel.
    entity->class_id = ZRAMncNormClass(class_id);
    copy_name(entity->name, name);
    if (ZRUGheHtabEnter(graph.table, reinterpret_cast<const char *>(entity), entity) != 0)
        ZRUGbmaBadMemoryAllocation("zramxGEgetEntity");
    return entity;
}

// Appends to both lists, so relations keep the order of the rows; equal ones are not merged.
// same_source reuses the last call's source without a lookup, which is right only while that
// entity still exists. The reader passes 0 for its first row, so it does not pick up a source from
// an earlier graph.
AM_RELATION *ZRAMarAddRelation(const AM_KEY *source, const AM_KEY *target, const AM_RELDATA *data,
                               int32_t same_source)
{
    static AM_ENTITY *last_source = nullptr;
    AM_ENTITY *s = same_source != 0 && last_source != nullptr ? last_source
                                                              : ZRAMgeGetEntity(source->name, source->class_id);
    last_source = s;
    AM_ENTITY *t = ZRAMgeGetEntity(target->name, target->class_id);
    AM_RELATION *r = new_relation();
    r->source = s;
    r->target = t;
    r->out_prev = s->out_last;
    (s->out_last != nullptr ? s->out_last->out_next : s->out_first) = r;
    s->out_last = r;
    r->in_prev = t->in_last;
    (t->in_last != nullptr ? t->in_last->in_next : t->in_first) = r;
    t->in_last = r;
    r->deptype = data->deptype;
    copy_name(r->linkname, data->linkname);
    r->order = data->order;
    r->kind = ZRAMrkRelationKind(data->deptype, s->class_id);
    return r;
}

// Unlinking moves the first pointer on, which ends the loops. With both 0 the incoming relations
// stay, since they come from the rows of other objects.
void ZRAMrrRemoveRelations(AM_ENTITY *entity, int32_t both)
{
    while (entity->out_first != nullptr)
        unlink_relation(entity->out_first);
    if (both != 0)
        while (entity->in_first != nullptr)
            unlink_relation(entity->in_first);
}

void ZRAMreRemoveEntity(AM_ENTITY *entity)
{
    if (entity == nullptr)
        return;
    const int32_t c = entity->class_id;
    // The walk must come before the relations are removed, as it follows the incoming ones to the
    // components to be marked. An entity with no component is removed without marking.
    if (entity->component != nullptr && (c == AM_PROCEDURES || c == AM_GLOBAL || c == AM_RECORD || is_frame(c)))
        ZRAMwkWalk(entity, zramMarkTable, 0, 0);
    ZRAMrrRemoveRelations(entity, 1);
    ZRUGhdHtabDel(graph.table, reinterpret_cast<const char *>(entity));
    entity->free_next = graph.free_entities;
    graph.free_entities = entity;
}

// Visits the relations of the kinds in the table, outgoing ones first, and calls each entry's
// routine. A routine's -1 ends the whole walk at every depth, and -2 keeps it from entering that
// neighbour. The answer is -1 or the last routine result at this depth.
int32_t ZRAMwkWalk(AM_ENTITY *entity, const AM_WALK_ENTRY *table, int32_t depth, intptr_t argument)
{
    bool outgoing = false, incoming = false, recursing = false;
    for (int32_t k = 0; k < AM_KINDS; ++k)
        if (table[k].present != 0) {
            (table[k].direction == 0 ? outgoing : incoming) = true;
            recursing = recursing || table[k].recurse != 0;
        }
    if (recursing) {
        // A new counter value makes the earlier stamps stale at once, so no entity needs clearing.
        // Deeper calls keep the value.
        if (depth == 0) {
            if (graph.walking)
                ZRUGerr(E_AM0032_WALK_IN_WALK, UG_ERR_FATAL, 0);
            graph.walking = true;
            ++graph.counter;
        }
        entity->stamp = graph.counter;
    }
    int32_t result = 0;
    for (int direction = 0; direction < 2; ++direction) {
        if ((direction == 0 && !outgoing) || (direction == 1 && !incoming))
            continue;
        AM_RELATION *r = direction == 0 ? entity->out_first : entity->in_first;
        while (r != nullptr) {
            // Read first, so the routine may unlink r without losing the loop's place.
            AM_RELATION *next = direction == 0 ? r->out_next : r->in_next;
            AM_ENTITY *other = direction == 0 ? r->target : r->source;
            if (r->kind >= 0 && r->kind < AM_KINDS) {
                const AM_WALK_ENTRY &e = table[r->kind];
                // The stamp matters only for recursing kinds and ends cycles: if A leads to B and
                // B back to A, A is already stamped when B is walked, so that relation is skipped
                // and its routine not called.
                if (e.present != 0 && e.direction == direction && (e.recurse == 0 || other->stamp != graph.counter)) {
                    if (e.routine != nullptr)
                        result = e.routine(graph.appl, r, e.argument, argument);
                    if (result == -1) {
                        graph.walking = false;
                        return -1;
                    }
                    if (e.recurse != 0 && result != -2 && ZRAMwkWalk(other, table, depth + 1, argument) == -1)
                        return -1;
                }
            }
            r = next;
        }
    }
    if (depth == 0 && recursing)
        graph.walking = false;
    return result;
}

// Marks the relation's source, the dependent side, in memory and in its catalog row. It answers 0
// in every case, so a walk goes on.
int32_t ZRAMmcMarkCompile(int32_t appl, AM_RELATION *relation, int32_t bits)
{
    AM_ENTITY *source = relation->source;
    AM_COMPONENT *component = source->component;
    int32_t id = 0;
    if (component != nullptr) {
        if ((component->flags & AM_COMPILE) != 0)
            return 0;
        component->flags |= bits | AM_COMPILE;
        id = component->header.id;
    } else {
        id = global_component(appl, source->name);
    }
    if (id == 0 || !fe::run_time_loaded())
        return 0;
    // Opens a transaction only when none is running, so a caller's own is not ended here.
    const bool began = FEinMST() == 0;
    if (began)
        ZRUIbeginXaction();
    run_repeat(kReadFlags,
               {{"select kzp_flags from zr_objects o, zr_kzpobjects a where o.object_id=a.object_id and "
                 "a.object_id=",
                 integer_value(id)},
                {"and a.applid=", integer_value(appl)},
                {""}},
               Ending::singleton);
    int32_t flags = 0;
    bool row = false;
    if (ZRnextget() != 0) {
        row = true;
        if (!get_integer(flags))
            flags = 0;
    }
    ZRsqFlush(nullptr, 0);
    if (row && FEinqerr() == 0 && (flags & AM_COMPILE) == 0) {
        flags |= bits | AM_COMPILE;
        fe::catalog::CatalogWriteScope write;
        run_sql({{"update zr_kzpobjects set kzp_flags=", integer_value(flags)},
                 {"where object_id=", integer_value(id)},
                 {"and applid=", integer_value(appl)},
                 {""}},
                Ending::no_rows);
    }
    if (began)
        ZRUIendXaction();
    return 0;
}

// Reads dependency rows and either hands each to routine or adds it to the graph. object -1 means
// the whole application, another id one object. An object equal to appl also means the whole, but
// leaves out three types and is taken only with no routine and exclude 0. Whole reads without a
// routine rebuild the graph first. Answers FEinqerr, or 0 when the call is turned down or the run
// time is not loaded.
int32_t ZRAMdrDepRead(int32_t appl, int32_t object, int32_t exclude, AM_DEPREAD_ROUTINE routine,
                      AM_APPLICATION *application)
{
    Excluded ex;
    if (object == appl) {
        if (routine != nullptr || exclude != 0 || routine_set)
            return 0;
        ex = {AM_DEP_FORM, AM_DEP_CHILD, AM_DEP_ILCODE};
        object = -1;
    } else if (exclude != 0) {
        ex.x = AM_DEP_FORM;
        if (!(object == -1 && routine_set))
            ex.y = AM_DEP_CHILD;
    }
    if (object == -1 && routine == nullptr) {
        ZRAMgsGraphSetup(appl, application);
        int32_t rows = 0;
        fe::catalog::CatalogWriteScope write;
        ZRUIadaAddDepAppl(appl, 0, 1, &rows);
    }
    if (!fe::run_time_loaded())
        return 0;
    const char *head = "select o.object_id as objid, o.object_name as objname, o.object_class as objclass, "
                       "a.kzpdef_name, a.object_class, a.kzpdef_owner, a.kzpdef_deptype as deptype, "
                       "a.kzp_linkname, a.kzp_deporder as depord from zr_objects o, zr_kzpdependencies a "
                       "where o.object_id=a.object_id and a.kzpdef_applid=";
    // Sorting by name and class puts an object's rows side by side, which the same-source shortcut
    // uses; deptype and depord then set the order of its outgoing relations. A slot of ex left at
    // -1 excludes no other type.
    if (object == -1)
        run_repeat(kReadAll,
                   {{head, integer_value(appl)},
                    {"and a.kzpdef_deptype<>0 and a.kzpdef_deptype<>", integer_value(ex.x)},
                    {"and a.kzpdef_deptype<>", integer_value(ex.y)},
                    {"and a.kzpdef_deptype<>", integer_value(ex.z)},
                    {"order by objname, objclass, deptype, depord"}},
                   Ending::rows);
    else
        run_repeat(kReadOne,
                   {{head, integer_value(appl)},
                    {"and o.object_id=", integer_value(object)},
                    {"and a.kzpdef_deptype<>0 and a.kzpdef_deptype<>", integer_value(ex.x)},
                    {"and a.kzpdef_deptype<>", integer_value(ex.y)},
                    {"and a.kzpdef_deptype<>", integer_value(ex.z)},
                    {"order by objname, objclass, deptype, depord"}},
                   Ending::rows);
    int32_t previous = 0;
    bool first = true, stopped = false;
    while (ZRnextget() != 0) {
        AM_DEPREAD row{};
        // The nine reads must follow the order of the select list.
        get_integer(row.objid);
        get_text(row.objname, AM_NAME_SIZE);
        get_integer(row.objclass);
        get_text(row.name, AM_NAME_SIZE);
        get_integer(row.class_id);
        get_text(row.owner, AM_NAME_SIZE);
        get_integer(row.deptype);
        if (!get_text(row.linkname, AM_NAME_SIZE))
            row.linkname[0] = '\0';
        if (!get_integer(row.order))
            row.order = 0;
        if (routine != nullptr) {
            if (routine(&row, application) != 0) {
                stopped = true;
                break;
            }
            continue;
        }
        // When one object is read again, its old outgoing relations go before the first new one is
        // added, or they would double. Incoming ones belong to other objects and stay.
        if (first && object != -1)
            if (AM_ENTITY *e = ZRAMfeFindEntity(row.objname, row.objclass))
                ZRAMrrRemoveRelations(e, 0);
        const AM_KEY source{row.objclass, row.objname};
        const AM_KEY target{row.class_id, row.name};
        const AM_RELDATA data{row.deptype, row.linkname, row.order};
        ZRAMarAddRelation(&source, &target, &data, !first && row.objid == previous ? 1 : 0);
        previous = row.objid;
        first = false;
    }
    end_rows(stopped);
    return FEinqerr();
}

// Removes the entity found under name, which may differ from the component's present name, and so
// marks its dependents. The component is then entered under its present name and its rows read
// again, without form and child dependencies.
int32_t ZRAMcrComponentRefresh(AM_APPLICATION *application, AM_COMPONENT *component, const char *name)
{
    if (AM_ENTITY *e = ZRAMfeFindEntity(name, component->header.class_id))
        ZRAMreRemoveEntity(e);
    ZRAMgeGetEntity(component->header.name, component->header.class_id)->component = component;
    return ZRAMdrDepRead(graph.appl, component->header.id, 1, nullptr, application);
}

// t1 of -1 selects every type, in the statement as in the loop: the condition then begins with -1=
// -1, which is true. Without a loaded run time only the graph is changed and 0 is returned.
int32_t ZRAMddDepDelete(const AM_DEPENDENCY *dependency, int32_t t1, int32_t t2, int32_t t3)
{
    if (fe::run_time_loaded()) {
        fe::catalog::CatalogWriteScope write;
        run_repeat(kDeleteDeps,
                   {{"delete from zr_kzpdependencies dep where dep.object_id=", integer_value(dependency->id)},
                    {"and(", integer_value(t1)},
                    {"= -1 or dep.kzpdef_deptype=", integer_value(t1)},
                    {"or dep.kzpdef_deptype=", integer_value(t2)},
                    {"or dep.kzpdef_deptype=", integer_value(t3)},
                    {")"}},
                   Ending::no_rows);
    }
    const int32_t error = fe::run_time_loaded() ? FEinqerr() : 0;
    if (graph.active)
        if (AM_ENTITY *e = ZRAMfeFindEntity(dependency->name, dependency->class_id)) {
            AM_RELATION *r = e->out_first;
            while (r != nullptr) {
                AM_RELATION *next = r->out_next;
                if (t1 == -1 || r->deptype == t1 || r->deptype == t2 || r->deptype == t3)
                    unlink_relation(r);
                r = next;
            }
        }
    return error;
}

// Copies child relations from the graph into the frames' children arrays, so the graph must hold
// them: a read with object equal to appl, or with exclude set, leaves them out. Entries are added
// after child_count, which is not reset, up to AM_MAX_CHILDREN.
void ZRAMxbtBuildTree(AM_APPLICATION *application)
{
    for (AM_COMPONENT *c = application->components; c != nullptr; c = c->next) {
        const int32_t k = c->header.class_id;
        if ((k != AM_MENU_FRAME && k != AM_APPEND_FRAME && k != AM_UPDATE_FRAME && k != AM_BROWSE_FRAME) ||
            c->children == nullptr)
            continue;
        AM_ENTITY *e = ZRAMfeFindEntity(c->header.name, k);
        if (e == nullptr)
            continue;
        for (AM_RELATION *r = e->out_first; r != nullptr && c->child_count < AM_MAX_CHILDREN; r = r->out_next) {
            if (r->deptype != AM_DEP_CHILD || r->target->component == nullptr)
                continue;
            char *link = zrooStrAlloc(&c->header, r->linkname);
            if (link == nullptr)
                ZRUGbmaBadMemoryAllocation("ZRAMxbtBuildTree()");
            c->children[c->child_count++] = AM_CHILD{link, r->target->component};
        }
    }
}

// Offers the routine only child relations (kind 1) and those without a kind. Its answer does not
// stop the loop; the last one is returned, or 0 if nothing matched. The routine must not unlink
// the relation it is called for, because out_next is read after it returns.
int32_t ZRAMtwTypeWalk(const AM_DEPENDENCY *dependency, int32_t t1, int32_t t2, int32_t t3,
                       AM_TYPEWALK_ROUTINE routine, intptr_t argument)
{
    AM_ENTITY *e = ZRAMfeFindEntity(dependency->name, dependency->class_id);
    int32_t result = 0;
    for (AM_RELATION *r = e != nullptr ? e->out_first : nullptr; r != nullptr; r = r->out_next)
        if ((r->kind == -1 || r->kind == 1) && (r->deptype == t1 || r->deptype == t2 || r->deptype == t3))
            result = routine(dependency, argument, r->target->name, r->target->class_id, r->deptype, r->linkname,
                             r->order);
    return result;
}

}  // extern "C"

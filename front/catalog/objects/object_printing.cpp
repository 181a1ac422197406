// Printing a catalog object, the Object method "print": the record as a
// brace-enclosed initialiser with a comment naming each field, one line
// per print-sink piece on standard output, its levels from Object down.
// Also "time", which runs a message between two readings of the server
// session's counters, logs the differences in zrperform and prints them.
#include <cstdio>

#include <portlayer/tm.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// Writes a record out level by level and measures what one message costs. OBprint loads the
// receiver, writes the opening with class name and id, and leaves the fields to OBprAtts, which
// climbs the superclass chain before it prints any of them. OBtime brackets a send with clock and
// counter readings and works on the differences. The printing side takes class and reference names
// through sent_name, which turns a null answer into an empty string fit for %s.
const char *sent_name(int32_t id)
{
    const char *name = pointer<const char>(send(id, _name));
    return name != nullptr ? name : "";
}

// The server session's counters: elapsed seconds, CPU milliseconds, disk
// I/O and page faults, the last row's.
struct Counters {
    int32_t et = 0, cpu = 0, dio = 0, pf = 0;
};

// The retrieve must list its four targets in the order et, cpu, dio, pf, because the columns are
// read by position. With no row the counters stay 0. ZRflush closes the loop that run_dral leaves
// open.
Counters read_counters(const char *retrieve)
{
    Counters counters;
    run_dral({{retrieve}}, Ending::rows);
    while (ZRnextget() != 0) {
        get_integer(counters.et);
        get_integer(counters.cpu);
        get_integer(counters.dio);
        get_integer(counters.pf);
    }
    ZRflush(nullptr, 0);
    return counters;
}

int32_t seconds_now()
{
    SYSTIME now{};
    TMnow(&now);
    return now.TM_secs;
}

}  // namespace

extern "C" {

int32_t OBprAtts(OO_OBJECT *record, int32_t class_id)
{
    OO_CLASS *cls = OOpclass(class_id);
    const FieldTable *table = field_table(cls);
    if (record == nullptr || table == nullptr)
        return 0;
    // The inner call's answer is dropped, so the caller gets the memsize of the class it asked
    // about, not that of a superclass.
    if (cls->super != OO_NIL)
        OBprAtts(record, cls->super);
    if (elements(cls->attributes).empty())
        return cls->memsize;
    const bool details = !elements(cls->detailRefs).empty();
    const std::span<intptr_t> masters = elements(cls->masterRefs);
    std::size_t master = 0;
    for (const Field &f : table->fields) {
        // The table also holds fields of other levels. The recursive calls print the inherited
        // ones, so without this test they would appear more than once.
        if (f.level != cls->level)
            continue;
        const char *name = f.attribute != nullptr && f.attribute->name != nullptr ? f.attribute->name : "";
        switch (f.kind) {
        case FieldKind::string: {
            const char *text = field<char *>(record, f);
            P("  /* %s\t*/ \"%s\",", name, text != nullptr ? text : "");
            break;
        }
        case FieldKind::routine: {
            const char *symbol = Msym(field<OO_PROC>(record, f));
            P("  /* %s\t*/ %s,", name, symbol != nullptr ? symbol : "0");
            break;
        }
        case FieldKind::integer:
            if (details && detailref(cls->detailRefs, f.attribute) != 0)
                P("\t /* %s (ID) */ %d,", name, field<int32_t>(record, f));
            else
                P("\t /* %s\t*/ %d,", name, field<int32_t>(record, f));
            break;
        case FieldKind::real:
            P("  /* %s\t*/ %12.6f,", name, field<double>(record, f));
            break;
        case FieldKind::reference: {
            // Reference fields are matched to masterRefs by position within the level: the second
            // one takes masters[1]. If the list has just one entry, that field still prints its
            // id, under an empty name.
            const auto reference = master < masters.size() ? static_cast<int32_t>(masters[master]) : 0;
            ++master;
            P("\t /* %s (ID)\t*/ %d,", reference != 0 ? sent_name(reference) : "", field<int32_t>(record, f));
            break;
        }
        }
    }
    if (cls->hasarray != 0)
        if (OO_COLLECTION *c = as_collection(record); c != nullptr && !elements(c).empty())
            P("  /* array[0] (ID)\t    */ %d,", static_cast<int32_t>(elements(c)[0]));
    return cls->memsize;
}

OO_METHOD_ROUTINE(OBprint)
{
    OO_OBJECT *record = fully_loaded(self);
    if (record == nullptr)
        return 0;
    const int32_t id = record->id;
    Psetfile(stdout);
    P("{ /* %s\t    */", sent_name(record->class_id));
    P("\t /* id\t*/ %d", id);
    OBprAtts(record, record->class_id);
    P("}");
    return 0;
}

// "time": a1 the selector, a2 to a11 its words. The message's answer.
OO_METHOD_ROUTINE(OBtime)
{
    if (self == nullptr)
        return 0;
    // Without a loaded run time the message is still sent, but both counter sets stay zero and no
    // row is appended.
    const bool counted = fe::run_time_loaded();
    int32_t real = seconds_now();
    const Counters before =
        counted ? read_counters("retrieve(et1=_et_sec, cpu1=_cpu_ms, dio1=_dio_cnt, pf1=_pfault_cnt)") : Counters{};
    const char *selector = pointer<const char>(a1);
    // The caller's words move down by one, a2 becoming the message's first, since a1 holds the
    // selector; the last two places are filled with 0.
    const intptr_t result = OOsndSelf(self, selector, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0, 0);
    real = seconds_now() - real;
    Counters after =
        counted ? read_counters("retrieve(et2=_et_sec, cpu2=_cpu_ms, dio2=_dio_cnt, pf2=_pfault_cnt)") : Counters{};
    // Turns the second reading into differences: cpu 1200 before and 1450 after leaves 250. The
    // append comes after this reading, so its own cost is not in the figures.
    after.et -= before.et;
    after.cpu -= before.cpu;
    after.dio -= before.dio;
    after.pf -= before.pf;
    if (counted) {
        // zrperform is a catalog.
        const fe::catalog::CatalogWriteScope writing;
        run_dral({{"append zrperform(stamp=", string_value("now")},
                  {", id=", integer_value(self->id)},
                  {", class=", integer_value(self->class_id)},
                  {", op=", string_value(selector)},
                  {", et=", integer_value(after.et)},
                  {", cpu=", integer_value(after.cpu)},
                  {", dio=", integer_value(after.dio)},
                  {", pf=", integer_value(after.pf)},
                  {")"}},
                 Ending::no_rows);
    }
    std::printf("real=%d, et=%d, cpu=%d, dio=%d, pf=%d\n", real, after.et, after.cpu, after.dio, after.pf);
    std::fflush(stdout);
    return result;
}

}  // extern "C"

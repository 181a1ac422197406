// The initialisers of the kernel classes Method and Reference: "init"
// fills a record from its arguments; "initDb" first makes sure the name
// is free where the catalogs would take it (a method's selector among its
// class's methods; a reference's name among the master's references and
// the columns of the master's table), through the repeat query "method1"
// and through DRAL retrieves that send the master class's id as a value.
#include "base/run_time_calls.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

constexpr RepeatQuery kMethodOfClass{"method1", 28417, 31435};

// The Object-level values of a kernel record: the name, no owner, the
// short remark, no dates or long remark.
void init_header(OO_OBJECT *self, intptr_t name, intptr_t short_remark)
{
    send_super(self, _zrOOinit, name, 0, _zrOOempty, 1, short_remark, 0, 0, 0);
}

const char *class_name(int32_t class_id)
{
    const char *name = pointer<const char>(send(class_id, _name));
    return name != nullptr ? name : "";
}

// The count a DRAL "anyOther" retrieve gives; 0 when no row came.
int32_t retrieved_count(Pieces pieces)
{
    run_dral(pieces, Ending::rows);
    int32_t count = 0;
    while (ZRnextget() != 0)
        get_integer(count);
    ZRflush(nullptr, 0);
    return count;
}

}  // namespace

extern "C" {

// "init": a1 selector, a2 short remark, a3 class, a4 routine name, a5
// argument count, a6 default permission, a7 keepstatus, a8 fetch level.
OO_METHOD_ROUTINE(Minit)
{
    OO_METHOD *method = as_method(self);
    if (method == nullptr)
        return 0;
    init_header(self, a1, a2);
    method->mclass = static_cast<int32_t>(a3);
    method->procname = zrooStrAlloc(self, pointer<const char>(a4));
    method->argcount = static_cast<int32_t>(a5);
    method->defaultperm = static_cast<int32_t>(a6);
    method->keepstatus = static_cast<int32_t>(a7);
    method->fetchlevel = static_cast<int32_t>(a8);
    return self->id;
}

OO_METHOD_ROUTINE(MinitDb)
{
    if (as_method(self) == nullptr || !fe::run_time_loaded())
        return 0;
    const auto mclass = static_cast<int32_t>(a3);
    const char *selector = pointer<const char>(a1);
    run_repeat(kMethodOfClass,
               {{"select zrmethod.id from zrmethod, zr_objects where zrmethod.mclass=", integer_value(mclass)},
                {"and zr_objects.object_name=", string_value(selector)},
                {"and zr_objects.object_id=zrmethod.id"}},
               Ending::rows);
    bool defined = false;
    int32_t id = 0;
    while (ZRnextget() != 0)
        if (get_integer(id)) {
            defined = true;
            ZRbreak();
            break;
        }
    if (!defined)
        ZRflush(nullptr, 0);
    if (defined) {
        err(E_OO001E_METHOD_DEFINED, selector != nullptr ? selector : "", class_name(mclass));
        return 0;
    }
    return send_self(self, _zrOOinit, a1, a2, a3, a4, a5, a6, a7, a8);
}

// "init": a1 name, a2 short remark, a3 master class, a4 mdelete, a5
// connector, a6 detail class, a7 ddelete.
OO_METHOD_ROUTINE(REinit)
{
    OO_REFERENCE *reference = as_reference(self);
    if (reference == nullptr)
        return 0;
    init_header(self, a1, a2);
    reference->master = static_cast<int32_t>(a3);
    reference->mdelete = static_cast<int32_t>(a4);
    reference->connector = zrooStrAlloc(self, pointer<const char>(a5));
    reference->detail = static_cast<int32_t>(a6);
    reference->ddelete = static_cast<int32_t>(a7);
    return self->id;
}

OO_METHOD_ROUTINE(REinitDb)
{
    if (as_reference(self) == nullptr || !fe::run_time_loaded())
        return 0;
    const auto master = static_cast<int32_t>(a3);
    const char *name = pointer<const char>(a1);
    run_dral({{"range of attribute=attribute"}}, Ending::no_rows);
    const int32_t named = retrieved_count(
        {{"retrieve(anyOther=any(zrreference.id where zrreference.master=", integer_value(master)},
         {"and zrreference.id=zr_objects.object_id and zr_objects.object_name=", string_value(name)},
         {"))"}});
    if (named != 0) {
        err(E_OO003A_REFERENCE_NAMED, name != nullptr ? name : "", class_name(master));
        return 0;
    }
    const int32_t column = retrieved_count(
        {{"retrieve(anyOther=any(zrclass.id where zrclass.id=", integer_value(master)},
         {"and zrclass.table=attribute.attrelid and attribute.attowner=usercode and attribute.attname=",
          string_value(name)},
         {"))"}});
    if (column != 0) {
        err(E_OO003B_REFERENCE_COLUMN, name != nullptr ? name : "", class_name(master));
        return 0;
    }
    return send_self(self, _zrOOinit, a1, a2, a3, a4, a5, a6, a7);
}

}  // extern "C"

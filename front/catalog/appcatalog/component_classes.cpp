// The application catalog manager's static records: the classes of a
// builder application's components, each stored in zr_objects plus its own
// table (zr_kzpobjects for most), their method objects and the six
// collections of methods. ZRAMolObjectList hands them to ZROOinit; classes
// 2190, 2250 and 3001 are the kernel's and are not repeated here.
#include <cstddef>

#include "fe_appcatalog.h"

namespace {

// Builds the static records that describe the component classes and hands them out as null-ended
// pointer arrays. The constexpr builders fill in the fields that all records of a sort share, so
// the tables state only what differs. Records refer to one another by id, not by address: a class
// row names a collection such as -43, and that collection's elements name method ids such as 44 to
// 47. An id changed in one table must therefore be changed in the others too. ZRAMolObjectList
// gathers the records of the three tables into one list.
constexpr char *text(const char *s) { return const_cast<char *>(s); }
constexpr uint32_t kLevels01 = 0x3;

// procname repeats the procedure's name as text beside its address, so the two must be changed
// together. class_method sets three fields at once: it is true for the withName methods, which are
// sent to the class itself, and false for those run on an object.
constexpr OO_METHOD method(int32_t id, const char *selector, int32_t mclass, const char *procname,
                           OO_PROC procedure, bool class_method)
{
    return OO_METHOD{{id, kLevels01, OO_METHOD_CLASS, text(selector), 0, nullptr, 0, nullptr, nullptr,
                      nullptr, nullptr},
                     mclass, text(procname), procedure, class_method ? 1 : 0, 1, 0, class_method ? 1 : 0,
                     class_method ? 1 : 0};
}

// The eleven distinct methods, in the order the method sets name them.
OO_METHOD methods[] = {
    method(44, zrOOauthorized, AM_APPL_CLASS, "zramAuthorized", zramAuthorized, false),
    method(45, _destroy, AM_APPL_CLASS, "zramDestroy", zramDestroy, false),
    method(46, _withName, AM_APPL_CLASS, "zramDbApplName", zramDbApplName, true),
    method(47, zrOOconfirmName, AM_APPL_CLASS, "zramCkApplName", zramCkApplName, false),
    method(48, _withName, AM_PROC3GL, "zramDbGlobalName", zramDbGlobalName, true),
    method(49, zrOOconfirmName, AM_PROC3GL, "zramCkProcName", zramCkProcName, false),
    method(50, zrOOconfirmName, AM_FRAME4GL, "zramCkFrmName", zramCkFrmName, false),
    method(51, zrOOconfirmName, AM_GLOBAL, "zramCkGlobalName", zramCkGlobalName, false),
    method(52, _withName, AM_RECORD, "zramDbRecordName", zramDbRecordName, true),
    method(53, _withName, AM_MEMBER_CLASS, "zramDbRattName", zramDbRattName, true),
    method(54, zrOOconfirmName, AM_MEMBER_CLASS, "zramCkRattName", zramCkRattName, false),
};

// The elements are method ids, not pointers, and each must match an id in methods[].
intptr_t set1[] = {44, 45, 46, 47};
intptr_t set2[] = {44, 45, 48, 49};
intptr_t set3[] = {44, 45, 48, 50};
intptr_t set4[] = {44, 45, 48, 51};
// Record types borrow method 51, the check for globals; zramCkGlobalName tells the two apart by
// the object's class.
intptr_t set5[] = {44, 45, 52, 51};
intptr_t set6[] = {44, 53, 54};

// The element count comes from the array's bound, so adding an id to a set needs no change here:
// set1 gives 4, set6 gives 3.
template <std::size_t N>
constexpr OO_COLLECTION static_collection(int32_t id, intptr_t (&elements)[N])
{
    return OO_COLLECTION{{id, kLevels01, OO_COLLECTION_CLASS, nullptr, 0, text(_zrOOempty), 1,
                          text(_zrOOempty), text(_zrOOempty), text(_zrOOempty), text(_zrOOempty)},
                         static_cast<int32_t>(N), 0, 0, elements};
}

OO_COLLECTION collections[] = {
    static_collection(-43, set1), static_collection(-44, set2), static_collection(-45, set3),
    static_collection(-46, set4), static_collection(-47, set5), static_collection(-48, set6),
};

// A component class: super class Object, fetch level 1, no status kept;
// `methods` the id of its method collection, 0 for none.
constexpr OO_CLASS component_class(int32_t id, const char *name, int32_t message, const char *description,
                                   const char *table, int32_t memsize, int32_t methods)
{
    return OO_CLASS{{id, kLevels01, OO_CLASS_CLASS, text(name), message, text(_zrOOempty), 1, text(description),
                     text(_zrOOempty), text(_zrOOempty), text(_zrOOempty)},
                    text(table),
                    text("object_id"),
                    OO_OBJECT_CLASS,
                    1,
                    0,
                    0,
                    memsize,
                    -1,
                    -1,
                    0,
                    0,
                    methods,
                    0};
}

// Named by 17 of the 19 class rows; 2010 and 2133 have tables of their own.
constexpr const char *kObjects = "zr_kzpobjects";

// A row gives either a literal name with message 0, or a null name with a message id; ILCode and
// MZW Frame are the two with a literal. The position of a row matters as well, because class_table
// picks rows by index: add new rows at the end, or correct those indexes.
OO_CLASS classes[] = {
    component_class(2001, nullptr, AM_APPLICATION_NAME, "KZP Application Class", kObjects, 116, -43),
    component_class(2010, "ILCode", 0, "4GL Intermediate Language Code Class", "zr_encodings", 44, 0),
    component_class(2021, nullptr, AM_PROC3GL_NAME, "Application 3GL Procedure Class", kObjects, 104, -44),
    component_class(2050, nullptr, AM_PROC4GL_NAME, "Application 4GL Procedure Class", kObjects, 100, -44),
    component_class(2075, nullptr, AM_PROCDB_NAME, "Application SQL (DataBase) Procedure Class", kObjects, 88,
                    -44),
    component_class(2210, nullptr, AM_FRAME4GL_NAME, "User (4GL) Frame Class", kObjects, 112, -45),
    component_class(2219, nullptr, AM_FRAME4GL_NAME, "OLDKWL Frame Class", kObjects, 112, -45),
    component_class(2220, nullptr, AM_REPORT_FRAME_NAME, "Report Frame Class", kObjects, 96, -45),
    component_class(2230, nullptr, AM_VZK_FRAME_NAME, "VZK Frame Class", kObjects, 92, -45),
    component_class(2240, nullptr, AM_GRAPH_FRAME_NAME, "CHARTIX Graph Frame Class", kObjects, 88, -45),
    component_class(2249, "MZW Frame", 0, " MZW Frame Class (probably won't be used)", kObjects, 88, -45),
    component_class(2260, nullptr, AM_MENU_FRAME_NAME, "Menu Frame Class", kObjects, 112, -45),
    component_class(2261, nullptr, AM_APPEND_FRAME_NAME, "Visual Query Append Frame Class", kObjects, 112, -45),
    component_class(2262, nullptr, AM_UPDATE_FRAME_NAME, "Visual Query Update Frame Class", kObjects, 112, -45),
    component_class(2264, nullptr, AM_BROWSE_FRAME_NAME, "Visual Query Browse Frame Class", kObjects, 112, -45),
    component_class(2110, nullptr, AM_GLOBAL_NAME, "Application Global Variable Class", kObjects, 88, -46),
    component_class(2120, nullptr, AM_CONSTANT_NAME, "Application Constant Class", kObjects, 164, -46),
    component_class(2130, nullptr, AM_RECORD_NAME, "Application Class Definition Class", kObjects, 80, -47),
    component_class(2133, nullptr, AM_MEMBER_NAME, "Application Class Attribute Class", "zr_kzpclasses", 100,
                    -48),
};

constexpr std::size_t kMethods = sizeof methods / sizeof methods[0];
constexpr std::size_t kCollections = sizeof collections / sizeof collections[0];
constexpr std::size_t kClasses = sizeof classes / sizeof classes[0];

// One pointer for each method, collection and class, plus the null that ends the list: 11 + 6 + 19
// + 1 = 37.
OO_OBJECT *object_list[kMethods + kCollections + kClasses + 1];

// By index these are classes 2001, 2021, 2110, 2130, 2133 and 2120, in that order.
OO_CLASS *class_table[] = {&classes[0], &classes[2], &classes[15], &classes[17], &classes[18], &classes[16],
                           nullptr};

}  // namespace

extern "C" {

// The array is static and refilled with the same pointers at every call, so callers share one list
// and must not free it.
OO_OBJECT **ZRAMolObjectList(void)
{
    std::size_t at = 0;
    for (OO_METHOD &m : methods)
        object_list[at++] = &m.header;
    for (OO_COLLECTION &c : collections)
        object_list[at++] = &c.header;
    for (OO_CLASS &c : classes)
        object_list[at++] = &c.header;
    object_list[at] = nullptr;
    return object_list;
}

OO_CLASS **ZRAMctClassTable(void) { return class_table; }

}  // extern "C"

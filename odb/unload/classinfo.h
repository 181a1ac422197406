/* The records gathered for one class before its sections are written. */
#ifndef ODB_UNLOAD_CLASSINFO_H
#define ODB_UNLOAD_CLASSINFO_H

#include "decode.h"

struct ULD_CLSHEAD {
    char     cfname[ULD_NAME_SIZE];
    char     clsname[ULD_NAME_SIZE];
    uint16_t clsno;
    int32_t  maxsize;      // four times the store's slot count, 4 without a store
    int32_t  supers, properties, methods, triggers, indexes;
    uint32_t instances;
    char    *comment;      // null: none
};

struct ODB_CLASSLIST {
    ODB_CLASSLIST *next;
    char          *cfname;   // two 36-byte texts allocated together for all supers
    char          *clsname;
};

struct ULD_PROPERTY {
    ULD_PROPERTY *next;
    char          name[ODB_NAME_SIZE];
    uint32_t      flags;
    char          valcf[ODB_NAME_SIZE];
    char          valcls[ODB_NAME_SIZE];
    int32_t       typeword;
    int32_t       length;
    int32_t       elemnum;
    char         *comment;
    ODB_OID       valclass;
    int32_t       valtype;
    uld_value     value;
};

struct ULD_DEFINDEX {
    ULD_DEFINDEX *next;
    char          name[ODB_NAME_SIZE];
    uld_value     keys;      // a collection of strings
};

/* Everything gathered for the class being unloaded. */
struct ClassInfo {
    const ODB_CLASS *cls = nullptr;
    ULD_CLSHEAD     *head = nullptr;
    ODB_CLASSLIST   *supers = nullptr;
    ULD_PROPERTY    *properties = nullptr;    // class properties, then instance properties
    void            *property_blocks[2] = {nullptr, nullptr};
    void            *super_names = nullptr;   // the texts of every super, in one block
    ULD_DEFINDEX    *indexes = nullptr;
    ULD_INSHEAD     *instances = nullptr;
    ODB_OIDVALLIST   oidvalinfo{};
};

namespace uld {

ClassInfo &class_info();

/* The instance routines of the class being gathered. */
int32_t set_instance_head(const ODB_CLASS *cls, ULD_INSHEAD **head);
void free_instance_head(ULD_INSHEAD *head);

/* Sets a cell to a text value (null: NIL) or an integer value. */
void set_text(ULD_CELL &cell, const char *text);
void set_integer(ULD_CELL &cell, int32_t value);

/* The cell type that writes a value of `type` (selector flags for tuples). */
int32_t cell_type_of(int32_t type, uint32_t flags);

}  // namespace uld

#endif

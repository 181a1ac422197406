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

struct ULD_NAMELIST {
    char cfname[ODB_NAME_SIZE];
    char name[ODB_NAME_SIZE];
};

struct ULD_MTDARG {
    ULD_MTDARG *next;
    uint32_t    flags;
    char        name[ODB_NAME_SIZE];
    char        valcf[ODB_NAME_SIZE];
    char        valcls[ODB_NAME_SIZE];
    ODB_OID     valclass;
    int32_t     valtype;
    int32_t     typeword;
    int32_t     length;
    uld_value   value;      // the default value
    int32_t     elemnum;
};

struct ULD_METHOD {
    ULD_METHOD   *next;
    char          name[ODB_NAME_SIZE];
    uint32_t      flags;
    char          retcf[ODB_NAME_SIZE];
    char          retcls[ODB_NAME_SIZE];
    int32_t       typeword;
    int32_t       length;
    int32_t       elemnum;
    char         *comment;
    ODB_OID       retclass;
    int32_t       rettype;
    int32_t       argc;
    ULD_MTDARG   *args;
    char         *lang;
    char         *source;
    int32_t       libindex;   // -1: none
    int32_t       names;
    ULD_NAMELIST *namelist;
};

struct ULD_TRIGGER {
    ULD_TRIGGER  *next;
    char          name[ODB_NAME_SIZE];
    uint32_t      trflags;
    uint32_t      flags;
    char         *related;    // the related property, null: none
    char         *comment;
    char         *source;
    const char   *lang;       // a fixed text, null: none
    int32_t       libindex;
    int32_t       names;
    ULD_NAMELIST *namelist;
    int32_t       value24;
    ODB_OID       object;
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
    ULD_METHOD      *methods = nullptr;
    ULD_TRIGGER     *triggers = nullptr;
    int32_t          method_record = 0;      // the method whose arguments are written
    ULD_INSHEAD     *instances = nullptr;
    ODB_OIDVALLIST   oidvalinfo{};
};

namespace uld {

ClassInfo &class_info();

/* The method and trigger gatherers and their freeing. */
int32_t uld_SetMethod(const ODB_CLASS *cls);
int32_t uld_SetTrigger(const ODB_CLASS *cls);
void free_methods_and_triggers();

/* Helpers the gatherers share: a text copy in the unload's memory (null
 * for an empty text), a name copy, the value class's names, a selector's
 * value and whether selector flags name an array. */
int32_t copy_text(const char *text, char **copy);
void copy_name(char *field, std::size_t size, const char *text);
void value_class_names(const ODB_OID &valclass, char (&family)[ODB_NAME_SIZE], char (&cls)[ODB_NAME_SIZE]);
int32_t selector_value(const ODB_SELECTOR &selector, bool wanted, uld_value *value);
bool is_array(uint32_t flags);
int32_t reported(int32_t status);
void set_length_cell(ULD_CELL &cell, int32_t type, int32_t typeword, int32_t length);
void set_elemnum_cell(ULD_CELL &cell, uint32_t flags, int32_t count);
int32_t comment_before(int32_t index, const char *title, const ULD_HEAD &head);
const char *optional(const char *text);

template <class T>
int32_t allocate_chain(int32_t count, const char *label, T **head)
{
    *head = nullptr;
    if (count <= 0) return 0;
    void *memory = nullptr;
    if (int32_t status = get_memory(sizeof(T) * static_cast<std::size_t>(count), label, &memory)) return status;
    T *records = static_cast<T *>(memory);
    for (int32_t i = 0; i + 1 < count; ++i) records[i].next = &records[i + 1];
    *head = records;
    return 0;
}

/* The fields a property or a method argument takes over from its selector. */
template <class Record>
void take_selector(const ODB_SELECTOR &selector, Record &record)
{
    copy_name(record.name, sizeof record.name, selector.sl_name);
    record.flags = static_cast<uint32_t>(selector.sl_flags);
    value_class_names(selector.sl_valclass, record.valcf, record.valcls);
    record.typeword = selector.sl_type;
    record.length = selector.sl_size;
    record.elemnum = selector.sl_size;
    record.valclass = selector.sl_valclass;
    record.valtype = selector.sl_valtype;
}

template <class T>
T *record_at(T *head, int32_t index)
{
    for (; head != nullptr && index > 0; --index) head = head->next;
    return head;
}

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

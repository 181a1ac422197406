/* The class list of an unload: families and their classes in the order the
 * operands named them, allocated in the unload's area. Whole families are
 * expanded from their ClassManager's entries; every class is then resolved
 * and checked, and the scan hands the classes out one by one. */
#include "unload.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>
#include <portlayer/ex.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

// Builds the list of families and classes to unload, resolves it and hands the classes out one at
// a time. uld_SetClassList adds the named families and classes to the chain at suld_cf, marking a
// family as whole when no class is given. uld_FillAndCheckClassList must follow: it expands whole
// families, resolves the class names and sets the scan cursors from which uld_GetUnloadClass
// serves. The state is kept in globals, so there is one list and one scan at a time.
ULD_CFLIST *suld_cf = nullptr;
ULD_CFLIST *scan_cf = nullptr, *scan_cf_top = nullptr;
// scan_cls is the next class to look at, while scan_cls_lib is the class last handed out.
ULD_CLSLIST *scan_cls = nullptr, *scan_cls_top = nullptr, *scan_cls_lib = nullptr;
ULD_CFLIST *suld_cf_bak = nullptr, *scan_cf_bak = nullptr;
ULD_CLSLIST *scan_cls_bak = nullptr;

namespace {

constexpr std::size_t name_limit = ULD_NAME_SIZE - 1;
constexpr std::size_t kept_bytes = 13;            // of each end of a shortened name
// 13 bytes from each end leave four dots between them; 14 from each end leave two.
constexpr std::size_t shortened_size = 30;
constexpr std::size_t manager_text = 36;          // each text of a ClassManager entry
constexpr int32_t manager_type_skipped = 165;
constexpr int32_t corrupt_value = 0x121002;

constexpr std::array<std::string_view, 2> system_families{"systemCF", "oid"};
constexpr std::array<std::string_view, 3> system_family_prefixes{"odbCF_", "ODB_", "odb_"};
constexpr std::array<std::string_view, 5> system_classes{"ClassManager", "Composite", "Tuple", "Procedure",
                                                         "AccessPriv"};

bool system_names_banned()
{
    return uld_phase == 1 && (uld_optflag & ULD_OPT_SYSTEM) == 0;
}

bool is_system_family(std::string_view family)
{
    for (std::string_view name : system_families)
        if (family == name) return true;
    // The prefixes are matched with case: odb_sales counts as a system family, Odb_sales does not.
    for (std::string_view prefix : system_family_prefixes)
        if (family.starts_with(prefix)) return true;
    return false;
}

bool is_system_class(std::string_view cls)
{
    for (std::string_view name : system_classes)
        if (cls == name) return true;
    return false;
}

/* How many bytes of high-bit set run from `start` in steps of `step`,
 * staying inside the name. */
std::size_t high_bit_run(std::string_view name, std::size_t start, int step)
{
    std::size_t run = 0;
    // The index is signed so that stepping back from byte 0 gives -1 and ends the run.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(start);
         i >= 0 && i < static_cast<std::ptrdiff_t>(name.size()) &&
         (static_cast<unsigned char>(name[static_cast<std::size_t>(i)]) & 0x80) != 0;
         i += step)
        ++run;
    return run;
}

ULD_CFLIST *family_entry(const char *family)
{
    for (ULD_CFLIST *entry = suld_cf; entry != nullptr; entry = entry->next)
        if (std::strcmp(entry->cfname, family) == 0) return entry;
    return nullptr;
}

ULD_CLSLIST *class_entry(ULD_CFLIST *family, const char *cls)
{
    for (ULD_CLSLIST *entry = family->classes; entry != nullptr; entry = entry->next)
        if (std::strcmp(entry->clsname, cls) == 0) return entry;
    return nullptr;
}

/* Appends a class to a family's entries unless it is listed. */
int32_t append_class(ULD_CFLIST *family, const char *cls)
{
    // `tail` holds the address of the link to fill, so an empty chain and a longer one are handled
    // alike, and classes keep the order in which they were added. A class already listed is
    // success without a second entry.
    ULD_CLSLIST **tail = &family->classes;
    for (; *tail != nullptr; tail = &(*tail)->next)
        if (std::strcmp((*tail)->clsname, cls) == 0) return 0;
    void *block = nullptr;
    if (int32_t status = uld::allocate(sizeof(ULD_CLSLIST), "for ULD_CLSLIST", &block)) return status;
    auto *entry = static_cast<ULD_CLSLIST *>(block);
    // Copied without a length check: the callers have made sure that the name fits,
    // uld_SetClassList by its own tests and expand_family through manager_field.
    std::memcpy(entry->clsname, cls, std::strlen(cls) + 1);
    *tail = entry;
    return 0;
}

int32_t append_family(const char *family, ULD_CFLIST **created)
{
    ULD_CFLIST **tail = &suld_cf;
    while (*tail != nullptr) tail = &(*tail)->next;
    void *block = nullptr;
    if (int32_t status = uld::allocate(sizeof(ULD_CFLIST), "for ULD_CFLIST", &block)) return status;
    auto *entry = static_cast<ULD_CFLIST *>(block);
    std::memcpy(entry->cfname, family, std::strlen(family) + 1);
    *tail = entry;
    *created = entry;
    return 0;
}

/* A text field of a ClassManager entry: the bytes up to the first zero,
 * or nothing when the field is not a stored text of its full width or
 * holds no zero within the name limit. */
bool manager_field(const ODB_XDESLOT &slot, std::string_view *text)
{
    if (slot.xs_flag != ODB_XDE_STORED || slot.xs_bytes == nullptr || slot.xs_length < static_cast<int32_t>(manager_text))
        return false;
    const char *bytes = reinterpret_cast<const char *>(slot.xs_bytes);
    // strnlen stops after 36 bytes, so a field without a zero is not read past its width; the
    // length is then refused if it exceeds name_limit.
    const std::size_t length = strnlen(bytes, manager_text);
    if (length > name_limit) return false;
    *text = std::string_view(bytes, length);
    return true;
}

/* Adds every class that the family's ClassManager lists for the family. */
int32_t expand_family(ODB_CB *cb, ULD_CFLIST *family)
{
    const ODB_CLASS *manager = nullptr;
    if (int32_t status = odb_OmsClClassName2Op(cb, family->cfname, "ClassManager", &manager)) {
        const int32_t message = status == ODB_CF_UNKNOWN ? ULD_UNKNOWN_FAMILY : ULD_NO_CLASSMANAGER;
        return odb_UtyError(message, 0, ODB_KIND_FAMILY, uld_CreateMessage(family->cfname), ODB_KIND_END);
    }
    uld::OpenScan<ODB_OBSCAN> scan(odb_OmsObCloseScan);
    if (int32_t status = odb_OmsObOpenScan(cb, manager, scan.out())) {
        odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
        return status;
    }
    int32_t status = 0;
    for (ODB_OID oid; (status = odb_OmsObGet(cb, scan.get(), &oid)) == 0;) {
        ODB_OBJVALUE value{};
        if ((status = odb_OmsObRef(cb, &oid, &value)) != 0) break;
        if ((value.ov_flags & ODB_OB_NOTSET) != 0 || value.ov_type == manager_type_skipped) continue;
        std::string_view cfname, clsname;
        // A malformed entry stops the expansion with an error instead of being skipped, since
        // skipping it could silently leave a class out of the unload.
        if (value.ov_count < 2 || !manager_field(value.ov_slots[0], &cfname) ||
            !manager_field(value.ov_slots[1], &clsname)) {
            status = odb_StatusLog(cb, corrupt_value, "uld_FillAndCheckClassList", ODB_KIND_FAMILY, family->cfname,
                                   ODB_KIND_END);
            break;
        }
        // An entry may name another family, so both texts are needed: the family to filter by and
        // the class to add.
        if (cfname != family->cfname || clsname.empty()) continue;
        const std::string name(clsname);
        if ((status = append_class(family, name.c_str())) != 0) break;
    }
    if (status == ODB_OB_SCAN_END) return 0;
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

/* Resolves every class of a family; a class that is not defined is
 * announced and skipped. */
int32_t resolve_classes(ODB_CB *cb, ULD_CFLIST *family)
{
    for (ULD_CLSLIST *entry = family->classes; entry != nullptr; entry = entry->next) {
        const ODB_CLASS *cls = nullptr;
        // Stays null for a class that is not defined, and uld_GetUnloadClass passes such entries
        // over. An unknown class name, by contrast, ends the check with an error.
        entry->clsobj = nullptr;
        if (int32_t status = odb_OmsClClassName2Op(cb, family->cfname, entry->clsname, &cls)) {
            if (status == ODB_CLASS_UNKNOWN)
                return odb_UtyError(ULD_NO_SUCH_CLASS, 0, ODB_KIND_FAMILY, family->cfname, ODB_KIND_CLASS,
                                    entry->clsname, ODB_KIND_END);
            odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
            return status;
        }
        if ((cls->cl_flags & ODB_CL_DEFINED) == 0)
            odb_UtyError(ULD_NOT_DEFINED, 0, ODB_KIND_FAMILY, family->cfname, ODB_KIND_CLASS, entry->clsname,
                         ODB_KIND_END);
        else
            entry->clsobj = cls;
    }
    return 0;
}

bool has_class_to_unload(const ULD_CFLIST *family)
{
    for (const ULD_CLSLIST *entry = family->classes; entry != nullptr; entry = entry->next)
        if (entry->clsobj != nullptr) return true;
    return false;
}

}  // namespace

extern "C" char *uld_CreateMessage(const char *name)
{
    // A name that fits, and a null, come back as the same pointer; a longer one comes back as a
    // shortened copy, or whole if no memory can be had.
    const std::string_view text(name == nullptr ? "" : name);
    if (text.size() <= name_limit) return const_cast<char *>(name);
    void *block = nullptr;
    if (uld::allocate(shortened_size + 1, "for a shortened name", &block) != 0) return const_cast<char *>(name);
    char *shortened = static_cast<char *>(block);
    std::memset(shortened, '.', shortened_size);
    shortened[shortened_size] = '\0';
    std::size_t head = kept_bytes;
    // An odd run of high-bit bytes up to the cut means that a two-byte character would be split,
    // so one more byte is kept. If bytes 10 to 12 have the high bit and byte 9 does not, the run
    // is 3 and the head grows to 14.
    if (high_bit_run(text, kept_bytes - 1, -1) % 2 == 1) ++head;
    std::size_t tail = kept_bytes;
    // The same test for the tail runs forwards from its first byte; an odd run takes in the byte
    // before it.
    if (high_bit_run(text, text.size() - kept_bytes, 1) % 2 == 1) ++tail;
    std::memcpy(shortened, text.data(), head);
    std::memcpy(shortened + shortened_size - tail, text.data() + text.size() - tail, tail);
    return shortened;
}

// Nothing is added until the checks have passed. Repeated calls for a family share one entry:
// ("Sales", "Order") followed by ("Sales", null) gives one family that lists Order and is marked
// whole, and the later expansion does not list Order twice.
extern "C" int32_t uld_SetClassList(const char *family, const char *cls)
{
    ODB_CB *cb = omt_getodbcb();
    if (family == nullptr) return ODB_BAD_ARGUMENT;
    if (system_names_banned() && is_system_family(family))
        return odb_StatusLog(cb, ULD_SYSTEM_FAMILY, "uld_SetClassList", ODB_KIND_FAMILY, family, ODB_KIND_END);
    if (std::strlen(family) > name_limit)
        return odb_StatusLog(cb, ULD_NAME_TOO_LONG, "uld_SetClassList", ODB_KIND_FAMILY, uld_CreateMessage(family),
                             ODB_KIND_END);
    if (cls != nullptr && std::strlen(cls) > name_limit)
        return odb_StatusLog(cb, ULD_NAME_TOO_LONG, "uld_SetClassList", ODB_KIND_CLASS, uld_CreateMessage(cls),
                             ODB_KIND_END);
    if (cls != nullptr && system_names_banned() && is_system_class(cls))
        return odb_StatusLog(cb, ULD_SYSTEM_CLASS, "uld_SetClassList", ODB_KIND_FAMILY, family, ODB_KIND_CLASS, cls,
                             ODB_KIND_END);
    ULD_CFLIST *entry = family_entry(family);
    if (entry == nullptr)
        if (int32_t status = append_family(family, &entry)) return status;
    if (cls == nullptr) {
        entry->whole = 1;
        return 0;
    }
    return append_class(entry, cls);
}

extern "C" int32_t uld_FillAndCheckClassList(void)
{
    ODB_CB *cb = omt_getodbcb();
    for (ULD_CFLIST *family = suld_cf; family != nullptr; family = family->next) {
        // `held` lives for one pass of the loop, that is for one family. Within the pass,
        // expansion comes before resolution so that the classes it adds are resolved too.
        uld::InterruptsHeld held;
        if (family->whole != 0)
            if (int32_t status = expand_family(cb, family)) return status;
        if (int32_t status = resolve_classes(cb, family)) return status;
    }
    scan_cf = scan_cf_top = suld_cf;
    scan_cls = scan_cls_top = suld_cf != nullptr ? suld_cf->classes : nullptr;
    // This is a separate pass, so undefined classes of all families have been announced before the
    // first family with nothing to unload ends the call with an error.
    for (ULD_CFLIST *family = suld_cf; family != nullptr; family = family->next)
        if (!has_class_to_unload(family))
            return odb_UtyError(ULD_EMPTY_FAMILY, 0, ODB_KIND_FAMILY, family->cfname, ODB_KIND_END);
    return 0;
}

extern "C" int32_t uld_GetUnloadClass(char **family, char **cls, const void **clsobj)
{
    // scan_cf must move first, because scan_cls is then taken from the new family.
    for (; scan_cf != nullptr; scan_cf = scan_cf->next, scan_cls = scan_cf != nullptr ? scan_cf->classes : nullptr) {
        while (scan_cls != nullptr) {
            ULD_CLSLIST *entry = scan_cls;
            // The cursor moves past the entry before it is returned, so the next call goes on
            // behind it. With family A holding an unresolved x and a resolved y, and B holding a
            // resolved z, the calls give A y, B z and then ULD_END_OF_LIST.
            scan_cls = entry->next;
            if (entry->clsobj == nullptr) continue;
            scan_cls_lib = entry;
            if (family != nullptr) *family = scan_cf->cfname;
            if (cls != nullptr) *cls = entry->clsname;
            if (clsobj != nullptr) *clsobj = entry->clsobj;
            return 0;
        }
    }
    if (family != nullptr) *family = nullptr;
    if (cls != nullptr) *cls = nullptr;
    if (clsobj != nullptr) *clsobj = nullptr;
    return ULD_END_OF_LIST;
}

extern "C" ULD_CLSLIST *uld_GetClassList(const char *family, const char *cls, ULD_CFLIST *head)
{
    if (family == nullptr || cls == nullptr) return nullptr;
    for (ULD_CFLIST *entry = head; entry != nullptr; entry = entry->next)
        if (std::strcmp(entry->cfname, family) == 0) return class_entry(entry, cls);
    return nullptr;
}

// Unlinks an entry without freeing it. For a whole family the result is the removed entry; for a
// class it is the entry before it, or the family when the class was the first. From classes a, b
// and c, removing b returns a and removing a returns the family; null means nothing was found.
extern "C" void *uld_DeleteClassList(const char *family, const char *cls)
{
    if (family == nullptr) return nullptr;
    for (ULD_CFLIST **link = &suld_cf; *link != nullptr; link = &(*link)->next) {
        ULD_CFLIST *entry = *link;
        if (std::strcmp(entry->cfname, family) != 0) continue;
        if (cls == nullptr) {
            *link = entry->next;
            return entry;
        }
        ULD_CLSLIST *before = nullptr;
        for (ULD_CLSLIST **clink = &entry->classes; *clink != nullptr; clink = &(*clink)->next) {
            if (std::strcmp((*clink)->clsname, cls) == 0) {
                *clink = (*clink)->next;
                return before != nullptr ? static_cast<void *>(before) : static_cast<void *>(entry);
            }
            before = *clink;
        }
        return nullptr;
    }
    return nullptr;
}

extern "C" int32_t uld_SetOBOpenMode(void)
{
    ODB_CB *cb = omt_getodbcb();
    uld::OpenScan<ODB_CFSCAN> scan(odb_OmsCFCloseScan);
    if (int32_t status = odb_OmsCFOpenScan(cb, scan.out())) {
        odb_UtyError(uld_errno, status, ODB_KIND_END);
        return status;
    }
    int32_t status = 0;
    // For user families, unless the server option is set, the upper half of the open mode becomes
    // 1 and the lower 16 bits stay: 0x00030002 turns into 0x00010002.
    for (ODB_CFINFO *family = nullptr; (status = odb_OmsCFScan(cb, scan.get(), &family)) == 0;)
        if ((uld_optflag & ULD_OPT_SERVER) == 0 && family->cf_kind == ODB_CF_KIND_USER)
            family->cf_openmode = (family->cf_openmode & 0xFFFF) | (1 << 16);
    if (status == ODB_CF_SCAN_END) return 0;
    odb_UtyError(uld_errno, status, ODB_KIND_END);
    return status;
}

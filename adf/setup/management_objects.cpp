// The datatype, operation and function-instance tables as management-object
// classes: one group of read-only classes per table, each attribute a field
// of the table's entries, the objects found by index routines that read the
// current server block when asked, so that the classes always show the
// tables in force (augmentation included).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "setup/management_objects.h"
#include "adf_tables.h"
#include <portlayer/cv.h>
#include <portlayer/tr.h>

namespace {

// Presents the rows of three server tables as numbered management objects. A lookup goes from a
// class's index routine to find_row, which gets the table's address, entry size and entry count
// from a rows function and answers with a pointer to one entry. The class's getter then reads a
// field through that pointer, by offset and size or, for kinds, through kind_getter. No pointer or
// count is kept between lookups, so the next lookup sees a replaced table.
constexpr int32_t kReadOnly = 0x2492;         // every group may read
constexpr int32_t kKindTooLong = 0xD54011;    // a kind word that did not fit the buffer
constexpr int32_t kKindArea = 30;
constexpr int32_t kDefineAll = 0x7fff;        // records MOclassdef may read

constexpr char kDtIndex[] = "exp.adf.adg.dt_ix";
constexpr char kOpIndex[] = "exp.adf.adg.op_ix";
constexpr char kFiIndex[] = "exp.adf.adg.fi_ix";

// The kind words of operations and instances, by kind number.
constexpr char kKindWords[] = "none,COMPARISON,OPERATOR,AGGREGATE,NORMAL,PREDICATE,COERCION,COPY-COERCION";

// A table of the current server block as the index routines see it.
struct Rows {
    // Held as bytes so that one calculation, first + n * size, serves all three entry types. Null
    // means the server block has no such table, and find_row then reports no instance.
    const unsigned char *first = nullptr;
    size_t size = 0;      // bytes of an entry
    size_t count = 0;     // entries, entry 0 included
    bool (*listed)(const void *entry) = nullptr;
};

// An id of zero or less marks an entry as not listed: find_row refuses it on a get and steps over
// it on a get-next.
bool datatype_listed(const void *e) { return static_cast<const ADI_DT_ENTRY *>(e)->adi_dtid > 0; }
bool operation_listed(const void *e) { return static_cast<const ADI_OP_ENTRY *>(e)->adi_opid > 0; }
bool instance_listed(const void *e) { return static_cast<const ADI_FI_ENTRY *>(e)->adi_finstid > 0; }

// A size of zero or less gives no entries, and the division drops a partial entry at the end: 250
// bytes of 100-byte entries count as 2.
size_t entries(int32_t bytes, size_t size) { return bytes > 0 ? static_cast<size_t>(bytes) / size : 0; }

Rows datatype_rows(const ADF_GLOBS &g)
{
    return {reinterpret_cast<const unsigned char *>(g.adf_dt_table), sizeof(ADI_DT_ENTRY),
            entries(g.adf_dt_size, sizeof(ADI_DT_ENTRY)), datatype_listed};
}

Rows operation_rows(const ADF_GLOBS &g)
{
    return {reinterpret_cast<const unsigned char *>(g.adf_op_table), sizeof(ADI_OP_ENTRY),
            entries(g.adf_op_size, sizeof(ADI_OP_ENTRY)), operation_listed};
}

Rows instance_rows(const ADF_GLOBS &g)
{
    const size_t in_table = entries(g.adf_fi_size, sizeof(ADI_FI_ENTRY));
    // The block's count leaves out entry 0, so one is added: a count of 5 means indexes 0 to 5,
    // six entries. The smaller of this and what the table's bytes can hold is used, which keeps
    // lookups inside the table; a negative count gives no entries.
    const size_t count = g.adf_fi_count >= 0 ? static_cast<size_t>(g.adf_fi_count) + 1 : 0;
    return {reinterpret_cast<const unsigned char *>(g.adf_fi_table), sizeof(ADI_FI_ENTRY),
            std::min(count, in_table), instance_listed};
}

// Finds the object of an instance: message 1 the entry the instance names,
// message 2 the next listed entry after it (its number written back into
// the instance buffer).
int32_t find_row(Rows (*rows_of)(const ADF_GLOBS &), int32_t message, int32_t instance_length,
                 char *instance, void **object)
{
    if (message != MO_GET && message != MO_GETNEXT)
        return MO_BAD_MSG;
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || instance == nullptr || instance_length <= 0 || object == nullptr)
        return MO_NO_INSTANCE;
    const Rows rows = rows_of(*globs);
    if (rows.first == nullptr)
        return MO_NO_INSTANCE;
    // The name is an entry's position in the table, not its id field. The buffer may lack a
    // terminator, so the scan stops at instance_length, and the std::string copy gives CVal
    // terminated text.
    const std::string_view given(instance, strnlen(instance, static_cast<size_t>(instance_length)));
    int32_t n = 0;
    // An empty name skips the conversion on get-next alone: n stays 0 and the walk starts at entry
    // 1.
    if (!(message == MO_GETNEXT && given.empty()) && CVal(std::string(given).c_str(), &n) != 0)
        return MO_NO_INSTANCE;
    auto listed = [&](int64_t m) {
        // Entry 0 is never an instance, whatever its id. The id test comes last because it reads
        // the entry, which exists only when m is below the count.
        return m >= 1 && static_cast<size_t>(m) < rows.count &&
               rows.listed(rows.first + static_cast<size_t>(m) * rows.size);
    };
    if (message == MO_GET) {
        if (!listed(n))
            return MO_NO_INSTANCE;
        *object = const_cast<unsigned char *>(rows.first + static_cast<size_t>(n) * rows.size);
        return 0;
    }
    // 64 bits keep n + 1 from overflowing at the largest int32_t, and the floor of 1 makes a
    // negative name start at the first entry. With entries 1, 2 and 5 listed, "2" leads to 5, and
    // "5" to no instance, which ends the walk.
    for (int64_t m = std::max<int64_t>(int64_t{n} + 1, 1); static_cast<size_t>(m) < rows.count; ++m)
        if (listed(m)) {
            *object = const_cast<unsigned char *>(rows.first + static_cast<size_t>(m) * rows.size);
            return MOlongout(MO_VALUE_TRUNC, m, instance_length, instance);
        }
    return MO_NO_INSTANCE;
}

int32_t datatype_index(int32_t message, void *, int32_t length, char *instance, void **object)
{
    return find_row(datatype_rows, message, length, instance, object);
}

int32_t operation_index(int32_t message, void *, int32_t length, char *instance, void **object)
{
    return find_row(operation_rows, message, length, instance, object);
}

int32_t instance_index(int32_t message, void *, int32_t length, char *instance, void **object)
{
    return find_row(instance_rows, message, length, instance, object);
}

int32_t kind_word(int32_t kind, int32_t buffer_length, char *buffer)
{
    char area[kKindArea] = {};
    // %w picks the word at position kind, counting from 0, so kind 3 gives AGGREGATE. The order of
    // the list must follow the kind numbers, and its longest word must fit the area.
    TRformat(area, kKindArea, "%w", kKindWords, kind);
    return MOstrout(kKindTooLong, area, buffer_length, buffer);
}

// The kind getter of a table's entries: the kind word of the entry's kind.
template <class Entry, auto Kind>
int32_t kind_getter(int32_t, int32_t, void *object, int32_t buffer_length, char *buffer)
{
    if (object == nullptr)
        return MO_NO_INSTANCE;
    // The member is a template argument, so each table gets a plain function that fits
    // MO_GET_METHOD. The object is the whole entry; offset and size are ignored, hence the zeros
    // in the kind classes.
    return kind_word(static_cast<const Entry *>(object)->*Kind, buffer_length, buffer);
}

constexpr MO_GET_METHOD operation_kind = kind_getter<ADI_OP_ENTRY, &ADI_OP_ENTRY::adi_optype>;
constexpr MO_GET_METHOD instance_kind = kind_getter<ADI_FI_ENTRY, &ADI_FI_ENTRY::adi_fitype>;

constexpr MO_CLASS_DEF attribute(const char *id, int32_t size, const char *index, size_t offset,
                                 MO_GET_METHOD get, MO_INDEX_METHOD idx)
{
    return {0, id, size, kReadOnly, index, static_cast<int32_t>(offset), get, MOnoset, nullptr, idx};
}

// Each integer size must match the width of its field, since MOintget reads that many bytes at the
// offset. The empty last record ends the list for MOclassdef, as kDefineAll is far above the
// number of classes.
MO_CLASS_DEF datatype_classes[] = {
    attribute(kDtIndex, 0, kDtIndex, 0, MOpvget, datatype_index),
    attribute("exp.adf.adg.dt_name", 32, kDtIndex, offsetof(ADI_DT_ENTRY, adi_dtname), MOstrget,
              datatype_index),
    attribute("exp.adf.adg.dt_id", 2, kDtIndex, offsetof(ADI_DT_ENTRY, adi_dtid), MOintget,
              datatype_index),
    attribute("exp.adf.adg.dt_stat", 4, kDtIndex, offsetof(ADI_DT_ENTRY, adi_dtstat_bits),
              MOintget, datatype_index),
    {},
};

MO_CLASS_DEF operation_classes[] = {
    attribute(kOpIndex, 0, kOpIndex, 0, MOpvget, operation_index),
    attribute("exp.adf.adg.op_name", 32, kOpIndex, offsetof(ADI_OP_ENTRY, adi_opname), MOstrget,
              operation_index),
    attribute("exp.adf.adg.op_id", 2, kOpIndex, offsetof(ADI_OP_ENTRY, adi_opid), MOintget,
              operation_index),
    attribute("exp.adf.adg.op_type", 0, kOpIndex, 0, operation_kind, operation_index),
    {},
};

// Only the first two argument types have classes; the second is reached by stepping one DB_DT_ID
// past the start of adi_dt.
MO_CLASS_DEF instance_classes[] = {
    attribute(kFiIndex, 0, kFiIndex, 0, MOpvget, instance_index),
    attribute("exp.adf.adg.fi_id", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_finstid), MOintget,
              instance_index),
    attribute("exp.adf.adg.fi_type", 0, kFiIndex, 0, instance_kind, instance_index),
    attribute("exp.adf.adg.fi_opid", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_fiopid), MOintget,
              instance_index),
    attribute("exp.adf.adg.fi_numargs", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_numargs),
              MOintget, instance_index),
    attribute("exp.adf.adg.fi_dtresult", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_dtresult),
              MOintget, instance_index),
    attribute("exp.adf.adg.fi_dtarg1", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_dt), MOintget,
              instance_index),
    attribute("exp.adf.adg.fi_dtarg2", 2, kFiIndex, offsetof(ADI_FI_ENTRY, adi_dt) + sizeof(DB_DT_ID),
              MOintget, instance_index),
    {},
};

template <size_t N>
std::span<const MO_CLASS_DEF> without_terminator(const MO_CLASS_DEF (&table)[N])
{
    // N includes the closing record: the datatype array has 5 records and yields a span of 4.
    return {table, N - 1};
}

}  // namespace

namespace adf {

std::array<std::span<const MO_CLASS_DEF>, 3> mo_class_tables()
{
    return {without_terminator(datatype_classes), without_terminator(operation_classes),
            without_terminator(instance_classes)};
}

}  // namespace adf

extern "C" DB_STATUS adg_mo_register(void)
{
    // A failure stops the sequence but does not undo the groups already registered.
    DB_STATUS status = MOclassdef(kDefineAll, datatype_classes);
    if (status == 0)
        status = MOclassdef(kDefineAll, operation_classes);
    if (status == 0)
        status = MOclassdef(kDefineAll, instance_classes);
    return status;
}

// Walks over the run-time datatype and operation tables of a server block and
// the ways their names compare, shared by the name lookups, the column
// specifications, resolution and augmentation.
#ifndef ADF_TABLE_WALKS_H
#define ADF_TABLE_WALKS_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "adf.h"
#include "adf_tables.h"
#include <portlayer/cm.h>

namespace adf {

// The datatype entries name lookups walk: from the second entry (the first,
// "kzrtsstr", is never found by name), at most ADI_MAX_DTINDEX entries and
// none past the table, up to the first id 0.
inline std::span<const ADI_DT_ENTRY> named_datatypes(const ADF_GLOBS &globs)
{
    if (globs.adf_dt_table == nullptr || globs.adf_dt_size < 0)
        return {};
    const std::size_t entries = std::min<std::size_t>(
        static_cast<std::size_t>(globs.adf_dt_size) / sizeof(ADI_DT_ENTRY), ADI_MAX_DTINDEX + 1);
    if (entries <= 1)
        return {};
    std::size_t end = 1;
    while (end < entries && globs.adf_dt_table[end].adi_dtid != DB_NODT)
        ++end;
    return {globs.adf_dt_table + 1, end - 1};
}

// The operation entries before the terminator (operator id -1), none past the
// table.
inline std::span<const ADI_OP_ENTRY> operations(const ADF_GLOBS &globs)
{
    if (globs.adf_op_table == nullptr || globs.adf_op_size < 0)
        return {};
    const std::size_t entries = static_cast<std::size_t>(globs.adf_op_size) / sizeof(ADI_OP_ENTRY);
    std::size_t end = 0;
    while (end < entries && globs.adf_op_table[end].adi_opid != ADI_NOOP)
        ++end;
    return {globs.adf_op_table, end};
}

// The first operation entry of an operator id, or null.
inline const ADI_OP_ENTRY *find_operation(const ADF_GLOBS &globs, int16_t opid)
{
    for (const ADI_OP_ENTRY &op : operations(globs))
        if (op.adi_opid == opid)
            return &op;
    return nullptr;
}

// A table name: its characters up to the NUL, at most ADI_MAXNAME.
inline std::string_view table_name(const char (&name)[ADI_MAXNAME])
{
    return {name, strnlen(name, ADI_MAXNAME)};
}

// A caller's name as far as a comparison over ADI_MAXNAME characters reads.
inline std::string_view caller_name(const char *name)
{
    if (name == nullptr)
        return {};
    return {name, strnlen(name, ADI_MAXNAME)};
}

// A character with upper case folded through the character tables.
inline unsigned char folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (CM_AttrTab[u] & CM_A_UPPER) != 0 ? CM_CaseTab[u] : u;
}

// Two names equal when upper case is folded in both.
inline bool same_folded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return folded(x) == folded(y); });
}

// Copies a table name into a caller's buffer of `room` bytes, NUL-terminated.
inline void copy_name(std::string_view name, char *out, std::size_t room)
{
    const std::size_t n = std::min(name.size(), room - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

}  // namespace adf

#endif

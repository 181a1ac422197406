// The stored form of the form records: a compiled form travels in encoded
// catalog rows and form image files as the records' bytes, little-endian,
// with 32-bit words and 32-bit pointers. In memory the records have their
// natural layout (8-byte pointers), so each record has a table of its
// stored members: where a member lies and how wide it is in the stored
// record, where it lies in the native one, and what it holds. The writer
// and reader of structure images move records member by member through
// these tables. Private to libformsrt.
#ifndef FRONT_FORMS_STORED_LAYOUTS_H
#define FRONT_FORMS_STORED_LAYOUTS_H

#include <cstddef>
#include <cstdint>
#include <span>

namespace fd {

// The nine records.
enum class StoredRecord : uint8_t {
    frame, field, trim, header, type_info, value, simple_field, column, table_field,
    none,
    by_field_kind,   // a FIELD's record: SIMPLEFLD for kind 0, TABLEFLD for kind 1
};

// What a stored member holds.
enum class StoredKind : uint8_t {
    i32,          // a 32-bit word
    name,         // the bytes of a NUL-terminated name
    record,       // a pointer to one record of `target`
    string,       // a pointer to a NUL-terminated string
    array,        // a pointer to `count_offset`'s count of pointers to records of `target`
    not_stored,   // a run-time word or pointer whose stored value means nothing
    reserved,     // kept in place, zero in new records
};

struct StoredMember {
    const char *name;
    int32_t stored_offset;
    int32_t stored_width;
    std::size_t native_offset;
    std::size_t native_width;
    StoredKind kind;
    StoredRecord target = StoredRecord::none;
    int32_t count_offset = -1;   // stored offset of an array's count word
};

struct StoredLayout {
    StoredRecord record;
    const char *name;
    int32_t stored_size;
    std::size_t native_size;
    std::span<const StoredMember> members;   // in stored order
};

// The layout of one record.
const StoredLayout &stored_layout(StoredRecord record);

// The nine layouts, FRAME first.
std::span<const StoredLayout> stored_layouts();

}  // namespace fd

#endif

// The form layer's view of the stored form records.
#include "forms/stored_layouts.h"

#include "forms/stored_layout_tables.h"

namespace fd {
using layout_tables::kLayouts;

const StoredLayout &stored_layout(StoredRecord record)
{
    return kLayouts[static_cast<std::size_t>(record)];
}

std::span<const StoredLayout> stored_layouts() { return kLayouts; }

}  // namespace fd

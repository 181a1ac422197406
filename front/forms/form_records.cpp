// The frame and its trim: a form is one FRAME that owns three arrays of
// pointers, to its updatable fields, its display-only fields and its trim
// items. Every record of a form is allocated under the current memory tag
// (the form's) and freed with it.
#include <cstring>

#include "fe_errors.h"
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

// A zeroed array of `count` pointers, or null for a count of 0 or less;
// running out of memory is fatal, naming `routine`.
template <class T>
T **pointer_array(int32_t count, const char *routine)
{
    if (count <= 0)
        return nullptr;
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T *);
    void *array = bytes <= UINT32_MAX ? FEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr)
                                      : nullptr;
    if (array == nullptr)
        ZRUGbmaBadMemoryAllocation(routine);
    return static_cast<T **>(array);
}

}  // namespace

extern "C" {

FRAME *FDnewfrm(const char *name)
{
    auto *frame = static_cast<FRAME *>(FEreqmem(0, sizeof(FRAME), 1, nullptr));
    if (frame == nullptr)
        ZRUGbmaBadMemoryAllocation("FDnewfrm");
    fd::copy_name(frame->frname, name);
    frame->frversion = FD_FRAME_VERSION;
    return frame;
}

int32_t FDfralloc(FRAME *frame)
{
    frame->frfld = pointer_array<FIELD>(frame->frfldno, "FDfralloc-1");
    frame->frnsfld = pointer_array<FIELD>(frame->frnsno, "FDfralloc-2");
    frame->frtrim = pointer_array<TRIM>(frame->frtrimno, "FDfralloc-3");
    return 1;
}

TRIM *FDnewtrim(const char *text, int32_t line, int32_t column)
{
    auto *trim = static_cast<TRIM *>(FEreqmem(0, sizeof(TRIM), 1, nullptr));
    if (trim == nullptr)
        ZRUGbmaBadMemoryAllocation("FDnewtrim-1");
    trim->trmstr = FEsalloc(text);
    if (trim->trmstr == nullptr)
        ZRUGbmaBadMemoryAllocation("FDnewtrim-2");
    trim->trmy = line;
    trim->trmx = column;
    return trim;
}

}  // extern "C"

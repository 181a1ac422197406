/* The object manager: the per-thread control block and the numbered memory
 * areas. An area keeps every block it gave out with its label, so that
 * closing it releases them all and tests can count what is still live. */
#include <odb/objmgr.h>

#include "database.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// The blocks are raw memory that the map does not free, so release must run before an Area is
// dropped.
struct Area {
    std::map<void *, std::string> blocks;   // block -> label
};

// Valid area numbers are 0 to 255.
constexpr int32_t area_limit = 256;

// Areas 0 and 1 are open from the first use on, without odb_OpenArea.
std::map<int32_t, Area> &areas()
{
    static std::map<int32_t, Area> open_areas{{0, Area{}}, {1, Area{}}};
    return open_areas;
}

Area *open_area(int32_t area)
{
    auto found = areas().find(area);
    return found == areas().end() ? nullptr : &found->second;
}

void release(Area &area)
{
    for (auto &block : area.blocks)
        std::free(block.first);
    area.blocks.clear();
}

}  // namespace

// One zeroed block per thread; repeated calls on a thread give the same address.
extern "C" ODB_CB *omt_getodbcb(void)
{
    thread_local ODB_CB block{};
    return &block;
}

extern "C" int32_t odb_OpenArea(ODB_CB *cb, int32_t area, size_t)
{
    if (int32_t status = odb::injected(cb, "odb_OpenArea")) return status;
    if (area < 0 || area >= area_limit) return ODB_AREA_NOT_OPEN;
    // An area that is already open keeps its blocks, and the call still succeeds. The size
    // argument is not used.
    areas().try_emplace(area);
    return 0;
}

extern "C" int32_t odb_GetArea(ODB_CB *cb, int32_t area, size_t bytes, const char *label, void **p)
{
    if (p == nullptr) return ODB_AREA_NOT_OPEN;
    *p = nullptr;
    if (int32_t status = odb::injected(cb, "odb_GetArea")) return status;
    Area *open = open_area(area);
    if (open == nullptr) return ODB_AREA_NOT_OPEN;
    // Blocks come zeroed, and a request for 0 bytes still gets a block of its own, with an address
    // that can be tracked and freed.
    void *block = std::calloc(1, bytes == 0 ? 1 : bytes);
    if (block == nullptr) return ODB_AREA_NOT_OPEN;
    open->blocks.emplace(block, label == nullptr ? "" : label);
    *p = block;
    return 0;
}

extern "C" int32_t odb_FreeArea(ODB_CB *, int32_t area, void *p)
{
    Area *open = open_area(area);
    if (open == nullptr) return ODB_AREA_NOT_OPEN;
    // The lookup comes before the free, so a null pointer, a block of another area or one already
    // freed gives ODB_AREA_BAD_BLOCK and never reaches std::free.
    auto found = open->blocks.find(p);
    if (found == open->blocks.end()) return ODB_AREA_BAD_BLOCK;
    std::free(found->first);
    open->blocks.erase(found);
    return 0;
}

extern "C" int32_t odb_CloseArea(ODB_CB *cb, int32_t area)
{
    if (int32_t status = odb::injected(cb, "odb_CloseArea")) return status;
    Area *open = open_area(area);
    if (open == nullptr) return ODB_AREA_NOT_OPEN;
    release(*open);
    // Areas 0 and 1 lose their blocks but stay open; higher ones must be opened again before use.
    if (area > 1) areas().erase(area);
    return 0;
}

extern "C" int32_t odb_AreaIsOpen(int32_t area)
{
    return open_area(area) != nullptr ? 1 : 0;
}

extern "C" int32_t odb_AreaLiveBlocks(int32_t area)
{
    Area *open = open_area(area);
    return open == nullptr ? 0 : static_cast<int32_t>(open->blocks.size());
}

extern "C" int32_t odb_AreaBlockLabel(int32_t area, const void *p, char *label, size_t size)
{
    Area *open = open_area(area);
    if (open == nullptr || label == nullptr || size == 0) return ODB_AREA_BAD_BLOCK;
    auto found = open->blocks.find(const_cast<void *>(p));
    if (found == open->blocks.end()) return ODB_AREA_BAD_BLOCK;
    std::strncpy(label, found->second.c_str(), size - 1);
    // strncpy writes no zero when the label fills the space, so it is set here: with size 4,
    // "index" comes back as "ind".
    label[size - 1] = '\0';
    return 0;
}

namespace odb {

// Works on the areas directly and not through odb_CloseArea, so a planned failure cannot stop a
// reset and no use is counted. Areas 0 and 1 are emptied as well.
void close_user_areas()
{
    for (auto it = areas().begin(); it != areas().end();) {
        release(it->second);
        // erase returns the following iterator; stepping on from the erased one would be invalid.
        it = it->first > 1 ? areas().erase(it) : std::next(it);
    }
}

}  // namespace odb

// The spill streams of the query generator and the small entries on a
// descriptor's run state. The default stream is a temporary file made with
// mode 0600 and unlinked at once: no other process sees it while it is
// written and read back, and nothing of it remains when it is closed.
#include <cstdio>
#include <cstring>
#include <new>

#include <portlayer/lo.h>
#include <portlayer/me.h>

#include "fe_tools.h"
#include "tools/query/query_internal.h"

namespace {

// Gives spilled rows a default home in a temporary file and looks after the run state of a
// descriptor. The generator opens a stream, writes one row at a time, rewinds once, reads the rows
// back and closes it, always through the shared table of routines, which a caller may replace as a
// whole. Each row is moved as exactly the row size given at opening. The run state is allocated on
// first need and freed for a master and its details together.
struct SpillFile {
    FILE *file = nullptr;
    int32_t rowsize = 0;
};

void *spill_open(int32_t rowsize)
{
    // Running out of memory gives a null stream, the same answer as a file that cannot be opened.
    auto *spill = new (std::nothrow) SpillFile;
    if (spill == nullptr)
        return nullptr;
    LOCATION location{};
    if (FEt_open_bin("w+", "qg", "", &location, &spill->file) != 0 || spill->file == nullptr) {
        delete spill;
        return nullptr;
    }
    LOdelete(&location);
    spill->rowsize = rowsize;
    return spill;
}

int32_t spill_rewind(void *stream)
{
    auto *spill = static_cast<SpillFile *>(stream);
    // Flushing here brings out a failed write before any row is read back, and the C library needs
    // a flush or seek between writing and reading.
    if (std::fflush(spill->file) != 0)
        return 1;
    return std::fseek(spill->file, 0, SEEK_SET) == 0 ? 0 : 1;
}

int32_t spill_read(void *stream, char *buffer, int32_t *count)
{
    auto *spill = static_cast<SpillFile *>(stream);
    // The end of the file and a cut-off row both answer 1, with the bytes really read in the
    // count.
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(spill->rowsize), spill->file);
    *count = static_cast<int32_t>(got);
    return got == static_cast<std::size_t>(spill->rowsize) ? 0 : 1;
}

int32_t spill_write(void *stream, const char *buffer)
{
    auto *spill = static_cast<SpillFile *>(stream);
    const std::size_t size = static_cast<std::size_t>(spill->rowsize);
    return std::fwrite(buffer, 1, size, spill->file) == size ? 0 : 1;
}

int32_t spill_close(void *stream)
{
    auto *spill = static_cast<SpillFile *>(stream);
    if (spill->file != nullptr)
        std::fclose(spill->file);
    delete spill;
    return 0;
}

void *kept_word = nullptr;

}  // namespace

namespace qg {

QG_STREAMS streams = {spill_open, spill_rewind, spill_read, spill_write, spill_close};

bool run_time_ready()
{
    if (!fe::run_time_loaded())
        return false;
#define QG_ADDRESS(name) reinterpret_cast<const void *>(name),
    // Weak references are null when a routine is not loaded. The array is built from the same
    // macro list that declares them, so a routine added there is checked here too.
    const void *const routines[] = {QG_RUN_TIME_ROUTINES(QG_ADDRESS)};
#undef QG_ADDRESS
    for (const void *routine : routines)
        if (routine == nullptr)
            return false;
    return true;
}

}  // namespace qg

extern "C" {

void ZRQG_streamrtns(const QG_STREAMS *routines)
{
    // The table is copied, so the caller need not keep its own. Change it only while no stream is
    // open, or one set of routines would be handed a stream made by another.
    if (routines != nullptr)
        qg::streams = *routines;
}

QG_STATE *ZRQG_alloc(void)
{
    return static_cast<QG_STATE *>(ZRMEreqmem(0, sizeof(QG_STATE), 1, nullptr));
}

int32_t ZRQG_vzk(QDESC *q, void *buffer, int32_t size)
{
    if (q->qg_state == nullptr && (q->qg_state = ZRQG_alloc()) == nullptr)
        return QG_NO_MEMORY;
    // This flag makes spill and fetch work in the caller's buffer and stops ZRQG_free from freeing
    // it; ownership stays with the caller.
    q->qg_state->qgs_flags |= QGS_CALLER_BUFFER;
    q->qg_state->qgs_rowbuf = static_cast<char *>(buffer);
    q->qg_state->qgs_rowsize = size;
    return 0;
}

int32_t ZRQG_inquery(QDESC *q)
{
    return q != nullptr && q->qg_state != nullptr && (q->qg_state->qgs_flags & QGS_RUNNING) != 0;
}

void ZRQG_free(QDESC *q)
{
    // Goes from master to detail and stops at the first descriptor without a run state.
    for (; q != nullptr && q->qg_state != nullptr; q = q->qg_detail) {
        QG_STATE *state = q->qg_state;
        if ((state->qgs_flags & QGS_CALLER_BUFFER) == 0) {
            MEfree(state->qgs_rowbuf);
            MEfree(state->qgs_columns);
        }
        if (state->qgs_loctext != nullptr)
            MEfree(state->qgs_loctext);
        MEfree(state);
        q->qg_state = nullptr;
    }
}

void *ZRQG_fakelibqerrors(void *p)
{
    kept_word = p;
    return kept_word;
}

}  // extern "C"

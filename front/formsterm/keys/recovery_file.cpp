// The keystroke recovery file: from FTsvinput to FTsvclose every key the
// user types is recorded in it (the key input writes the bytes), so that a
// run can be replayed by feeding the file back as the terminal's input. It
// is a private file: created with mode 0600, never through a symbolic link,
// and only a regular file of the process's user is written.
#include <portlayer/lo.h>
#include <portlayer/me.h>
#include <portlayer/pc.h>
#include <portlayer/sifile.h>
#include <portlayer/st.h>

#include "fe_errors.h"
#include "fe_keys.h"
#include "formsterm/keys/recording.h"

namespace {

constexpr int32_t kNewline = '\n';
constexpr int32_t kCannotRecord = 1;   // the exit status

[[noreturn]] void cannot_create(const char *name)
{
    if (FTgeterr != nullptr)
        FTgeterr(E_FT0039_NO_RECOVERY_FILE, 1, name);
    else
        ZRUGerr(E_FT0039_NO_RECOVERY_FILE, UG_ERR_ERROR, 1, name);
    FTclose(nullptr);
    PCexit(kCannotRecord);
}

void forget_name()
{
    if (fdrcvname != nullptr)
        MEfree(fdrcvname);
    fdrcvname = nullptr;
}

}  // namespace

extern "C" {

void FTsvinput(const char *name)
{
    if (fdrcvfile != nullptr)
        return;
    const char *shown = name != nullptr ? name : "";
    FILE *file = nullptr;
    if (LOfroms(LO_PATH_FILE, shown, &fdrcvloc) != 0 ||
        SIopen_private(LOtos(&fdrcvloc), 0, &file) != 0)
        cannot_create(shown);
    forget_name();
    fdrcvname = ZRSTalloc(shown);
    if (fdrcvname == nullptr) {
        SIclose(file);
        ZRUGbmaBadMemoryAllocation("FTsvinput");
    }
    fdrcvfile = file;
    ft::drop_held();
    fdrecover = 1;
}

void FTsvclose(int32_t remove)
{
    if (fdrcvfile == nullptr)
        return;
    TDrcvwrite(kNewline);
    SIclose(fdrcvfile);
    fdrcvfile = nullptr;
    if (remove != 0)
        LOdelete(&fdrcvloc);
    forget_name();
    ft::drop_held();
    fdrecover = 0;
}

}  // extern "C"

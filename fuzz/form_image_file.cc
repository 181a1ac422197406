// Fuzz target of form image files: the input is written to a private file,
// which is opened read-only; a few names are looked up and every used
// directory entry is read. Whatever the file holds, the reads stay inside
// the data they were given and the file is closed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/lo.h>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_images.h"
#include "fe_memory.h"

namespace {

[[noreturn]] void fail(const char *what)
{
    dprintf(STDERR_FILENO, "form_image_file: %s\n", what);
    std::abort();
}

int32_t quiet(const char *, const char *) { return 1; }

// The scratch file of this process, made once.
const std::string &scratch()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/form_image_fileXXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor < 0)
            fail("no scratch file");
        close(descriptor);
        std::atexit([] { std::remove(scratch().c_str()); });
        zrugfrs_setting(nullptr, quiet);
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = scratch();
    const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (descriptor < 0 || (size > 0 && write(descriptor, data, size) != static_cast<ssize_t>(size)))
        fail("the scratch file cannot be written");
    close(descriptor);
    LOCATION location{};
    LOfroms(LO_PATH_FILE, path.c_str(), &location);
    const FE_TAG tag = FEbegintag();
    if (FIHANDLE *handle = ZRFDfiOpen(&location, 0, 1); handle != nullptr) {
        FIENTRY *entry = nullptr;
        for (const char *name : {"orders", "ALPHA", "m", "zzzz"})
            ZRFDfiFind(handle, name, &entry);
        for (int32_t i = 0; i < handle->fi_count; ++i) {
            if (handle->fi_dir[i].fi_name[0] == '\0')
                continue;
            char name[FI_NAME_SIZE + 1] = {};
            std::memcpy(name, handle->fi_dir[i].fi_name, FI_NAME_SIZE);
            int32_t length = 0;
            if (const char *bytes = ZRFDfiRead(handle, name, &length); bytes != nullptr && length > 0) {
                volatile char last = bytes[length - 1];
                (void)last;
            }
        }
        ZRFDfiClose(handle);
    }
    FEendtag();
    ZRUGtagFree(tag);
    return 0;
}

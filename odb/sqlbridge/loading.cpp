// Loading and unloading of the driver: the trace chosen by
// BRIDGEDRV_TRACEFILE, and the client library loaded by name with its 26
// entries bound. Both happen in the driver's ELF constructor and destructor,
// inside qlink's dlopen and dlclose, and again (doing nothing) when qlink
// calls contextZRLibInit and contextZRLibTerm itself.
#include "bridge.h"

#include <qlink/qlink.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlbridge {

namespace {

// The client library's names, tried in this order through the standard
// search (LD_LIBRARY_PATH, the driver's RUNPATH, the system's cache and
// directories), never relative to the working directory.
constexpr std::array<const char *, 2> library_names = {"libxqapi.so", "libzrapi.so"};

// The entries, in the order of ApiEntry.
constexpr std::array<const char *, API_ENTRY_COUNT> entry_names = {
    "ZRapi_cancel",        "ZRapi_catchEvent",   "ZRapi_close",          "ZRapi_commit",
    "ZRapi_connect",       "ZRapi_convertData",  "ZRapi_disconnect",     "ZRapi_getCopyMap",
    "ZRapi_getColumns",    "ZRapi_getDescriptor", "ZRapi_getErrorInfo",  "ZRapi_getQueryInfo",
    "ZRapi_initialize",    "ZRapi_modifyConnect", "ZRapi_prepareCommit", "ZRapi_putColumns",
    "ZRapi_putParms",      "ZRapi_query",        "ZRapi_registerXID",    "ZRapi_releaseXID",
    "ZRapi_rollback",      "ZRapi_savePoint",    "ZRapi_setConnectParam", "ZRapi_setDescriptor",
    "ZRapi_terminate",     "ZRapi_wait"};

// The driver's own state, set at load and cleared at unload.
struct Driver {
    bool started = false;
    FILE *trace = nullptr;
    bool trace_is_file = false;          // not standard output or standard error
    void *library = nullptr;
    std::array<void *, API_ENTRY_COUNT> entries{};
    char load_failure[1088] = "";        // why no library is loaded, for qlink: both texts
};

constinit Driver driver;

// Opens VALUE.PID for appending, never through a symbolic link and only
// when it is a regular file; null otherwise.
FILE *open_trace_file(const char *value)
{
    char path[4096];
    const int length = std::snprintf(path, sizeof path, "%s.%d", value, static_cast<int>(getpid()));
    if (length < 0 || static_cast<size_t>(length) >= sizeof path)
        return nullptr;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE *stream = fdopen(fd, "a");
    if (stream == nullptr)
        close(fd);
    return stream;
}

void open_trace()
{
    const char *value = std::getenv(BRIDGE_TRACE_VARIABLE);
    if (value == nullptr)
        return;
    if (strcasecmp(value, "stdout") == 0) {
        driver.trace = stdout;
    } else if (strcasecmp(value, "stderr") == 0) {
        driver.trace = stderr;
    } else {
        driver.trace = open_trace_file(value);
        driver.trace_is_file = driver.trace != nullptr;
    }
    trace("******\nBRIDGEDRV attach\n");
}

// Loads the first library that loads and binds its entries; on failure
// traces why and keeps the reason for qlink.
void load_library()
{
    std::array<char[512], library_names.size()> texts{};
    for (size_t i = 0; i < library_names.size() && driver.library == nullptr; ++i) {
        errno = 0;
        // dlopen in the process's own namespace; called through dlmopen so
        // that the search is the driver's own (its RUNPATH) also where
        // dlopen is wrapped by another library, as the sanitizers do.
        driver.library = dlmopen(LM_ID_BASE, library_names[i], RTLD_NOW | RTLD_LOCAL);
        if (driver.library == nullptr) {
            const char *why = dlerror();
            std::snprintf(texts[i], sizeof texts[i], "%s", why != nullptr ? why : "not found");
        }
    }
    if (driver.library == nullptr) {
        trace("failed to load Tamris API library err=%d\n", errno);
        for (size_t i = 0; i < library_names.size(); ++i)
            trace("  %s: %s\n", library_names[i], texts[i]);
        std::snprintf(driver.load_failure, sizeof driver.load_failure,
                      "Tamris API library not loaded: %s; %s", texts[0], texts[1]);
        return;
    }
    for (size_t i = 0; i < entry_names.size(); ++i) {
        driver.entries[i] = dlsym(driver.library, entry_names[i]);
        if (driver.entries[i] != nullptr)
            continue;
        trace("failed to bind %s\n", entry_names[i]);
        std::snprintf(driver.load_failure, sizeof driver.load_failure,
                      "Tamris API library not loaded: it has no entry %s", entry_names[i]);
        dlclose(driver.library);
        driver.library = nullptr;
        driver.entries = {};
        return;
    }
}

__attribute__((constructor)) void driver_attach()
{
    contextZRLibInit();
}

__attribute__((destructor)) void driver_detach()
{
    contextZRLibTerm();
}

}  // namespace

void *api_address(ApiEntry entry)
{
    return driver.entries[entry];
}

bool library_loaded()
{
    return driver.library != nullptr;
}

int32_t library_missing(void *context)
{
    return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0, driver.load_failure);
}

void trace(const char *format, ...)
{
    if (driver.trace == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(driver.trace, format, arguments);
    va_end(arguments);
}

void trace_flush()
{
    if (driver.trace != nullptr)
        std::fflush(driver.trace);
}

}  // namespace sqlbridge

using namespace sqlbridge;

extern "C" int32_t contextZRLibInit(void)
{
    if (driver.started)
        return 0;
    driver.started = true;
    open_trace();
    load_library();
    trace_flush();
    return 0;
}

extern "C" int32_t contextZRLibTerm(void)
{
    if (!driver.started)
        return 0;
    driver.started = false;
    if (driver.library != nullptr)
        dlclose(driver.library);
    driver.library = nullptr;
    driver.entries = {};
    driver.load_failure[0] = '\0';
    trace("****** BRIDGEDRV detach\n");
    if (driver.trace_is_file) {
        trace("***************************\n\n");
        std::fclose(driver.trace);
    } else {
        trace_flush();
    }
    driver.trace = nullptr;
    driver.trace_is_file = false;
    return 0;
}

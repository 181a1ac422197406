// Collation files: the datatype facility's collation loader reads a named
// file of the installation in fixed blocks through these three routines.
// Each thread has at most one file open.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/cm.h>
#include <portlayer/lo.h>

namespace {

// Negative means no file is open; open_path changes along with it and supplies the detail text for
// read and close errors.
thread_local int open_file = -1;
thread_local std::string open_path;

// The name becomes the last part of a path, so refusing '/' and '.' keeps a name such as "../x"
// from leaving the collation directory.
bool is_name_character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
}

// Hands `status` back so that a caller can report and return in one statement; a null `error`
// loses only the details.
int32_t fail(CL_ERR_DESC *error, int32_t status, int errnum, std::string_view detail)
{
    if (error != nullptr) {
        error->intern = status;
        error->errnum = errnum;
        std::snprintf(error->moreinfo, sizeof error->moreinfo, "%.*s",
                      static_cast<int>(detail.size()), detail.data());
    }
    return status;
}

void close_open_file()
{
    if (open_file >= 0)
        ::close(open_file);
    open_file = -1;
    open_path.clear();
}

}  // namespace

extern "C" int32_t CMopen_col(const char *name, CL_ERR_DESC *error)
{
    // This comes before the name is checked, so a refused name also leaves the thread with no open
    // file.
    close_open_file();
    const std::string_view view = name != nullptr ? name : "";
    if (view.empty() || view.size() > CM_MAX_COLLATION_NAME ||
        !std::all_of(view.begin(), view.end(), is_name_character))
        return fail(error, CM_NO_COLLATION, 0, view.substr(0, CM_MAX_COLLATION_NAME));
    LOCATION location;
    const std::string relative = std::string(CM_COLLATION_DIRECTORY) + "/" + std::string(view);
    if (NMloc(LO_FILES, LO_PATH_FILE, relative.c_str(), &location) != 0)
        return fail(error, CM_NO_COLLATION, 0, view);
    const int fd = ::open(location.lo_string, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, CM_NO_COLLATION, errno, location.lo_string);
    open_file = fd;
    open_path = location.lo_string;
    return 0;
}

extern "C" int32_t CMread_col(char *buffer, CL_ERR_DESC *error)
{
    if (open_file < 0)
        return fail(error, CM_COLLATION_READ, EBADF, "");
    std::size_t got = 0;
    // A read may deliver less than asked, so the loop continues behind the bytes already in
    // `buffer` until the block is full.
    while (got < CM_COLLATION_BLOCK) {
        const ssize_t n = ::read(open_file, buffer + got, CM_COLLATION_BLOCK - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(error, CM_COLLATION_READ, errno, open_path);
        // End of file is an error even on a block boundary, with errnum 0 to set it apart from a
        // failed read; the file stays open.
        if (n == 0)
            return fail(error, CM_COLLATION_READ, 0, open_path);
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

extern "C" int32_t CMclose_col(CL_ERR_DESC *error)
{
    if (open_file < 0)
        return fail(error, CM_COLLATION_CLOSE, EBADF, "");
    // The path is copied because the state is cleared before the close, whose failure still has to
    // name the file.
    const std::string path = open_path;
    const int fd = open_file;
    open_file = -1;
    open_path.clear();
    if (::close(fd) != 0)
        return fail(error, CM_COLLATION_CLOSE, errno, path);
    return 0;
}

// Where the installation is when ZR_INSTALLATION does not say: the layer
// looks at where it was loaded from. An installation keeps its libraries in
// <root>/lib and its programs in <root>/bin (the build's library and program
// directories under the prefix), so the root is the directory above the one
// that holds this library or, failing that, the running program; when
// neither sits in such a directory, the prefix the build was configured for.
#include "installation.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace portlayer {
namespace {

// Lies in this library, so that its address names the library's file.
constexpr char kAnchor = 0;

// The directory of the file `path` names, with every symbolic link
// resolved; "" when the file cannot be resolved.
std::string real_directory(const char *path)
{
    char resolved[PATH_MAX];
    if (path == nullptr || realpath(path, resolved) == nullptr)
        return "";
    const std::string_view text = resolved;
    const size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? "" : std::string(text.substr(0, slash));
}

// `directory` without its last components `tail` ("lib", "lib/x86_64"), or
// "" when it does not end in them below a root of its own.
std::string above(std::string_view directory, std::string_view tail)
{
    if (tail.empty() || tail.front() == '/' || directory.size() <= tail.size() + 1 ||
        !directory.ends_with(tail) || directory[directory.size() - tail.size() - 1] != '/')
        return "";
    return std::string(directory.substr(0, directory.size() - tail.size() - 1));
}

std::string found_installation()
{
    Dl_info library{};
    if (dladdr(&kAnchor, &library) != 0) {
        std::string root = above(real_directory(library.dli_fname), ZR_INSTALL_LIBDIR);
        if (!root.empty())
            return root;
    }
    std::string root = above(real_directory("/proc/self/exe"), ZR_INSTALL_BINDIR);
    return root.empty() ? ZR_DEFAULT_INSTALLATION : root;
}

}  // namespace

std::string installation_root()
{
    const char *value = std::getenv("ZR_INSTALLATION");
    if (value != nullptr && *value != '\0')
        return value;
    // Found once; never destroyed, so exit handlers may still ask.
    static const std::string *const found = new std::string(found_installation());
    return *found;
}

}  // namespace portlayer

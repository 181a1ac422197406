// The files of a directory: a search started by LOwcard reads the
// directory once, keeps the names that match in byte order, and gives them
// one by one until LOwend frees them; and LOfaddpath, which goes one
// directory down.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include <portlayer/lo.h>

namespace {

using Names = std::vector<std::string>;

// The context owns this list through an untyped pointer: LOwcard allocates it and LOwend deletes
// it, so both must agree on the type.
Names *names_of(LO_DIR_CONTEXT *context) { return static_cast<Names *>(context->lw_names); }

// Whether a file name has the extension: the text after its last ".", a
// leading dot belonging to the name, as LOdetail splits it.
bool has_suffix(std::string_view name, const char *suffix)
{
    // Null accepts any name, while an empty suffix accepts only names whose extension is empty,
    // such as "makefile" or ".profile".
    if (suffix == nullptr)
        return true;
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot != std::string_view::npos && dot > 0 ? name.substr(dot + 1) : std::string_view{};
    return extension == suffix;
}

// Whether the directory entry is a regular file or a link to one.
bool regular_file(const std::string &path)
{
    // Following links lets a link to a file through; subdirectories, "." and ".." fail the type
    // test.
    struct stat facts;
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

int32_t store(const std::string &text, LOCATION *loc)
{
    if (text.size() >= LO_MAX_PATH)
        return LO_TOO_LONG;
    std::memcpy(loc->lo_string, text.c_str(), text.size() + 1);
    return OK;
}

}  // namespace

extern "C" int32_t LOfaddpath(const LOCATION *head, const char *tail, LOCATION *result)
{
    if (head == nullptr || result == nullptr || tail == nullptr)
        return LO_BAD_TEXT;
    const std::string_view name = tail;
    // Just one plain component is accepted, so the result cannot climb above the head or go down
    // more than one level.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return LO_BAD_TEXT;
    // The path is built apart from both locations, so result may be the same location as head.
    std::string path = head->lo_string;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return store(path, result);
}

extern "C" int32_t LOwcard(LOCATION *loc, const char *prefix, const char *suffix, const char *,
                           LO_DIR_CONTEXT *context)
{
    if (context == nullptr)
        return LO_BAD_TEXT;
    // Cleared before the other checks, so LOwnext and LOwend work on the context after a failure
    // too. The old pointer is not freed here: a context still holding a search must go through
    // LOwend first.
    context->lw_names = nullptr;
    context->lw_next = 0;
    context->lw_directory[0] = '\0';
    if (loc == nullptr)
        return LO_BAD_TEXT;
    std::string directory = loc->lo_string;
    if (directory.empty())
        return LO_BAD_TEXT;
    // The stored directory ends in a slash, so a file name can be appended to it directly.
    if (directory.back() != '/')
        directory += '/';
    if (directory.size() >= LO_MAX_PATH)
        return LO_TOO_LONG;
    std::memcpy(context->lw_directory, directory.c_str(), directory.size() + 1);
    DIR *stream = ::opendir(directory.c_str());
    if (stream == nullptr)
        return LO_CANT;
    const std::string_view start = prefix != nullptr ? prefix : "";
    // The allocation reports failure by null and the loop's exceptions are caught below, so the
    // stream is closed on these paths and bad_alloc does not leave a C function.
    Names *names = new (std::nothrow) Names;
    bool failed = names == nullptr;
    try {
        while (!failed) {
            const dirent *entry = ::readdir(stream);
            if (entry == nullptr)
                break;
            const std::string_view name = entry->d_name;
            // The two text tests come first, so only names that pass them cost a stat call.
            if (name.starts_with(start) && has_suffix(name, suffix) && regular_file(directory + entry->d_name))
                names->emplace_back(name);
        }
        // Byte order puts capitals before small letters: "B.c" comes before "a.c".
        if (!failed)
            std::sort(names->begin(), names->end());
    } catch (const std::bad_alloc &) {
        failed = true;
    }
    ::closedir(stream);
    if (failed) {
        delete names;
        return LO_CANT;
    }
    context->lw_names = names;
    // The first match replaces the directory in loc. With no match this returns LO_NO_SUCH, yet
    // the context owns an empty list that LOwend must free.
    return LOwnext(context, loc);
}

extern "C" int32_t LOwnext(LO_DIR_CONTEXT *context, LOCATION *loc)
{
    const Names *names = context != nullptr ? names_of(context) : nullptr;
    if (names == nullptr || static_cast<std::size_t>(context->lw_next) >= names->size())
        return LO_NO_SUCH;
    // The position moves on before the length check, so after LO_TOO_LONG the next call goes on
    // with the following name.
    const std::string &name = (*names)[static_cast<std::size_t>(context->lw_next++)];
    const std::size_t length = std::strlen(context->lw_directory);
    if (length + name.size() >= LO_MAX_PATH)
        return LO_TOO_LONG;
    std::memcpy(loc->lo_string, context->lw_directory, length);
    std::memcpy(loc->lo_string + length, name.c_str(), name.size() + 1);
    return OK;
}

extern "C" int32_t LOwend(LO_DIR_CONTEXT *context)
{
    if (context != nullptr) {
        delete names_of(context);
        // Clearing the pointer makes a second LOwend harmless and lets a later LOwnext answer
        // LO_NO_SUCH.
        context->lw_names = nullptr;
        context->lw_next = 0;
    }
    return OK;
}

// The check that a path names what a program needs: an existing directory,
// one it may write, a new file whose directory exists, an existing file or
// one it may write. What the path names is found first (its kind); the
// requirement then decides the result and the message shown.
#include <cstring>
#include <string_view>

#include <portlayer/lo.h>

#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

// What a path names.
enum class PathKind { other, directory, writable_directory, new_file, file, writable_file };

bool is_directory(PathKind kind)
{
    return kind == PathKind::directory || kind == PathKind::writable_directory;
}

bool is_file(PathKind kind) { return kind == PathKind::file || kind == PathKind::writable_file; }

// One requirement: when it is met, and the messages of success and failure
// (a directory that should have been a file has its own failure message).
struct Requirement {
    bool (*met)(PathKind kind);
    int32_t success;
    int32_t failure;
    int32_t directory_failure;
};

constexpr Requirement kRequirements[] = {
    {is_directory, E_UG00C4_IS_DIRECTORY, E_UG00C5_NOT_DIRECTORY, E_UG00C5_NOT_DIRECTORY},
    {[](PathKind kind) { return kind == PathKind::writable_directory; }, E_UG00C6_WRITABLE_DIR,
     E_UG00C7_NOT_WRITABLE_DIR, E_UG00C7_NOT_WRITABLE_DIR},
    {[](PathKind kind) { return kind == PathKind::new_file; }, E_UG00CD_NEW_FILE,
     E_UG00C8_IS_FILE, E_UG00C4_IS_DIRECTORY},
    {is_file, E_UG00C8_IS_FILE, E_UG00C9_NOT_FILE, E_UG00C4_IS_DIRECTORY},
    {[](PathKind kind) { return kind == PathKind::writable_file; }, E_UG00CB_WRITABLE_FILE,
     E_UG00CA_NOT_WRITABLE_FILE, E_UG00C4_IS_DIRECTORY},
};

class Check {
public:
    Check(const char *path, bool report_success, bool report_failure, int32_t severity)
        : path_(const_cast<char *>(path != nullptr ? path : "")),
          report_success_(report_success),
          report_failure_(report_failure),
          severity_(severity)
    {
    }

    // Reports a failure with the path; returns the result 1.
    int32_t failure(int32_t message)
    {
        if (report_failure_)
            ZRUGerr(message, severity_, 1, path_);
        return 1;
    }

    int32_t success(int32_t message, int32_t severity)
    {
        if (report_success_)
            ZRUGerr(message, severity, 1, path_);
        return 0;
    }

    // A requirement the check does not know, or a kind it cannot judge.
    int32_t unknown()
    {
        if (report_failure_)
            ZRUGerr(E_UG00C0_BAD_REQUIREMENT, UG_ERR_ERROR, 0);
        return 1;
    }

    int32_t severity() const { return severity_; }

private:
    char *path_;
    bool report_success_;
    bool report_failure_;
    int32_t severity_;
};

// Whether the location exists, and as what.
bool facts_of(const LOCATION &location, LOINFORMATION &facts)
{
    int32_t flags = LO_I_TYPE | LO_I_PERMS;
    return LOinfo(&location, &flags, &facts) == OK;
}

PathKind kind_of(const LOINFORMATION &facts)
{
    const bool writable = (facts.li_perms & LO_P_WRITE) != 0;
    if (facts.li_type == LO_IS_DIR)
        return writable ? PathKind::writable_directory : PathKind::directory;
    if (facts.li_type == LO_IS_FILE)
        return writable ? PathKind::writable_file : PathKind::file;
    return PathKind::other;
}

}  // namespace

extern "C" int32_t ZRUGvfVerifyFile(const char *path, int32_t requirement, int32_t report_success,
                                    int32_t report_failure, int32_t severity)
{
    Check check(path, report_success != 0, report_failure != 0, severity);
    if (path == nullptr || *path == '\0')
        return check.failure(E_UG00C1_NO_PATH);
    LOCATION location;
    if (std::strlen(path) > UG_VF_MAX_PATH || LOfroms(LO_PATH, path, &location) != OK)
        return check.failure(E_UG00C3_BAD_PATH);

    PathKind kind = PathKind::new_file;
    LOINFORMATION facts{};
    if (facts_of(location, facts)) {
        kind = kind_of(facts);
    } else {
        char directory[LO_MAX_PATH];
        if (LOdetail(&location, directory, nullptr, nullptr) != OK)
            return check.failure(E_UG00CC_CANT_SPLIT);
        LOCATION composed;
        const int32_t status = directory[0] != '\0'
                                   ? LOcompose(directory, nullptr, nullptr, &composed)
                                   : LOgt(nullptr, &composed);
        if (status != OK) {
            check.failure(E_UG00C3_BAD_PATH);
            composed.lo_string[0] = '\0';
        }
        LOCATION parent;
        if (LOfroms(LO_PATH, LOtos(&composed), &parent) != OK)
            return check.failure(E_UG00C3_BAD_PATH);
        // The file can be made only inside a directory.
        LOINFORMATION parent_facts{};
        if (!facts_of(parent, parent_facts) || parent_facts.li_type != LO_IS_DIR)
            return check.failure(E_UG00C2_NO_DIRECTORY);
    }

    if (requirement < UG_VF_DIRECTORY || requirement > UG_VF_WRITABLE_FILE)
        return check.unknown();
    const Requirement &wanted = kRequirements[requirement - UG_VF_DIRECTORY];
    if (wanted.met(kind))
        return check.success(wanted.success,
                             requirement == UG_VF_DIRECTORY ? check.severity() : UG_ERR_ERROR);
    if (is_directory(kind))
        return check.failure(wanted.directory_failure);
    if (requirement == UG_VF_NEW_FILE && !is_file(kind))
        return check.unknown();
    return check.failure(wanted.failure);
}

/* The media file: the body files of a media family's multimedia instances
 * copied into one file of blocks (a HEAD block, a PROP block and the bytes
 * of each body, an end block). A body is copied only when its stored path
 * lies beneath the family's object directory and names a regular file
 * there; nothing outside that directory is read. */
#include "decode.h"

#include <odb/utillib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uint32_t block_word = 0x2222;
constexpr uint32_t media_word = 0x364a00bc;
constexpr std::size_t small_block = 512;
constexpr std::size_t prop_block = 1024;
// The room includes the closing zero, so the longest path that fits is 339 bytes; open_beneath
// refuses longer ones before put_text could cut them.
constexpr std::size_t path_room = 340;
constexpr int32_t body_type_file = 5;
constexpr int32_t refused = 0x1213BA;
constexpr int32_t corrupt = 0x121002;
constexpr const char *routine = "mediaWriteFile";

int32_t reported(int32_t status)
{
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

/* The value index of a selector of a class, or -1. */
int32_t value_index(const ODB_CLASS *cls, const char *name)
{
    const ODB_SELECTOR *selector = nullptr;
    // A failed lookup becomes -1, which slot_at turns into a null slot, so a class without the
    // selector is treated like an instance without the value.
    if (odb_OmsClGetSelector(omt_getodbcb(), cls, name, 0, 1, 1, 7, &selector) != 0) return -1;
    return selector->sl_index;
}

const ODB_XDESLOT *slot_at(const ODB_XDESLOT *slots, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? &slots[index] : nullptr;
}

/* The body file named by one MMFile instance, appended to `names`. */
int32_t body_name(const ODB_XDESLOT *slots, int32_t count, int32_t type_index, int32_t link_index,
                  std::vector<std::string> &names)
{
    // The way to the file name leads from the body type to the link, from the link to the linked
    // object, and from there to its "body" text. Absent values on this way skip the instance with
    // success; values that are too short are logged as corrupt.
    ODB_CB *cb = omt_getodbcb();
    const ODB_XDESLOT *type = slot_at(slots, count, type_index);
    if (type == nullptr || type->xs_flag != ODB_XDE_STORED || type->xs_bytes == nullptr) return 0;
    if (type->xs_length < 4) return odb_StatusLog(cb, corrupt, "uld_UnloadMedia", ODB_KIND_END);
    int32_t body_type = 0;
    // The stored bytes carry no promise of alignment, so the number is copied out and not read
    // through a cast pointer.
    std::memcpy(&body_type, type->xs_bytes, 4);
    if (body_type != body_type_file) return 0;
    const ODB_XDESLOT *link = slot_at(slots, count, link_index);
    if (link == nullptr || link->xs_flag != ODB_XDE_STORED || link->xs_bytes == nullptr) return 0;
    if (link->xs_length < 8) return odb_StatusLog(cb, corrupt, "uld_UnloadMedia", ODB_KIND_END);
    ODB_OID linked{};
    // The identifier is stored as 2 bytes of area, 2 of class and 4 of instance, which is why at
    // least 8 bytes are required above.
    std::memcpy(&linked.oid_area, link->xs_bytes, 2);
    std::memcpy(&linked.oid_class, link->xs_bytes + 2, 2);
    std::memcpy(&linked.oid_inst, link->xs_bytes + 4, 4);
    int32_t global = 0;
    if (int32_t status = odb_OmsCFL2G(cb, linked.oid_area, &global)) return status;
    ODB_OBJVALUE object{};
    if (int32_t status = odb_OmsObRef(cb, &linked, &object)) return status;
    const ODB_CLASS *linked_class = nullptr;
    // A class is addressed by the area and class number of its instances with instance 0.
    const ODB_OID class_oid{linked.oid_area, linked.oid_class, 0};
    if (int32_t status = odb_OmsOpGet(cb, &class_oid, &linked_class)) return status;
    // The index is looked up in the class of the linked object, not in the media class, because
    // the slots belong to that object.
    const ODB_XDESLOT *body = slot_at(object.ov_slots, object.ov_count, value_index(linked_class, "body"));
    if (body == nullptr || body->xs_flag != ODB_XDE_STORED || body->xs_bytes == nullptr) return 0;
    ULD_STORED stored{};
    if (int32_t status = uld::locate(*body, ULD_TYPE_STRING, 0, &stored)) return status;
    const char *text = reinterpret_cast<const char *>(stored.bytes);
    // The text ends at its first zero byte or at the stored length, whichever comes first, so it
    // need not be terminated.
    names.emplace_back(text, stored.length == 0 ? 0 : strnlen(text, static_cast<std::size_t>(stored.length)));
    return 0;
}

/* The body files of the family's class "MMFile" and its subclasses. */
int32_t collect_names(const char *family, std::vector<std::string> &names)
{
    ODB_CB *cb = omt_getodbcb();
    const ODB_CLASS *mmfile = nullptr;
    if (int32_t status = odb_OmsClClassName2Op(cb, family, "MMFile", &mmfile)) return status;
    ODB_OIDLIST subclasses{};
    if (int32_t status = odb_OmsClGetSubclasses(cb, &mmfile->cl_oid, &subclasses)) return status;
    // The identifiers are copied, with the class itself in front, so that the subclass list can be
    // freed before the loop and its early returns.
    std::vector<ODB_OID> classes{mmfile->cl_oid};
    classes.insert(classes.end(), subclasses.ol_oids, subclasses.ol_oids + subclasses.ol_count);
    odb_OmsFreeOidList(&subclasses);
    for (const ODB_OID &oid : classes) {
        const ODB_CLASS *cls = nullptr;
        if (int32_t status = odb_OmsOpGet(cb, &oid, &cls)) return status;
        // The indexes are taken anew per class, because they are used on the slots of that class's
        // instances.
        const int32_t type_index = value_index(cls, "bodytype");
        const int32_t link_index = value_index(cls, "linkbody");
        // The scan object is handed the routine that ends a scan, since the loop body can return
        // from several places.
        uld::OpenScan<ODB_OBSCAN> scan(odb_OmsObAfterXdeScan);
        if (int32_t status = odb_OmsObPreXdeScan(cb, cls, scan.out())) return status;
        ODB_OID instance{};
        const ODB_XDESLOT *slots = nullptr;
        int32_t count = 0;
        int32_t status = 0;
        while ((status = odb_OmsObXdeScan(cb, scan.get(), &instance, &slots, &count)) == 0)
            if (int32_t failed = body_name(slots, count, type_index, link_index, names)) return failed;
        // The end of the scan is the normal way out of the loop; other nonzero statuses are
        // failures.
        if (status != ODB_OB_SCAN_END) return status;
    }
    return 0;
}

int32_t refuse(const std::string &path)
{
    return odb_StatusLog(omt_getodbcb(), refused, "uld_UnloadMedia", ODB_KIND_PATH, path.c_str(), ODB_KIND_END);
}

/* What a failed open of a body gives: ULD_BODY_MISSING, or the refusal or
 * open failure recorded with the path. */
int32_t open_failure(int error, const std::string &path)
{
    if (error == ENOENT) return uld::ULD_BODY_MISSING;
    // EXDEV is the answer of openat2 to a path that leaves the directory, and ELOOP stands for a
    // link that may not be followed or too many of them. Both are logged as a refusal and not as
    // an open failure.
    if (error == EXDEV || error == ELOOP) return refuse(path);
    return odb_StatusLog(omt_getodbcb(), error == EACCES ? 0x121261 : 0x121260, "uld_UnloadMedia", ODB_KIND_PATH,
                         path.c_str(), ODB_KIND_END);
}

// The raw call returns -1 with the cause in errno, and open_beneath relies on both.
long system_openat2(int directory, const char *path, void *how, std::size_t size)
{
    return syscall(SYS_openat2, directory, path, how, size);
}

/* Where the kernel has no openat2: the resolved path must lie beneath the
 * resolved directory, the last step must be no symbolic link, and the file
 * opened must be the one resolved (a path changed in between is refused). */
int32_t open_resolved(const std::string &base, const std::string &path, int *fd)
{
    char real_base[PATH_MAX], real_path[PATH_MAX];
    if (realpath(base.c_str(), real_base) == nullptr) return refuse(path);
    if (realpath(path.c_str(), real_path) == nullptr) {
        // The error is saved first because lstat below may overwrite errno.
        const int error = errno;
        struct stat link;
        // The body counts as missing just when no entry exists at the path itself. A dangling link
        // also gives ENOENT from realpath, but lstat finds the link, and the path is refused.
        if (error == ENOENT && lstat(path.c_str(), &link) != 0 && errno == ENOENT) return uld::ULD_BODY_MISSING;
        return error == EACCES ? open_failure(error, path) : refuse(path);   // a dangling link among others
    }
    const std::string_view resolved(real_path), root(real_base);
    // A common prefix is not enough: with root /data/ob the path /data/obx/a starts the same, but
    // the next character is x and not a slash. The root directory needs its own case because its
    // name already ends in the slash.
    const bool beneath = resolved.size() > root.size() && resolved.starts_with(root) &&
                         (root == "/" || resolved[root.size()] == '/');
    if (!beneath) return refuse(path);
    *fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0) return open_failure(errno, path);
    struct stat opened, checked;
    // Device and inode together identify a file, so this compares what was opened with what the
    // resolved path names now.
    if (fstat(*fd, &opened) != 0 || stat(real_path, &checked) != 0 || opened.st_dev != checked.st_dev ||
        opened.st_ino != checked.st_ino) {
        close(*fd);
        *fd = -1;
        return refuse(path);
    }
    return 0;
}

/* Opens a body beneath the object directory, never following a link out
 * of it: 0 with *fd, ULD_BODY_MISSING, or the refusal recorded. */
int32_t open_beneath(const std::string &directory, const std::string &path, int *fd)
{
    *fd = -1;
    // Trailing slashes are dropped so that exactly one separator follows the base: /data/ob//
    // becomes /data/ob, while / stays as it is.
    std::string base = directory;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // This first test works on the text alone. With base /data/ob, 8 characters long, the path
    // /data/ob/x.gif has its slash at index 8 and leaves x.gif as the relative part.
    const bool beneath = path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 &&
                         path[base.size()] == '/';
    if (path.empty() || path[0] != '/' || path.size() >= path_room || !beneath) return refuse(path);
    // The descriptor serves just as the starting point for resolving the relative path and can be
    // closed right after the call.
    const int root = open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return refuse(path);
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    // The kernel refuses steps that lead out of the starting directory, through .. or through a
    // link, while links that stay beneath it are still followed.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string relative = path.substr(base.size() + 1);
    *fd = static_cast<int>(uld::openat2_call(root, relative.c_str(), &how, sizeof how));
    // errno must be kept before close, which may change it.
    const int error = errno;
    close(root);
    if (*fd >= 0) return 0;
    *fd = -1;
    if (error == ENOSYS || error == EPERM) return open_resolved(base, path, fd);   // no openat2, or a filter refuses it
    return open_failure(error, path);
}

// The fields before the family name take 4 + 4 + 4 + 20 + 4 + 8 = 44 bytes, and the name is padded
// over the remaining 468 to make 512.
std::string head_block(const char *family)
{
    std::string out = "HEAD";
    uld::put_u32(out, block_word);
    uld::put_u32(out, small_block);
    out.append(20, '\0');
    uld::put_u32(out, media_word);
    out.append(8, '\0');
    uld::put_text(out, family, small_block - 44);
    return out;
}

// Tag, gap, type, path and size take 4 + 268 + 4 + 340 + 4 = 620 bytes; 404 zero bytes fill the
// block to 1024. The body itself follows without padding.
std::string prop_block_of(const std::string &path, uint32_t size)
{
    std::string out = "PROP";
    out.append(268, '\0');
    uld::put_u32(out, body_type_file);
    uld::put_text(out, path.c_str(), path_room);
    uld::put_u32(out, size);
    out.append(prop_block - out.size(), '\0');
    return out;
}

// The end block begins with four zero bytes where the other blocks have their tag. Its fields take
// 24 bytes and the rest is padding to 512.
std::string end_block()
{
    std::string out(4, '\0');
    uld::put_u32(out, block_word);
    uld::put_u32(out, media_word);
    out.append(8, '\0');
    uld::put_u32(out, 1);
    out.append(small_block - out.size(), '\0');
    return out;
}

int32_t write_bodies(int fd, const char *family, const std::vector<std::string> &names)
{
    const std::string head = head_block(family);
    if (int32_t status = uld::write_all(fd, head.data(), head.size(), routine)) return status;
    char directory[ODB_OBDIR_SIZE] = "";
    ODB_CFINFO *info = nullptr;
    if (int32_t status = odb_OmsCFName2Info(omt_getodbcb(), family, &info)) return status;
    if (int32_t status = odb_OmsCFGetOBDir(omt_getodbcb(), info->cf_number, directory, sizeof directory)) return status;
    for (const std::string &name : names) {
        int body = -1;
        const int32_t opened = open_beneath(directory, name, &body);
        // A missing body is left out without a trace in the file, and the next name is tried.
        if (opened == uld::ULD_BODY_MISSING) continue;
        // A refused or unreadable body ends the whole file; uld_UnloadMedia then removes what was
        // written.
        if (opened != 0) return opened;
        uint32_t size = 0, mode = 0;
        // No close is needed on this return, because check_body has already closed the descriptor.
        if (int32_t status = uld::check_body(name.c_str(), "uld_UnloadMedia", &body, &size, &mode)) return status;
        // The block goes in front of the bytes it describes, so the size must be known before the
        // copy starts.
        const std::string prop = prop_block_of(name, size);
        int32_t status = uld::write_all(fd, prop.data(), prop.size(), routine);
        if (status == 0) status = uld::copy_body(body, fd, routine);
        close(body);
        if (status != 0) return status;
    }
    // Written also when there were no bodies; such a file is 512 + 512 = 1024 bytes long.
    const std::string end = end_block();
    return uld::write_all(fd, end.data(), end.size(), routine);
}

}  // namespace

namespace uld {
// open_beneath makes the call through this pointer. A replacement must keep the contract of a
// descriptor, or -1 with errno set; ENOSYS or EPERM leads to open_resolved.
long (*openat2_call)(int directory, const char *path, void *how, std::size_t size) = system_openat2;
}

extern "C" int32_t uld_UnloadMedia(ODB_CB *, const char *path, const char *family)
{
    odb_UtyError(0x1213F5, 0, ODB_KIND_FAMILY, family, ODB_KIND_END);
    std::vector<std::string> names;
    // Without the instance option the list stays empty, and the file consists of the head and end
    // blocks. Names are collected before the file is created, so a failure here leaves nothing to
    // remove.
    if ((uld_optflag & ULD_OPT_INSTANCE) != 0)
        if (int32_t status = collect_names(family, names)) return reported(status);
    int fd = -1;
    if (int32_t status = uld::create_exclusive(path, O_RDWR, 0600, {0x1213F8, 0x1213F9, 0x1213FA}, "uld_UnloadMedia", &fd))
        return status;
    // Stays 1 after success and is cleared once the file has been removed.
    uld_mkMediaFile = 1;
    int32_t status = write_bodies(fd, family, names);
    // A failed close is reported as a write failure unless an earlier step already failed, and it
    // leads to the removal of the file as well.
    if (close(fd) != 0 && status == 0) status = uld::write_failure(routine, errno, true);
    if (status != 0) {
        unlink(path);
        uld_mkMediaFile = 0;
    }
    return status;
}

// Handing a live association to a child program: SAVE keeps the socket open
// across exec and writes {association, text} to a private file under a
// random name; RESTORE in the child checks, reads and deletes that file and
// takes the association over. The run time passes the name as its -X flag.
// RESTORE of the name in the saving process, once the child has run, makes
// the association close-on-exec there again, whatever the child did.
#include "library.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace commsvc {

namespace {

constexpr size_t name_length = GCA_SAVE_NAME_SIZE - 1;
constexpr size_t file_head = 8;   // association and text length

// $TMPDIR (when absolute, else /tmp)/commsvc-<effective uid>.
std::string private_directory()
{
    const char *temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    return base + "/" GCA_SAVE_DIRECTORY_PREFIX + std::to_string(::geteuid());
}

// 0 when `directory` is a directory (not a link) of this user, open to no
// one else; else the errno that says why not.
int check_directory(const std::string &directory)
{
    struct stat facts {};
    if (::lstat(directory.c_str(), &facts) != 0)
        return errno;
    if (!S_ISDIR(facts.st_mode))
        return ENOTDIR;
    if (facts.st_uid != ::geteuid() || (facts.st_mode & 0777) != 0700)
        return EPERM;
    return 0;
}

bool valid_name(std::string_view name)
{
    return name.size() == name_length && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A fresh name of 32 random hex digits; false when no randomness came.
bool random_name(std::string &name)
{
    std::array<unsigned char, name_length / 2> bytes;
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + have, bytes.size() - have, 0);
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            have += static_cast<size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    name.clear();
    for (unsigned char byte : bytes) {
        name += digits[byte >> 4];
        name += digits[byte & 0xF];
    }
    return true;
}

bool write_all(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

bool read_all(int fd, std::span<std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t got = ::read(fd, bytes.data(), bytes.size());
        if (got == 0 || (got < 0 && errno != EINTR))
            return false;
        if (got > 0)
            bytes = bytes.subspan(static_cast<size_t>(got));
    }
    return true;
}

// Sets or clears close-on-exec on `fd`: 0, or the errno that says why not.
int set_close_on_exec(int fd, bool on)
{
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0 || ::fcntl(fd, F_SETFD, on ? flags | FD_CLOEXEC : flags & ~FD_CLOEXEC) != 0)
        return errno;
    return 0;
}

int32_t save_failed(GCA_HEAD &head, int errnum, const std::string &path, bool remove)
{
    if (remove)
        ::unlink(path.c_str());
    return report(head, {GC_SAVE_FAIL, errnum}, path);
}

}  // namespace

int make_private_directory(const std::string &directory)
{
    if (::mkdir(directory.c_str(), 0700) == 0) {
        if (::chmod(directory.c_str(), 0700) != 0)   // whatever the umask took away
            return errno;
    } else if (errno != EEXIST) {
        return errno;
    }
    return check_directory(directory);
}

int32_t service_save(GCA_SAVE_BLOCK &block)
{
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return report(block.head, {GC_BAD_ASSOC, 0});
    if (block.text == nullptr || block.text_length < 1 || block.text_length > GCA_SAVE_TEXT_MAX ||
        block.text[block.text_length - 1] != '\0' || block.name == nullptr)
        return report(block.head, {GC_BAD_BLOCK, 0});
    if (block.name_size < GCA_SAVE_NAME_SIZE)
        return report(block.head, {GC_BUFFER_TOO_SMALL, 0});

    const std::string directory = private_directory();
    if (int error = make_private_directory(directory))
        return save_failed(block.head, error, directory, false);

    std::string name;
    if (!random_name(name))
        return save_failed(block.head, errno, directory, false);
    const std::string path = directory + "/" + name;
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return save_failed(block.head, errno, path, false);

    const auto text_length = static_cast<size_t>(block.text_length);
    std::vector<std::byte> contents(file_head + text_length);
    put_u32(contents.data(), static_cast<uint32_t>(association->fd()));
    put_u32(contents.data() + 4, static_cast<uint32_t>(text_length));
    std::memcpy(contents.data() + file_head, block.text, text_length);
    if (::fchmod(file.get(), 0600) != 0 || !write_all(file.get(), contents) ||
        ::close(file.release()) != 0)
        return save_failed(block.head, errno, path, true);

    if (int error = set_close_on_exec(association->fd(), false))
        return save_failed(block.head, error, path, true);
    Library::instance().note_hand_over(name, association);
    std::memcpy(block.name, name.c_str(), name.size() + 1);
    return 0;
}

int32_t service_restore(GCA_RESTORE_BLOCK &block)
{
    block.assoc_id = -1;
    block.text = nullptr;
    block.text_length = 0;
    if (block.name == nullptr)
        return report(block.head, {GC_BAD_BLOCK, 0});
    const std::string_view name = block.name;
    if (!valid_name(name))
        return report(block.head, {GC_RESTORE_FAIL, EINVAL}, name);
    // In the process that saved it the association is close-on-exec again,
    // whether the child took it over or not, so that no later program this
    // process starts inherits it.
    const std::shared_ptr<Association> saved = Library::instance().take_hand_over(std::string(name));
    if (saved)
        saved->forget_receive_timeout();   // the child may have set it
    if (saved && saved->fd() >= 0)
        if (int error = set_close_on_exec(saved->fd(), true))
            return report(block.head, {GC_RESTORE_FAIL, error}, name);
    const std::string directory = private_directory();
    if (int error = check_directory(directory))
        return report(block.head, {GC_RESTORE_FAIL, error}, directory);

    // Not following a link, not waiting on a FIFO: the checks below refuse both.
    const std::string path = directory + "/" + std::string(name);
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return report(block.head, {GC_RESTORE_FAIL, errno}, path);
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0)
        return report(block.head, {GC_RESTORE_FAIL, errno}, path);
    if (!S_ISREG(facts.st_mode) || facts.st_uid != ::geteuid())
        return report(block.head, {GC_RESTORE_FAIL, EPERM}, path);
    if (facts.st_size <= static_cast<off_t>(file_head) ||
        facts.st_size > static_cast<off_t>(file_head + GCA_SAVE_TEXT_MAX))
        return report(block.head, {GC_RESTORE_FAIL, EINVAL}, path);

    std::vector<std::byte> contents(static_cast<size_t>(facts.st_size));
    const bool read = read_all(file.get(), contents);
    const int read_error = errno;
    ::unlink(path.c_str());   // the hand-over is used up, whatever it held
    if (!read)
        return report(block.head, {GC_RESTORE_FAIL, read_error}, path);
    const auto fd = static_cast<int32_t>(get_u32(contents.data()));
    const size_t text_length = get_u32(contents.data() + 4);
    if (text_length != contents.size() - file_head || contents.back() != std::byte{0})
        return report(block.head, {GC_RESTORE_FAIL, EINVAL}, path);

    // The association must be a socket this process inherited.
    struct stat socket_facts {};
    if (::fstat(fd, &socket_facts) != 0)
        return report(block.head, {GC_RESTORE_FAIL, errno}, path);
    if (!S_ISSOCK(socket_facts.st_mode))
        return report(block.head, {GC_RESTORE_FAIL, ENOTSOCK}, path);
    if (int error = set_close_on_exec(fd, true))
        return report(block.head, {GC_RESTORE_FAIL, error}, path);

    Library::instance().adopt(fd);
    auto *text = static_cast<char *>(std::malloc(text_length));
    if (text == nullptr)
        return report(block.head, {GC_NO_MEMORY, ENOMEM});
    std::memcpy(text, contents.data() + file_head, text_length);
    block.assoc_id = fd;
    block.text = text;
    block.text_length = static_cast<int32_t>(text_length);
    return 0;
}

}  // namespace commsvc

// Users and passwords: the users file checked for its permissions and read
// into a table, passwords compared through libcrypt with the hash buffers
// wiped afterwards.
#include "users.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbserver {

namespace {

// libcrypt's work area, wiped when it goes.
struct CryptArea {
    crypt_data data{};
    ~CryptArea() { ::explicit_bzero(&data, sizeof data); }
};

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

bool same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

Secret &Secret::operator=(std::string_view text)
{
    wipe();
    text_.reserve(text.size());   // within the capacity: no stray copy is left behind
    text_.assign(text);
    return *this;
}

void Secret::wipe()
{
    if (!text_.empty())
        ::explicit_bzero(text_.data(), text_.size());
    text_.clear();
}

bool Users::load(const std::string &path, std::string &error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open users file " + path + ": " + std::strerror(errno);
        return false;
    }
    const FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "users file " + path + " is not a regular file";
        return false;
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = "users file " + path + " may be accessed by group or others (chmod 600 it)";
        return false;
    }
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = "cannot read users file " + path + ": " + std::strerror(errno);
            return false;
        }
        if (count == 0)
            break;
        content.append(chunk, static_cast<size_t>(count));
    }

    int number = 0;
    for (size_t at = 0; at < content.size();) {
        size_t end = content.find('\n', at);
        if (end == std::string::npos)
            end = content.size();
        const std::string_view line(content.data() + at, end - at);
        at = end + 1;
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos || colon + 1 == line.size()) {
            error = "users file " + path + " line " + std::to_string(number) +
                    " is not \"name:hash\"";
            return false;
        }
        hashes_[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 1));
    }
    // The dummy takes the method and cost of the first hash that works.
    const Secret dummy_password = [] {
        Secret text;
        text = "no user has this password";
        return text;
    }();
    auto area = std::make_unique<CryptArea>();
    for (const auto &[user, hash] : hashes_)
        if (const char *hashed = ::crypt_rn(dummy_password.c_str(), hash.c_str(), &area->data, sizeof area->data);
            hashed != nullptr && hashed[0] != '*') {
            dummy_hash_ = hashed;
            return true;
        }
    dummy_hash_ = hash_password(dummy_password);
    return true;
}

bool Users::check(std::string_view user, const Secret &password) const
{
    auto area = std::make_unique<CryptArea>();
    const auto found = hashes_.find(user);
    if (found != hashes_.end()) {
        const char *hashed = ::crypt_rn(password.c_str(), found->second.c_str(), &area->data,
                                        sizeof area->data);
        if (hashed != nullptr && hashed[0] != '*')
            return same(hashed, found->second);
    }
    // An unknown user, or one whose hash does not work, costs as much as a
    // known one, so that the time of a refusal does not tell user names.
    ::crypt_rn(password.c_str(), dummy_hash_.c_str(), &area->data, sizeof area->data);
    return false;
}

std::string hash_password(const Secret &password)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (::crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt) == nullptr)
        return {};
    auto area = std::make_unique<CryptArea>();
    const char *hashed = ::crypt_rn(password.c_str(), salt, &area->data, sizeof area->data);
    return hashed != nullptr && hashed[0] != '*' ? std::string(hashed) : std::string();
}

}  // namespace dbserver

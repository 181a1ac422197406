// The local time zone: the zoneinfo file that TZ names (or /etc/localtime),
// read into a TM_ZONE for the date routines of the datatype facility. Each
// file is read once and kept for the process, so a handle stays valid; a
// file that cannot be read gives a zone of Greenwich time.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <portlayer/tm.h>

namespace {

constexpr std::size_t kLargestFile = 1 << 20;
constexpr std::size_t kHeaderSize = 44;
constexpr int32_t kMostTypes = 256;

struct Zone {
    TM_ZONE record{};
    std::vector<int64_t> at;
    std::vector<uint8_t> type_of;
    std::vector<TM_ZONE_TYPE> types;

    // Points the record at the vectors; called once they are final.
    void publish(const std::string &name)
    {
        std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
        record.transitions = static_cast<int32_t>(at.size());
        record.at = at.data();
        record.type_of = type_of.data();
        record.types = static_cast<int32_t>(types.size());
        record.type = types.data();
    }
};

// Big-endian reads over the file's bytes; every read is checked against the
// end of the file.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool has(std::size_t count) const { return count <= bytes_.size() - at_; }
    std::size_t position() const { return at_; }
    void skip(std::size_t count) { at_ += count; }

    int64_t signed_number(std::size_t width)
    {
        uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | bytes_[at_++];
        const unsigned unused = 64 - 8 * static_cast<unsigned>(width);
        return static_cast<int64_t>(value << unused) >> unused;
    }
    uint8_t byte() { return bytes_[at_++]; }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

struct Counts {
    uint64_t isut, isstd, leap, time, type, chars;
};

// Reads a header at the reader's position: the magic word, the version and
// the six counts.
std::optional<Counts> read_header(Reader &in, char *version)
{
    if (!in.has(kHeaderSize))
        return std::nullopt;
    const std::size_t start = in.position();
    const char magic[4] = {static_cast<char>(in.byte()), static_cast<char>(in.byte()),
                           static_cast<char>(in.byte()), static_cast<char>(in.byte())};
    if (std::memcmp(magic, "TZif", 4) != 0)
        return std::nullopt;
    *version = static_cast<char>(in.byte());
    in.skip(start + 20 - in.position());
    Counts counts{};
    for (uint64_t *count : {&counts.isut, &counts.isstd, &counts.leap, &counts.time, &counts.type,
                            &counts.chars})
        *count = static_cast<uint64_t>(in.signed_number(4)) & 0xFFFFFFFFu;
    return counts;
}

uint64_t body_size(const Counts &c, uint64_t time_width)
{
    return c.time * time_width + c.time + c.type * 6 + c.chars + c.leap * (time_width + 4) +
           c.isstd + c.isut;
}

// Reads the data block the counts describe into the zone; false when it
// does not fit the file or is inconsistent.
bool read_body(Reader &in, const Counts &c, std::size_t time_width, Zone &zone)
{
    if (c.type < 1 || c.type > kMostTypes || !in.has(body_size(c, time_width)))
        return false;
    for (uint64_t i = 0; i < c.time; ++i) {
        zone.at.push_back(in.signed_number(time_width));
        if (i > 0 && zone.at[i] <= zone.at[i - 1])
            return false;
    }
    for (uint64_t i = 0; i < c.time; ++i) {
        zone.type_of.push_back(in.byte());
        if (zone.type_of.back() >= c.type)
            return false;
    }
    std::vector<uint8_t> abbrev_at;
    for (uint64_t i = 0; i < c.type; ++i) {
        TM_ZONE_TYPE type{};
        type.utoff = static_cast<int32_t>(in.signed_number(4));
        type.isdst = in.byte() != 0;
        abbrev_at.push_back(in.byte());
        if (abbrev_at.back() >= c.chars)
            return false;
        zone.types.push_back(type);
    }
    std::string chars;
    for (uint64_t i = 0; i < c.chars; ++i)
        chars += static_cast<char>(in.byte());
    for (std::size_t i = 0; i < zone.types.size(); ++i) {
        const std::string abbrev = chars.substr(abbrev_at[i]).c_str();
        std::strncpy(zone.types[i].abbrev, abbrev.c_str(), sizeof zone.types[i].abbrev - 1);
    }
    return true;
}

// A zoneinfo file's contents as a zone: the 64-bit data of a version 2 or
// later file, else the 32-bit data.
std::unique_ptr<Zone> parse(std::span<const unsigned char> bytes)
{
    Reader in(bytes);
    char version = 0;
    std::optional<Counts> counts = read_header(in, &version);
    if (!counts)
        return nullptr;
    std::size_t time_width = 4;
    if (version >= '2') {
        const uint64_t first_body = body_size(*counts, 4);
        if (!in.has(first_body))
            return nullptr;
        in.skip(first_body);
        counts = read_header(in, &version);
        if (!counts)
            return nullptr;
        time_width = 8;
    }
    auto zone = std::make_unique<Zone>();
    if (!read_body(in, *counts, time_width, *zone))
        return nullptr;
    return zone;
}

std::optional<std::vector<unsigned char>> read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    char chunk[4096];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kLargestFile)
            return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<Zone> greenwich_zone()
{
    auto zone = std::make_unique<Zone>();
    TM_ZONE_TYPE type{};
    std::strcpy(type.abbrev, "UTC");
    zone->types.push_back(type);
    return zone;
}

// The path of the zone TZ names, and the name to record.
std::pair<std::string, std::string> local_zone_file()
{
    const char *tz = std::getenv("TZ");
    std::string name = tz != nullptr ? tz : "";
    if (!name.empty() && name.front() == ':')
        name.erase(0, 1);
    if (name.empty())
        return {"/etc/localtime", "localtime"};
    if (name.front() == '/')
        return {name, name};
    const char *dir = std::getenv("TZDIR");
    return {std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name,
            name};
}

struct Loaded {
    std::unique_ptr<Zone> zone;
    int32_t status;
};

}  // namespace

extern "C" int32_t TMtz_init(void **handle)
{
    // Greenwich time with no name, for when memory runs out.
    static const TM_ZONE_TYPE greenwich_type{0, 0, "UTC"};
    static TM_ZONE greenwich{"", 0, nullptr, nullptr, 1, &greenwich_type};
    void *zone = &greenwich;
    int32_t status = TM_NO_ZONE_FILE;
    try {
        // Never destroyed: handles given out stay valid while the process exits.
        static auto *const loaded = new std::map<std::string, Loaded>;
        const auto [path, name] = local_zone_file();
        auto found = loaded->find(path);
        if (found == loaded->end()) {
            Loaded entry{nullptr, OK};
            if (const auto bytes = read_file(path))
                entry.zone = parse(*bytes);
            if (entry.zone == nullptr) {
                entry.zone = greenwich_zone();
                entry.status = TM_NO_ZONE_FILE;
            }
            entry.zone->publish(name);
            found = loaded->emplace(path, std::move(entry)).first;
        }
        zone = &found->second.zone->record;
        status = found->second.status;
    } catch (const std::bad_alloc &) {
    }
    if (handle != nullptr)
        *handle = zone;
    return status;
}

extern "C" int32_t TMtz_year_cutoff(int32_t *cutoff)
{
    if (cutoff != nullptr)
        *cutoff = TM_NO_CUTOFF;
    return OK;
}

// Time zones: the zoneinfo file that ZR_TIMEZONE_NAME or TZ names (or
// /etc/localtime, or a named zone), read into a TM_ZONE for the date routines of the datatype
// facility, and the offset of a zone at an instant or a local time. Each
// file is read once and kept for the process, so a handle stays valid; a
// file that cannot be read gives a zone of Greenwich time. A version 2 or
// later file ends in a POSIX TZ rule, which gives the local time after the
// file's last change.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/tm.h>

namespace {

constexpr std::size_t kLargestFile = 1 << 20;
constexpr std::size_t kHeaderSize = 44;
constexpr int32_t kMostTypes = 256;

constexpr int64_t kDaySeconds = 86400;

// A day of the year on which a rule changes the time: Jn (1 to 365, 29
// February never counted), n (0 to 365) or Mm.w.d (weekday d, 0 Sunday, of
// week w, 5 the last, of month m), and the local time of the change.
struct RuleDay {
    char form = 'M';
    int32_t day = 0;
    int32_t week = 0;
    int32_t month = 0;
    int64_t time = 2 * 3600;
};

// A POSIX TZ rule: standard time and, when there is summer time, the days
// it starts and ends. Offsets are seconds east of Greenwich.
struct Rule {
    int32_t standard = 0;
    bool has_summer = false;
    int32_t summer = 0;
    RuleDay start, end;
};

struct Zone {
    TM_ZONE record{};
    std::vector<int64_t> at;
    std::vector<uint8_t> type_of;
    std::vector<TM_ZONE_TYPE> types;
    std::optional<Rule> rule;

    // Points the record at the vectors; called once they are final.
    void publish(const std::string &name)
    {
        std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
        record.transitions = static_cast<int32_t>(at.size());
        record.at = at.data();
        record.type_of = type_of.data();
        record.types = static_cast<int32_t>(types.size());
        record.type = types.data();
        record.rule = rule ? &*rule : nullptr;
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

// ---- The footer's rule ------------------------------------------------------

// Reads a POSIX TZ text: std offset [dst [offset] [,start[/time],end[/time]]].
class RuleText {
public:
    explicit RuleText(std::string_view text) : text_(text) {}

    std::optional<Rule> rule()
    {
        Rule r;
        int64_t west = 0;
        if (!name() || !offset(&west, 24))
            return std::nullopt;
        r.standard = static_cast<int32_t>(-west);
        if (at_end())
            return r;
        if (!name())
            return std::nullopt;
        r.has_summer = true;
        r.summer = r.standard + 3600;
        if (!at_end() && peek() != ',') {
            if (!offset(&west, 24))
                return std::nullopt;
            r.summer = static_cast<int32_t>(-west);
        }
        r.start = {'M', 0, 2, 3, 2 * 3600};
        r.end = {'M', 0, 1, 11, 2 * 3600};
        if (at_end())
            return r;
        if (!take(',') || !day(&r.start) || !take(',') || !day(&r.end) || !at_end())
            return std::nullopt;
        return r;
    }

private:
    bool at_end() const { return at_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[at_]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }
    static bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    // A zone name: three or more letters, or anything between < and >.
    bool name()
    {
        const std::size_t from = at_;
        if (take('<')) {
            while (!at_end() && peek() != '>')
                ++at_;
            return take('>') && at_ - from > 2;
        }
        while (is_letter(peek()))
            ++at_;
        return at_ - from >= 3;
    }

    bool number(int64_t *value, int64_t most)
    {
        if (peek() < '0' || peek() > '9')
            return false;
        *value = 0;
        while (peek() >= '0' && peek() <= '9') {
            *value = *value * 10 + (text_[at_++] - '0');
            if (*value > most)
                return false;
        }
        return true;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    bool offset(int64_t *seconds, int64_t most_hours)
    {
        const bool negative = take('-');
        if (!negative)
            take('+');
        int64_t hours = 0, minutes = 0, rest = 0;
        if (!number(&hours, most_hours))
            return false;
        if (take(':') && (!number(&minutes, 59) || (take(':') && !number(&rest, 59))))
            return false;
        *seconds = (hours * 3600 + minutes * 60 + rest) * (negative ? -1 : 1);
        return true;
    }

    bool day(RuleDay *d)
    {
        int64_t n = 0;
        if (take('J')) {
            d->form = 'J';
            if (!number(&n, 365) || n < 1)
                return false;
            d->day = static_cast<int32_t>(n);
        } else if (take('M')) {
            int64_t week = 0, weekday = 0;
            if (!number(&n, 12) || n < 1 || !take('.') || !number(&week, 5) || week < 1 ||
                !take('.') || !number(&weekday, 6))
                return false;
            *d = {'M', static_cast<int32_t>(weekday), static_cast<int32_t>(week),
                  static_cast<int32_t>(n), d->time};
        } else {
            if (!number(&n, 365))
                return false;
            d->form = 'D';
            d->day = static_cast<int32_t>(n);
        }
        d->time = 2 * 3600;
        return !take('/') || offset(&d->time, 167);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The footer: a newline, the rule text, a newline.
std::optional<Rule> read_footer(Reader &in)
{
    if (!in.has(1) || in.byte() != '\n')
        return std::nullopt;
    std::string text;
    while (in.has(1)) {
        const char c = static_cast<char>(in.byte());
        if (c == '\n')
            return text.empty() ? std::nullopt : RuleText(text).rule();
        text += c;
    }
    return std::nullopt;
}

// Days since 1970-01-01 of a Gregorian date.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The Gregorian year of a day since 1970-01-01.
int64_t year_of_day(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The local midnight, in seconds as if Greenwich, of a rule's day in a year.
int64_t rule_day(const RuleDay &d, int64_t year)
{
    int64_t days = 0;
    if (d.form == 'J') {
        days = days_from_civil(year, 1, 1) + d.day - 1;
        if (leap(year) && d.day >= 60)
            ++days;
    } else if (d.form == 'D') {
        days = days_from_civil(year, 1, 1) + d.day;
    } else {
        static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int64_t first = days_from_civil(year, d.month, 1);
        const int64_t first_weekday = ((first + 4) % 7 + 7) % 7;   // 1970-01-01 a Thursday
        int64_t day = 1 + (d.day - first_weekday + 7) % 7 + (d.week - 1) * 7;
        const int64_t size = kMonthDays[d.month - 1] + (d.month == 2 && leap(year) ? 1 : 0);
        while (day > size)
            day -= 7;
        days = first + day - 1;
    }
    return days * kDaySeconds;
}

// One change of the local time: its instant and the offsets around it.
struct Change {
    int64_t at;
    int32_t before;
    int32_t after;
};

// The instant from which a kind of search sees a change's new offset: the
// change itself for a Greenwich instant; for a local time, the later of its
// local times before and after, so that a skipped or repeated local time
// keeps the offset in force before the change.
int64_t seen_from(const Change &c, int32_t kind)
{
    return kind == TM_LOCAL_TIME ? c.at + std::max(c.before, c.after) : c.at;
}

// The offset a rule gives at seconds of a kind.
int32_t rule_offset(const Rule &r, int32_t kind, int64_t seconds)
{
    if (!r.has_summer)
        return r.standard;
    const int64_t local = kind == TM_LOCAL_TIME ? seconds : seconds + r.standard;
    const int64_t year = year_of_day(floor_div(local, kDaySeconds));
    std::array<Change, 6> changes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int64_t y = year - 1 + static_cast<int64_t>(i);
        changes[2 * i] = {rule_day(r.start, y) + r.start.time - r.standard, r.standard, r.summer};
        changes[2 * i + 1] = {rule_day(r.end, y) + r.end.time - r.summer, r.summer, r.standard};
    }
    std::sort(changes.begin(), changes.end(),
              [](const Change &a, const Change &b) { return a.at < b.at; });
    int32_t offset = changes.front().before;
    for (const Change &c : changes)
        if (seen_from(c, kind) <= seconds)
            offset = c.after;
    return offset;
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
    const std::size_t body = in.position();
    if (!read_body(in, *counts, time_width, *zone))
        return nullptr;
    if (version >= '2') {
        in.skip(body + body_size(*counts, time_width) - in.position());
        zone->rule = read_footer(in);
    }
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

// The file of a zone name: relative to TZDIR, else /usr/share/zoneinfo.
std::string zoneinfo_path(const std::string &name)
{
    const char *dir = std::getenv("TZDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name;
}

// The path of the session's zone, and the name to record: the zone
// ZR_TIMEZONE_NAME names, as a server is told it (a name relative to the
// zoneinfo directory), else the one TZ names, else the machine's.
std::pair<std::string, std::string> local_zone_file()
{
    if (const char *named = std::getenv("ZR_TIMEZONE_NAME"); named != nullptr && *named != '\0')
        return {zoneinfo_path(named), named};
    const char *tz = std::getenv("TZ");
    std::string name = tz != nullptr ? tz : "";
    if (!name.empty() && name.front() == ':')
        name.erase(0, 1);
    if (name.empty())
        return {"/etc/localtime", "localtime"};
    if (name.front() == '/')
        return {name, name};
    return {zoneinfo_path(name), name};
}

struct Loaded {
    std::unique_ptr<Zone> zone;
    int32_t status;
};

// Greenwich time with no name, for when memory runs out.
int32_t fallback_zone(void **handle)
{
    static const TM_ZONE_TYPE greenwich_type{0, 0, "UTC"};
    static TM_ZONE greenwich{"", 0, nullptr, nullptr, 1, &greenwich_type, nullptr};
    if (handle != nullptr)
        *handle = &greenwich;
    return TM_NO_ZONE_FILE;
}

// The zone of a file from the cache, read on first use; Greenwich time with
// TM_NO_ZONE_FILE when the file cannot be read.
int32_t cached_zone(const std::string &path, const std::string &name, void **handle)
{
    // Never destroyed: handles given out stay valid while the process exits.
    static auto *const loaded = new std::map<std::string, Loaded>;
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
    if (handle != nullptr)
        *handle = &found->second.zone->record;
    return found->second.status;
}

// The offset of a zone's file data: the kind of local time in force.
int32_t file_offset(const TM_ZONE &zone, int32_t kind, int64_t seconds)
{
    const auto offset_after = [&zone](int32_t i) {
        return zone.type[i < 0 ? 0 : zone.type_of[i]].utoff;
    };
    if (zone.transitions <= 0)
        return zone.type[0].utoff;
    // The last change that could be seen, then back to one that is.
    const int64_t *end = zone.at + zone.transitions;
    auto i = static_cast<int32_t>(std::upper_bound(zone.at, end, seconds + kDaySeconds) - zone.at);
    --i;
    while (i >= 0 && seen_from({zone.at[i], offset_after(i - 1), offset_after(i)}, kind) > seconds)
        --i;
    return offset_after(i);
}

}  // namespace

extern "C" int32_t TMtz_init(void **handle)
{
    try {
        const auto [path, name] = local_zone_file();
        return cached_zone(path, name, handle);
    } catch (const std::bad_alloc &) {
        return fallback_zone(handle);
    }
}

extern "C" int32_t TMtz_named(const char *name, void **handle)
{
    try {
        const std::string zone = name != nullptr ? name : "";
        return cached_zone(zoneinfo_path(zone), zone, handle);
    } catch (const std::bad_alloc &) {
        return fallback_zone(handle);
    }
}

extern "C" int32_t TMtz_search(const void *handle, int32_t kind, int64_t seconds)
{
    if (handle == nullptr)
        return 0;
    const auto &zone = *static_cast<const TM_ZONE *>(handle);
    const auto *rule = static_cast<const Rule *>(zone.rule);
    if (rule != nullptr) {
        const int32_t last = zone.transitions - 1;
        const bool after_last =
            last < 0 ||
            seen_from({zone.at[last], zone.type[last > 0 ? zone.type_of[last - 1] : 0].utoff,
                       zone.type[zone.type_of[last]].utoff},
                      kind) <= seconds;
        if (after_last)
            return rule_offset(*rule, kind, seconds);
    }
    return zone.types > 0 ? file_offset(zone, kind, seconds) : 0;
}

extern "C" int32_t TMtz_year_cutoff(int32_t *cutoff)
{
    if (cutoff != nullptr)
        *cutoff = TM_NO_CUTOFF;
    return OK;
}

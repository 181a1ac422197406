// Handing a live association to a child program: the parent saves it with
// the inherited-connection text ("association=..,database=..,version=..,
// bufsize=..,flags=..," and "client=(..)," with a client text), the child
// restores it and reads the text into its connection record. A database
// name the text cannot carry without changing its meaning is refused.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <portlayer/me.h>
#include <portlayer/st.h>

#include "protocol_client.h"

namespace {

using namespace embed::protocol;

// Characters that would end a value of the text or start another item.
constexpr std::string_view kUnsafe = ",=()";

// The smallest and largest buffer an inherited text may set.
constexpr int64_t kSmallestBuffer = GCA_FRAME_HEADER_SIZE + 1;
constexpr int64_t kLargestBuffer = GCA_FRAME_MAX_DATA + GCA_FRAME_HEADER_SIZE;

void bad_text(ZR_CGC_CONN &conn, const char *what)
{
    fault(conn, E_LC0012_INHERITED_TEXT, {what});
}

// A whole decimal number within [low, high], or nothing.
std::optional<int64_t> number(std::string_view text, int64_t low, int64_t high)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Applies one keyword of the text; false (after the error) when its value
// cannot be used.
bool apply(ZR_CGC_CONN &conn, std::string_view keyword, std::string_view value, char *target)
{
    struct Numeric {
        std::string_view keyword;
        int64_t low;
        int64_t high;
    };
    constexpr Numeric kNumbers[] = {
        {"association", INT32_MIN, INT32_MAX},
        {"version", INT32_MIN, INT32_MAX},
        {"bufsize", kSmallestBuffer, kLargestBuffer},
        {"flags", 0, UINT32_MAX},
    };
    for (const Numeric &n : kNumbers) {
        if (keyword != n.keyword)
            continue;
        const std::optional<int64_t> parsed = number(value, n.low, n.high);
        if (!parsed) {
            const std::string name(keyword);
            bad_text(conn, name.c_str());
            return false;
        }
        if (keyword == "association")
            conn.cg_assoc_id = static_cast<int32_t>(*parsed);
        else if (keyword == "version")
            conn.cg_level = static_cast<int32_t>(*parsed);
        else if (keyword == "bufsize")
            conn.cg_buffer_size = static_cast<int32_t>(*parsed);
        else
            conn.cg_flags |= static_cast<uint32_t>(*parsed);
        return true;
    }
    if (keyword == "database") {
        const std::size_t kept = std::min<std::size_t>(value.size(), ZR_CGC_TARGET_MAX);
        if (target != nullptr) {
            std::memcpy(target, value.data(), kept);
            target[kept] = '\0';
        }
    } else if (keyword == "client") {
        const std::string text(value);
        char *copy = ZRSTalloc(text.c_str());
        if (copy == nullptr) {
            bad_text(conn, "STalloc");
            return false;
        }
        if (conn.cg_client_text != nullptr)
            MEfree(conn.cg_client_text);
        conn.cg_client_text = copy;
    }
    return true;   // any other keyword is skipped with its value
}

// Walks the text: keyword "=" value, where a value in parentheses runs to
// the last ")" and one character ends it, and any other value runs to the
// next ",". False after the error.
bool read_text(ZR_CGC_CONN &conn, std::string_view text, char *target)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos) {
            bad_text(conn, "=");
            return false;
        }
        const std::string_view keyword = text.substr(at, equals - at);
        at = equals + 1;
        std::string_view value;
        if (at < text.size() && text[at] == '(') {
            const std::size_t close = text.rfind(')');
            if (close == std::string_view::npos || close < at || close + 1 >= text.size()) {
                bad_text(conn, ",)");
                return false;
            }
            value = text.substr(at + 1, close - at - 1);
            at = close + 2;
        } else {
            const std::size_t comma = text.find(',', at);
            if (comma == std::string_view::npos) {
                bad_text(conn, ",)");
                return false;
            }
            value = text.substr(at, comma - at);
            at = comma + 1;
        }
        if (!apply(conn, keyword, value, target))
            return false;
    }
    return true;
}

}  // namespace

extern "C" {

int32_t ZRcgc_save(ZR_CGC_CONN *conn, const char *database, char *name)
{
    if (conn == nullptr || name == nullptr)
        return 1;
    const std::string_view base = database != nullptr ? database : "";
    const std::size_t unsafe = base.find_first_of(kUnsafe);
    if (unsafe != std::string_view::npos) {
        const char shown[2] = {base[unsafe], '\0'};
        ZRcc1_util_error(conn, 1, E_LC0012_INHERITED_TEXT, 1, shown, nullptr, nullptr, nullptr);
        return 1;
    }
    std::string text = "association=" + std::to_string(conn->cg_assoc_id) + ",database=";
    text.append(base);
    text += ",version=" + std::to_string(conn->cg_level) +
            ",bufsize=" + std::to_string(conn->cg_buffer_size) +
            ",flags=" + std::to_string(conn->cg_flags & ZR_CG_ATTRIBUTE) + ",";
    if (conn->cg_client_text != nullptr) {
        text += "client=(";
        text += conn->cg_client_text;
        text += "),";
    }
    GCA_SAVE_BLOCK block{};
    if (ZRgca_save(&block, conn->cg_assoc_id, text.c_str(), name, ZR_CGC_SAVED_NAME_SIZE) != 0) {
        const StatusText status(block.head);
        name[0] = '\0';
        fault(*conn, E_LC0001_SERVICE_FAILED, {"GCA_SAVE", status.get()});
        return 1;
    }
    return 0;
}

int32_t ZRcgc_take_back(const char *name)
{
    // Restored in the process that saved it, the association is the one it
    // already holds.
    GCA_RESTORE_BLOCK block{};
    const int32_t status = ZRgca_restore(&block, name != nullptr ? name : "");
    std::free(block.text);
    return status == 0 ? 0 : 1;
}

int32_t ZRcc2_connect_restore(ZR_CGC_CONN *conn, const char *saved_name, int32_t library_size,
                              char *target)
{
    if (conn == nullptr)
        return 1;
    GCA_RESTORE_BLOCK block{};
    if (ZRgca_restore(&block, saved_name != nullptr ? saved_name : "") != 0) {
        const StatusText status(block.head);
        std::free(block.text);
        fault(*conn, E_LC0001_SERVICE_FAILED, {"GCA_RESTORE", status.get()});
        return 1;
    }
    conn->cg_flags |= ZR_CG_INHERITED;
    conn->cg_assoc_id = block.assoc_id;
    conn->cg_level = ZR_GCA_REQUEST_LEVEL;
    conn->cg_buffer_size = library_size + ZR_CGC_MEMORY_EXTRA;
    if (conn->cg_client_text != nullptr) {
        MEfree(conn->cg_client_text);
        conn->cg_client_text = nullptr;
    }
    const std::size_t room = block.text != nullptr && block.text_length > 0
                                 ? static_cast<std::size_t>(block.text_length)
                                 : 0;
    const std::string_view text(block.text != nullptr ? block.text : "",
                                block.text != nullptr ? strnlen(block.text, room) : 0);
    const bool read = read_text(*conn, text, target);
    std::free(block.text);
    return read ? 0 : 1;
}

}  // extern "C"

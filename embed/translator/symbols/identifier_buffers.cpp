// The two identifier buffers. Rules that build a name over several tokens
// append to the current buffer and take the text when the name is done;
// id_free then moves to the other buffer, so the finished name stays
// valid while the next one is built.
#include <array>
#include <cstdio>
#include <cstring>

#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "symbols/identifier_buffers.h"

namespace {

struct ID_BUFFER {
    int32_t id_len = 0;    // characters in use
    int32_t id_err = 0;    // the overflow was reported
    std::array<char, ID_MAX + 1> id_buf{};
};

std::array<ID_BUFFER, 2> buffers{};
std::size_t current = 0;

}  // namespace

void id_add(const char *text)
{
    if (text == nullptr)
        return;
    ID_BUFFER &id = buffers[current];
    if (id.id_err != 0)
        return;
    const std::size_t length = std::strlen(text);
    const auto used = static_cast<std::size_t>(id.id_len);
    if (used + length <= static_cast<std::size_t>(ID_MAX)) {
        std::memcpy(id.id_buf.data() + used, text, length + 1);
        id.id_len = static_cast<int32_t>(used + length);
        return;
    }
    id.id_err = 1;
    er_write(E_EQ0217_ID_TOO_LONG, EQ_ERROR, 3, "255", id.id_buf.data(), text);
    if (used == 0) {
        std::memcpy(id.id_buf.data(), text, static_cast<std::size_t>(ID_MAX));
        id.id_buf[ID_MAX] = '\0';
        id.id_len = ID_MAX;
    }
}

const char *id_getname() { return buffers[current].id_buf.data(); }

void id_free()
{
    current = 1 - current;
    ID_BUFFER &id = buffers[current];
    id.id_len = 0;
    id.id_err = 0;
    id.id_buf[0] = '\0';
}

void id_dump(const char *title)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "ID_DUMP: %s\n", title != nullptr ? title : "Edral_id");
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const ID_BUFFER &id = buffers[i];
        SIfprintf(dump, " eqid[%s%d], id_len: %d, id_err: %d,\n", i == current ? "*" : "",
                  static_cast<int>(i), static_cast<int>(id.id_len), static_cast<int>(id.id_err));
        SIfprintf(dump, " id_buf:  \"%s\"\n", id.id_buf.data());
    }
    SIflush(dump);
}

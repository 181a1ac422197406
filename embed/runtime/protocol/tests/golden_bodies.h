// What the tests' scripted peer sends and the records the tests compare,
// spelled out from the message layouts rather than through the run time's
// codec: responses, error elements and query ids.
#ifndef EMBED_PROTOCOL_TESTS_GOLDEN_BODIES_H
#define EMBED_PROTOCOL_TESTS_GOLDEN_BODIES_H

#include <testpeer/peer.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gca_protocol.h"

// Bodies the tests' peer sends, spelled out from the message layouts.
namespace golden {

// A query id: the two numbers and the name blank-padded to GCA_NAME_SIZE.
inline GCA_ID make_id(int32_t first, int32_t second, const char *name)
{
    GCA_ID id{{first, second}, {}};
    std::memset(id.gca_name, ' ', sizeof id.gca_name);
    std::memcpy(id.gca_name, name, std::strlen(name));
    return id;
}

// GCA_RE_DATA with a status and row count, the other words 0.
inline testpeer::Bytes response(int32_t status, int32_t rowcount)
{
    return testpeer::Golden()
        .i4(0).i4(status).i4(rowcount).i4(0).i4(0).i4(0).i4(0).i4(0).i4(0).i4(0)
        .hex("00000000000000000000000000000000")
        .bytes();
}

// An error element: its first word, severity, local error and text
// parameters (each a char value).
struct Element {
    int32_t first_word = 0;
    int32_t severity = 0;
    int32_t local_error = 0;
    std::vector<std::string> texts;
};

inline testpeer::Golden &element(testpeer::Golden &g, const Element &e)
{
    g.i4(e.first_word).i4(1).i4(2).i4(e.severity).i4(e.local_error)
        .i4(static_cast<int64_t>(e.texts.size()));
    for (const std::string &text : e.texts)
        g.i4(20).i4(0).i4(static_cast<int64_t>(text.size())).text(text);
    return g;
}

// GCA_ER_DATA with its element count and elements.
inline testpeer::Bytes errors(const std::vector<Element> &elements)
{
    testpeer::Golden g;
    g.i4(static_cast<int64_t>(elements.size()));
    for (const Element &e : elements)
        element(g, e);
    return g.bytes();
}

}  // namespace golden

#endif

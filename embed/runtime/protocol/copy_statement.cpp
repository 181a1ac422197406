// The statement kept for COPY. A copy map is taken only for a COPY
// statement of the connection's own writing, and only once: so the text of
// each query message is gathered as it is written (values written in as
// quoted literals or numbers) until its first word shows whether it is a
// COPY; only a COPY statement's text is kept whole, up to
// ZR_CGC_COPY_TEXT_MAX bytes.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>

#include "protocol_client.h"

namespace embed::protocol {

namespace {

bool copy_own_message(int32_t type)
{
    return type == GCA_ACK || type == GCA_CDATA || type == GCA_RESPONSE || type == GCA_IACK ||
           type == GCA_ATTENTION;
}

void append(ZR_CGC_CONN &conn, std::string_view text)
{
    const std::size_t room = static_cast<std::size_t>(ZR_CGC_COPY_TEXT_MAX - conn.cg_copy_length);
    const std::size_t take = std::min(room, text.size());
    std::memcpy(conn.cg_copy_text + conn.cg_copy_length, text.data(), take);
    conn.cg_copy_length += static_cast<int32_t>(take);
    conn.cg_copy_text[conn.cg_copy_length] = '\0';
}

// A value as a literal: strings quoted (quotes doubled), numbers as digits,
// anything else as "?".
void append_literal(ZR_CGC_CONN &conn, const DB_DATA_VALUE &value)
{
    const char *data = static_cast<const char *>(value.db_data);
    int32_t length = value.db_length;
    const int32_t type = value.db_datatype < 0 ? -value.db_datatype : value.db_datatype;
    if (data == nullptr || length <= 0) {
        append(conn, "?");
        return;
    }
    if (value.db_datatype < 0) {
        if ((static_cast<unsigned char>(data[length - 1]) & ADF_NVL_BIT) != 0) {
            append(conn, "NULL");
            return;
        }
        --length;
    }
    char number[32];
    switch (type) {
    case DB_INT_TYPE: {
        long long n = 0;
        if (length == 1)
            n = static_cast<signed char>(data[0]);
        else if (length == 2) {
            int16_t v;
            std::memcpy(&v, data, 2);
            n = v;
        } else if (length == 4) {
            int32_t v;
            std::memcpy(&v, data, 4);
            n = v;
        } else if (length == 8) {
            int64_t v;
            std::memcpy(&v, data, 8);
            n = v;
        }
        std::snprintf(number, sizeof number, "%lld", n);
        append(conn, number);
        return;
    }
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE: {
        if (length < 2) {
            append(conn, "?");
            return;
        }
        uint16_t count = 0;
        std::memcpy(&count, data, 2);
        data += 2;
        length = std::min<int32_t>(count, length - 2);
        break;
    }
    default:
        append(conn, "?");
        return;
    }
    append(conn, "'");
    for (std::string_view rest(data, static_cast<std::size_t>(length)); !rest.empty();) {
        const std::size_t quote = rest.find('\'');
        append(conn, rest.substr(0, quote));
        if (quote == std::string_view::npos)
            break;
        append(conn, "''");
        rest.remove_prefix(quote + 1);
    }
    append(conn, "'");
}

// Once the first word is there: COPY, or not a COPY.
void decide(ZR_CGC_CONN &conn)
{
    const std::string_view text(conn.cg_copy_text, static_cast<std::size_t>(conn.cg_copy_length));
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text.size() - start < 5)
        return;
    const std::string_view word = text.substr(start, 5);
    bool copy = std::isalnum(static_cast<unsigned char>(word[4])) == 0 && word[4] != '_';
    for (std::size_t i = 0; copy && i < 4; ++i)
        copy = std::tolower(static_cast<unsigned char>(word[i])) == "copy"[i];
    conn.cg_copy_state = copy ? ZR_CGS_COPY : ZR_CGS_NONE;
}

}  // namespace

void copy_statement_open(ZR_CGC_CONN &conn, int32_t type)
{
    if (copy_own_message(type))
        return;
    conn.cg_copy_state = ZR_CGS_NONE;
    conn.cg_copy_length = 0;
    if (type != GCA_QUERY)
        return;
    if (conn.cg_copy_text == nullptr) {
        int32_t status = 0;
        conn.cg_copy_text = static_cast<char *>(
            ZRMEreqmem(0, static_cast<uint32_t>(ZR_CGC_COPY_TEXT_MAX + 1), 1, &status));
        if (conn.cg_copy_text == nullptr)
            return;   // no COPY can run on this connection: its map is refused
    }
    conn.cg_copy_text[0] = '\0';
    conn.cg_copy_state = ZR_CGS_DECIDING;
}

void copy_statement_add(ZR_CGC_CONN &conn, const DB_DATA_VALUE &value, bool literal)
{
    if (conn.cg_copy_state != ZR_CGS_DECIDING && conn.cg_copy_state != ZR_CGS_COPY)
        return;
    if (conn.cg_send_type != GCA_QUERY)
        return;
    if (literal) {
        append_literal(conn, value);
    } else if (value.db_data != nullptr && value.db_length > 0) {
        const char *text = static_cast<const char *>(value.db_data);
        append(conn, std::string_view(text, strnlen(text, static_cast<std::size_t>(value.db_length))));
    }
    if (conn.cg_copy_state == ZR_CGS_DECIDING)
        decide(conn);
}

}  // namespace embed::protocol

extern "C" {

const char *ZRcgc_take_copy_statement(ZR_CGC_CONN *conn)
{
    if (conn == nullptr || conn->cg_copy_state != ZR_CGS_COPY)
        return nullptr;
    conn->cg_copy_state = ZR_CGS_USED;
    return conn->cg_copy_text;
}

const char *ZRcgc_copy_text(const ZR_CGC_CONN *conn)
{
    return conn != nullptr && conn->cg_copy_text != nullptr && conn->cg_copy_state != ZR_CGS_NONE
               ? conn->cg_copy_text
               : "";
}

}  // extern "C"

// A qualification builder for tests and sample programs: it takes the
// pieces the form layer hands out and appends them to a string, text
// pieces as they are and values as their text (integers in decimal,
// strings as their characters), each value between angle brackets.
#ifndef FRONT_RUNTIME_TESTS_QUALIFICATION_BUILDER_H
#define FRONT_RUNTIME_TESTS_QUALIFICATION_BUILDER_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "fe_forms.h"

/* Appends to the NUL-terminated string `argument` (QUALIFICATION_SIZE
 * bytes), cutting what does not fit; 0. */
#define QUALIFICATION_SIZE 512

static inline void qualification_append(char *out, const char *text, size_t length)
{
    const size_t used = strlen(out);
    const size_t room = QUALIFICATION_SIZE - 1 - used;
    const size_t count = length < room ? length : room;
    memcpy(out + used, text, count);
    out[used + count] = '\0';
}

static inline int32_t qualification_piece(void *argument, QUALPIECE *piece)
{
    char *out = (char *)argument;
    if (piece->qp_kind == FD_QP_TEXT) {
        const char *text = (const char *)piece->qp_pointer;
        qualification_append(out, text, strlen(text));
        return 0;
    }
    const DB_DATA_VALUE *value = (const DB_DATA_VALUE *)piece->qp_pointer;
    char shown[64] = "";
    const int datatype = value->db_datatype < 0 ? -value->db_datatype : value->db_datatype;
    const char *data = (const char *)value->db_data;
    size_t length = 0;
    if (datatype == DB_INT_TYPE) {
        int64_t number = 0;
        if (value->db_length == 1) { int8_t v; memcpy(&v, data, 1); number = v; }
        else if (value->db_length == 2) { int16_t v; memcpy(&v, data, 2); number = v; }
        else if (value->db_length == 4) { int32_t v; memcpy(&v, data, 4); number = v; }
        else if (value->db_length >= 8) { memcpy(&number, data, 8); }
        length = (size_t)snprintf(shown, sizeof shown, "%lld", (long long)number);
        data = shown;
    } else if (datatype == DB_VCH_TYPE || datatype == DB_TXT_TYPE || datatype == DB_LTXT_TYPE) {
        uint16_t count = 0;
        memcpy(&count, data, sizeof count);
        length = count;
        data += 2;
    } else {
        length = (size_t)value->db_length - (value->db_datatype < 0 ? 1 : 0);
    }
    qualification_append(out, "<", 1);
    qualification_append(out, data, length);
    qualification_append(out, ">", 1);
    return 0;
}

#endif

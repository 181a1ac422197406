// What the key, constant and hash tests share: values as byte vectors, put
// together with +, and packed decimals read from text.
#ifndef ADF_KEYS_TESTS_VALUE_BYTES_H
#define ADF_KEYS_TESTS_VALUE_BYTES_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/started_facility.h"
#include <portlayer/cv.h>

using Bytes = std::vector<unsigned char>;

template <class T>
Bytes bytes_of(T v)
{
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

inline Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes run(std::size_t n, unsigned char byte) { return Bytes(n, byte); }

// A decimal of a precision and scale holding the number in `text`.
inline Value packed(const char *text, int32_t precision, int32_t scale)
{
    Value v(DB_DEC_TYPE, precision / 2 + 1, 0, DB_PREC_WORD(precision, scale));
    EXPECT_EQ(CVapk(text, '.', precision, scale, v.bytes.data()), 0) << text;
    return v;
}

#endif

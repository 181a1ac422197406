/* The names of the records that the calls of translated programs pass: the
 * SQL communications area and the dynamic-SQL descriptor area. Translated
 * C and C++ code includes this header before the call declarations; the
 * full layouts are in "eqsqlca.h" and "eqsqlda.h", and any order of the
 * headers works because each names the same tagged structures. */
#ifndef EQPNAME_H
#define EQPNAME_H

typedef struct ZRSQLCA ZRSQLCA;
typedef struct SQLDA SQLDA;

#endif

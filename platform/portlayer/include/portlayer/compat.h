/* Basic types of the portability layer: status words and the record that
 * carries an operating-system error from a failing call to the message
 * lookup. */
#ifndef PORTLAYER_COMPAT_H
#define PORTLAYER_COMPAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 is success; every other value is a portability-layer status number. */
#define OK 0

/* The product's name, "TAMRIS"; its first 4 bytes serve as a message argument. */
extern const char SystemProductName[];

/* What a failing call leaves behind for ERlookup(0, ...) to describe. */
typedef struct CL_ERR_DESC {
    int32_t intern;          /* the layer's own status number, 0 when none */
    int32_t errnum;          /* the operating system's errno, 0 when none */
    char    moreinfo[128];   /* NUL-terminated detail (a file name), may be empty */
} CL_ERR_DESC;

#ifdef __cplusplus
}
#endif

#endif

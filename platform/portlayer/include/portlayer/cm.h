/* Character classes and case: 256-entry tables indexed by byte value. The
 * tables are writable so that a character set can be loaded over them. */
#ifndef PORTLAYER_CM_H
#define PORTLAYER_CM_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CM_A_UPPER    0x0001  /* upper-case letter */
#define CM_A_LOWER    0x0002  /* lower-case letter */
#define CM_A_ALPHA    0x0007  /* any letter (0x04 is unused for ASCII) */
#define CM_A_DIGIT    0x0008  /* decimal digit */
#define CM_A_SPACE    0x0010  /* white space */
#define CM_A_PRINT    0x0020  /* printable non-alphanumeric character or blank */
#define CM_A_CONTROL  0x0040  /* control character */
#define CM_A_STORABLE 0x002F  /* any bit of this mask: storable in a c value */
#define CM_A_NMSTART  0x0200  /* may start a name: letters and '_' */
#define CM_A_NMCHAR   0x0400  /* may continue a name: digits (with the start bits) */
#define CM_A_HEX      0x0800  /* hexadecimal digit */

extern uint16_t CM_AttrTab[256];
extern unsigned char CM_CaseTab[256];   /* a letter in the other case; others map to themselves */

/* Fold a NUL-terminated text in place. */
void CVlower(char *text);
void CVupper(char *text);

/* The printable form of a byte (the low 8 bits of `character`), a text of
 * the layer: a control character below 0x20 as '^' and the character 0x40
 * above it ("^A" for 0x01), DEL as "^?", any other byte as itself. */
const char *CMunctrl(int32_t character);

/* Collation files: <root>/files/collation/<name> under the installation
 * root (as NMloc finds it, lo.h), read in blocks of
 * CM_COLLATION_BLOCK bytes. One file is open per thread at a time. Each
 * routine returns 0, or a CM_ status with errno and the file (or the name)
 * in `error` when it is not null. A name is 1-32 of A-Z a-z 0-9 _ -. */
#define CM_COLLATION_DIRECTORY "collation"   /* under the files directory */
#define CM_COLLATION_BLOCK     1024
#define CM_MAX_COLLATION_NAME  32
#define CM_NO_COLLATION   0x10304   /* a bad name, or no readable file of that name */
#define CM_COLLATION_READ 0x10305   /* no open file, or a short or missing block */
#define CM_COLLATION_CLOSE 0x10306  /* no open file, or the close failed */

/* Opens the collation file `name` (closing one left open). */
int32_t CMopen_col(const char *name, CL_ERR_DESC *error);
/* Reads the next whole block into `buffer` (CM_COLLATION_BLOCK bytes). */
int32_t CMread_col(char *buffer, CL_ERR_DESC *error);
/* Closes the open collation file. */
int32_t CMclose_col(CL_ERR_DESC *error);

#ifdef __cplusplus
}
#endif

#endif

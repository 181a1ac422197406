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

#ifdef __cplusplus
}
#endif

#endif

/* The workstation protocol (libformsrt): a graphical workstation program
 * that shows the forms, menus, messages and prompts in place of the
 * terminal, driven over a line protocol when the terminal description has
 * "qw". This build has no workstation program: workstation mode is always
 * off, and every routine here does nothing and succeeds. */
#ifndef FE_WORKSTATION_H
#define FE_WORKSTATION_H

#include <stdint.h>

#include "fe_keys.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* 1 while workstation mode is on; here always 0. */
int32_t ZRQWiqIsQws(void);

/* One user input from the workstation into *key: 0, or 1 when none came.
 * Here *key becomes an empty key stroke (code and character 0) and the
 * result is 0. */
int32_t ZRQWduiDoUsrInput(KEYSTROKE *key);

/* Ends the connection, the text flashed on the workstation first; the
 * result of the last send, here 0. */
int32_t ZRQWcClose(const char *text);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif

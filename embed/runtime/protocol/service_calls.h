/* The run time's calls of the communication library: one thin wrapper per
 * service the client uses, each filling its service's parameter block as
 * the protocol client needs it and calling ZRGCa_call synchronously; the
 * names of the services and the text of a failed service's status. The
 * protocol connection, writer and reader are the callers. */
#ifndef EMBED_PROTOCOL_SERVICE_CALLS_H
#define EMBED_PROTOCOL_SERVICE_CALLS_H

#include <stdint.h>

#include <commsvc/gca.h>

#include "adf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The protocol levels the client speaks: INITIATE tells the library 62, a
 * REQUEST asks the partner for 61. */
#define ZR_GCA_INITIATE_LEVEL 62
#define ZR_GCA_REQUEST_LEVEL  61

/* INITIATE's mode word: every call synchronous. */
#define ZR_GCA_SYNC_MODE 1

/* The room a status text needs: at most 255 characters and the NUL. */
#define ZR_GCA_STATUS_TEXT_SIZE 256

/* Each wrapper returns 0, or the failing status: the result of ZRGCa_call
 * when nonzero, else the status the block's head holds. The head then holds
 * that status and the system error of the failure. Only RECEIVE has a
 * time-out (milliseconds: -1 waits, 0 polls); every other service waits. */

/* INITIATE at level 62 in synchronous mode with the session's datatype
 * block; the library's per-buffer size goes to *size (when not null). */
int32_t ZRgca_initiate(GCA_INITIATE_BLOCK *block, ADF_CB *adf_cb, int32_t *size);

int32_t ZRgca_terminate(GCA_TERMINATE_BLOCK *block);

/* REQUEST at level 61 of `partner` (with flag GCA_RQ_DIRECT when `direct`
 * is nonzero) for `user`; the password goes with GCA_RQ_PASSWORD when it is
 * not null, the remote user and password with GCA_RQ_REMOTE when the remote
 * user is not null. The association id, the advised buffer size and the
 * agreed level come back in the block. */
int32_t ZRgca_request(GCA_REQUEST_BLOCK *block, const char *partner, const char *user,
                      const char *password, const char *remote_user,
                      const char *remote_password, int32_t direct);

/* SAVE of an association with the inherited-connection text (its length
 * counted with the NUL); the saved name is written into `name`. */
int32_t ZRgca_save(GCA_SAVE_BLOCK *block, int32_t assoc_id, const char *text, char *name,
                   int32_t name_size);

/* RESTORE of a saved name: the association id, the text (from malloc; the
 * caller frees it with free) and its length come back in the block. */
int32_t ZRgca_restore(GCA_RESTORE_BLOCK *block, const char *name);

/* FORMAT of a send buffer: its data area and size come back in the block. */
int32_t ZRgca_format(GCA_FORMAT_BLOCK *block, void *buffer, int32_t buffer_size);

/* SEND of one buffer: `length` bytes at `data` of a message of `type`, the
 * message's last buffer when `end_of_message` is nonzero. */
int32_t ZRgca_send(GCA_SEND_BLOCK *block, int32_t assoc_id, int32_t type, const void *data,
                   int32_t length, int32_t end_of_message, void *row_descriptor);

/* RECEIVE of the next buffer of a channel (0 normal, 1 interrupt poll) with
 * the caller's time-out. */
int32_t ZRgca_receive(GCA_RECEIVE_BLOCK *block, int32_t assoc_id, int32_t channel, void *buffer,
                      int32_t buffer_size, void *row_descriptor, int32_t timeout_ms);

/* INTERPRET of a received buffer: message type, data, length and the
 * end-of-data flag come back in the block. */
int32_t ZRgca_interpret(GCA_INTERPRET_BLOCK *block, void *buffer);

int32_t ZRgca_disassoc(GCA_DISASSOC_BLOCK *block, int32_t assoc_id);

/* ATTRIBS: the association's flag word comes back in the block. */
int32_t ZRgca_attribs(GCA_ATTRIBS_BLOCK *block, int32_t assoc_id);

/* The name of a service code ("GCA_REQUEST"), or "GCA_UNKNOWN" for a code
 * without one; the service messages carry it. */
const char *ZRgca_service_name(int32_t service);

/* The text of a failed service's status into `text`, which has room for
 * ZR_GCA_STATUS_TEXT_SIZE bytes: "E_GC" and the status' low 16 bits as four
 * hex digits, " -- " and the status' message text in the front end's
 * message language; a status from 0x10000 to 0x1FFFF adds " - " and the
 * text of the system error (when `system_error` is not null). The whole is
 * cut to 255 characters. */
void ZRcc3_util_status(int32_t status, const CL_ERR_DESC *system_error, char *text);

#ifdef __cplusplus
}
#endif

#endif

/* Security labels and the security-object service. A security label
 * (datatype 60) is 24 opaque bytes whose order, dominance and text the
 * portability layer's SL routines know; a short security label (datatype 61)
 * is an 8-byte id whose label only the server's security-object service
 * knows. A server that embeds the facility installs that service with
 * adg_add_fexi in slot ADF_SOP_SLOT; the facility hands it one request block
 * per question. The routines behind the datatypes are in "adf_routines.h". */
#ifndef ADF_SECURITY_H
#define ADF_SECURITY_H

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define ADF_SECLABEL_LENGTH 24      /* bytes of a security label */
#define ADF_SECID_LENGTH    8       /* bytes of a short security label */

/* The server-callback slot of the security-object service. */
#define ADF_SOP_SLOT 5

/* Request codes the service is called with. */
#define ADF_SOP_FIND       0x202    /* fill in the label of an id, or the id of a label */
#define ADF_SOP_RAWCMP     0x203    /* dominance of two objects */
#define ADF_SOP_COLLATE    0x204    /* sort order of two objects */
#define ADF_SOP_MAC_READ   0x205    /* may the session read data of this label */

/* A status of the read-access request: access refused. */
#define ADF_SOP_REFUSED    E_DB_WARN

/* Outcomes the service writes for a raw compare... */
#define ADF_SOP_ABOVE          1
#define ADF_SOP_SAME           2
#define ADF_SOP_BELOW          3
#define ADF_SOP_INCOMPARABLE   4
/* ...and for a collate. */
#define ADF_SOP_AFTER          1
#define ADF_SOP_EQUAL          2
#define ADF_SOP_BEFORE         3

/* Kinds of a security object: how the caller gave it. */
#define ADF_SOP_BY_LABEL 1
#define ADF_SOP_BY_ID    2

/* One operand of a request, in the caller's storage (36 bytes). */
typedef struct ADF_SEC_OBJECT {
    int32_t       so_kind;                       /* ADF_SOP_BY_LABEL or ADF_SOP_BY_ID */
    unsigned char so_label[ADF_SECLABEL_LENGTH];
    unsigned char so_id[ADF_SECID_LENGTH];
} ADF_SEC_OBJECT;

#define ADF_SOP_BLOCK_TYPE 0x2002

/* The request block handed to the service, zeroed before it is filled;
 * sop_length holds sizeof the block. */
typedef struct ADF_SOP_REQUEST {
    void          *sop_next;                     /* links: null */
    void          *sop_prev;
    int32_t        sop_length;
    int16_t        sop_type;                     /* ADF_SOP_BLOCK_TYPE */
    int16_t        sop_s_reserved;
    int32_t        sop_l_reserved;
    char           sop_tag[4];                   /* "#SOP" */
    int32_t        sop_reserved1;
    int32_t        sop_reserved2;
    ADF_SEC_OBJECT *sop_first;
    ADF_SEC_OBJECT *sop_second;                  /* null for find and read access */
    int32_t        sop_find;                     /* 1 for find, 0 for the other requests */
    int32_t        sop_outcome;                  /* written by the service for compare and collate */
} ADF_SOP_REQUEST;

/* The service: answers one request, 0 for success. */
typedef DB_STATUS (*ADF_SOP_SERVICE)(int32_t request, ADF_SOP_REQUEST *block);

/* The requests. Each first checks that the service is installed (else
 * E_AD1066_NO_SOP_SERVICE and status 5, without looking at its arguments),
 * then that no descriptor, data or result pointer is null and that each value
 * has its type's length (else E_AD9004_SECLABEL_INTERNAL). */

/* Nonzero when the security-object service is installed. */
int32_t adu_sop_present(ADF_CB *cb);
/* The label of an id or the id of a label, by the output's type (60: the
 * label, otherwise the id); E_AD1067_SOP_FIND when the service fails. */
DB_STATUS adu_1sop_find(ADF_CB *cb, DB_DATA_VALUE *input, DB_DATA_VALUE *output);
/* Dominance: 1 first above, 0 equal, -1 below, -2 incomparable;
 * E_AD1068_SOP_RAWCMP when the service fails or answers another outcome. */
DB_STATUS adu_3sop_rawcmp(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          int32_t *result);
/* Sort order: 1 first after, 0 equal, -1 before; E_AD1069_SOP_COLLATE when
 * the service fails or answers another outcome. */
DB_STATUS adu_4sop_collate(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                           int32_t *result);
/* 0 when the session may read the value's data; ADF_SOP_REFUSED, with no
 * error recorded, when it may not; E_AD1073_SOP_MAC_READ for any other
 * failure. */
DB_STATUS adu_5sop_mac_read(ADF_CB *cb, DB_DATA_VALUE *value);

/* Extremes: 1 for the top value (all bytes 0xFF), -1 for the bottom (all
 * bytes 0), 0 for an ordinary value. adu_seclbl_extreme tests a label's 24
 * bytes; adu_secid_extreme tests a label the same way, and takes the lowest
 * label for the bottom while labels are in force, and any other value by
 * its 8 bytes. */
int32_t adu_seclbl_extreme(const DB_DATA_VALUE *dv);
int32_t adu_secid_extreme(const DB_DATA_VALUE *dv);

/* The least upper bound of two ids as an id, through their labels. */
DB_STATUS adu_8secid_lub(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif

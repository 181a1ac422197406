/* Structure images (libformsrt): a graph of records written as one
 * position-independent block of bytes, every pointer replaced by a 1-based
 * offset into the block (0 is null), and read back into records in memory.
 * A table of templates drives both directions: for each kind of record its
 * id, its size in the image, where its pointers lie, and how its members
 * lie in memory. Records in an image are little-endian with 32-bit words
 * and 32-bit offsets; in memory they have their natural layout. The forms
 * template table FdDStab (libformsrtdata) describes a compiled form; encoded
 * form rows and form image files hold its images.
 *
 * An image is its blocks, each on a 4-byte boundary counted from offset 1,
 * children before the records that point to them, the root last, then a
 * trailer of two 32-bit words: the root's offset and its template id. */
#ifndef FE_IMAGES_H
#define FE_IMAGES_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "zr_export.h"

struct FRAME;

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Kinds of a pointer entry (ds_kind). */
#define DS_RECORD   1   /* a pointer to one record of template ds_sub */
#define DS_STRING   2   /* a pointer to a NUL-terminated string */
#define DS_ARRAY    3   /* an array; ds_aux: offset of its i32 count; ds_sub >= 0:
                         * records inline, < 0: pointers to records of -ds_sub
                         * (6 or 8: to strings) */
#define DS_EMBEDDED 4   /* a record inside this one; ds_aux: offset of the i32
                         * that holds its template id */
#define DS_POINTERS 5   /* ds_aux pointers in a row, to records of ds_sub (6, 8:
                         * strings) */
#define DS_TAIL_I32 6   /* i32 count of a variable tail; ds_aux: element size */
#define DS_TAIL_U16 7   /* u16 count of a variable tail; ds_aux: element size */

/* One pointer of a record; offsets are those of the stored record. */
typedef struct DSFIELDDESC {
    int32_t ds_offset;
    int32_t ds_kind;
    int32_t ds_aux;
    int32_t ds_sub;
} DSFIELDDESC;

/* How a member of a stored record lies in memory (dm_kind). */
#define DS_MEMBER_WORD    1   /* a signed integer, widened or narrowed exactly */
#define DS_MEMBER_BYTES   2   /* bytes copied as they are (names, doubles) */
#define DS_MEMBER_POINTER 3   /* a pointer one of the template's entries names */
#define DS_MEMBER_ZERO    4   /* run-time state or reserved: zero in an image and
                               * zero when loaded */

typedef struct DSMEMBER {
    int32_t  dm_stored;    /* offset in the stored record */
    int32_t  dm_width;     /* bytes in the stored record */
    uint32_t dm_native;    /* offset in the record in memory */
    uint32_t dm_nwidth;    /* bytes in memory */
    int32_t  dm_kind;
} DSMEMBER;

typedef struct DSTEMPLATE {
    int32_t            ds_id;       /* the table is searched last to first */
    int32_t            ds_size;     /* bytes of the stored record */
    int32_t            ds_count;    /* pointer entries */
    int32_t            ds_one;      /* 1 */
    const DSFIELDDESC *ds_entries;
    int32_t            ds_reserved1;
    int32_t            ds_reserved2;
    uint32_t           ds_nsize;    /* bytes of the record in memory */
    int32_t            ds_mcount;   /* members, in stored order */
    const DSMEMBER    *ds_members;
} DSTEMPLATE;

typedef struct DSTEMPTAB {
    int32_t            ds_number;
    const DSTEMPLATE *const *ds_templates;
} DSTEMPTAB;

/* Where an image goes or comes from (ds_mode). */
#define DS_MODE_FILE   1   /* a file of its own: the image and its trailer */
#define DS_MODE_MEMORY 3   /* loading only: the image in the caller's memory */
#define DS_MODE_APPEND 4   /* a unit {i32 length, image, trailer} on an open file */

typedef struct DSDESC {
    int16_t ds_mode;
    int16_t ds_keep;       /* loading in mode 1: 1 keeps the file, else it is deleted */
    int32_t ds_size;       /* bytes of the image with its trailer */
    FILE   *ds_fp;         /* the open file; null: storing makes a temporary file */
    char   *ds_file;       /* the file's name */
    int16_t ds_tag;        /* loading in mode 4: the memory tag, 0 or less the current */
    int32_t ds_inplace;    /* storing in mode 4: the caller gives the graph up */
} DSDESC;

/* Template ids of the forms table. */
#define DS_FRAME_TEMPLATE 1003
#define DS_FIELD_TEMPLATE 1004

/* Lines a failed store or load writes to standard error. */
#define DS_FAIL_CYCLE     1   /* "cycling reference data structure" */
#define DS_FAIL_FILE      2   /* "shared data region open error" */
#define DS_FAIL_TEMPLATE  3   /* "data structure id not found" */
#define DS_FAIL_INSERT    4   /* "insert offset err" */
#define DS_FAIL_DAMAGED   5   /* "damaged data structure image" */

/* Writes the image of the graph under `root` (template `id` of `table`):
 * mode 1 into a new temporary file (ds_file then names it, ds_size is
 * its length), or mode 4 appended where the open ds_fp stands. The
 * caller's records are left as they are. 0, or 1 after one line on
 * standard error (a shared record or string is written once; a record
 * that points back to one still being written is a cycle). */
int32_t DSstore(DSDESC *desc, int32_t id, void *root, const DSTEMPTAB *table);

/* Reads an image back into new records: mode 1 from the file ds_file,
 * mode 3 from the ds_size bytes at *root (which then need not outlive the
 * load), mode 4 from the unit where ds_fp stands. On success *root is the
 * root record and the result 0. A damaged image (an offset, count,
 * string or template id that does not fit it) fails with 1 and leaves no
 * graph behind. Records are allocated under the current memory tag (mode
 * 4: ds_tag when positive). */
int32_t DSload(DSDESC *desc, void **root, const DSTEMPTAB *table);

/* The template of `id` in the table in use, or null. */
const DSTEMPLATE *ZRFStplget(int32_t id);

/* Bytes of the file at `location` (a path), or -1 when it has none. */
int64_t ZRFSfsize(const char *location);

/* The forms template table. */
const DSTEMPTAB *ZRFDgfdGetFdDstab(void);

/* ------------------------------------------------------------------ */
/* Form image files: a directory of form names, each with the image of */
/* its frame. Versions "5.0" (113 entries), "6.01" (284) and "6.1"     */
/* (count in the file, used entries first in case-blind order).        */

#define E_FI0011_FILE_CREATED   0xB30011   /* file */
#define E_FI0012_FILE_OPENED    0xB30012   /* file */
#define E_FI0013_CANNOT_CREATE  0xB30013   /* file */
#define E_FI0014_NO_FILE        0xB30014   /* file */
#define E_FI0015_WRONG_VERSION  0xB30015   /* version found, file, version expected */
#define E_FI0016_NO_DIRECTORY   0xB30016   /* file */
#define E_FI0030_BAD_FORM       0xB30030   /* form, file */
#define E_FQ0004_EMPTY_IMAGE    0x370004   /* form */
#define E_FQ0005_IMAGE_NOT_LOADED 0x370005 /* form */
#define E_FQ0009_ROWS_NOT_LOADED  0x370009 /* (none) */

#define FI_NAME_SIZE       32
#define FI_ENTRY_SIZE      36      /* bytes of a directory entry in the file */
#define FI_ENTRIES         284     /* entries of a new or "6.01" directory */
#define FI_OLD_ENTRIES     113     /* entries of a "5.0" directory */
#define FI_NEW_FILE_SIZE   10240   /* bytes of a new file: header and directory */
#define FI_FILE_NAME_SIZE  264

/* Flags of a handle. */
#define FI_CHANGED 1   /* the directory is written back at close */
#define FI_CREATED 2   /* the file was created by this open */
#define FI_OWNED   4   /* the handle is freed at close */

typedef struct FIENTRY {
    char    fi_name[FI_NAME_SIZE];   /* NUL-padded; first byte 0: free */
    int32_t fi_offset;               /* file offset of the form's image header */
} FIENTRY;

/* An open form image file. */
typedef struct FIHANDLE {
    FILE    *fi_fp;
    FIENTRY *fi_last;        /* "6.1": the last used entry (fi_dir - 1 when none);
                              * older: fi_dir + fi_count */
    int32_t  fi_hdrsize;     /* bytes of an image header: 36 before "6.1", 64 */
    int32_t  fi_flags;
    char     fi_file[FI_FILE_NAME_SIZE];
    char     fi_version[4];
    int32_t  fi_count;       /* directory entries */
    FIENTRY *fi_dir;         /* the directory, in the handle's own block */
} FIHANDLE;

struct LOCATION;   /* <portlayer/lo.h> */

/* Opens the form image file at `location`: the handle, or null after an
 * error (a missing file is created as an empty "6.1" file when `create`
 * is set; `readonly` opens it for reading only). */
FIHANDLE *ZRFDfiOpen(const struct LOCATION *location, int32_t create, int32_t readonly);

/* Closes the file (writing a changed directory back, deleting a file it
 * created that received nothing) and frees the handle. */
void ZRFDfiClose(FIHANDLE *handle);

/* 1 with *entry the entry of `name` (case-blind), or 0 with *entry where
 * the name would go. */
int32_t ZRFDfiFind(FIHANDLE *handle, const char *name, FIENTRY **entry);

/* The data of form `name` (an image with its trailer) under the current
 * memory tag and its size in *size, or null (not found, or 0xB30030 when
 * its header or data cannot be read). */
char *ZRFDfiRead(FIHANDLE *handle, const char *name, int32_t *size);

/* The completed frame of form `name` from the form image file at
 * `location`, under the current memory tag, or null after an error. The
 * file stays open for the next load from it. */
struct FRAME *ZRFDfrcrfle(const char *name, const struct LOCATION *location);

/* ------------------------------------------------------------------ */
/* Frames from images. The caller runs a load under the form's own      */
/* memory tag; everything loaded and built lives in it.                */

struct FLDHEAD;
struct FLDTYPEINFO;

/* Completes a loaded frame: field storage (for display when `flag` is
 * set, with input masks), parsed formats and the parsed checks and
 * derivations. 1 done, 0 after the error is reported. */
int32_t FDbinfldcre(struct FRAME *frame, int32_t flag);

/* Parses a field's format text into its format structure: 1, or 0 (no
 * text, or E_FD1F52 after the datatype error is printed). */
int32_t FDcfmt(struct FLDHEAD *header, struct FLDTYPEINFO *type);

/* ------------------------------------------------------------------ */
/* Frames from the catalogs: the form object in zr_objects (the user's, */
/* else the DBA's), then its encoded rows in zr_encoded_forms or its   */
/* rows in the text catalogs zr_forms, zr_trim and zr_fields.          */

#define E_FD1F42_SEVERAL_FORMS        0xB51F42   /* count, form */
#define E_FD1F43_TRIM_COUNT           0xB51F43   /* form */
#define E_FD1F45_FIELD_SEQUENCE       0xB51F45   /* form, field */
#define E_FD1F46_DISPLAY_ONLY_COUNT   0xB51F46   /* form, field */
#define E_FD1F4B_COLUMN_WITHOUT_TABLE 0xB51F4B   /* form, column */
#define E_FD1F4E_FEWER_FIELDS         0xB51F4E   /* form, count */
#define E_FD1F4F_FEWER_DISPLAY_ONLY   0xB51F4F   /* form, count */
#define E_FD1F50_COLUMN_COUNT         0xB51F50   /* form, table field */
#define E_FD1F51_COLUMN_SEQUENCE      0xB51F51   /* form, table field, column */

/* The completed frame of form `name` from the catalogs, for display; null
 * after an error (E_FD1F41 when there is no such form, or no run time).
 * A transaction the lookup opened is committed unless one was open. */
struct FRAME *FDfrcreate(const char *name);
/* FDfrcreate with the display flag given. */
struct FRAME *FDwfrcreate(const char *name, int32_t flag);
/* The lookup and the choice of the encoded rows or the text catalogs. */
struct FRAME *FDiwfrcreate(const char *name, int32_t flag);
/* The frame of the encoded rows of form object `object`: a frame, null
 * when there are none (the text catalogs are then used), (FRAME *)-1 after
 * an error (several images, damaged rows: E_FQ0009). */
struct FRAME *FDbincreate(const char *name, int32_t flag, int32_t object);
/* The frame of the text-catalog rows of `object`: a frame, null when there
 * is no zr_forms row, (FRAME *)-1 after an error. */
struct FRAME *FDtxtcreate(const char *name, int32_t flag, int32_t object);
/* Creates, places and completes the fields of `frame` from its `rows`
 * zr_fields rows (0: one per field, in arrival order): 1, or 0 after an
 * error. */
int32_t FDtxtfldcre(const char *name, int32_t object, struct FRAME *frame, int32_t rows, int32_t flag);
/* The form-print setting: kept in fdprform and handed to the terminal
 * layer (boxes drawn with plain characters while it is on). */
void FDfrprint(int32_t on);
extern int32_t fdprform;
/* The width of the cfdata column: the bytes of an image in one row; 0
 * while it cannot be learned. */
int32_t ZRFDesEncodeSize(void);

/* Globals of libformsrtdata: the state of the one store or load running. */
extern void              *ZRFSbase;      /* the image being read */
extern FILE              *ZRFSfp;        /* its file */
extern void              *ZRFShashtab;   /* the offset hash's buckets */
extern int32_t            ZRFStabsize;   /* the template table in use */
extern const DSTEMPLATE *const *ZRFStemptab;
extern int32_t            ZRFSretstat;   /* 1 once a store or load failed */

/* The forms template table and its templates. */
extern const DSTEMPTAB FdDStab;
extern const DSTEMPLATE DSframe, DSfield, DSregfld, DSpregfld, DStblfld, DSptblfld, DSfldhdr,
    DSfldtype, DSfldval, DSfldcol, DStrim, DSi4, DSf8, DSchar, DSstring;
extern const DSTEMPLATE DSptrim, DSspecial, DSpfield, DStable;
extern const DSTEMPLATE *const ZRDSstring, *const ZRDSchar, *const ZRDSf8, *const ZRDSi4;

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif

/* The object database's unload utility in library form (libodbunload): the
 * entry odb_UtyUnload, its option and phase globals, the class list, and
 * the text unload file's output routines. Routines return 0 or a message
 * number of facility 0x12; the entry returns 0, -1 or 206. */
#ifndef ODB_UNLOAD_H
#define ODB_UNLOAD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Option bits of uld_optflag. */
#define ULD_OPT_DEFINITION  0x1          /* -s: class definitions */
#define ULD_OPT_CLASSVALUE  0x2          /* -d class: values of class-level properties */
#define ULD_OPT_INSTANCE    0x4          /* -d instance: instances */
#define ULD_OPT_LIBRARY     0x100        /* -l file: the method library, sources kept */
#define ULD_OPT_LIBRARY_NIL 0x200        /* -L file: the method library, sources NIL */
#define ULD_OPT_PROGRESS    0x400        /* caller: progress lines for instances */
#define ULD_OPT_COMMENT     0x10000      /* -c: comment header lines */
#define ULD_OPT_MEDIA       0x1000000    /* -m file: the media file */
#define ULD_OPT_MEDIAFAMILY 0x2000000    /* -M family: the media family */
#define ULD_OPT_SERVER      0x40000000   /* caller: server condition */
#define ULD_OPT_SYSTEM      0x80000000u  /* caller: system unload */

/* Messages of the unload. */
#define ULD_END_OF_LIST       0x1210CD   /* uld_GetUnloadClass: no class is left */
#define ULD_NO_SUCH_CLASS     0x12108A   /* a listed class does not exist */
#define ULD_PATH_TOO_LONG     0x121265   /* a path over 256 characters */
#define ULD_DONE              0x1212EE   /* the completion notice */
#define ULD_NOT_DEFINED       0x1212F7   /* a listed class is not defined; skipped */
#define ULD_FAILED            0x1212FD   /* a step of the unload failed, with its status */
#define ULD_NOT_CREATED       0x1212FE   /* the text file cannot be created */
#define ULD_FILE_EXISTS       0x121301   /* the text file's path is an existing file */
#define ULD_PATH_EXISTS       0x121305   /* the text file's path exists and is no file */
#define ULD_EMPTY_FAMILY      0x121332   /* a family with no class to unload */
#define ULD_SYSTEM_FAMILY     0x121339   /* a system family without the system bit */
#define ULD_SYSTEM_CLASS      0x12133A   /* a system class without the system bit */
#define ULD_NO_CLASSMANAGER   0x12133B   /* the family's ClassManager cannot be read */
#define ULD_NAME_TOO_LONG     0x12133C   /* a class or family name over 32 bytes */
#define ULD_UNKNOWN_FAMILY    0x121342   /* the family has no ClassManager */
#define ULD_SERVER_REFUSED    0x121355   /* the server condition without the server flag */
#define ULD_NO_MEMORY         0x121009   /* a copy cannot be allocated */
#define ULD_WRITE_FAILED      0x121001   /* a write failed, with the system's text */
#define ULD_FILE_TOO_LARGE    0x121285   /* a write passed the largest file size */
#define ULD_DISK_FULL         0x1213BB   /* a write found the device full */
#define ULD_USAGE             0x132023   /* the usage text */

#define ULD_AREA      50        /* the area of the class list */
#define ULD_AREA_SIZE 0x20000
#define ULD_NAME_SIZE 33        /* a name of 32 bytes and its zero */
#define ULD_MAX_PATH  256

extern uint32_t uld_optflag;
extern int32_t uld_phase;        /* 1 while the options and operands are read */
extern int32_t uld_errno;        /* the message of a failing class-family scan */
extern int32_t uld_errmsg;
extern int32_t uld_mkClsFile;    /* 1 once this run created the text file */
extern int32_t uld_mkLibFile;    /* ... the library file */
extern int32_t uld_mkMediaFile;  /* ... the media file */
extern int32_t uld_mkSysFile;

struct ULD_LIBENTRY;

/* One class of the list. */
typedef struct ULD_CLSLIST {
    struct ULD_CLSLIST  *next;
    char                 clsname[ULD_NAME_SIZE];
    const void          *clsobj;     /* the class record, null for a class skipped */
    struct ULD_LIBENTRY *methods;    /* method library entries */
    struct ULD_LIBENTRY *triggers;   /* trigger library entries */
} ULD_CLSLIST;

/* One family of the list. */
typedef struct ULD_CFLIST {
    struct ULD_CFLIST *next;
    char               cfname[ULD_NAME_SIZE];
    int32_t            whole;        /* 1: every class of the family */
    ULD_CLSLIST       *classes;
} ULD_CFLIST;

extern ULD_CFLIST  *suld_cf;
extern ULD_CFLIST  *scan_cf, *scan_cf_top;
extern ULD_CLSLIST *scan_cls, *scan_cls_top, *scan_cls_lib;
extern ULD_CFLIST  *suld_cf_bak, *scan_cf_bak;
extern ULD_CLSLIST *scan_cls_bak;

/* Runs an unload command line: 0 after a successful unload; -1 on a
 * usage error (the usage text on standard output), a path over 256
 * characters or a failure (every file this run created is deleted); 206
 * when the session agent cannot start. */
int odb_UtyUnload(int argc, char **argv);

/* Adds an operand (class null: the whole family); 0 or a message number. */
int32_t uld_SetClassList(const char *family, const char *cls);
/* Expands whole families and checks every class; 0 or a message number. */
int32_t uld_FillAndCheckClassList(void);
/* The next class to unload: 0 with its family, class name and class
 * record, or ULD_END_OF_LIST with all three null. */
int32_t uld_GetUnloadClass(char **family, char **cls, const void **clsobj);
/* The class entry of that family and class in the list from head, or null. */
ULD_CLSLIST *uld_GetClassList(const char *family, const char *cls, ULD_CFLIST *head);
/* Unlinks a family (class null) and returns its entry, or one class and
 * returns the entry before it (the family's entry for its first class);
 * null when nothing matched. Nothing is freed. */
void *uld_DeleteClassList(const char *family, const char *cls);
/* Prepares the families' open modes; 0 or the scan's message number. */
int32_t uld_SetOBOpenMode(void);
/* A name shortened for messages: a name of at most 32 bytes as it is, a
 * longer one as 30 bytes of its head, four full stops and its tail. */
char *uld_CreateMessage(const char *name);

/* The text unload file. Output goes to standard output until a file is
 * open. uld_OpenFile creates the file (mode 0600) and refuses an existing
 * path; uld_PutValue writes a text with every LF as CR LF; uld_PutDelimiter
 * writes a delimiter ("" nothing, "\n" CR LF, else its first character);
 * uld_MarkFilePosition and uld_WriteFilePosition rewrite a text at a
 * remembered position; uld_CloseFile closes the file. */
int32_t uld_OpenFile(const char *path);
int32_t uld_CloseFile(void);
int32_t uld_PutValue(const char *text);
int32_t uld_PutDelimiter(const char *delimiter);
int32_t uld_MarkFilePosition(void);
int32_t uld_WriteFilePosition(const char *text);

/* The driver of the text file, the library file and the media file. */
int32_t uld_Control(int32_t (*class_routine)(void), int32_t (*clear_routine)(void));
int32_t uld_SetClsInfo(void);
int32_t uld_ClearClsInfo(void);
int32_t uld_WriteLibFile(const char *path);
int32_t uld_UnloadMedia(void *cb, const char *path, const char *family);

#ifdef __cplusplus
}
#endif

#endif

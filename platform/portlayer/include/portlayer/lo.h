/* Locations: file paths as values, split into directory, file name and
 * extension, rebuilt with a new file name, compared as files, renamed and
 * deleted, searched for the files of a directory; and NMloc, the location of the installation's files directory
 * (ZR_INSTALLATION, else the installation the layer was loaded from, else
 * the installation prefix; then "files"). */
#ifndef PORTLAYER_LO_H
#define PORTLAYER_LO_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LO_MAX_PATH   4096   /* characters of a path, with its NUL */
#define LO_NM_LEN     256    /* characters of a file name or extension, with its NUL */

#define LO_BAD_TEXT   0x11601   /* an empty or null text */
#define LO_TOO_LONG   0x11602   /* a path or a part longer than its room */
#define LO_NO_SUCH    0x11603   /* the file does not exist */
#define LO_CANT       0x11604   /* the system refused (see errno) */

/* What a text or NMloc names. */
#define LO_PATH       1      /* a directory */
#define LO_FILENAME   2      /* a file name */
#define LO_PATH_FILE  3      /* a path ending in a file name */
#define LO_FILES      1      /* NMloc: the installation's files directory */
#define LO_TEMP       6      /* NMloc: the directory of temporary files */

typedef struct LOCATION {
    char lo_string[LO_MAX_PATH];
} LOCATION;

/* Makes `loc` from `text`: 0, LO_BAD_TEXT or LO_TOO_LONG. */
int32_t LOfroms(int32_t what, const char *text, LOCATION *loc);

/* Splits `loc` into its directory (ending in "/", "" when it names none),
 * file name without extension and extension ("" when none); each buffer is
 * null or has room for LO_MAX_PATH (path) or LO_NM_LEN characters. 0 or
 * LO_TOO_LONG. */
int32_t LOdetail(const LOCATION *loc, char *path, char *prefix, char *suffix);

/* Replaces the file name of `loc` by `filename`, keeping its directory:
 * 0, LO_BAD_TEXT or LO_TOO_LONG. */
int32_t LOfstfile(const char *filename, LOCATION *loc);

/* The text of a location, valid while the location lives. */
const char *LOtos(const LOCATION *loc);

/* 0 when the file or directory exists, else LO_NO_SUCH. */
int32_t LOexist(const LOCATION *loc);

/* 1 when the location is a full path (from the root), else 0. */
int32_t LOisfull(const LOCATION *loc);

/* 1 when the location names an existing directory, else 0. */
int32_t LOisdir(const LOCATION *loc);

/* Removes the file: 0 or LO_CANT. */
int32_t LOdelete(const LOCATION *loc);

/* Removes the file with every version of it; files have one version
 * here, so it is LOdelete: 0 or LO_CANT. */
int32_t LOpurge(const LOCATION *loc);

/* Renames `from` to `to`, replacing `to`: 0 or LO_CANT. */
int32_t LOrename(const LOCATION *from, const LOCATION *to);

/* 1 when both locations name the same file: the same device and inode when
 * both exist, else the same canonical path (the directory resolved, links
 * followed); 0 otherwise. */
int32_t LOsame(const LOCATION *a, const LOCATION *b);

/* Copies a location: its text into `buffer` (LO_MAX_PATH bytes, or null)
 * and the location into `target`. */
void LOcopy(const LOCATION *source, char *buffer, LOCATION *target);

/* A location from a directory (null or "": none; a "/" is put after it
 * when it has none), a file name and an extension (null or "": none),
 * as LOdetail splits one: 0, LO_BAD_TEXT when all three are empty, or
 * LO_TOO_LONG. */
int32_t LOcompose(const char *path, const char *prefix, const char *suffix, LOCATION *loc);

/* The current directory as a location (its text also into `buffer`, when
 * that is not null, of LO_MAX_PATH bytes): 0 or LO_CANT. */
int32_t LOgt(char *buffer, LOCATION *loc);

/* A location with a directory `tail` added to the directory `head`
 * names, into `result` (which may be `head`): 0, LO_BAD_TEXT when the
 * tail is not one name of a directory (null, empty, ".", ".." or holding
 * a "/"), or LO_TOO_LONG. */
int32_t LOfaddpath(const LOCATION *head, const char *tail, LOCATION *result);

/* A search of the files of a directory, from LOwcard to LOwend. */
typedef struct LO_DIR_CONTEXT {
    char    lw_directory[LO_MAX_PATH];   /* the directory searched, ending in "/" */
    void   *lw_names;                    /* the names found, in order; owned */
    int32_t lw_next;                     /* the next of them to give */
} LO_DIR_CONTEXT;

/* Starts a search of the directory `loc` names for its regular files
 * (links followed) whose name begins with `prefix` (null or "": any) and
 * whose extension, as LOdetail splits it, is `suffix` (null: any; "":
 * none), given in the byte order of their names so that every search of
 * the same files gives them alike. `version` is taken and not used: files
 * have no versions here. 0 with `loc` set to the first such file; LO_NO_SUCH
 * when there is none; LO_CANT when the directory cannot be read;
 * LO_TOO_LONG when a path does not fit. */
int32_t LOwcard(LOCATION *loc, const char *prefix, const char *suffix, const char *version,
                LO_DIR_CONTEXT *context);

/* The next file of the search into `loc`: 0, or LO_NO_SUCH when every one
 * has been given (LO_TOO_LONG for a path that does not fit). */
int32_t LOwnext(LO_DIR_CONTEXT *context, LOCATION *loc);

/* Ends a search, also one that found nothing or could not start, and
 * frees what it held; a search ended twice is ended once. Returns 0. */
int32_t LOwend(LO_DIR_CONTEXT *context);

/* Puts a new file name into the directory `loc` names: `prefix`, six
 * random letters and digits and, when `suffix` is neither null nor empty,
 * "." and the suffix; a name that exists is passed over for another. 0,
 * LO_TOO_LONG, or LO_CANT when no free name is found. The name is free
 * when it is chosen: a caller that creates the file does so exclusively. */
int32_t LOuniq(const char *prefix, const char *suffix, LOCATION *loc);

/* What LOinfo is asked for and answers. */
#define LO_I_TYPE   1   /* request: the type */
#define LO_I_PERMS  2   /* request: the permission word */
#define LO_IS_DIR   1   /* types */
#define LO_IS_FILE  2
#define LO_IS_OTHER 3   /* a device, a pipe, a socket */
#define LO_P_WRITE  2   /* permission bit: the process may write it */

typedef struct LOINFORMATION {
    int32_t li_type;    /* LO_IS_... */
    int32_t li_perms;   /* LO_P_... bits */
} LOINFORMATION;

/* Facts of what the location names, as *flags asks (LO_I_TYPE,
 * LO_I_PERMS): 0 with them filled in, or LO_NO_SUCH when nothing exists
 * there (*flags then 0). Links are followed. */
int32_t LOinfo(const LOCATION *loc, int32_t *flags, LOINFORMATION *info);

/* A directory of the installation, with `name` appended when it is not
 * null: 0, or LO_TOO_LONG. `what` is LO_FILES, the installation's files
 * directory, or LO_TEMP, the directory of temporary files ($TMPDIR when it
 * is set and not empty, else /tmp); `kind` is LO_PATH or LO_PATH_FILE. */
int32_t NMloc(int32_t what, int32_t kind, const char *name, LOCATION *loc);

#ifdef __cplusplus
}
#endif

#endif

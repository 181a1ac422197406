/* The dictionary check (libformsrt): whether a database holds the front
 * end's catalog modules that a client (a tool or a product component, named
 * in upper case) needs, at the versions it needs. The answer comes first from
 * the database's catalogs zr_dict_modules (the modules installed) and
 * zr_client_dep_mod (the registered clients and their modules); when they do
 * not settle it, from the installation's dictionary files, which describe
 * every module version, the module versions each follows from, and every
 * client version.
 *
 * Dictionary files, in the directory ZR_DICTFILES names (set and not empty;
 * it must be a directory), else in the installation's files directory under
 * "dictfiles"; each is read as lines of at most 599 characters:
 * - a module file, "<stem><x>in.cre" (eight characters before ".cre", the
 *   sixth not "c" in any case, the last two "in" in any case): line 1 the
 *   module's name, version and tag; then one line for each module it
 *   follows from, up to a line beginning "END" in any case or the end;
 * - its related-module file "<stem>cin.cre": line 1 free text, then for each
 *   of those modules its name, version and a flag, "Y" to say the module
 *   may be upgraded from it (the last line decides);
 * - a client file "<name>.cli": line 1 the client's name and version, then
 *   one line for each module it needs: name and version.
 * Names have at most 32 characters, tags 63, versions are decimal integers;
 * a line that breaks these rules is an error (E_UI002D), nothing is cut.
 *
 * The tables of the last check stay in libformsrtdata's globals below until
 * the next check builds them again. */
#ifndef FE_DICTIONARY_H
#define FE_DICTIONARY_H

#include <stdint.h>

#include <portlayer/lo.h>

#include "fe_hash.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define DICT_NAME_SIZE   33    /* a module or client name and its NUL */
#define DICT_TAG_SIZE    64    /* a module's tag and its NUL */
#define DICT_STEM_SIZE   6     /* the five characters that name a module's files, and the NUL */
#define DICT_RECORD_SIZE 600   /* a line of a dictionary file, its newline and the NUL */
#define DICT_MODULE_BUCKETS 200
#define DICT_CLIENT_BUCKETS 100

/* The status of a module version. */
#define DICT_INSTALLED         101  /* listed in zr_dict_modules */
#define DICT_UPGRADABLE        102  /* not listed; an ancestor is, and may be upgraded from */
#define DICT_NOT_UPGRADABLE    103  /* as 102, but an upgrade flag on the way is clear */
#define DICT_DESCENDANT        104  /* no ancestor listed; a descendant is, upgrade flags set */
#define DICT_DESCENDANT_NO_FLAG 105 /* as 104, but a descendant's upgrade flag is clear */
#define DICT_UNRELATED         106  /* neither an ancestor nor a descendant is listed */
#define DICT_WITHDRAWN         107  /* listed with a negative version */

/* Results of the check besides 0 (in place), 1 (failure) and the module
 * statuses 101 to 104. */
#define DICT_NOT_REGISTERED    200  /* ZRUIClientInstalled: the client has no rows */
#define DICT_UNKNOWN_CLIENT    202  /* no client file declares the client and version */
/* init_moduletable: the dictionary-files directory cannot be set up. */
#define DICT_NO_DIRECTORY      1000

/* The key of both tables' entries, which begin with it: a name and a
 * version. Only the name is hashed; both are compared. */
typedef struct DICT_KEY {
    char    dk_name[DICT_NAME_SIZE];
    int32_t dk_version;
} DICT_KEY;

/* A module version, from its module file. */
typedef struct DICT_MODULE {
    DICT_KEY             dm_key;
    char                 dm_tag[DICT_TAG_SIZE];   /* the third word of line 1 */
    int32_t              dm_status;       /* 0 until known, then DICT_INSTALLED .. DICT_WITHDRAWN */
    int32_t              dm_upgrade;      /* 1 when the related-module lines said "Y" */
    int32_t              dm_related_count;
    struct DICT_MODULE  *dm_descendant;   /* the farthest descendant met working downwards */
    struct DICT_MODULE **dm_related;      /* dm_related_count entries, in file order */
    char                 dm_stem[DICT_STEM_SIZE];
    int32_t              dm_visiting;     /* nonzero while a status walk is inside it */
} DICT_MODULE;

/* A client version, from its client file. */
typedef struct DICT_CLIENT {
    DICT_KEY      dc_key;
    int32_t       dc_status;          /* DICT_UNRELATED when read */
    int32_t       dc_requested;       /* 1 on the entry enter_client chose */
    char          dc_file[LO_NM_LEN]; /* the client file's name without suffix */
    int32_t       dc_module_count;
    DICT_MODULE **dc_modules;         /* dc_module_count entries, in file order */
} DICT_CLIENT;

/* Globals of libformsrtdata: the tables of the last check (keys are the
 * entries' DICT_KEYs; null before the first check), the dictionary-files
 * directory, and its device (always empty: paths here have none) and path
 * parts. */
extern UG_HTAB *moduletable;
extern UG_HTAB *clienttable;
extern LOCATION dictfiles_loc;
extern char DD_dev[LO_NM_LEN];
extern char DD_path[LO_MAX_PATH];

/* Checks the modules `client` (null: 0 at once; upper-cased) at `version`
 * needs: 0 when the catalogs show every one installed; 1 on a failure (a
 * message says why, except for a dictionary-files directory that is not
 * one); DICT_INSTALLED (101) when the client is not registered and each of
 * its modules is installed, unrelated or only a descendant installed
 * (also when the database has neither zr_dict_modules nor zr_objects);
 * DICT_UPGRADABLE (102) when zr_dict_modules is missing but zr_objects is
 * there, or a module may be upgraded; DICT_NOT_UPGRADABLE (103) when a
 * module's installed descendant forbids it; DICT_DESCENDANT (104) when a
 * registered client's module rows are not all installed;
 * DICT_UNKNOWN_CLIENT (202) when no client file declares it. */
int32_t ZRUICheckDictVer(const char *client, int32_t version);

/* The catalogs' part of the check: 0, 1 (null client, or a failed query
 * after E_UI0030), 101, 102, 104 or DICT_NOT_REGISTERED. */
int32_t ZRUIClientInstalled(const char *client, int32_t version);

/* Builds moduletable from the module files, anew: 0; 1 on a failure;
 * DICT_NO_DIRECTORY. With `core_version`, it gets the highest version of
 * the module "CORE" among the files (0 for none). */
int32_t init_moduletable(int32_t *core_version);

/* Builds clienttable from the client files (after init_moduletable): 0 or 1. */
int32_t init_clienttable(void);

/* Chooses the client's entry (version 0: the highest version of the name in
 * any case) and reads every client's module lines: 0, 1 or
 * DICT_UNKNOWN_CLIENT. */
int32_t enter_client(const char *client, int32_t version);

/* Marks the modules zr_dict_modules lists (nothing when it is missing): 0,
 * or 1 after E_UI0030. */
int32_t mod_dict_status(void);

/* The status of a module, worked out once per check: upwards through the
 * modules it follows from, then downwards through its descendants. 1 when
 * the modules relate to themselves (after E_UI0042). */
int32_t modulestatus(DICT_MODULE *module);
int32_t ancstatus(DICT_MODULE *module);
int32_t descstatus(DICT_MODULE *module);

/* The first module of the table walk whose related list holds `module`'s
 * name and version, or null. */
DICT_MODULE *getchild(DICT_MODULE *module);

/* The entries of exactly that name and version, or null; the module's
 * status, or 0 when there is no such module. */
DICT_MODULE *ZRUIfmFindModule(const char *name, int32_t version);
DICT_CLIENT *ZRUIfcFindClient(const char *name, int32_t version);
int32_t ZRUIfmsFindModuleStatus(const char *name, int32_t version);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif

/* Management objects: classes of attributes over objects that a component
 * registers, read by a management client by class and instance, and written
 * by a writer whose class the class's permission word allows. */
#ifndef PORTLAYER_MO_H
#define PORTLAYER_MO_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MO_NO_INSTANCE  0xD5400B   /* no such instance, or no next one */
#define MO_BAD_MSG      0xD54004   /* an index routine got an unknown message */
#define MO_NO_CLASS     0xD54005   /* no such class */
#define MO_VALUE_TRUNC  0xD54008   /* a value did not fit the caller's buffer */
#define MO_NO_WRITE     0xD5400C   /* the class cannot be set */
#define MO_CLASS_EXISTS 0xD5400D   /* a class of that id is already defined */
#define MO_NO_PERMISSION 0xD5400E  /* the writer's class may not write the class */

/* Permission words: five groups of three bits, group g at bits 3g to 3g+2,
 * MO_PERM_READ and MO_PERM_WRITE within each; group MO_WRITER_HIGHEST is
 * the highest. 0x2492 lets every group read, 0x6db6 every group read and
 * write, 0x6492 every group read and only the highest write. */
#define MO_PERM_READ  0x2
#define MO_PERM_WRITE 0x4
#define MO_PERM_GROUPS 5
#define MO_WRITER_HIGHEST 4
#define MO_WRITER_NONE (-1)        /* a writer without an identity: no group */

/* Index routine messages. */
#define MO_GET     1
#define MO_GETNEXT 2

typedef int32_t (*MO_GET_METHOD)(int32_t offset, int32_t size, void *object,
                                 int32_t buffer_length, char *buffer);
typedef int32_t (*MO_SET_METHOD)(int32_t offset, int32_t size, void *object,
                                 int32_t buffer_length, char *buffer);
typedef int32_t (*MO_INDEX_METHOD)(int32_t message, void *class_data,
                                   int32_t instance_length, char *instance,
                                   void **object);

typedef struct MO_CLASS_DEF {
    int32_t         flags;
    const char     *classid;
    int32_t         size;        /* attribute size in bytes */
    int32_t         perms;
    const char     *index;       /* classid of the index class */
    int32_t         offset;      /* attribute offset within the object */
    MO_GET_METHOD   get;
    MO_SET_METHOD   set;
    void           *cdata;
    MO_INDEX_METHOD idx;
} MO_CLASS_DEF;

/* Defines the classes of a table ending in a record of zeros (a null class
 * id), reading at most `count` records; 0, or MO_CLASS_EXISTS when an id is
 * already defined or repeated with another definition, and then no class
 * of the table is defined. A record the table repeats exactly is taken
 * once. */
int32_t MOclassdef(int32_t count, MO_CLASS_DEF *table);

/* Get routines: the object's address itself (in decimal), a NUL-terminated
 * text of up to `size` bytes at the offset, a signed integer of 1, 2, 4 or 8
 * bytes at the offset in decimal (another size: MO_BAD_MSG). A value cut to
 * the buffer gives MO_VALUE_TRUNC. */
int32_t MOpvget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer);
int32_t MOstrget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer);
int32_t MOintget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer);
/* The value 0, for classes whose reading means nothing. */
int32_t MOzeroget(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer);
/* Set routine of read-only classes: MO_NO_WRITE. A set routine gets the
 * written bytes and their number as buffer and buffer_length (the bytes
 * are followed by a NUL that is not counted). */
int32_t MOnoset(int32_t offset, int32_t size, void *object, int32_t buffer_length, char *buffer);

/* Index routine of a class with one object, its class data: instance "0"
 * gives it (MO_GET), and the instance after "" is "0" (MO_GETNEXT); any
 * other instance is MO_NO_INSTANCE. */
int32_t MOcdata_index(int32_t message, void *class_data, int32_t instance_length, char *instance,
                      void **object);

/* Write an integer or a text into a caller's buffer; `error` is returned
 * when it does not fit (the text is cut), else 0. */
int32_t MOlongout(int32_t error, int64_t value, int32_t buffer_length, char *buffer);
int32_t MOstrout(int32_t error, const char *text, int32_t buffer_length, char *buffer);

/* The client side: the value of a class's attribute for one instance, and
 * the next instance after `instance` (which is updated in place). Each asks
 * the class's index routine for the object (MO_GET or MO_GETNEXT) and returns
 * its status when not 0, else the class's get routine's; MO_NO_CLASS for an
 * unknown class. */
int32_t MOget(const char *classid, const char *instance, int32_t buffer_length, char *buffer);
int32_t MOgetnext(const char *classid, int32_t instance_length, char *instance,
                  int32_t buffer_length, char *buffer);

/* Writes `length` bytes (0 or more) to a class's attribute of one instance
 * for a writer of group `writer_class` (0 to MO_WRITER_HIGHEST, or
 * MO_WRITER_NONE): MO_NO_CLASS for an unknown class, MO_NO_PERMISSION when
 * the class's permission word does not let that group write, else the
 * index routine's status when not 0, else the class's set routine's. */
int32_t MOset(int32_t writer_class, const char *classid, const char *instance, int32_t length,
              const char *bytes);

#ifdef __cplusplus
}
#endif

#endif

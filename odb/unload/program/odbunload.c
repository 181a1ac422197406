/* odbunload: the object database's unload utility. It seeds a small demo
 * database, "demoCF" (a class Person with a class property, three instance
 * properties and two instances, and an empty class Address), and runs the
 * unload on its command line; the exit status is 0 after an unload, 206
 * when the session agent cannot start and 255 otherwise. */
#include <odb_unload.h>

#include <odb/odbseed.h>

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* The person number does double duty: it is the class number in the identifiers and also the value
   type of the "friend" property, which refers to another person. */
enum { demo_area = 10, person_number = 0x1A2, address_number = 0x1A3 };

static int add_property(const ODB_OID *cls, int32_t list, const char *name, int32_t flags, int32_t valtype,
                        int32_t size, int32_t index, ODB_XDESLOT value)
{
    ODB_SELECTOR selector;
    memset(&selector, 0, sizeof selector);
    snprintf(selector.sl_name, sizeof selector.sl_name, "%s", name);
    selector.sl_flags = flags;
    selector.sl_valtype = valtype;
    selector.sl_size = size;
    selector.sl_index = index;
    selector.sl_value = value;
    if (odbseed_AddSelector(cls, list, &selector) != 0) return -1;
    /* A class property carries its value in the selector and is done here. An instance property
       has its values in the instances and needs an entry for its value type as well. */
    if (list != ODB_SET_INST_PROPS) return 0;
    ODB_OIDVALINFO info;
    memset(&info, 0, sizeof info);
    info.ov_valtype = valtype;
    return odbseed_AddOidvalinfo(cls, &info);
}

/* Creates one instance with its slots in the order of the property indexes set in seed_demo: name
   0, age 1, friend 2. The encoded name has to fit the 64-byte buffer, and a person without a
   friend keeps a NIL link. */
static int add_person(const ODB_OID *person, const char *name, int32_t age, const ODB_OID *friend_oid)
{
    uint8_t text[64], number[4], link[8];
    const int32_t text_length =
        odbseed_EncodeCounted((const uint8_t *)name, (int32_t)strlen(name), text, (int32_t)sizeof text);
    if (text_length < 0 || odbseed_EncodeInteger(age, number, 4) < 0) return -1;
    ODB_XDESLOT slots[3] = {{ODB_XDE_STORED, text, text_length}, {ODB_XDE_STORED, number, 4}, {ODB_XDE_NIL, NULL, 0}};
    if (friend_oid != NULL) {
        if (odbseed_EncodeOid(friend_oid, link, 8) < 0) return -1;
        slots[2] = (ODB_XDESLOT){ODB_XDE_STORED, link, 8};
    }
    return odbseed_NewObject(person, slots, 3, NULL);
}

static int seed_demo(void)
{
    char directory[PATH_MAX];
    const ODB_XDESLOT nil = {ODB_XDE_NIL, NULL, 0};
    const ODB_OID person = {demo_area, person_number, 0};
    /* Bob's identifier is written down before he exists, because Ann's link needs it. It relies on
       Bob being the second person created, so the order of the add_person calls matters. */
    const ODB_OID bob = {demo_area, person_number, 2};
    uint8_t population[4];
    if (getcwd(directory, sizeof directory) == NULL) return -1;
    if (odbseed_AddFamily(demo_area, "demoCF", ODB_CF_KIND_USER, directory) != 0) return -1;
    if (odbseed_AddClass("demoCF", person_number, "Person", ODB_CL_DEFINED, 4) != 0) return -1;
    if (odbseed_AddClass("demoCF", address_number, "Address", ODB_CL_DEFINED, 0) != 0) return -1;
    if (odbseed_SetClassComment(&person, "the people of the demo") != 0) return -1;
    /* This value has to match the number of add_person calls below. */
    if (odbseed_EncodeInteger(2, population, 4) < 0) return -1;
    if (add_property(&person, ODB_SET_CLASS_PROPS, "population", 0x20, ULD_TYPE_INTEGER, 4, 0,
                     (ODB_XDESLOT){ODB_XDE_STORED, population, 4}) != 0 ||
        add_property(&person, ODB_SET_INST_PROPS, "name", 0x30, ULD_TYPE_STRING, 32, 0, nil) != 0 ||
        add_property(&person, ODB_SET_INST_PROPS, "age", 0x30, ULD_TYPE_INTEGER, 4, 1, nil) != 0 ||
        add_property(&person, ODB_SET_INST_PROPS, "friend", 0x30, person_number, 8, 2, nil) != 0)
        return -1;
    if (add_person(&person, "Ann", 30, &bob) != 0 || add_person(&person, "Bob", 41, NULL) != 0) return -1;
    return 0;
}

int main(int argc, char **argv)
{
    if (seed_demo() != 0) {
        fputs("odbunload: the demo database cannot be built\n", stderr);
        return 255;
    }
    const int status = odb_UtyUnload(argc, argv);
    /* An exit status keeps only its low eight bits, so a larger status cannot be passed through:
       0x100 would arrive as 0 and look like success. */
    return status == 0 || status == 206 ? status : 255;
}

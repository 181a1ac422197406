// Classes of the object system's tests, handed to ZROOinit as a tool's
// static list: Part (9001, level 1, table t9001: a integer, s c(20), w
// float, then the master field of its reference "parts") and Assembly
// (9002, level 2 below Part, table t9002: owner_id integer, b c(10)); the
// reference "parts" (9021) from Part to the Assemblies whose owner_id
// names it; Part's methods "greet" (answers 1001), "name" (answers
// "override") and "up" (sends "name" through the super class); and their
// collections -20 to -29. Their instances as C records, laid out as the
// object system lays out a class it does not know. Also classes for the
// loader's limits: Wide (9003, twenty c(600)), TooWide (9004, 301
// integers), and BadTable (9005) and BadKey (9006), whose table and key
// are not names.
#ifndef FRONT_CATALOG_OBJECTS_TESTS_SUPPORT_TEST_CLASSES_H
#define FRONT_CATALOG_OBJECTS_TESTS_SUPPORT_TEST_CLASSES_H

#include <cstdint>

#include "fe_objects.h"

namespace test_classes {

inline constexpr int32_t kPart = 9001;
inline constexpr int32_t kAssembly = 9002;
inline constexpr int32_t kWide = 9003;
inline constexpr int32_t kTooWide = 9004;
inline constexpr int32_t kBadTable = 9005;
inline constexpr int32_t kBadKey = 9006;
inline constexpr int32_t kParts = 9021;   // the reference
inline constexpr int32_t kGreet = 9101;   // the methods of Part
inline constexpr int32_t kPartName = 9102;
inline constexpr int32_t kUp = 9103;
inline constexpr int32_t kGreeting = 1001;
inline constexpr const char *kOverride = "override";

struct PartRecord {
    OO_OBJECT header;
    int32_t a;
    char *s;
    double w;
    int32_t parts;   // the collection of its assemblies
};

struct AssemblyRecord {
    PartRecord part;
    int32_t owner_id;
    char *b;
};

struct WideRecord {
    OO_OBJECT header;
    char *c[20];
};

// The logical offsets of Part's and Assembly's fields.
inline constexpr int32_t kPartsOffset = 60;
inline constexpr int32_t kOwnerOffset = 64;

// The list of Part, Assembly, their reference, methods and collections.
OO_OBJECT **part_and_assembly();
// The list of Wide, TooWide, BadTable and BadKey.
OO_OBJECT **limit_classes();
// Records of the lists by id.
OO_CLASS &class_record(int32_t id);

// The SQL that makes the tables of the test classes, the long remarks
// and the encodings.
extern const char *const kTablesSql;

}  // namespace test_classes

#endif

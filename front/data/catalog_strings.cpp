// The name strings of catalog lists, which libformsrt exports too under the
// same names and with the same texts, for the tools that read them. The
// address sanitizer would take two definitions of one name for a fault:
// the build compiles this unit, as libformsrt's, without its
// instrumentation (front/data/CMakeLists.txt).
#include "fe_objects.h"

extern "C" {

const char _catForm[] = "catForm";
const char _catInit[] = "catInit";
const char _cattable[] = "cattable";
const char _zrcatalog[] = "zrcatalog";
const char _zrdetail[] = "zrdetail";
const char _zrsave[] = "zrsave";
const char _insertrow[] = "insertrow";

}  // extern "C"

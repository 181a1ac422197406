// The name strings of catalog lists, for the tools that read them. Both
// libformsrtdata and libformsrt are built with this unit and export them
// under the same names. The address sanitizer would take two definitions
// of one name for a fault: the build compiles this unit without its
// instrumentation (front/CMakeLists.txt, front/data/CMakeLists.txt).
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

// The product's name, for message arguments and banners.
#include <portlayer/compat.h>

extern "C" const char SystemProductName[] = "TAMRIS";

// The method table of catalog lists: the routines of libformsrt that a
// list calls through its catalog record, slot by slot.
#include "fe_catalog_frames.h"

extern "C" {

const OO_CATCLASS ZRooCatClass = {
    ZROOct0Init,    ZROOctEmpty,    ZROOctCheck,     ZROOctLoad,      ZROOctDestroy,
    ZROOctRename,   ZROOctFetch,    ZROOctMoreInfo,  ZROOctTFldInit,  ZROOctxTFldLoad,
    ZROOctRowLoad,  ZROOctInsertRow, ZROOctPutRow,   nullptr,
};

}  // extern "C"

// The control blocks that the forms statements hand to the form layer and
// to the forms terminal layer when the forms system starts: the form
// layer's table-field call-backs and event record, and the terminal
// layer's copies of the forms control block's three pointers.
#include "forms_control.h"

extern "C" {

FRS_RFCB *ZRFDrfcb = nullptr;
struct FRS_EVCB *ZRFDevcb = nullptr;

FRS_AVCB *ZRFTavcb = nullptr;
FRS_EVCB *ZRFTevcb = nullptr;
FRS_GLCB *ZRFTglcb = nullptr;

}

// The control blocks that the forms statements hand to the form layer when
// the forms system starts: the table-field call-backs and the event record.
#include "forms_control.h"

extern "C" {

FRS_RFCB *ZRFDrfcb = nullptr;
struct FRS_EVCB *ZRFDevcb = nullptr;

}

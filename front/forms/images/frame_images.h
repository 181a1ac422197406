// What the loaders of frames share: a frame from the data of an image,
// and the question and the commit around a completion that may open a
// transaction. Private to libformsrt.
#ifndef FRONT_FORMS_IMAGES_FRAME_IMAGES_H
#define FRONT_FORMS_IMAGES_FRAME_IMAGES_H

#include <cstdint>

#include "fe_forms.h"

namespace fd {

// The frame a structure image of `size` bytes at `data` holds, in new
// records under the current memory tag; null when the data is no image of
// a frame (the structure-image line is on standard error).
FRAME *frame_from_image(const void *data, int32_t size);

// Whether the embedded run time has a transaction open (false without it).
bool transaction_open();

// Commits the transaction that loading lists for the checks opened, unless
// one was open before.
void end_list_transaction(bool open_before);

}  // namespace fd

#endif

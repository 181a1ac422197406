// orderform FILE [VERSION]: writes a form image file holding the form
// "order" for the screen tests of fdrun: a quantity (an integer that must
// be positive), a price with the default 2.50 and a total derived from the
// two. VERSION "6.1" (the default), "6.01" and
// "5.0" write those versions; any other is written into a "6.1" file's
// version word, for a file the loader must refuse.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fe_images.h"
#include "form_image_writer.h"
#include "form_builder.h"

namespace {

using forms_test::FieldSpec;

FIELD *field(const FieldSpec &spec, int32_t sequence, const char *title, int32_t line)
{
    FIELD *entry = forms_test::simple_field(spec, sequence);
    FLDHEAD &header = entry->fld_var.flregfld->flhdr;
    header.fltitle = FEsalloc(title);
    header.flposx = 2;
    header.flposy = line;
    entry->fld_var.flregfld->fltype.fldatax = 10;
    header.flmaxx = 10 + spec.width;
    return entry;
}

FRAME *order_form()
{
    FIELD *qty = field(FieldSpec{"qty", DB_INT_TYPE, 4, "-i5", 5}, 0, "Quantity:", 2);
    qty->fld_var.flregfld->fltype.flvalstr = FEsalloc("qty > 0");
    qty->fld_var.flregfld->fltype.flvalmsg = FEsalloc("The quantity must be positive.");
    FIELD *price = field(FieldSpec{"price", DB_FLT_TYPE, 8, "f8.2", 8}, 1, "Price:", 3);
    price->fld_var.flregfld->fltype.fldefault = FEsalloc("2.50");
    FIELD *total = field(FieldSpec{"total", DB_FLT_TYPE, 8, "f10.2", 10}, 2, "Total:", 5);
    total->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DERIVED;
    total->fld_var.flregfld->fltype.flvalstr = FEsalloc("qty * price");
    FRAME *frame = forms_test::frame_of("order", {qty, price, total});
    frame->frtrimno = 1;
    frame->frtrim = static_cast<TRIM **>(FEreqmem(0, sizeof(TRIM *), 1, nullptr));
    frame->frtrim[0] = FDnewtrim("Order entry", 0, 2);
    frame->frmaxx = 40;
    frame->frmaxy = 8;
    return frame;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orderform FILE [VERSION]\n");
        return 2;
    }
    const std::string version = argc == 3 ? argv[2] : "6.1";
    FEbegintag();
    const std::vector<uint8_t> image = form_images::frame_image(order_form());
    if (image.empty()) {
        std::fprintf(stderr, "orderform: the form cannot be stored\n");
        return 1;
    }
    const std::vector<form_images::Form> forms{{"order", image}};
    form_images::Version which = form_images::Version::v6_1;
    if (version == "5.0")
        which = form_images::Version::v5_0;
    else if (version == "6.01")
        which = form_images::Version::v6_01;
    std::vector<uint8_t> bytes = form_images::file_bytes(which, forms);
    if (version != "5.0" && version != "6.01" && version != "6.1") {
        char word[4] = {};
        std::strncpy(word, version.c_str(), sizeof word - 1);
        std::memcpy(bytes.data(), word, sizeof word);
    }
    FILE *out = std::fopen(argv[1], "wb");
    const bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr && std::fclose(out) != 0)
        return 1;
    return written ? 0 : 1;
}

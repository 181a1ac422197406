// Debugging prints of a form's records: the frame, a field entry and a
// trim item, member by member on the standard output, one member or pair
// of members to a line.
#include <cstdint>
#include <cstdio>

#include <portlayer/si.h>

#include "fe_forms.h"

namespace {

// Prints the records of a form on the standard output for debugging, without changing them. The
// three entry points share no state and can be called in any order. Each prints the record's
// address first, even when it is null, then the members if there is a record, and flushes at the
// end. Pointers inside a record are shown as addresses and not followed, except for texts and a
// field's header, type and value parts.
void *address_of(int32_t word) { return reinterpret_cast<void *>(static_cast<intptr_t>(word)); }

// The addresses of one list of the frame, numbered from 1.
template <typename Item>
void print_list(const char *list, const char *count, const char *each, Item **items, int32_t n)
{
    SIprintf(list, static_cast<void *>(items));
    SIprintf(count, n);
    // A null list with a count of 3 still shows its null address and the 3, but no entries. The
    // entries themselves may be null, since only their addresses are printed.
    for (int32_t i = 0; i < n && items != nullptr; ++i)
        SIprintf(each, i + 1, static_cast<void *>(items[i]));
}

// A text member: its address line and, when set, its text.
void print_text(const char *address_line, const char *text_line, const char *text)
{
    SIprintf(address_line, static_cast<const void *>(text));
    // A null text shows only as a null address, because %s needs a real string; an empty text
    // still gets its own line.
    if (text != nullptr)
        SIprintf(text_line, text);
}

}  // namespace

extern "C" {

void FDfrmdmp(FRAME *frame)
{
    SIprintf("\tAddress of FRAME structure:%p\r\n", static_cast<void *>(frame));
    if (frame != nullptr) {
        SIprintf("\t\tfrname:%s\r\n", frame->frname);
        print_list("\t\tfrfld add:%p\r\n", "\t\tfrfldno:%d\r\n", "\t\t\tfield %d address:%p\r\n",
                   frame->frfld, frame->frfldno);
        print_list("\t\tfrnsfld add:%p\r\n", "\t\tfrnsno:%d\r\n",
                   "\t\t\tn.s. field %d address:%p\r\n", frame->frnsfld, frame->frnsno);
        print_list("\t\tfrtrim add:%p\r\n", "\t\tfrtrimno:%d\r\n", "\t\t\ttrim %d address:%p\r\n",
                   frame->frtrim, frame->frtrimno);
        SIprintf("\t\tfrscr add:%p\r\n", frame->frscr);
        SIprintf("\t\tunscr add:%p\r\n", frame->unscr);
        SIprintf("\t\tuntwo add:%p\r\n", frame->untwo);
        SIprintf("\t\tfrintrp:%d\r\n", frame->frintrp);
        // The format has no line end, so the next print completes the line; the two calls must
        // stay together.
        SIprintf("\t\tfrmaxx:%d", frame->frmaxx);
        SIprintf("\t\tfrmaxy:%d\r\n", frame->frmaxy);
        SIprintf("\t\tfrposx:%d", frame->frposx);
        SIprintf("\t\tfrposy:%d\r\n", frame->frposy);
        SIprintf("\t\tfrmode:%d", frame->frmode);
        SIprintf("\t\tfrchange:%d\r\n", frame->frchange);
        SIprintf("\t\tfrnumber:%d", frame->frnumber);
        // This is the index from 0, while the list above numbers from 1: frcurfld:2 is the entry
        // shown as "field 3".
        SIprintf("\t\tfrcurfld:%d\r\n", frame->frcurfld);
        if (frame->frcurnm != nullptr)
            SIprintf("\t\tfrcurnm:%s\r\n", frame->frcurnm);
        SIprintf("\t\tfrmflags:%d\r\n", frame->frmflags);
    }
    // Outside the test, so that the address line of a null frame is flushed too.
    SIflush(stdout);
}

void FDflddmp(FIELD *entry)
{
    SIprintf("\tAddress of FIELD structure:%p\r\n", static_cast<void *>(entry));
    // A table field, like a null entry, gets the address line alone; the members below are those
    // of a simple field.
    if (entry != nullptr && entry->fltag != FD_TABLE) {
        const FLDHEAD *header = FDgethdr(entry);
        const FLDTYPEINFO *type = FDgettype(entry);
        // The value part may be absent: flbufr is then left out, fldatawin prints as null and
        // fldatay as 0.
        const FLDVALUE *value = FDgetval(entry);
        SIprintf("\t\tfldname:%s\r\n", header->fldname);
        SIprintf("\t\tflseq:%d\r\n", header->flseq);
        if (value != nullptr && value->flbufr != nullptr)
            SIprintf("\t\tflbufr:%s\r\n", value->flbufr);
        if (type->fldefault != nullptr)
            SIprintf("\t\tfldefault:%s\r\n", type->fldefault);
        SIprintf("\t\tfllength:%d\r\n", type->fllength);
        // flscr is a 32-bit word, which address_of widens to pointer size, keeping its sign, to
        // suit %p.
        SIprintf("\t\tflscr add:%p\r\n", address_of(header->flscr));
        SIprintf("\t\tflposx:%d", header->flposx);
        SIprintf("\t\tflposy:%d\r\n", header->flposy);
        SIprintf("\t\tflmaxx:%d", header->flmaxx);
        SIprintf("\t\tflmaxy:%d\r\n", header->flmaxy);
        print_text("\t\tfltitle add:%p\r\n", "\t\tfltitle:%s\r\n", header->fltitle);
        SIprintf("\t\tfltitx:%d", header->fltitx);
        SIprintf("\t\tfltity:%d\r\n", header->fltity);
        SIprintf("\t\tflwidth:%d\r\n", type->flwidth);
        SIprintf("\t\tfldatawin add:%p\r\n",
                 value != nullptr ? static_cast<void *>(value->flscroll) : nullptr);
        SIprintf("\t\tfldatax:%d", type->fldatax);
        SIprintf("\t\tfldatay:%d\r\n", value != nullptr ? value->fldatay : 0);
        SIprintf("\t\tfldataln:%d\r\n", type->fldataln);
        // Printed as a character from the low byte of the type number: 65 shows as "A", and so
        // does 321 (256 + 65).
        SIprintf("\t\tfldatatype:%c\r\n", static_cast<int>(static_cast<char>(type->fldatatype)));
        SIprintf("\t\tfldflags:%d", header->fldflags);
        SIprintf("\t\tfloper:%d", type->floper);
        SIprintf("\t\tflintrp:%d\r\n", header->flintrp);
        print_text("\t\tflvalstr add:%p\r\n", "\t\tflvalstr:%s\r\n", type->flvalstr);
        print_text("\t\tflvalmsg add:%p\r\n", "\t\tflvalmsg:%s\r\n", type->flvalmsg);
        print_text("\t\tflfmtstr add:%p\r\n", "\t\tflfmtstr:%s\r\n", type->flfmtstr);
    }
    SIflush(stdout);
}

void FDtrmdmp(TRIM *trim)
{
    SIprintf("\tAddress of TRIM structure:%p\r\n", static_cast<void *>(trim));
    if (trim != nullptr) {
        SIprintf("\t\ttrmx:%d", trim->trmx);
        SIprintf("\t\ttrmy:%d\r\n", trim->trmy);
        // Unlike print_text, this prints no address, so a null text leaves no line at all.
        if (trim->trmstr != nullptr)
            SIprintf("\t\ttrmstr:%s\r\n", trim->trmstr);
    }
    SIflush(stdout);
}

}  // extern "C"

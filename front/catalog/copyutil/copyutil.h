// What the units of the copy utility share: the reading of an encoded
// object's text lines, the lines of one object gathered before they go
// into the copy file, and the check that keeps a character value holding
// a TAB or newline out of it. Private to libformsrt.
#ifndef FRONT_CATALOG_COPYUTIL_COPYUTIL_H
#define FRONT_CATALOG_COPYUTIL_COPYUTIL_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "fe_copyutil.h"

namespace fe::copyutil {

// Reads the text lines of an encoded object from `file`, positioned after
// its encoded-object line, into `text`; the line that ends the text (its
// newline removed) goes into `line` (at most size - 1 characters). True
// when that line reads "END".
bool read_encoded_text(FILE *file, std::string &text, char *line, std::size_t size);

// The lines of one object, gathered in memory: written to the copy file
// by finish() unless a value was refused, so that a file never holds part
// of an object that cannot be read back.
class ObjectLines {
public:
    // The lines go to `file`; `class_id` and `name` name the object in a
    // refusal. Without memory to gather them they go to the file at once.
    ObjectLines(FILE *file, int32_t class_id, const char *name);
    ~ObjectLines();
    ObjectLines(const ObjectLines &) = delete;
    ObjectLines &operator=(const ObjectLines &) = delete;

    // Where the lines go until finish().
    FILE *stream() const { return stream_; }
    // True when `value` of `column` can be written; else E_CU0018 is
    // reported once and nothing of the object will be written.
    bool writable(const char *value, const char *column);
    bool refused() const { return refused_; }
    // Writes what was gathered to the file (nothing after a refusal);
    // `status` is returned, or E_CU0018 after a refusal.
    int32_t finish(int32_t status);

private:
    FILE *file_;
    int32_t class_id_;
    std::string name_;
    char *buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE *stream_ = nullptr;
    bool refused_ = false;
};

// The width column `index` of the descriptor was declared with: its
// template's length before detail lines set it value by value.
int32_t column_width(const CURECORD &record, int32_t index);

// Whether a character value can stand in a line: no TAB, no newline.
bool fits_line(const char *value);

}  // namespace fe::copyutil

#endif

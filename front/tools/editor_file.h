// What editing a form's value in the system editor shares: the temporary
// file, private and removed on every path; the editor run with the forms
// screen handed over; lines read back whole. Private to libformsrt.
#ifndef FRONT_TOOLS_EDITOR_FILE_H
#define FRONT_TOOLS_EDITOR_FILE_H

#include <cstdio>
#include <string>

#include <portlayer/lo.h>

namespace tools {

// A temporary file made with NMt_open; the file is removed when the
// record goes, whatever happened to it.
class EditorFile {
public:
    EditorFile() = default;
    EditorFile(const EditorFile &) = delete;
    EditorFile &operator=(const EditorFile &) = delete;
    ~EditorFile();

    // Makes the file "<prefix>XXXXXX.edt" open for writing: 0 or the status.
    int32_t create(const char *prefix);
    // Closes the stream: 0 or the status.
    int32_t close();
    // Runs the editor on the file with the screen handed over and cleared
    // around it.
    void edit() const;
    // 1 when the file is still there.
    bool exists() const;
    // Opens it again for reading as text: 0 or the status.
    int32_t reopen();
    // Closes and removes it: 0 or the first failing status.
    int32_t close_and_remove();

    const char *name() const { return location_.lo_string; }
    FILE *stream() const { return stream_; }

private:
    LOCATION location_{};
    FILE *stream_ = nullptr;
    bool made_ = false;
};

// The next line of `stream` without its newline, however long: false at
// the end of the file.
bool read_line(FILE *stream, std::string &line);

}  // namespace tools

#endif

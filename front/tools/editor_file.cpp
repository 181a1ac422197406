// The temporary file of an edit in the system editor: made private with
// NMt_open, handed to the editor with the forms screen suspended, read back
// and removed on every path.
#include "tools/editor_file.h"

#include <portlayer/sifile.h>
#include <portlayer/utexe.h>

#include "fe_formsterm.h"

namespace tools {

EditorFile::~EditorFile()
{
    if (stream_ != nullptr)
        SIclose(stream_);
    if (made_ && LOexist(&location_) == OK)
        LOdelete(&location_);
}

int32_t EditorFile::create(const char *prefix)
{
    const int32_t status = NMt_open("w", prefix, "edt", &location_, &stream_);
    made_ = status == OK;
    return status;
}

int32_t EditorFile::close()
{
    FILE *stream = stream_;
    stream_ = nullptr;
    return stream != nullptr ? SIclose(stream) : OK;
}

void EditorFile::edit() const
{
    FTclear();
    FTrestore(1);
    UTedit(&location_);
    FTrestore(0);
    FTclear();
}

bool EditorFile::exists() const { return LOexist(&location_) == OK; }

int32_t EditorFile::reopen() { return SIfopen(&location_, "r", SI_TXT, 512, &stream_); }

int32_t EditorFile::close_and_remove()
{
    int32_t status = close();
    made_ = false;
    const int32_t removed = LOdelete(&location_);
    return status != OK ? status : removed;
}

bool read_line(FILE *stream, std::string &line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '\n')
        line += static_cast<char>(c);
    return c != EOF || !line.empty();
}

}  // namespace tools

// An encoded object's text in a copy file: after its encoded-object line,
// lines that each begin with a TAB. The writer starts a new line (a wrap)
// before any character that follows 4796 written since the last wrap, and
// after each newline of the text writes the TAB of the next line; the END
// line follows the text's last line. A reader tells the newlines apart by
// the character after them: a TAB continues the text, and the newline is
// a wrap when more than 4796 characters were read since the last one;
// anything else ends the text, so no newline of the text itself is lost,
// whatever its length.
#include <cstring>

#include "catalog/copyutil/copyutil.h"
#include "fe_copyutil.h"

extern "C" int32_t cu_encwrite(const char *name, int32_t code, int32_t class_id, const char *text, FILE *file)
{
    if (const int32_t status = cu_wrenc(name, code, class_id, CU_ENCODED_WIDTH, file); status != 0)
        return status;
    if (file == nullptr)
        return 0;
    std::fputc('\t', file);
    int32_t count = 0;
    for (const char *c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        if (count == CU_ENCODED_WIDTH) {
            std::fputs("\n\t", file);
            count = 0;
        }
        std::fputc(*c, file);
        ++count;
        if (*c == '\n')
            std::fputc('\t', file);
    }
    std::fputc('\n', file);
    return cu_wrend(file);
}

namespace fe::copyutil {

bool read_encoded_text(FILE *file, std::string &text, char *line, std::size_t size)
{
    text.clear();
    int c = std::getc(file);
    if (c == '\t') {
        int32_t count = 0;
        for (;;) {
            c = std::getc(file);
            if (c == EOF)
                break;
            ++count;
            if (c != '\n') {
                text.push_back(static_cast<char>(c));
                continue;
            }
            c = std::getc(file);
            if (c != '\t')
                break;   // the newline ends the text; c begins the line after it
            if (count > CU_ENCODED_WIDTH)
                count = 0;   // a wrap
            else
                text.push_back('\n');
        }
    }
    std::size_t length = 0;
    for (; c != EOF && c != '\n'; c = std::getc(file))
        if (length + 1 < size)
            line[length++] = static_cast<char>(c);
    if (size > 0)
        line[length] = '\0';
    return size > 0 && std::strcmp(line, "END") == 0;
}

}  // namespace fe::copyutil

// Forms of the front-end tools, added from the form image file: the file
// named by ZR_FORMFILE, else "qmxforms.fnx" in the language's directory of
// the installation's files. Once found, the file's location is kept for
// the life of the process.
#include <cstring>
#include <string>

#include "fe_errors.h"
#include "fe_images.h"
#include "portlayer/er.h"
#include "portlayer/lo.h"
#include "portlayer/nm.h"
#include "runtime/runtime_state.h"

namespace {

// Meaningful only once ZRUFlfiLocateFormInit is set. Callers receive a pointer to this object, so
// they must not free it.
LOCATION located{};

const char *setting(const char *name)
{
    char *value = nullptr;
    NMgtAt(name, &value);
    return value;
}

}  // namespace

extern "C" {

// Only success is remembered: after a failure the next call searches again, while after a success
// later changes to the settings have no effect.
LOCATION *ZRUFlcfLocateForm(void)
{
    if (ZRUFlfiLocateFormInit != 0)
        return &located;
    LOCATION candidate{};
    // An empty setting counts as not set and falls through to the language directory.
    if (const char *file = setting("ZR_FORMFILE"); file != nullptr && file[0] != '\0') {
        if (LOfroms(LO_PATH_FILE, file, &candidate) != OK) {
            ZRUGerr(E_UG_NO_FORM_FILE, UG_ERR_ERROR, 1, file);
            return nullptr;
        }
    } else {
        int32_t code = 0;
        char language[ER_MAX_LANGNAME + 1] = "";
        if (ERlangcode(nullptr, &code) != OK || ERlangstr(code, language) != OK) {
            const char *name = setting("ZR_LANGUAGE");
            ZRUGerr(E_UG_NO_LANGUAGE, UG_ERR_ERROR, 1, name != nullptr ? name : "");
            return nullptr;
        }
        const std::string path = std::string(language) + "/qmxforms.fnx";
        if (NMloc(LO_FILES, LO_PATH_FILE, path.c_str(), &candidate) != OK) {
            ZRUGerr(E_UG_NO_FORM_FILE, UG_ERR_ERROR, 1, LOtos(&candidate));
            return nullptr;
        }
    }
    if (LOexist(&candidate) != OK) {
        ZRUGerr(E_UG_NO_FORM_FILE, UG_ERR_ERROR, 1, LOtos(&candidate));
        return nullptr;
    }
    // Copied only after the file is known to exist, so a failed search never leaves a half-built
    // location behind.
    located = candidate;
    ZRUFlfiLocateFormInit = 1;
    return &located;
}

// Returns 0 when the form was added and 1 on any failure, the reverse of the statement calls such
// as ZRfsetio.
int32_t ZRUFgtfGetForm(LOCATION *location, const char *form)
{
    if (location == nullptr || form == nullptr || form[0] == '\0')
        return 1;
    if (!frs::forms_on()) {
        ZRUGerr(E_FR_NOT_STARTED, UG_ERR_ERROR, 0);
        return 1;
    }
    char name[FRS_NAME_SIZE + 1];
    // strncpy writes no terminator when the name fills the buffer, so the next line supplies it.
    // The name is then converted in place.
    std::strncpy(name, form, FRS_NAME_SIZE);
    name[FRS_NAME_SIZE] = '\0';
    if (!frs::form_name(name, name) || name[0] == '\0')
        return 1;
    // Storage requested while the tag is open belongs to it. On success the frame keeps the tag;
    // if reading or ZRaddrun fails, freeing the tag releases it all at once.
    const FE_TAG tag = FEbegintag();
    FRAME *frame = nullptr;
    {
        frs::LanguageZero language;
        frame = ZRFDfrcrfle(name, location);
    }
    FEendtag();
    if (frame != nullptr) {
        frame->frtag = tag;
        // ZRaddrun reports success with a nonzero value, unlike this function.
        if (ZRaddrun(frame, name) != 0) {
            ZRFRaffAddFrmFrres2(frame);
            return 0;
        }
    }
    ZRUGtagFree(tag);
    return 1;
}

}  // extern "C"

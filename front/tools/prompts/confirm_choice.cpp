// The two-way confirmation of the front-end tools: a question and a list
// of two choices, yes and no, each a word and an explanation made with a
// verb. The common questions (delete, destroy, remove, end and quit) are
// kinds of a table; a caller may give every text itself.
#include <cctype>
#include <string>

#include <portlayer/er.h>

#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_prompts.h"

namespace {

constexpr int32_t kYesWord = 0x10890002;
constexpr int32_t kNoWord = 0x10890007;
constexpr int32_t kEndVerb = 0x10A1001E;
constexpr int32_t kQuitVerb = 0x10A10046;
constexpr int32_t kQuestionSize = 799;
constexpr int32_t kLineSize = 799;
constexpr int32_t kCentre = -4;
constexpr int32_t kNothingChosen = -1;

// One kind: its messages, its verb (0: the caller's object word), the
// order of its choices and its help file.
struct Kind {
    int32_t kind;
    int32_t question;
    int32_t yes;
    int32_t no;
    int32_t verb;
    bool yes_first;
    const char *help_file;
};

constexpr Kind kKinds[] = {
    {UF_CONFIRM_DESTROY, E_FE0029_DESTROY_QUESTION, E_FE002A_DESTROY_YES, E_FE002B_DESTROY_NO, 0, false, "ufcdstry.hlp"},
    {UF_CONFIRM_DELETE, E_FE0037_DELETE_QUESTION, E_FE0038_DELETE_YES, E_FE0039_DELETE_NO, 0, false, "ufcdelet.hlp"},
    {UF_CONFIRM_REMOVE, E_FE003A_REMOVE_QUESTION, E_FE003B_REMOVE_YES, E_FE003C_REMOVE_NO, 0, false, "ufcremov.hlp"},
    {UF_CONFIRM_END, E_FE002C_END_QUESTION, E_FE002D_END_YES, E_FE002E_END_NO, kEndVerb, true, "ufcend.hlp"},
    {UF_CONFIRM_QUIT, E_FE002C_END_QUESTION, E_FE002D_END_YES, E_FE002E_END_NO, kQuitVerb, true, "ufcquit.hlp"},
};

const Kind *find_kind(int32_t kind)
{
    for (const Kind &k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

std::string text_or_empty(const char *text) { return text != nullptr ? text : ""; }

// One line of the list: the word, ';' and the explanation made with the
// verb; both start in upper case, the rest of the explanation is lower case.
std::string choice_line(int32_t word, const std::string &explanation, const std::string &verb)
{
    std::string first = ERget(word);
    char made[kLineSize + 1];
    ZRUGfmt(made, sizeof made, explanation.c_str(), 1, verb.c_str());
    std::string second = made;
    if (!first.empty())
        first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    for (std::size_t i = 0; i < second.size(); ++i) {
        const auto c = static_cast<unsigned char>(second[i]);
        second[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return first + ";" + second;
}

}  // namespace

extern "C" int32_t ZRUFccConfirmChoice(int32_t kind, const char *objectname, const char *objectword,
                                       const char *title, const char *helpfile, const char *question,
                                       const char *yestext, const char *notext, const char *verb,
                                       int32_t yesfirst)
{
    std::string asked = text_or_empty(question);
    std::string yes = text_or_empty(yestext);
    std::string no = text_or_empty(notext);
    std::string verb_text = text_or_empty(verb);
    std::string name = text_or_empty(objectname);
    std::string help = text_or_empty(helpfile);
    bool yes_first = yesfirst != 0;
    if (kind != UF_CONFIRM_CALLER) {
        const Kind *row = find_kind(kind);
        if (row == nullptr) {
            ZRUGerr(E_FE002F_UNKNOWN_KIND, UG_ERR_ERROR, 1, &kind);
            return 3;
        }
        asked = ERget(row->question);
        yes = ERget(row->yes);
        no = ERget(row->no);
        verb_text = row->verb != 0 ? ERget(row->verb) : text_or_empty(objectword);
        yes_first = row->yes_first;
        if (!name.empty())
            name = " '" + name + "'";
        if (help.empty())
            help = row->help_file;
    }
    const std::string word = text_or_empty(objectword);
    char formatted[kQuestionSize + 1];
    ZRUGfmt(formatted, sizeof formatted, asked.c_str(), 2, word.c_str(), name.c_str());
    const std::string question_text = formatted;
    std::string heading = text_or_empty(title);
    if (heading.empty() && !help.empty())
        heading = question_text.substr(!question_text.empty() && question_text[0] == '\n' ? 1 : 0);
    const std::string yes_line = choice_line(kYesWord, yes, verb_text);
    const std::string no_line = choice_line(kNoWord, no, verb_text);
    const std::string choices = yes_first ? yes_line + "\n" + no_line : no_line + "\n" + yes_line;
    const int32_t chosen = ZRFDlpListPick(question_text.c_str(), choices.c_str(), 0, kCentre, kCentre,
                                          heading.c_str(), help.empty() ? nullptr : help.c_str(), nullptr,
                                          nullptr);
    if (chosen == kNothingChosen)
        return yes_first ? 3 : 2;
    const bool first = chosen == 0;
    return first == yes_first ? 1 : 2;
}

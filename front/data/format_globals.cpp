// The display formats' exported data: the width and scale of the last
// decimal default format, and the date keyword table with its row pointers
// and widths. The keyword classes and values are fixed; f_initlen fills the
// texts from the message files and the widths once per process.
#include "fe_formats.h"

extern "C" {

int32_t F_inquote = 0;
int32_t ZRprecision = 0;
int32_t ZRscale = 0;

DATE_KEYWORD F_Keywords[F_KEYWORD_ROWS + 1] = {
    // rows 0-11: abbreviated month names, January first
    {nullptr, 'm', 1}, {nullptr, 'm', 2}, {nullptr, 'm', 3}, {nullptr, 'm', 4}, {nullptr, 'm', 5}, {nullptr, 'm', 6},
    {nullptr, 'm', 7}, {nullptr, 'm', 8}, {nullptr, 'm', 9}, {nullptr, 'm', 10}, {nullptr, 'm', 11}, {nullptr, 'm', 12},
    // rows 12-23: full month names
    {nullptr, 'm', 1}, {nullptr, 'm', 2}, {nullptr, 'm', 3}, {nullptr, 'm', 4}, {nullptr, 'm', 5}, {nullptr, 'm', 6},
    {nullptr, 'm', 7}, {nullptr, 'm', 8}, {nullptr, 'm', 9}, {nullptr, 'm', 10}, {nullptr, 'm', 11}, {nullptr, 'm', 12},
    // rows 24-123: ordinal suffixes of 0 to 99
    {nullptr, 'o', 0}, {nullptr, 'o', 1}, {nullptr, 'o', 2}, {nullptr, 'o', 3}, {nullptr, 'o', 4}, {nullptr, 'o', 5},
    {nullptr, 'o', 6}, {nullptr, 'o', 7}, {nullptr, 'o', 8}, {nullptr, 'o', 9}, {nullptr, 'o', 10}, {nullptr, 'o', 11},
    {nullptr, 'o', 12}, {nullptr, 'o', 13}, {nullptr, 'o', 14}, {nullptr, 'o', 15}, {nullptr, 'o', 16}, {nullptr, 'o', 17},
    {nullptr, 'o', 18}, {nullptr, 'o', 19}, {nullptr, 'o', 20}, {nullptr, 'o', 21}, {nullptr, 'o', 22}, {nullptr, 'o', 23},
    {nullptr, 'o', 24}, {nullptr, 'o', 25}, {nullptr, 'o', 26}, {nullptr, 'o', 27}, {nullptr, 'o', 28}, {nullptr, 'o', 29},
    {nullptr, 'o', 30}, {nullptr, 'o', 31}, {nullptr, 'o', 32}, {nullptr, 'o', 33}, {nullptr, 'o', 34}, {nullptr, 'o', 35},
    {nullptr, 'o', 36}, {nullptr, 'o', 37}, {nullptr, 'o', 38}, {nullptr, 'o', 39}, {nullptr, 'o', 40}, {nullptr, 'o', 41},
    {nullptr, 'o', 42}, {nullptr, 'o', 43}, {nullptr, 'o', 44}, {nullptr, 'o', 45}, {nullptr, 'o', 46}, {nullptr, 'o', 47},
    {nullptr, 'o', 48}, {nullptr, 'o', 49}, {nullptr, 'o', 50}, {nullptr, 'o', 51}, {nullptr, 'o', 52}, {nullptr, 'o', 53},
    {nullptr, 'o', 54}, {nullptr, 'o', 55}, {nullptr, 'o', 56}, {nullptr, 'o', 57}, {nullptr, 'o', 58}, {nullptr, 'o', 59},
    {nullptr, 'o', 60}, {nullptr, 'o', 61}, {nullptr, 'o', 62}, {nullptr, 'o', 63}, {nullptr, 'o', 64}, {nullptr, 'o', 65},
    {nullptr, 'o', 66}, {nullptr, 'o', 67}, {nullptr, 'o', 68}, {nullptr, 'o', 69}, {nullptr, 'o', 70}, {nullptr, 'o', 71},
    {nullptr, 'o', 72}, {nullptr, 'o', 73}, {nullptr, 'o', 74}, {nullptr, 'o', 75}, {nullptr, 'o', 76}, {nullptr, 'o', 77},
    {nullptr, 'o', 78}, {nullptr, 'o', 79}, {nullptr, 'o', 80}, {nullptr, 'o', 81}, {nullptr, 'o', 82}, {nullptr, 'o', 83},
    {nullptr, 'o', 84}, {nullptr, 'o', 85}, {nullptr, 'o', 86}, {nullptr, 'o', 87}, {nullptr, 'o', 88}, {nullptr, 'o', 89},
    {nullptr, 'o', 90}, {nullptr, 'o', 91}, {nullptr, 'o', 92}, {nullptr, 'o', 93}, {nullptr, 'o', 94}, {nullptr, 'o', 95},
    {nullptr, 'o', 96}, {nullptr, 'o', 97}, {nullptr, 'o', 98}, {nullptr, 'o', 99},
    // rows 124-130: two-letter day names, Thursday (0) first
    {nullptr, 'd', 0}, {nullptr, 'd', 1}, {nullptr, 'd', 2}, {nullptr, 'd', 3}, {nullptr, 'd', 4}, {nullptr, 'd', 5},
    {nullptr, 'd', 6},
    // rows 131-137: abbreviated day names
    {nullptr, 'd', 0}, {nullptr, 'd', 1}, {nullptr, 'd', 2}, {nullptr, 'd', 3}, {nullptr, 'd', 4}, {nullptr, 'd', 5},
    {nullptr, 'd', 6},
    // rows 138-144: full day names
    {nullptr, 'd', 0}, {nullptr, 'd', 1}, {nullptr, 'd', 2}, {nullptr, 'd', 3}, {nullptr, 'd', 4}, {nullptr, 'd', 5},
    {nullptr, 'd', 6},
    // rows 145-146: abbreviated am and pm
    {nullptr, 'p', 0}, {nullptr, 'p', 12},
    // rows 147-148: full am and pm
    {nullptr, 'p', 0}, {nullptr, 'p', 12},
    // rows 149-154: unit words: year, month, day, hour, minute, second
    {nullptr, 'u', 0}, {nullptr, 'u', 1}, {nullptr, 'u', 2}, {nullptr, 'u', 3}, {nullptr, 'u', 4}, {nullptr, 'u', 5},
    // rows 155-160: the same in the plural
    {nullptr, 'u', 6}, {nullptr, 'u', 7}, {nullptr, 'u', 8}, {nullptr, 'u', 9}, {nullptr, 'u', 10}, {nullptr, 'u', 11},
    {nullptr, '\0', 0},
};

DATE_KEYWORD *F_Abbrmon = &F_Keywords[0];
DATE_KEYWORD *F_Fullmon = &F_Keywords[12];
DATE_KEYWORD *F_Ordinal = &F_Keywords[24];
DATE_KEYWORD *F_Abdow = &F_Keywords[124];
DATE_KEYWORD *F_Abbrdow = &F_Keywords[131];
DATE_KEYWORD *F_Fulldow = &F_Keywords[138];
DATE_KEYWORD *F_Abbrpm = &F_Keywords[145];
DATE_KEYWORD *F_Fullpm = &F_Keywords[147];
DATE_KEYWORD *F_Fullunit = &F_Keywords[149];
DATE_KEYWORD *F_SFullunit = &F_Keywords[155];

const int32_t monsize[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int32_t F_monlen = 0;
int32_t F_monmax = 0;
int32_t F_dowlen = 0;
int32_t F_dowmax = 0;
int32_t F_pmlen = 0;

}

// The release date: "dd-mmm-yyyy" with a month of the calendar in lower case.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <portlayer/release.h>

TEST(Release, TheDateIsDayMonthAndYear)
{
    const std::string date = Reldate;
    EXPECT_TRUE(std::regex_match(date, std::regex(R"((0[1-9]|[12][0-9]|3[01])-)"
                                                  R"((jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)-[0-9]{4})")))
        << date;
}

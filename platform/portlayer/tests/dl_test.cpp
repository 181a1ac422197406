// Dynamic-library locations.
#include <portlayer/dl.h>

#include <gtest/gtest.h>

#include <string>

TEST(LibraryLocations, JoinTheDirectoryAndTheNameWithItsSuffix)
{
    LOCATION location{};
    ASSERT_EQ(ZRDLconstructloc("/opt/obj", "01A2", &location), 0);
    EXPECT_STREQ(location.lo_string, "/opt/obj/01A2.so");
    // A slash already at the end of the directory is not doubled.
    ASSERT_EQ(ZRDLconstructloc("/opt/obj/", "001A2", &location), 0);
    EXPECT_STREQ(location.lo_string, "/opt/obj/001A2.so");
    EXPECT_EQ(ZRDLconstructloc("", "01A2", &location), LO_BAD_TEXT);
    EXPECT_EQ(ZRDLconstructloc("/opt", nullptr, &location), LO_BAD_TEXT);

    // The longest that fits, and one character more: refused, nothing written.
    const std::string directory = "/" + std::string(LO_MAX_PATH - 1 - 1 - 1 - 4 - 3, 'd');
    // The directory has LO_MAX_PATH - 9 characters; the slash, "abcd" and ".so" add 8, giving
    // LO_MAX_PATH - 1 and leaving one byte for the terminator.
    ASSERT_EQ(ZRDLconstructloc(directory.c_str(), "abcd", &location), 0);
    EXPECT_EQ(std::string(location.lo_string).size(), static_cast<std::size_t>(LO_MAX_PATH - 1));
    // The path starts with '/', so an 'x' that survives the refused call shows that the location
    // was not overwritten.
    location.lo_string[0] = 'x';
    EXPECT_EQ(ZRDLconstructloc((directory + "d").c_str(), "abcd", &location), LO_TOO_LONG);
    EXPECT_EQ(location.lo_string[0], 'x');
}

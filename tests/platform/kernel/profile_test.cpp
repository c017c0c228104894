// Profile files: the lookup rules, defaults, truncation and odd file contents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "tempdir.h"

namespace {

// Writes small profile files into a scratch folder that ZOMRA_WINDIR names, then reads them back
// through the profile calls by bare name or full path. The marker is passed as the default, so
// getting it back normally means that nothing was found; the row that stores the marker as a value
// gives the same answer. One test walks the table of contents, questions and wanted answers, and
// the others take missing files, integers and name lists. Each test has its own folder, since the
// folder is a member of the fixture.
const char kMarker[] = "@@N@O@E@N@T@R@Y@@";

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("ZOMRA_WINDIR", dir.path().c_str(), 1); }
    void TearDown() override { unsetenv("ZOMRA_WINDIR"); }
    TempDir dir;
};

struct ProfileCase {
    const char* name;
    // A string with its own length, because some rows contain NUL bytes that would end a plain C
    // string early.
    std::string content;
    const char* section;
    const char* key;
    // The buffer size passed to the call, terminating NUL included: with 5, the value ABCDEFGHIJ
    // comes back as ABCD and the result is 4.
    int size;
    std::string want;
};

// Must stand before the table, whose over-long row is built from it when the program starts. With
// a buffer of 500, 499 of the 5000 characters come back.
const std::string kLongValue(5000, 'x');

const ProfileCase kCases[] = {
    {"plain", "[Locations]\nWhereAmI=C:\\TAVREL\n", "Locations", "WhereAmI", 500, "C:\\TAVREL"},
    {"case of section and key", "[LOCATIONS]\nwhereami=D:\\T\n", "locations", "WHEREAMI", 500,
     "D:\\T"},
    {"crlf and spaces", "  [Locations] \r\n  WhereAmI =  C:\\A B  \r\n", "Locations", "WhereAmI",
     500, "C:\\A B"},
    {"no newline at end", "[Locations]\nWhereAmI=C:\\X", "Locations", "WhereAmI", 500, "C:\\X"},
    {"missing key", "[Locations]\nWhereIsCD=E:\\\n", "Locations", "WhereAmI", 500, kMarker},
    {"missing section", "[Other]\nWhereAmI=C:\\X\n", "Locations", "WhereAmI", 500, kMarker},
    {"key outside a section", "WhereAmI=C:\\X\n[Locations]\n", "Locations", "WhereAmI", 500,
     kMarker},
    {"comment line", "[Locations]\n;WhereAmI=C:\\X\n", "Locations", "WhereAmI", 500, kMarker},
    {"empty value is a value", "[Locations]\nWhereAmI=\n", "Locations", "WhereAmI", 500, ""},
    {"marker as value", "[Locations]\nWhereAmI=@@N@O@E@N@T@R@Y@@\n", "Locations", "WhereAmI", 500,
     kMarker},
    {"first of two keys", "[Locations]\nWhereAmI=A\nWhereAmI=B\n", "Locations", "WhereAmI", 500,
     "A"},
    {"first of two sections", "[Locations]\nX=1\n[Locations]\nWhereAmI=B\n", "Locations",
     "WhereAmI", 500, kMarker},
    {"quotes taken off", "[Locations]\nWhereAmI=\"C:\\Program Files\"\n", "Locations", "WhereAmI",
     500, "C:\\Program Files"},
    {"value truncated with the NUL inside", "[Locations]\nWhereAmI=ABCDEFGHIJ\n", "Locations",
     "WhereAmI", 5, "ABCD"},
    {"default truncated too", "", "Locations", "WhereAmI", 6, "@@N@O"},
    {"over-long value", "[Locations]\nWhereAmI=" + kLongValue + "\n", "Locations", "WhereAmI", 500,
     std::string(499, 'x')},
    {"unclosed section header", "[Locations\nWhereAmI=Q\n", "Locations", "WhereAmI", 500, "Q"},
    {"binary junk around",
     std::string("\x00\xff\xfe[\x01\n[Locations]\n\x00=\x7f\nWhereAmI=ok\n", 34), "Locations",
     "WhereAmI", 500, "ok"},
    {"NUL ends a value", std::string("[Locations]\nWhereAmI=C:\\A\0B\n", 28), "Locations",
     "WhereAmI", 500, "C:\\A"},
};

TEST_F(ProfileTest, TableOfFiles) {
    for (const ProfileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Written in capitals and asked for in small letters, so every row also relies on file
        // names matching without regard to case.
        dir.Write("TAVREL.INI", c.content);
        const std::string& want = c.want;
        char buf[600];
        // The buffer is larger than the biggest size in the table, 500, so the byte just past the
        // stated size can be inspected for an overrun.
        memset(buf, '#', sizeof buf);
        int n = GetPrivateProfileString(c.section, c.key, kMarker, buf, c.size, "tavrel.ini");
        EXPECT_EQ(std::string(buf), want);
        EXPECT_EQ(n, int(want.size()));
        EXPECT_EQ(buf[c.size], '#'); // nothing written past the buffer
    }
}

TEST_F(ProfileTest, MissingFileGivesDefault) {
    char buf[64];
    EXPECT_EQ(GetPrivateProfileString("Locations", "WhereAmI", kMarker, buf, 64, "tavrel.ini"),
              int(strlen(kMarker)));
    EXPECT_STREQ(buf, kMarker);
    // Trailing blanks are dropped from the default as well: six characters go in and four come
    // out. A null default counts as an empty one.
    EXPECT_EQ(GetPrivateProfileString("Locations", "WhereAmI", "dflt  ", buf, 64, "none.ini"), 4);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetPrivateProfileString("Locations", "WhereAmI", nullptr, buf, 64, "none.ini"), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetPrivateProfileInt("Locations", "Count", 17, "none.ini"), 17u);
}

TEST_F(ProfileTest, PathsAndIntegersAndLists) {
    std::string sub = dir / "Sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    dir.Write("Sub/Game.ini", "[A]\nn=42abc\nm=-3\nk=x\n[B]\n");
    std::string path = dir / "sub/GAME.INI"; // looked up without regard to case
    // Reading stops at the first character that is not a digit, so 42abc gives 42. A negative
    // number comes back wrapped to unsigned, and a value with no digits gives 0, not the default
    // of 9.
    EXPECT_EQ(GetPrivateProfileInt("a", "N", 0, path.c_str()), 42u);
    EXPECT_EQ(GetPrivateProfileInt("a", "m", 0, path.c_str()), UINT(-3));
    EXPECT_EQ(GetPrivateProfileInt("a", "k", 9, path.c_str()), 0u);
    char buf[32];
    // A null section lists the section names, each ended by a NUL, with one more NUL closing the
    // list. The count of 4 covers A, B and their own NULs but not the closing one.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, path.c_str()), 4);
    EXPECT_EQ(memcmp(buf, "A\0B\0\0", 5), 0);
    // The keys n, m and k would need seven bytes. In five, the list is cut after m and still ends
    // in two NULs, and the result is the size less 2.
    EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buf, 5, path.c_str()), 3);
    EXPECT_EQ(memcmp(buf, "n\0m\0\0", 5), 0);
}

} // namespace

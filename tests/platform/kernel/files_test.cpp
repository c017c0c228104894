// Files: OpenFile's search, modes and error codes, and reading back what was written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/extensions.h"
#include "platform/kernel/paths.h"
#include "tempdir.h"

namespace {

// Runs the file calls on real files in a temporary tree and compares contents, found names and
// error codes. The fixture makes the work folder current and names a second one as the Windows
// folder, so a bare name can be found in either. Both settings belong to the whole process and are
// undone after each test.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldCwd = buf;
        mkdir((dir / "win").c_str(), 0755);
        mkdir((dir / "work").c_str(), 0755);
        setenv("ZOMRA_WINDIR", (dir / "win").c_str(), 1);
        ASSERT_EQ(chdir((dir / "work").c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        unsetenv("ZOMRA_WINDIR");
    }
    TempDir dir;
    std::string oldCwd;
};

TEST_F(FilesTest, CreateWriteSeekRead) {
    OFSTRUCT of;
    HFILE f = OpenFile("Data.Bin", &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName), dir / "work/Data.Bin");
    // More than 65535 bytes, so the count does not fit in 16 bits.
    std::string big(100000, 'q');
    EXPECT_EQ(_hwrite(f, big.data(), long(big.size())), long(big.size()));
    // Origin 2 counts from the end and 0 from the start; the result is the new position, so this
    // also gives the file's size.
    EXPECT_EQ(_llseek(f, 0, 2), 100000);
    EXPECT_EQ(_llseek(f, 10, 0), 10);
    char buf[8];
    EXPECT_EQ(_lread(f, buf, 8), 8u);
    EXPECT_EQ(_lclose(f), 0);
    HFILE g = _lopen("DATA.BIN", OF_READ); // found without regard to case
    ASSERT_NE(g, HFILE_ERROR);
    std::string back(200000, 0);
    // Asks for twice what the file holds; the read stops at the end and returns the 100000 bytes
    // it got.
    EXPECT_EQ(_hread(g, back.data(), long(back.size())), 100000);
    EXPECT_EQ(_lwrite(g, "x", 1), UINT(HFILE_ERROR)); // opened for reading
    _lclose(g);
    EXPECT_EQ(OpenFile("data.bin", &of, OF_EXIST), 1);
    EXPECT_EQ(OpenFile("data.bin", &of, OF_DELETE), 1);
    EXPECT_EQ(OpenFile("data.bin", &of, OF_EXIST), HFILE_ERROR);
}

TEST_F(FilesTest, BareNamesAreSearchedAndErrorsCoded) {
    dir.Write("win/SETUP.INF", "x");
    OFSTRUCT of;
    HFILE f = OpenFile("setup.inf", &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // The name is the one on the disk, not the lower-case one asked for.
    EXPECT_EQ(std::string(of.szPathName), dir / "win/SETUP.INF");
    _lclose(f);
    EXPECT_EQ(OpenFile("missing.txt", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);
    EXPECT_EQ(OpenFile("nodir\\missing.txt", &of, OF_READ), HFILE_ERROR);
    // 3 means that the folder is missing, where 2 above means that only the file is.
    EXPECT_EQ(of.nErrCode, 3);
    // Longer than the 255 bytes a Linux file name may have; even then szPathName must end inside
    // its array.
    std::string deep(400, 'a');
    EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_LT(strlen(of.szPathName), sizeof of.szPathName);
}

// Folders, named pipes and devices are no files: opening them fails at once, whatever the mode.
TEST_F(FilesTest, OnlyRegularFilesOpenAndNothingBlocks) {
    mkdir((dir / "work/Folder").c_str(), 0755);
    ASSERT_EQ(mkfifo((dir / "work/pipe").c_str(), 0644), 0);
    // A plain read-only open of a pipe waits for a writer, so a blocking open would hang the test
    // here. `PIPE` also has to match `pipe` without regard to case.
    for (const char* name : {"Folder", "PIPE", "/dev/zero"}) {
        SCOPED_TRACE(name);
        OFSTRUCT of;
        for (UINT mode : {UINT(OF_READ), UINT(OF_EXIST), UINT(OF_READWRITE)})
            EXPECT_EQ(OpenFile(name, &of, mode), HFILE_ERROR) << mode;
        EXPECT_EQ(_lopen(name, OF_READ), HFILE_ERROR);
    }
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("Folder", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
    EXPECT_EQ(_lcreat("Folder", 0), HFILE_ERROR);
    // Creating must not replace the pipe or wait on it either.
    EXPECT_EQ(OpenFile("pipe", &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
}

TEST_F(FilesTest, HandleZeroIsNeverGivenOut) {
    dir.Write("work/a.txt", "a");
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    // An open takes the lowest free number, so with 0 closed the next file would get handle 0.
    close(0);
    const HFILE f = _lopen("a.txt", OF_READ);
    OFSTRUCT of;
    const HFILE g = OpenFile("b.txt", &of, OF_CREATE | OF_READWRITE);
    // Standard input comes back before any check, so a failure cannot leave the process without
    // it. Had `f` been 0, this would have replaced the file.
    dup2(saved, 0);
    close(saved);
    EXPECT_NE(f, 0);
    EXPECT_NE(f, HFILE_ERROR);
    EXPECT_NE(g, 0);
    EXPECT_NE(g, HFILE_ERROR);
    char c = 0;
    EXPECT_EQ(_lread(f, &c, 1), 1u);
    EXPECT_EQ(c, 'a');
    _lclose(f);
    _lclose(g);
}

// A folder the platform's programs name in their character set (Windows-1252) is found under its
// UTF-8 host name, in either case; a new name is made in UTF-8.
TEST_F(FilesTest, NamesBeyondAsciiMatchInEitherCharacterSetAndCase) {
    mkdir((dir / "c").c_str(), 0755);
    mkdir((dir / "c/Spiele").c_str(), 0755);
    mkdir((dir / "c/Spiele/T\xc3\xa4vrel").c_str(), 0755);
    const std::string readme = dir.Write("c/Spiele/T\xc3\xa4vrel/ReadMe.txt", "x");
    setenv("ZOMRA_DRIVES", ("C=" + dir.path() + "/c").c_str(), 1);
    // In Windows-1252 the small letter is E4 and the capital C4; in UTF-8 they are C3 A4 and C3
    // 84. All four spellings must lead to the one file.
    const char* const kNames[] = {
        "C:\\Spiele\\T\xe4vrel\\README.TXT",     // Windows-1252
        "C:\\SPIELE\\T\xc4VREL\\readme.txt",     // Windows-1252, capital letter
        "C:\\spiele\\T\xc3\x84VREL\\README.TXT", // UTF-8, capital letter
        "C:\\Spiele\\T\xc3\xa4vrel\\ReadMe.txt", // as on the disk
    };
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        char host[512];
        ASSERT_TRUE(PlatformHostPath(name, host, sizeof host));
        EXPECT_EQ(std::string(host), readme);
        const HFILE f = _lopen(name, OF_READ);
        EXPECT_NE(f, HFILE_ERROR);
        _lclose(f);
    }
    OFSTRUCT of;
    // The folder is matched by its capital C4, while E9 in the new name is stored as the UTF-8
    // pair C3 A9.
    const HFILE f = OpenFile("C:\\Spiele\\T\xc4VREL\\Caf\xe9.txt", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    // The search uses the capital, C3 89, and returns the name as it is stored.
    EXPECT_EQ(platform::FindInDirNoCase(dir / "c/Spiele/T\xc3\xa4vrel", "CAF\xc3\x89.TXT"),
              "Caf\xc3\xa9.txt");
    // TearDown leaves this variable alone, so the test clears it for those that follow.
    unsetenv("ZOMRA_DRIVES");
}

} // namespace

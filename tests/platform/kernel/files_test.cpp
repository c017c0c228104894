// Files: OpenFile's search, modes and error codes, and reading back what was written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "tempdir.h"

namespace {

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
    std::string big(100000, 'q');
    EXPECT_EQ(_hwrite(f, big.data(), long(big.size())), long(big.size()));
    EXPECT_EQ(_llseek(f, 0, 2), 100000);
    EXPECT_EQ(_llseek(f, 10, 0), 10);
    char buf[8];
    EXPECT_EQ(_lread(f, buf, 8), 8u);
    EXPECT_EQ(_lclose(f), 0);
    HFILE g = _lopen("DATA.BIN", OF_READ); // found without regard to case
    ASSERT_NE(g, HFILE_ERROR);
    std::string back(200000, 0);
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
    EXPECT_EQ(std::string(of.szPathName), dir / "win/SETUP.INF");
    _lclose(f);
    EXPECT_EQ(OpenFile("missing.txt", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);
    EXPECT_EQ(OpenFile("nodir\\missing.txt", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 3);
    std::string deep(400, 'a');
    EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_LT(strlen(of.szPathName), sizeof of.szPathName);
}

} // namespace

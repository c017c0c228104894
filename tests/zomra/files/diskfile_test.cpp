// DiskFile over the platform's files: opening, creating, byte ranges, lines, seeking, searching,
// and every operation refused without a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "zomra/diskfile.h"

namespace {

// Runs DiskFile on real files in a new folder under /tmp and compares return values, positions and
// bytes. Every path made through Path is remembered, because TearDown has to empty the folder
// before rmdir can remove it. Make and Contents use the C library rather than DiskFile, so files
// are prepared and checked independently of the class under test. Lines reads a file line by line
// for the tests of ReadLn.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zomra-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        for (const std::string& f : files_) {
            chmod(f.c_str(), 0644);
            std::remove(f.c_str());
        }
        rmdir(dir_.c_str());
    }
    std::string Path(const char* name) {
        // Noted before any file exists. A name that never becomes a file does no harm, since
        // removing it simply fails.
        files_.push_back(dir_ + "/" + name);
        return files_.back();
    }
    std::string Make(const char* name, const std::string& contents) {
        std::string path = Path(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
        return path;
    }
    static std::string Contents(const std::string& path) {
        std::string s;
        FILE* f = std::fopen(path.c_str(), "rb");
        // A marker rather than an empty string, so that a missing file can't pass for an empty
        // one.
        if (!f) return "<missing>";
        // An int, because a char could not tell a 0xFF byte from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            s += char(c);
        std::fclose(f);
        return s;
    }

    std::string dir_;
    std::vector<std::string> files_;
};

std::vector<std::string> Lines(DiskFile& f, int nMaxLen, int count) {
    std::vector<std::string> lines;
    // One byte beyond nMaxLen leaves room for the terminator. The nonzero fill means a text ends
    // only where ReadLn wrote a zero.
    std::vector<UChar> buf(size_t(nMaxLen) + 1, 0xAA);
    for (int i = 0; i < count; ++i) {
        // ReadLn returns 1 past the end of the file too, with an empty text, so the caller must
        // say how many lines to read.
        EXPECT_EQ(f.ReadLn(buf.data(), nMaxLen), 1);
        lines.push_back(reinterpret_cast<const char*>(buf.data()));
    }
    return lines;
}

} // namespace

TEST_F(Files, OpenCreateAndClose) {
    DiskFile f;
    EXPECT_EQ(f.theFile.hFile, 0);
    EXPECT_EQ(f.Open(Path("missing.txt").c_str()), 0);
    EXPECT_EQ(f.theFile.hFile, 0);
    EXPECT_EQ(f.Open(dir_.c_str()), 0) << "a folder is no file";
    EXPECT_EQ(f.theFile.hFile, 0);

    std::string path = Make("old.txt", "old contents");
    EXPECT_EQ(f.Open(path.c_str()), 1);
    EXPECT_EQ(f.theFile.canWrite, 1);
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.Close(), 1);
    EXPECT_EQ(f.theFile.hFile, 0);

    // Creating an existing file empties it.
    DiskFile g(path.c_str(), 0);
    // With 0 as the second argument the constructor creates the file; with 1, as below, it opens
    // an existing one.
    EXPECT_NE(g.theFile.hFile, 0);
    EXPECT_EQ(g.Size(), 0);
    EXPECT_EQ(g.Write(reinterpret_cast<const UChar*>("new"), 3), 1);
    g.Close();
    EXPECT_EQ(Contents(path), "new");

    DiskFile h(path.c_str(), 1);
    // Zero-filled, so the three bytes read are followed by a terminator for the string comparison.
    UChar buf[8] = {};
    EXPECT_EQ(h.Read(buf, 8), 1); // a short read at the end is no error
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "new");
}

TEST_F(Files, ReadOnlyFilesRefuseWrites) {
    // Root writes any file it may read; a read-only file of sysfs still refuses it.
    std::string path = Make("ro.txt", "keep");
    chmod(path.c_str(), 0444);
    const bool root = geteuid() == 0;
    if (root) path = "/sys/devices/system/cpu/online";
    DiskFile f(path.c_str(), 1);
    if (root && !f.theFile.hFile) GTEST_SKIP() << "no read-only file to try";
    ASSERT_NE(f.theFile.hFile, 0);
    // Opening falls back to read-only instead of failing; canWrite tells the two apart, and both
    // write calls then return 0.
    EXPECT_EQ(f.theFile.canWrite, 0);
    EXPECT_EQ(f.Write(reinterpret_cast<const UChar*>("x"), 1), 0);
    EXPECT_EQ(f.WriteLn(reinterpret_cast<const UChar*>("x")), 0);
    f.Close();
    if (!root) {
        EXPECT_EQ(Contents(path), "keep");
    }
}

TEST_F(Files, LinesAreWrittenWithCrLfAndReadBack) {
    std::string path = Path("lines.txt");
    {
        DiskFile f(path.c_str(), 0);
        EXPECT_EQ(f.WriteLn(reinterpret_cast<const UChar*>("first")), 1);
        EXPECT_EQ(f.WriteLn(reinterpret_cast<const UChar*>("")), 1);
        EXPECT_EQ(f.WriteLn(reinterpret_cast<const UChar*>("third")), 1);
    }
    // f has gone out of scope before the file is read back. An empty text still writes its own CR
    // LF.
    EXPECT_EQ(Contents(path), "first\r\n\r\nthird\r\n");
}

TEST_F(Files, ReadLnSplitsLinesAndLongTexts) {
    struct Case {
        const char* contents;
        int nMaxLen;
        std::vector<std::string> lines;
    };
    // A text longer than nMaxLen continues in the next read: "abcdef" with 4 gives "abcd", then
    // "ef". A line end right after a full buffer adds no empty line. A run of line ends counts as
    // one, so the blank lines in the fourth case vanish. With nMaxLen 0 each read succeeds but
    // yields nothing.
    const Case cases[] = {
        {"ab\r\ncd", 80, {"ab", "cd", ""}},
        {"abcdef", 4, {"abcd", "ef", ""}},
        {"abcd\r\nef", 4, {"abcd", "ef"}},
        {"a\n\n\r\nb\rc", 80, {"a", "b", "c"}},
        {"", 10, {"", ""}},
        {"abc", 0, {"", "", ""}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string path = Make(("r" + std::to_string(i) + ".txt").c_str(), c.contents);
        DiskFile f(path.c_str(), 1);
        EXPECT_EQ(Lines(f, c.nMaxLen, int(c.lines.size())), c.lines) << c.contents;
    }
}

TEST_F(Files, ReadLnKeepsTheNulInTheMiddleOfAFile) {
    std::string path = Path("nul.txt");
    FILE* out = std::fopen(path.c_str(), "wb");
    // Written with an explicit length, since a string built from this literal would stop at the
    // zero byte.
    std::fwrite("x\0y\n", 1, 4, out);
    std::fclose(out);
    DiskFile f(path.c_str(), 1);
    // The second read gives "y", so the first one ended at the zero byte instead of running on to
    // the line feed.
    EXPECT_EQ(Lines(f, 80, 2), (std::vector<std::string>{"x", "y"}));
}

TEST_F(Files, SearchFindsOverlappingCandidates) {
    struct Case {
        std::string contents;
        const char* text;
        Int found;
        Long position; // after the search
    };
    const std::string big = std::string(10000, 'a') + "needle";
    // A hit leaves the position at the start of the match and a miss leaves it at the end of the
    // file. An empty text is never found and moves nothing. In "ababac" the attempt at 0 fails on
    // its fourth character, and the match at 2 begins inside the part already compared, so the
    // search can't skip what it has read.
    const Case cases[] = {
        {"xaab", "ab", 1, 2},     {"xaab", "zz", 0, 4},
        {"ababac", "abac", 1, 2}, {big, "needle", 1, 10000}, // across the reader's chunks
        {"abc", "", 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string path = Make(("s" + std::to_string(i) + ".txt").c_str(), c.contents);
        DiskFile f(path.c_str(), 1);
        EXPECT_EQ(f.Search(c.text), c.found) << c.text;
        Long at = -1;
        EXPECT_EQ(f.GetPosition(&at), 1);
        EXPECT_EQ(at, c.position) << c.text;
    }
}

TEST_F(Files, SearchStartsAtTheCurrentPosition) {
    std::string path = Make("twice.txt", "ab..ab");
    DiskFile f(path.c_str(), 1);
    ASSERT_EQ(f.Search("ab"), 1);
    // The first hit leaves the position on the match itself, at 0. Without this step the second
    // search would find the same "ab" again instead of the one at 4.
    EXPECT_EQ(f.Seek(1), 1);
    ASSERT_EQ(f.Search("ab"), 1);
    Long at = 0;
    f.GetPosition(&at);
    EXPECT_EQ(at, 4);
}

TEST_F(Files, SeekAndPosition) {
    std::string path = Make("seek.txt", "0123456789");
    DiskFile f(path.c_str(), 1);
    UChar c = 0;
    EXPECT_EQ(f.Position(7), 1);
    f.Read(&c, 1);
    EXPECT_EQ(c, '7');
    // Position counts from the start and Seek from the current place. Reading the 7 moved on to 8,
    // so -5 leads to 3, and reading that byte leaves 4.
    EXPECT_EQ(f.Seek(-5), 1);
    f.Read(&c, 1);
    EXPECT_EQ(c, '3');
    Long at = 0;
    EXPECT_EQ(f.GetPosition(&at), 1);
    EXPECT_EQ(at, 4);
    // The refused move leaves the position at 4, as the last check confirms.
    EXPECT_EQ(f.Position(-1), 0); // before the start
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.GetPosition(&at), 1);
    EXPECT_EQ(at, 4) << "asking the size keeps the position";
}

TEST(FilesWithoutAFile, EveryOperationReturnsZero) {
    DiskFile f;
    UChar buf[4] = {'x', 'x', 'x', 'x'};
    // An arbitrary value that must survive: without a file GetPosition doesn't touch its output.
    Long at = 99;
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(f.Read(buf, 4), 0);
    EXPECT_EQ(f.Write(buf, 4), 0);
    EXPECT_EQ(f.WriteLn(buf), 0);
    EXPECT_EQ(f.ReadLn(buf, 3), 0);
    EXPECT_EQ(buf[0], 0) << "ReadLn stores an empty text first";
    EXPECT_EQ(f.Search("x"), 0);
    EXPECT_EQ(f.Seek(1), 0);
    EXPECT_EQ(f.Position(1), 0);
    EXPECT_EQ(f.GetPosition(&at), 0);
    EXPECT_EQ(at, 99);
    EXPECT_EQ(f.Size(), 0);
    MSFileSpec fileSpec = {};
    // The exception among these calls: it returns 1 even though no file is open.
    EXPECT_EQ(f.SetFileType(fileSpec, 1, 2), 1);
}

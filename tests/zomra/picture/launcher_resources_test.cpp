// The launcher's resources as the program carries them: the five pictures decode to their sizes
// and end with the end code, the terminator 0x00 and the trailer 0x3B; the icon and the glyphs
// are their files unchanged; the dialog and the version block are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "global/byteorder.h"
#include "ms/mspic.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "zomra/rsrc.h"

// Each picture is fetched by id, locked, checked against its known size and decoded in full, and
// its sub-blocks are then walked to the last byte. A handle from GetRes stays locked while its
// bytes are read and is then unlocked and released. The second test decodes one picture at two
// strides and compares the rows. The last goes through the platform's own resource calls and
// compares stored bytes with the art files, or checks sizes and a few leading bytes.
TEST(LauncherPictures, DecodeToTheirSizesAndEndProperly) {
    struct Case {
        UInt id;
        unsigned width, height;
    };
    const Case cases[] = {
        {140, 300, 230}, {141, 58, 103}, {151, 512, 384}, {372, 1556, 356}, {373, 370, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UInt h = GetRes(kResPicture, c.id);
        ASSERT_NE(h, 0);
        const UChar* p = static_cast<const UChar*>(LockRes(h));
        const size_t size = size_t(MSGETRSRCSIZE(h));
        // The header bytes are read just below, so the size is checked first.
        ASSERT_GT(size, kPicHeaderSize);
        EXPECT_EQ(GetMacInt(PeekInt(p)), c.width);
        EXPECT_EQ(GetMacInt(PeekInt(p + 2)), c.height);
        EXPECT_EQ(p[4], 8);
        // 255 stands for 256 colours, which puts the image data 768 bytes after the header.
        EXPECT_EQ(p[5], 255);

        const size_t data = kPicHeaderSize + 3 * 256;
        std::vector<UInt> tables(3 * kPicTableEntries);
        PICINITTABLES(tables.data(), 10);
        std::vector<UChar> out(size_t(c.width) * c.height);
        EXPECT_EQ(PICDECOMPRESSASM(p + data, out.data(), tables.data(), c.width, c.height, c.width,
                                   8, size - data),
                  PIC_ENDCODE);

        // The sub-blocks run up to the terminator, and the trailer is the last byte.
        size_t at = data;
        // Each step passes a length byte and the bytes it counts. A wrong length can carry `at`
        // past the end; the loop then stops, and the next check fails before anything is read
        // there.
        while (at < size && p[at] != 0)
            at += 1 + p[at];
        ASSERT_EQ(at + 2, size);
        EXPECT_EQ(p[at], 0x00);
        EXPECT_EQ(p[at + 1], 0x3B);
        UnlockRes(h);
        ReleaseRes(h);
    }
}

TEST(LauncherPictures, RowsOfPicture373LandAtAWiderStride) {
    UInt h = GetRes(kResPicture, 373);
    ASSERT_NE(h, 0);
    const UChar* p = static_cast<const UChar*>(LockRes(h));
    const size_t data = kPicHeaderSize + 3 * 256, size = size_t(MSGETRSRCSIZE(h));
    // The lambda reads the locked resource, so both decodes must come before UnlockRes.
    auto decode = [&](unsigned rowBytes) {
        std::vector<UInt> tables(3 * kPicTableEntries);
        PICINITTABLES(tables.data(), 10);
        std::vector<UChar> out(size_t(rowBytes) * 34, 0);
        EXPECT_EQ(PICDECOMPRESSASM(p + data, out.data(), tables.data(), 370, 34, rowBytes, 8,
                                   size - data),
                  PIC_ENDCODE);
        return out;
    };
    const std::vector<UChar> tight = decode(370), wide = decode(372);
    // Row y starts at y * 370 in one buffer and y * 372 in the other: row 2 at 740 and 744. The
    // two bytes of padding are not compared.
    for (unsigned y = 0; y < 34; ++y)
        ASSERT_TRUE(std::equal(tight.begin() + y * 370, tight.begin() + (y + 1) * 370,
                               wide.begin() + y * 372))
            << "row " << y;
    UnlockRes(h);
    ReleaseRes(h);
}

TEST(LauncherResources, IconGlyphsAndDialogAreStoredUnchanged) {
    // A file that cannot be opened gives an empty string.
    auto file = [](const std::string& name) {
        std::string s;
        if (FILE* f = std::fopen((std::string(ZOMRA_ART_DIR) + "/" + name).c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF)
                s += char(c);
            std::fclose(f);
        }
        return s;
    };
    auto resource = [](UInt id, LPCSTR type) {
        HINSTANCE self = GetModuleHandle(nullptr);
        HRSRC r = FindResource(self, MAKEINTRESOURCE(id), type);
        HGLOBAL h = r ? LoadResource(self, r) : 0;
        // This text differs from the empty string of a missing file, so a resource and a file that
        // are both missing do not compare equal.
        if (!h) return std::string("<missing>");
        // The bytes are copied out before the handle is unlocked and freed.
        std::string s(static_cast<const char*>(LockResource(h)), GlobalSize(h));
        GlobalUnlock(h);
        FreeResource(h);
        return s;
    };
    EXPECT_EQ(resource(900, RT_GROUP_ICON), file("icon900.ico"));
    for (UInt id = 301; id <= 306; ++id)
        EXPECT_EQ(resource(id, RT_BITMAP), file("bmp" + std::to_string(id) + ".bmp")) << id;
    EXPECT_EQ(resource(400, RT_DIALOG).size(), 16u);
    const std::string version = resource(1, RT_VERSION);
    // Stops here on a wrong size, since substr throws when its start lies past the end.
    ASSERT_EQ(version.size(), 72u);
    // The length is given because the text holds zero bytes, and the first would otherwise end it.
    EXPECT_EQ(version.substr(0, 4), std::string("\x48\x00\x34\x00", 4));
    EXPECT_EQ(version.substr(20, 4), "\xBD\x04\xEF\xFE");
}

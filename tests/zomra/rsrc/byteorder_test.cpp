// The byte-order readers on stored fields of both byte orders.
#include <gtest/gtest.h>

#include "global/byteorder.h"

TEST(ByteOrder, ReadsStoredFields) {
    struct Case {
        UChar stored[4];
        UInt mac16;
        UInt pc16;
        ULong mac32;
        ULong pc32;
    };
    const Case cases[] = {
        {{0x01, 0x2C, 0x00, 0x00}, 300, 0x2C01, 0x012C0000, 0x00002C01},
        {{0x00, 0x00, 0x00, 0x00}, 0, 0, 0, 0},
        {{0xFF, 0xFE, 0xFD, 0xFC}, 0xFFFE, 0xFEFF, 0xFFFEFDFC, 0xFCFDFEFF},
        {{0x12, 0x34, 0x56, 0x78}, 0x1234, 0x3412, 0x12345678, 0x78563412},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMacInt(PeekInt(c.stored)), c.mac16);
        EXPECT_EQ(GetPCInt(PeekInt(c.stored)), c.pc16);
        EXPECT_EQ(GetMacLong(PeekLong(c.stored)), c.mac32);
        EXPECT_EQ(GetPCLong(PeekLong(c.stored)), c.pc32);
        // ReverseInt turns a value into its big-endian form and back.
        EXPECT_EQ(ReverseInt(ReverseInt(c.mac16)), c.mac16);
        EXPECT_EQ(ReverseInt(c.pc16), c.mac16);
    }
}

TEST(ByteOrder, ReadsRectanglesFromUnalignedData) {
    const UChar stored[] = {0xEE, 0x05, 0x00, 0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x80};
    tagRECT r;
    GetPCRect(&r, stored + 1); // one byte in: no alignment to lean on
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, -32768);
}

// The block codecs: the run-length stream byte for byte, round trips through both codecs, and
// streams that are damaged, truncated or decode to more than twice their size, decoded with every
// width of copies the processor has and compared with the plainest decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plainrll.h"
#include "platform/kernel/memory.h"
#include "zomra/blockcodec.h"
#include "zomra/mem.h"
#include "zomra/tools.h"

namespace {

using Bytes = std::vector<UChar>;

// The caller owns the handle and must release it with DISPOSEHDL, also after a codec has worked on
// it through its address.
Handle Block(const Bytes& b) {
    Handle h = ALLOCATEHANDLE(Long(b.size()));
    if (!b.empty()) memcpy(HDLLOCK(h), b.data(), b.size());
    HDLUNLOCK(h);
    return h;
}

// Takes its length from the block itself, so comparing the result with the expected bytes also
// checks that a codec left the block at the right size.
Bytes Contents(Handle h) {
    Bytes b(size_t(BLOCKSIZE(h)));
    if (!b.empty()) memcpy(b.data(), HDLLOCK(h), b.size());
    HDLUNLOCK(h);
    return b;
}

Bytes Repeat(UChar c, size_t n) {
    return Bytes(n, c);
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Text(const char* s) {
    return Bytes(s, s + strlen(s));
}

// Values wrap at 256, so Counting(0, 256) holds each byte value once and has no two equal
// neighbours.
Bytes Counting(int from, int n) {
    Bytes b;
    for (int i = 0; i < n; i++)
        b.push_back(UChar(from + i));
    return b;
}

// A record starts with a control byte. Up to 0x7F it is a run: the count, then the byte to repeat,
// so 0x0A 'A' is ten A's. From 0x80 it is a literal stretch: the low seven bits count the bytes
// that follow, so 0x84 is followed by four.
struct EncodeCase {
    const char* name;
    Bytes input;
    Bytes encoded; // empty: the input cannot be encoded
};

TEST(RunLength, EncodesRecordByRecord) {
    // A count has seven bits, so longer pieces are split: 300 equal bytes give 127 + 127 + 46
    // (0x2E), and 200 different ones give 127 + 73 (0x80 + 73 = 0xC9). The result must be shorter
    // than the input: "AAAB" would take four bytes for four and is refused.
    const EncodeCase kCases[] = {
        {"runs around a literal stretch",
         Repeat('A', 10) + Text("BCDE") + Repeat('F', 10) + Text("GG"),
         Bytes{0x0A, 'A', 0x84, 'B', 'C', 'D', 'E', 0x0A, 'F', 0x82, 'G', 'G'}},
        {"a long run in records of 127", Repeat(5, 300) + Text("XYZ"),
         Bytes{0x7F, 5, 0x7F, 5, 0x2E, 5, 0x83, 'X', 'Y', 'Z'}},
        {"a long stretch in records of 127, then runs", Counting(0, 200) + Repeat(9, 300),
         Bytes{0xFF} + Counting(0, 127) + Bytes{0xC9} + Counting(127, 73) +
             Bytes{0x7F, 9, 0x7F, 9, 0x2E, 9}},
        {"three equal bytes are a run", Text("AAA"), Bytes{0x03, 'A'}},
        // A pair ends one stretch and starts the next, but never becomes a run.
        {"two equal bytes stay literal", Text("XYZZW") + Repeat('Q', 10),
         Bytes{0x82, 'X', 'Y', 0x83, 'Z', 'Z', 'W', 0x0A, 'Q'}},
        {"one byte", Text("A"), {}},
        {"two bytes", Text("AA"), {}},
        {"three different bytes", Text("ABC"), {}},
        {"no runs at all", Counting(0, 256), {}},
        {"as long as the input", Text("AAAB"), {}}, // 0x03 A 0x81 B
    };
    for (const EncodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Handle h = Block(c.input);
        Long n = RLLENCODE(&h, Long(c.input.size()));
        if (c.encoded.empty()) {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(Contents(h), c.input) << "the block stays as it was";
        } else {
            EXPECT_EQ(n, Long(c.encoded.size()));
            EXPECT_EQ(Contents(h), c.encoded);
            // The decoder gets no length and goes by the block's size, so this works only if the
            // encoder has cut the block down to its n bytes.
            EXPECT_EQ(RLLDECODE(&h), Long(c.input.size()));
            EXPECT_EQ(Contents(h), c.input);
        }
        DISPOSEHDL(h);
    }
    // Nothing to encode, or more than the block holds.
    Handle h = Block(Text("AAAA"));
    // The block holds four bytes, so 5 is just one too many. The last call has no handle pointer
    // at all.
    EXPECT_EQ(RLLENCODE(&h, 0), -1);
    EXPECT_EQ(RLLENCODE(&h, 5), -1);
    EXPECT_EQ(RLLENCODE(nullptr, 4), -1);
    DISPOSEHDL(h);
}

TEST(RunLength, RoundTripsEveryInputThatEncodes) {
    std::mt19937 random(7);
    Bytes mixed;
    while (mixed.size() < 100000) {
        // Two draws in three give a single byte and the third a run of 1 to 300, so stretches and
        // runs of all sizes mix, with enough long runs for the whole to shrink.
        UChar c = UChar(random());
        size_t n = random() % 3 ? 1 : 1 + random() % 300;
        mixed.insert(mixed.end(), n, c);
    }
    // The lengths lie around the record limit: 127 fills one record, 128 leaves a byte over, 254
    // fills two and 255 again leaves one. Three equal bytes are the shortest input that shrinks,
    // to two. Each input here must encode, or the ASSERT below stops the test.
    const Bytes kInputs[] = {
        Repeat(1, 3),
        Repeat(0, 1000),
        Repeat(0xFF, 127),
        Repeat(7, 128),
        Repeat(7, 254),
        Repeat(7, 255),
        Repeat(7, 70000),
        Counting(0, 100) + Repeat(1, 20) + Counting(50, 130),
        mixed,
    };
    for (const Bytes& input : kInputs) {
        SCOPED_TRACE(input.size());
        Handle h = Block(input);
        Long n = RLLENCODE(&h, Long(input.size()));
        ASSERT_GT(n, 0);
        EXPECT_LT(n, Long(input.size()));
        EXPECT_EQ(RLLDECODE(&h), Long(input.size()));
        EXPECT_EQ(Contents(h), input);
        DISPOSEHDL(h);
    }
}

TEST(RunLength, EncodesAsThePlainEncoderOnRandomRunsAtEveryAlignment) {
    std::mt19937 random(13);
    for (int trial = 0; trial < 400; trial++) {
        // Runs and pairs of every length from every offset, over a small or a full alphabet.
        Bytes input;
        // The first 300 trials take each length from 1 to 300 once; the other hundred take 5000 to
        // 9999 bytes.
        const size_t want = trial < 300 ? size_t(trial) + 1 : 5000 + random() % 5000;
        // With only three values, neighbouring pieces are often equal and join into longer runs;
        // with 256 they seldom do.
        const unsigned alphabet = trial % 3 ? 256 : 3;
        while (input.size() < want)
            input.insert(input.end(), random() % 4 ? 1 + random() % 3 : 1 + random() % 200,
                         UChar(random() % alphabet));
        // The last piece usually goes past the wanted length, so the input is cut back and may end
        // in the middle of a run.
        input.resize(want);
        SCOPED_TRACE(input.size());
        const Bytes plain = PlainRllEncode(input.data(), input.size());
        Handle h = Block(input);
        Long n = RLLENCODE(&h, Long(input.size()));
        // The plain encoder always gives its stream, however long, while RLLENCODE must refuse one
        // that is not strictly shorter than the input and leave the block untouched.
        if (plain.size() < input.size()) {
            EXPECT_EQ(n, Long(plain.size()));
            EXPECT_EQ(Contents(h), plain);
        } else {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(Contents(h), input);
        }
        DISPOSEHDL(h);
    }
}

// What the decoder must make of a stream, even one cut off inside a record: it keeps what is there
// and reports no error.
struct DecodeCase {
    const char* name;
    Bytes stream;
    Bytes decoded;
};

TEST(RunLength, DecodesOddAndDamagedStreamsWithinTheirBlock) {
    Bytes big;
    for (int i = 0; i < 10; i++)
        big = big + Bytes{0x7F, UChar('a' + i)};
    Bytes expectBig;
    for (int i = 0; i < 10; i++)
        expectBig = expectBig + Repeat(UChar('a' + i), 127);
    // In 0x85 'A' 'B' the stretch promises five bytes and two are left, so two come out. A run
    // whose byte is missing gives nothing. An empty result returns 0 and leaves an empty block.
    const DecodeCase kCases[] = {
        {"more than twice its size", big, expectBig},
        {"a stretch cut short by the end", Bytes{0x85, 'A', 'B'}, Text("AB")},
        {"a run without its byte", Bytes{0x02, 'A', 0x05}, Text("AA")},
        {"0x80 is an empty stretch", Bytes{0x80, 0x82, 'x', 'y'}, Text("xy")},
        {"0x00 is a run of nothing", Bytes{0x00, 'Z', 0x03, 'q'}, Text("qqq")},
        {"one byte only", Bytes{0x7F}, Bytes{}},
        {"empty", Bytes{}, Bytes{}},
    };
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Handle h = Block(c.stream);
        EXPECT_EQ(RLLDECODE(&h), Long(c.decoded.size()));
        EXPECT_EQ(Contents(h), c.decoded);
        EXPECT_EQ(BLOCKSIZE(h), Long(c.decoded.size()));
        DISPOSEHDL(h);
    }
}

// Streams long enough to be walked by several chains from guessed starts, damaged or not.
struct LongStream {
    const char* name;
    Bytes stream;
};

// The generator is seeded anew in here, so a second call gives the same streams again.
std::vector<LongStream> LongStreams() {
    std::mt19937 random(5);
    std::vector<LongStream> out;
    // Well-formed records of every length, the empty ones included.
    Bytes records;
    while (records.size() < 40000) {
        unsigned c = random() % 256;
        records.push_back(UChar(c));
        // The bytes that follow the control byte: one for a run, even for the empty run 0x00, and
        // c - 0x80 for a stretch, so three after 0x83 and none after 0x80.
        size_t k = c < 0x80 ? 1 : c - 0x80;
        for (size_t i = 0; i < k; i++)
            records.push_back(UChar(random()));
    }
    // Must stay the first entry: the test below takes it by index for its short streams and needs
    // at least 9000 bytes of it.
    out.push_back({"records of every length", records});
    // What the encoder makes of runs among single bytes: records of 20 bytes on average, and of
    // 4 (streams of long and of short records are written differently).
    for (unsigned longest : {60, 6}) {
        Bytes mixed;
        while (mixed.size() < 100000) {
            UChar c = UChar(random());
            // Seven draws in eight give a single byte, the eighth a run of 3 to 62 bytes or, the
            // second time, of 3 to 8. Runs start at three because the encoder leaves pairs
            // literal.
            mixed.insert(mixed.end(), random() % 8 ? 1 : 3 + random() % longest, c);
        }
        Handle h = Block(mixed);
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function returns
        // the streams.
        EXPECT_GT(RLLENCODE(&h, Long(mixed.size())), 0);
        out.push_back({"encoded runs and stretches", Contents(h)});
        DISPOSEHDL(h);
    }
    Bytes noise(30011);
    for (UChar& b : noise)
        b = UChar(random());
    out.push_back({"noise", noise});
    // Every record two bytes: a chain started one byte off reads the other records and never
    // meets the true one, at either parity of the parts' starts.
    for (size_t n : {20000, 20001, 20002, 20003, 20004, 20005, 20006, 20007}) {
        // Read rightly, 0x02 'x' gives two x's. Read one byte late, 'x' (0x78) becomes a run of
        // 120 bytes of 0x02, and so on to the end. The odd sizes end in a control byte without its
        // data byte.
        Bytes pairs;
        for (size_t i = 0; i < n; i++)
            pairs.push_back(i % 2 ? 'x' : 0x02);
        out.push_back({"two-byte records that a wrong guess never meets", pairs});
    }
    // This stream and the next decode to nothing at all, however long they are.
    out.push_back({"empty runs", Bytes(20000, 0x00)});
    out.push_back({"empty stretches", Bytes(20000, 0x80)});
    out.push_back({"longest runs", Bytes(20000, 0x7F)});
    // A record takes 128 bytes here, so 20000 bytes hold 156 whole ones and a last stretch with
    // only 31 of its 127 bytes.
    out.push_back({"longest stretches", Bytes(20000, 0xFF)});
    return out;
}

TEST(RunLength, EveryWidthAgreesWithThePlainDecoderOnLongAndDamagedStreams) {
    std::vector<int> widths;
    for (int width : {16, 32}) {
        Handle probe = Block(Bytes{0x03, 'a'});
        // A negative result means the width cannot be used here; it is left out of the comparison
        // and does not fail the test.
        if (RllDecodeWidth(&probe, width) >= 0) widths.push_back(width);
        DISPOSEHDL(probe);
    }
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths[0], 16) << "the portable width is always there";
    std::mt19937 random(9);
    for (const LongStream& s : LongStreams()) {
        SCOPED_TRACE(s.name);
        // Whole, cut short at a few places (a record passing the end), and with bytes flipped.
        std::vector<Bytes> variants = {s.stream};
        // The longest record is 128 bytes with its control byte, so the cuts of 127 and 129 fall
        // just short of it and just past it.
        for (size_t cut : {size_t(1), size_t(2), size_t(127), size_t(129), size_t(3001)})
            if (cut < s.stream.size())
                variants.push_back(Bytes(s.stream.begin(), s.stream.end() - long(cut)));
        Bytes flipped = s.stream;
        // The mask is 1 to 255 and never 0, so each flip really changes its byte. A changed
        // control byte shifts where all later records start.
        for (int i = 0; i < 20; i++)
            flipped[random() % flipped.size()] ^= UChar(1 + random() % 255);
        variants.push_back(flipped);
        for (const Bytes& v : variants) {
            SCOPED_TRACE(v.size());
            const Bytes want = PlainRllDecode(v.data(), v.size());
            for (int width : widths) {
                SCOPED_TRACE(width);
                Handle h = Block(v);
                EXPECT_EQ(RllDecodeWidth(&h, width), Long(want.size()));
                EXPECT_EQ(Contents(h), want);
                DISPOSEHDL(h);
            }
            // The ordinary entry point is given no width and must agree with the plain decoder as
            // well.
            Handle h = Block(v);
            EXPECT_EQ(RLLDECODE(&h), Long(want.size()));
            EXPECT_EQ(Contents(h), want);
            DISPOSEHDL(h);
        }
    }
    // Every short length: the whole stream is one part, or all of it is near the block's end.
    const Bytes records = LongStreams()[0].stream;
    // Each length up to 300, then steps of 97. The cuts fall anywhere in a record. ASSERT stops at
    // the first length that differs, so one fault does not repeat for hundreds of lengths.
    for (size_t n = 0; n < 9000; n += n < 300 ? 1 : 97) {
        Bytes v(records.begin(), records.begin() + long(n));
        const Bytes want = PlainRllDecode(v.data(), v.size());
        for (int width : widths) {
            Handle h = Block(v);
            ASSERT_EQ(RllDecodeWidth(&h, width), Long(want.size())) << n << " bytes, " << width;
            ASSERT_EQ(Contents(h), want) << n << " bytes, " << width;
            DISPOSEHDL(h);
        }
    }
    Handle h = Block(Bytes{0x03, 'a'});
    EXPECT_EQ(RllDecodeWidth(&h, 8), -1);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(Contents(h), (Bytes{0x03, 'a'})) << "an unknown width leaves the block alone";
    DISPOSEHDL(h);
}

TEST(RunLength, DecodingWithoutRoomForTheResultGivesZeroAndLeavesTheBlock) {
    // The 200 bytes of stream stand for 100 runs of 127, that is 12700 bytes, far more than the
    // 1000 that the limit below leaves free.
    Bytes stream;
    for (int i = 0; i < 100; i++)
        stream = stream + Bytes{0x7F, UChar(i)};
    Handle h = Block(stream);
    testing::internal::CaptureStderr(); // the allocator's report of the failure
    platform::SetMemoryLimit(platform::MemoryInUse() + 1000);
    Long n = RLLDECODE(&h);
    // Lifted before the checks, so that neither they nor later tests run short of memory.
    platform::SetMemoryLimit(platform::kNoMemoryLimit);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(n, 0);
    // A result of 0 is also what an empty stream gives; the untouched block is what shows the
    // failure.
    EXPECT_EQ(Contents(h), stream);
    DISPOSEHDL(h);
}

TEST(Compression, DecompressRestoresExactlyWhatCompressWasGiven) {
    std::mt19937 random(11);
    Bytes noise(70000);
    for (UChar& b : noise)
        b = UChar(random());
    Bytes text;
    const Bytes phrase = Text("the quick brown fox jumps over the lazy dog ");
    while (text.size() < 1 << 20)
        text.insert(text.end(), phrase.begin(), phrase.end());
    const Bytes kInputs[] = {Text("A"), Repeat(0, 100000), noise, text,
                             Counting(0, 200) + Repeat(9, 300)};
    for (const Bytes& input : kInputs) {
        SCOPED_TRACE(input.size());
        Handle h = Block(input);
        int n = COMPRESS(&h, unsigned(input.size()));
        // Only a positive size is asked for, not a smaller one: random noise does not shrink, and
        // unlike RLLENCODE this codec does not refuse such input.
        ASSERT_GT(n, 0);
        EXPECT_EQ(BLOCKSIZE(h), n);
        EXPECT_EQ(DECOMPRESS(&h, unsigned(n)), int(input.size()));
        EXPECT_EQ(Contents(h), input);
        DISPOSEHDL(h);
    }
    // Nothing restores to an empty block, which reads as a failure and leaves the block alone.
    Handle h = Block(Text("xyz"));
    // A count of 0 is accepted here and gives a non-empty packed block, where RLLENCODE returns
    // -1.
    int n = COMPRESS(&h, 0);
    ASSERT_GT(n, 0);
    Bytes packed = Contents(h);
    EXPECT_EQ(DECOMPRESS(&h, unsigned(n)), 0);
    EXPECT_EQ(Contents(h), packed);
    DISPOSEHDL(h);
}

TEST(Compression, DataThatIsNotCompressedOrIsDamagedGivesZeroAndStaysAsItWas) {
    Handle h = Block(Text("hello hello hello hello hello hello"));
    int n = COMPRESS(&h, 35);
    ASSERT_GT(n, 0);
    Bytes good = Contents(h);
    Bytes flipped = good;
    flipped[flipped.size() / 2] ^= 0x55;
    Bytes trailing = good + Text("junk");
    // The bad inputs: never packed, one byte changed in the middle, extra bytes after the end, the
    // last three bytes missing, and a single byte. Extra bytes count as damage, so the size passed
    // in must be exactly that of the packed data.
    const Bytes kBad[] = {Text("plain text, never compressed"), flipped, trailing,
                          Bytes(good.begin(), good.end() - 3), Bytes{0x78}};
    for (const Bytes& bad : kBad) {
        Handle b = Block(bad);
        EXPECT_EQ(DECOMPRESS(&b, unsigned(bad.size())), 0);
        EXPECT_EQ(Contents(b), bad);
        DISPOSEHDL(b);
    }
    // More than the block holds, and no block at all.
    EXPECT_EQ(DECOMPRESS(&h, unsigned(n + 1)), 0);
    EXPECT_EQ(COMPRESS(&h, unsigned(n + 1)), 0);
    // Here the pointer is valid and the handle it points to is null, unlike the RLLENCODE test,
    // which passes a null pointer.
    Handle none = 0;
    EXPECT_EQ(COMPRESS(&none, 0), 0);
    DISPOSEHDL(h);
}

} // namespace

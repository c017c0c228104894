// The block codecs of the tools: the run-length codec and block compression on zlib.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "zomra/blockcodec.h"
#include "zomra/mem.h"
#include "zomra/tools.h"
#include "zomra/zomraerr.h"

namespace {

// Writes the encoded stream, failing as soon as it is as long as the input would be.
class Writer {
  public:
    Writer(UChar* out, Long limit) : out_(out), limit_(limit) {}
    bool Put(UChar c) {
        if (count_ >= limit_ - 1) {
            count_ = limit_;
            return false;
        }
        out_[count_++] = c;
        return true;
    }
    bool Put(const UChar* p, Long n) {
        if (count_ + n >= limit_) {
            count_ = limit_;
            return false;
        }
        memcpy(out_ + count_, p, size_t(n));
        count_ += n;
        return true;
    }
    Long Count() const { return count_; }

  private:
    UChar* out_;
    Long limit_;
    Long count_ = 0;
};

inline uint64_t Load8(const UChar* p) {
    uint64_t x;
    memcpy(&x, p, 8);
    return x;
}

// The first position from q on whose byte is not c, or inLen. Eight bytes at a time: the lowest
// differing byte of a little-endian word is the first.
Long RunEnd(const UChar* b, Long q, Long inLen, UChar c) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint64_t all = 0x0101010101010101u * c;
    for (; q + 8 <= inLen; q += 8)
        if (uint64_t x = Load8(b + q) ^ all) return q + Long(__builtin_ctzll(x) / 8);
#endif
    while (q < inLen && b[q] == c)
        ++q;
    return q;
}

// The first position from q on where a byte equals the next one, or inLen - 1 when there is
// none. Eight pairs at a time: a zero byte of the word of differences marks a pair, and the
// lowest zero byte is found exactly.
Long PairStart(const UChar* b, Long q, Long inLen) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; q + 9 <= inLen; q += 8) {
        const uint64_t x = Load8(b + q) ^ Load8(b + q + 1);
        if (uint64_t zero = (x - 0x0101010101010101u) & ~x & 0x8080808080808080u)
            return q + Long(__builtin_ctzll(zero) / 8);
    }
#endif
    while (q < inLen - 1 && b[q + 1] != b[q])
        ++q;
    return q;
}

bool Encode(const UChar* b, Long inLen, Writer& w) {
    Long r = 0, q = 1;
    while (r < inLen) {
        q = RunEnd(b, q, inLen, b[r]);
        Long run = q - r;
        if (run >= 3) {
            while (run > 0) {
                Long n = run > 127 ? 127 : run;
                if (!w.Put(UChar(n)) || !w.Put(b[r])) return false;
                run -= n;
            }
            r = q;
        }
        // Runs of one or two bytes left over stay in the literal stretch.
        if (q < inLen - 1) q = PairStart(b, q, inLen);
        if (q == inLen - 1) q = inLen;
        while (r < q) {
            Long n = q - r > 127 ? 127 : q - r;
            if (!w.Put(UChar(0x80 + n)) || !w.Put(b + r, n)) return false;
            r += n;
        }
    }
    return true;
}

// A record's bytes are read and written in whole pieces of 16 or 32 bytes: 128 bytes at most, so
// that a record starting that far before the block's end can be read without a check.
constexpr Long kPieces = 128;

inline Long Step(UChar c) {
    return c < 0x80 ? 2 : Long(c) - 0x7F;
}

// Where the records start, found by several chains walked at once from guessed starts, so that
// the processor overlaps their loads instead of waiting for one byte after the other. A wrong
// guess falls onto the true chain within a few records (a record start is where both agree).
class Plan {
  public:
    static constexpr int kChains = 4;
    // Records skipped by a wrong guess before it joins, taken from the true chain.
    static constexpr int kMaxSkipped = 256;
    static constexpr int kRound = 16;

    struct Part {
        uint32_t skipped[kMaxSkipped];
        int nSkipped = 0;
        const uint32_t* starts = nullptr; // after the skipped ones
        size_t count = 0;
    };

    // Room for the starts of the records before `limit`, whichever way they are walked.
    static size_t Room(Long limit) { return size_t(limit) + kChains * (1 + kRound); }

    // Plans every record that starts before `limit`, its starts kept in `scratch` (Room(limit));
    // `end` receives the true chain's first start at or after it and the result's length so far
    // is returned.
    int64_t Make(const UChar* in, Long limit, uint32_t* scratch, Long* end) {
        nParts_ = limit >= kChains * kRound * kPieces ? kChains : 1;
        int64_t length = 0;
        if (nParts_ > 1) {
            if (Walk(kChains, in, limit, scratch, end, &length)) return length;
            nParts_ = 1; // a guess never joined: one chain from the start is always right
        }
        Walk(1, in, limit, scratch, end, &length);
        return length;
    }
    int Parts() const { return nParts_; }
    size_t Records() const {
        size_t records = 0;
        for (int j = 0; j < nParts_; j++)
            records += size_t(parts_[j].nSkipped) + parts_[j].count;
        return records;
    }
    const Part& operator[](int j) const { return parts_[j]; }

  private:
    // One chain: the record start it has reached, where it stops, where its next start goes and
    // the length of its records so far.
    struct Chain {
        ptrdiff_t at, stop;
        uint32_t *first, *next;
        int64_t length;
    };

    // One record further. The step is formed without a branch on the record's kind, which data
    // cannot predict, and in few operations, since it is what the chain waits for.
    static inline void Stride(Chain& c, const UChar* in) {
        const ptrdiff_t at = c.at;
        const ptrdiff_t b = static_cast<signed char>(in[at]);
        *c.next++ = uint32_t(at);
        c.length += b & 0x7F;
        c.at = at + 2 + ((b + 127) & (b >> 63)); // a stretch: b is its control byte - 256
    }

    // The same near the stop: a chain that has reached it stays put and rewrites the slot after
    // its last start.
    static inline ptrdiff_t Advance(Chain& c, const UChar* in) {
        const ptrdiff_t at = c.at;
        const ptrdiff_t live = at < c.stop;
        const ptrdiff_t b = static_cast<signed char>(in[at]);
        *c.next = uint32_t(at);
        c.next += live;
        const ptrdiff_t step = 2 + ((b + 127) & (b >> 63));
        c.at = live ? at + step : at;
        c.length += live ? (b & 0x7F) : 0;
        return live;
    }

    // Takes back the starts a chain wrote at or past its stop in a round.
    static void Retreat(Chain& c, const UChar* in) {
        while (c.next > c.first && ptrdiff_t(c.next[-1]) >= c.stop) {
            c.at = *--c.next;
            c.length -= in[c.at] & 0x7F;
        }
    }

    bool Walk(int parts, const UChar* in, Long limit, uint32_t* scratch, Long* end,
              int64_t* length) {
        // Each chain has room for a record at every byte of its part (empty stretches are one
        // byte long) and for a round past its stop.
        Chain ch[kChains];
        for (int j = 0; j < parts; j++) {
            ch[j].at = Long(int64_t(limit) * j / parts);
            ch[j].stop = Long(int64_t(limit) * (j + 1) / parts);
            ch[j].first = ch[j].next = scratch;
            scratch += size_t(ch[j].stop - ch[j].at) + 1 + kRound;
            ch[j].length = 0;
        }
        // Rounds of kRound records unchecked, while every chain is short of its stop: a chain
        // that passes it meanwhile stays inside the block (every part is longer than a round
        // can go, and the last chain starts a round only that far from the end).
        constexpr ptrdiff_t kReach = kRound * kPieces;
        if (parts == kChains) {
            Chain c0 = ch[0], c1 = ch[1], c2 = ch[2], c3 = ch[3];
            while (c0.at < c0.stop && c1.at < c1.stop && c2.at < c2.stop &&
                   c3.at + kReach <= c3.stop) {
                for (int r = 0; r < kRound; r++) {
                    Stride(c0, in);
                    Stride(c1, in);
                    Stride(c2, in);
                    Stride(c3, in);
                }
            }
            Retreat(c0, in), Retreat(c1, in), Retreat(c2, in), Retreat(c3, in);
            while (Advance(c0, in) | Advance(c1, in) | Advance(c2, in) | Advance(c3, in)) {
            }
            ch[0] = c0, ch[1] = c1, ch[2] = c2, ch[3] = c3;
        } else {
            Chain c0 = ch[0];
            while (c0.at + kReach <= c0.stop)
                for (int r = 0; r < kRound; r++)
                    Stride(c0, in);
            while (Advance(c0, in)) {
            }
            ch[0] = c0;
        }
        int64_t total = 0;
        for (int j = 0; j < parts; j++) {
            Chain& c = ch[j];
            const uint32_t* starts = c.first;
            const size_t count = size_t(c.next - starts);
            Part& p = parts_[j];
            p.nSkipped = 0;
            size_t i = 0;
            if (j > 0) {
                // Follow the true chain from the previous part's end until it meets this one.
                ptrdiff_t t = ch[j - 1].at;
                for (;;) {
                    if (i == count) return false;
                    ptrdiff_t s = starts[i];
                    if (s == t) break;
                    if (s < t) {
                        c.length -= in[s] & 0x7F;
                        ++i;
                    } else {
                        if (p.nSkipped == kMaxSkipped) return false;
                        p.skipped[p.nSkipped++] = uint32_t(t);
                        c.length += in[t] & 0x7F;
                        t += Step(in[t]);
                    }
                }
            }
            p.starts = starts + i;
            p.count = count - i;
            total += c.length;
        }
        *end = Long(ch[parts - 1].at);
        *length = total;
        return true;
    }

    Part parts_[kChains];
    int nParts_ = 1;
};

// The length of a stretch, which the block's end may cut short.
inline Long StretchLength(const UChar* in, Long n, Long at) {
    Long k = Long(in[at]) - 0x80;
    return k < n - at - 1 ? k : n - at - 1;
}

// The records from `at` to the block's end, where they need not be whole.
int64_t TailLength(const UChar* in, Long n, Long at) {
    int64_t length = 0;
    while (n - at >= 2) {
        Long k = in[at] < 0x80 ? in[at] : StretchLength(in, n, at);
        length += k;
        at += in[at] < 0x80 ? 2 : 1 + k;
    }
    return length;
}

// One record, exactly.
inline Long WriteExactly(const UChar* in, Long n, Long at, UChar* out) {
    if (in[at] < 0x80) {
        memset(out, in[at + 1], in[at]);
        return in[at];
    }
    Long k = StretchLength(in, n, at);
    memcpy(out, in + at + 1, size_t(k));
    return k;
}

// The records of a part, written in whole pieces of W bytes, kPer at a time, while the output has
// room for the surplus (the records after a record overwrite what it wrote too much), then
// exactly. Both kinds are formed and one is kept, since the data cannot predict the next kind.
template <int W, int kPer>
inline __attribute__((always_inline)) Long WriteRecords(const UChar* in, Long n,
                                                        const uint32_t* starts, size_t count,
                                                        UChar* out, Long off, Long length) {
    typedef UChar V __attribute__((vector_size(W)));
    typedef signed char S __attribute__((vector_size(W)));
    const uint32_t* const end = starts + count;
    UChar* o = out + off;
    UChar* const roomy = out + length - kPieces; // the last place with room for the surplus
    for (; starts < end && o <= roomy; ++starts) {
        const UChar* p = in + *starts;
        const ptrdiff_t k = p[0] & 0x7F;
        const V fill = V{} + p[1];
        const S stretch = S{} > S{} + static_cast<signed char>(p[0]);
        ptrdiff_t i = 0;
        do {
            for (int j = 0; j < kPer; j++, i += W) {
                V bytes;
                memcpy(&bytes, p + 1 + i, W);
                V v = stretch ? bytes : fill;
                memcpy(o + i, &v, W);
            }
        } while (i < k);
        o += k;
    }
    off = Long(o - out);
    for (; starts < end; ++starts)
        off += WriteExactly(in, n, Long(*starts), out + off);
    return off;
}

typedef Long (*RecordWriter)(const UChar*, Long, const uint32_t*, size_t, UChar*, Long, Long);

// Each width in two forms: one for streams of short records, one writing 64 bytes at once for
// streams whose records are longer, where a branch on "one more piece?" would be mispredicted
// about every other record. Wider pieces measured no faster: 64-byte stores cost twice as much
// as 32-byte ones.
struct Writers {
    RecordWriter shortRecords, longRecords;
    // Records of this many bytes on average make a stream of long records.
    static constexpr int64_t kLong = 12;
};

Long WriteRecords16x2(const UChar* in, Long n, const uint32_t* s, size_t count, UChar* out,
                      Long off, Long length) {
    return WriteRecords<16, 2>(in, n, s, count, out, off, length);
}
Long WriteRecords16x4(const UChar* in, Long n, const uint32_t* s, size_t count, UChar* out,
                      Long off, Long length) {
    return WriteRecords<16, 4>(in, n, s, count, out, off, length);
}
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) Long WriteRecords32x1(const UChar* in, Long n, const uint32_t* s,
                                                      size_t count, UChar* out, Long off,
                                                      Long length) {
    return WriteRecords<32, 1>(in, n, s, count, out, off, length);
}
__attribute__((target("avx2"))) Long WriteRecords32x2(const UChar* in, Long n, const uint32_t* s,
                                                      size_t count, UChar* out, Long off,
                                                      Long length) {
    return WriteRecords<32, 2>(in, n, s, count, out, off, length);
}
#endif

// 0: the widest the processor has.
Writers ChooseWriters(int width) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if ((width == 0 || width == 32) && __builtin_cpu_supports("avx2"))
        return {WriteRecords32x1, WriteRecords32x2};
#endif
    if (width == 0 || width == 16) return {WriteRecords16x2, WriteRecords16x4};
    return {nullptr, nullptr};
}

// Memory for the record starts, kept on the thread between calls unless a very large block
// needed it.
class Scratch {
  public:
    ~Scratch() { free(p_); }
    uint32_t* Get(size_t n) {
        if (n > n_) {
            free(p_);
            p_ = static_cast<uint32_t*>(malloc(n * sizeof(uint32_t)));
            n_ = p_ ? n : 0;
        }
        return p_;
    }
    void Trim() {
        if (n_ > kKept) {
            free(p_);
            p_ = nullptr;
            n_ = 0;
        }
    }

  private:
    static constexpr size_t kKept = 1u << 20;
    uint32_t* p_ = nullptr;
    size_t n_ = 0;
};

Long Decode(Handle* phData, const Writers& writers) {
    if (!phData || !*phData) return 0;
    const Long n = BLOCKSIZE(*phData);
    const UChar* in = static_cast<const UChar*>(HDLLOCK(*phData));
    // The record starts are kept from the measuring pass for the writing pass.
    static thread_local Scratch scratch;
    Plan plan;
    Long tail = 0;
    int64_t length = 0;
    uint32_t* starts = n > kPieces ? scratch.Get(Plan::Room(n - kPieces)) : nullptr;
    if (starts) length = plan.Make(in, n - kPieces, starts, &tail);
    length += TailLength(in, n, tail);
    Handle h = (starts || n <= kPieces) && length <= 0x7FFFFFFF ? ALLOCATEHANDLE(Long(length)) : 0;
    if (!h) {
        HDLUNLOCK(*phData);
        GUI.Log("RLLDecode could not allocate decompression buffer");
        return 0;
    }
    UChar* out = static_cast<UChar*>(HDLLOCK(h));
    const RecordWriter write = length >= Writers::kLong * int64_t(plan.Records())
                                   ? writers.longRecords
                                   : writers.shortRecords;
    Long off = 0;
    for (int j = 0; j < plan.Parts(); j++) {
        const Plan::Part& p = plan[j];
        off = write(in, n, p.skipped, size_t(p.nSkipped), out, off, Long(length));
        off = write(in, n, p.starts, p.count, out, off, Long(length));
    }
    for (Long at = tail; n - at >= 2; at += in[at] < 0x80 ? 2 : 1 + StretchLength(in, n, at))
        off += WriteExactly(in, n, at, out + off);
    scratch.Trim();
    HDLUNLOCK(h);
    HDLUNLOCK(*phData);
    DISPOSEHDL(*phData);
    *phData = h;
    return Long(length);
}

// Copies `bytes` into a new block of exactly that size, which replaces *ph.
bool Replace(Handle* ph, const UChar* bytes, Long n) {
    Handle h = ALLOCATEHANDLE(n);
    if (!h) return false;
    memcpy(HDLLOCK(h), bytes, size_t(n));
    HDLUNLOCK(h);
    DISPOSEHDL(*ph);
    *ph = h;
    return true;
}

} // namespace

Long RLLENCODE(Handle* phData, Long inLen) {
    if (!phData || !*phData || inLen <= 0 || inLen > BLOCKSIZE(*phData)) return -1;
    Handle work = ALLOCATEHANDLE(inLen + inLen / 128 + 5);
    if (!work) return -1;
    const UChar* in = static_cast<const UChar*>(HDLLOCK(*phData));
    UChar* out = static_cast<UChar*>(HDLLOCK(work));
    Writer w(out, inLen);
    bool shorter = Encode(in, inLen, w);
    HDLUNLOCK(*phData);
    Long n = w.Count();
    if (shorter && !Replace(phData, out, n)) shorter = false;
    HDLUNLOCK(work);
    DISPOSEHDL(work);
    return shorter ? n : -1;
}

Long RLLDECODE(Handle* phData) {
    static const Writers widest = ChooseWriters(0);
    return Decode(phData, widest);
}

Long RllDecodeWidth(Handle* phData, int width) {
    const Writers writers = ChooseWriters(width);
    return writers.shortRecords ? Decode(phData, writers) : -1;
}

int COMPRESS(Handle* mem, unsigned size) {
    if (!mem || !*mem || Long(size) > BLOCKSIZE(*mem)) return 0;
    const Bytef* in = static_cast<const Bytef*>(HDLLOCK(*mem));
    if (!in) return 0;
    uLongf n = compressBound(size);
    std::vector<Bytef> out(n);
    int z = compress2(out.data(), &n, in, size, Z_DEFAULT_COMPRESSION);
    HDLUNLOCK(*mem);
    if (z != Z_OK) {
        GUI.Log("Compress Failed");
        return 0;
    }
    if (n == 0 || !Replace(mem, out.data(), Long(n))) return 0;
    return int(n);
}

int DECOMPRESS(Handle* mem, unsigned size) {
    if (!mem || !*mem || Long(size) > BLOCKSIZE(*mem)) return 0;
    const Bytef* in = static_cast<const Bytef*>(HDLLOCK(*mem));
    if (!in) return 0;
    z_stream z{};
    std::vector<Bytef> out;
    int rc = inflateInit(&z);
    if (rc == Z_OK) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = size;
        do {
            size_t had = out.size();
            out.resize(had + (had < 4096 ? 4096 : had));
            z.next_out = out.data() + had;
            z.avail_out = uInt(out.size() - had);
            rc = inflate(&z, Z_NO_FLUSH);
            out.resize(out.size() - z.avail_out);
        } while (rc == Z_OK && out.size() < 0x7FFFFFFF);
        inflateEnd(&z);
    }
    HDLUNLOCK(*mem);
    // Only a whole stream, and nothing after it, is what COMPRESS made.
    if (rc != Z_STREAM_END || z.avail_in != 0) {
        GUI.Log("Decompress Failed");
        return 0;
    }
    if (out.empty() || !Replace(mem, out.data(), Long(out.size()))) return 0;
    return int(out.size());
}

// The block codecs of the tools: the run-length codec and block compression on zlib.
#include <cstring>
#include <vector>
#include <zlib.h>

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

bool Encode(const UChar* b, Long inLen, Writer& w) {
    Long r = 0, q = 1;
    while (r < inLen) {
        while (q < inLen && b[q] == b[r])
            ++q;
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
        while (q < inLen - 1 && b[q + 1] != b[q])
            ++q;
        if (q == inLen - 1) q = inLen;
        while (r < q) {
            Long n = q - r > 127 ? 127 : q - r;
            if (!w.Put(UChar(0x80 + n)) || !w.Put(b + r, n)) return false;
            r += n;
        }
    }
    return true;
}

// The length a stream decodes to: every record as far as the block's end lets it go, a single
// byte left over ignored.
Long DecodedLength(const UChar* in, Long n) {
    Long at = 0, length = 0;
    // Written without a branch on the record's kind, which data cannot predict.
    while (n - at >= 2) {
        Long c = in[at++];
        Long stretch = c - 0x80 < n - at ? c - 0x80 : n - at;
        bool run = c < 0x80;
        length += run ? c : stretch;
        at += run ? 1 : stretch;
    }
    return length;
}

// Most records are short: away from both blocks' ends they are copied as 16 bytes of which the
// surplus is overwritten by the records after them, which saves a variable-length call each.
void Decode(const UChar* in, Long n, UChar* out, Long length) {
    const UChar* const outEnd = out + length;
    Long at = 0;
    while (n - at >= 2) {
        UChar c = in[at++];
        bool room = outEnd - out >= 16;
        if (c < 0x80) {
            if (c <= 16 && room)
                memset(out, in[at], 16);
            else
                memset(out, in[at], c);
            ++at;
            out += c;
        } else {
            Long k = c - 0x80 < n - at ? c - 0x80 : n - at;
            if (k <= 16 && room && n - at >= 16)
                memcpy(out, in + at, 16);
            else
                memcpy(out, in + at, size_t(k));
            out += k;
            at += k;
        }
    }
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
    if (!phData || !*phData) return 0;
    const Long n = BLOCKSIZE(*phData);
    const UChar* in = static_cast<const UChar*>(HDLLOCK(*phData));
    // Measured first, the output is allocated once at its final size: no growing, no copies.
    const Long length = DecodedLength(in, n);
    Handle out = ALLOCATEHANDLE(length);
    if (!out) {
        HDLUNLOCK(*phData);
        GUI.Log("RLLDecode could not allocate decompression buffer");
        return 0;
    }
    Decode(in, n, static_cast<UChar*>(HDLLOCK(out)), length);
    HDLUNLOCK(out);
    HDLUNLOCK(*phData);
    DISPOSEHDL(*phData);
    *phData = out;
    return length;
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

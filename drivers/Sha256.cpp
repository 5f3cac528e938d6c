/*
 * Computes SHA-256 over data handed in piecemeal. The constructor picks one of two block
 * functions, which share a signature and the plain a-to-h state layout, so the rest of the class
 * need not know which one runs. Add passes on whole 64-byte blocks and holds back the remainder;
 * HexResult pads that remainder through Add and prints the state.
 */
#include "drivers/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

constexpr std::array<std::uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The 16-byte alignment is required by the aligned load in ShaInstructionBlocks, which would fault
// without it.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t RotateRight(std::uint32_t value, int bits)
{
    // bits must be 1 to 31: a shift by 0 on one side means a shift by 32 on the other, which is
    // undefined.
    return (value >> bits) | (value << (32 - bits));
}

std::uint32_t BigEndianWord(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Folds count whole 64-byte blocks into state, one after another; each block starts from the state
// the one before it left.
void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count)
{
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t)
            w[t] = BigEndianWord(blocks + 4 * t);
        // Stretches the block's 16 words to 64. Each new word needs only earlier ones, the nearest
        // being w[t - 2], so ascending order is enough.
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
            const std::uint32_t choice = (e & f) ^ (~e & g);
            const std::uint32_t first = h + sum1 + choice + kRoundConstants[t] + w[t];
            const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
            const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            // The order matters: each variable takes its neighbour's value before that neighbour
            // is overwritten, and e must use d before d takes c.
            h = g;
            g = f;
            f = e;
            e = d + first;
            d = c;
            c = b;
            b = a;
            a = first + sum0 + majority;
        }
        state[0] += a, state[1] += b, state[2] += c, state[3] += d;
        state[4] += e, state[5] += f, state[6] += g, state[7] += h;
    }
}

#if defined(__x86_64__)

// The rounds four at a time with the SHA instructions. They keep the state as the word pairs ABEF
// and CDGH, and extend the message schedule four words at a time.
__attribute__((target("sha,sse4.1"))) void ShaInstructionBlocks(std::uint32_t* state, const std::uint8_t* blocks,
                                                                  std::size_t count)
{
    // Reverses the bytes within each 32-bit word, since the message words are big-endian and the
    // processor is little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The variable names list words from the highest lane to the lowest. Loading a, b, c, d puts a
    // lowest; swapping within pairs gives cdab, and reversing the other half gives efgh, from
    // which the two pairs are joined.
    const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i schedule[4];
        for (int i = 0; i < 4; ++i)
            schedule[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)),
                                           byteSwap);
        // Sixteen groups of four rounds. The schedule is a ring of four vectors: groups 0 to 3 use
        // the block's own words, and later groups overwrite the oldest vector, which holds the
        // words 16 places back.
        for (int group = 0; group < 16; ++group) {
            __m128i& words = schedule[group % 4];
            if (group >= 4) {
                const __m128i& previous = schedule[(group + 3) % 4];
                const __m128i& beforePrevious = schedule[(group + 2) % 4];
                words = _mm_sha256msg1_epu32(words, schedule[(group + 1) % 4]);
                // The shifted pair supplies the words 7 places back. In group 5, which makes words
                // 20 to 23, it joins words 13 to 15 with word 16.
                words = _mm_add_epi32(words, _mm_alignr_epi8(previous, beforePrevious, 4));
                // Must come last: it adds the part taken from the words 2 places back, two of
                // which are made within this same step.
                words = _mm_sha256msg2_epu32(words, previous);
            }
            __m128i input = _mm_add_epi32(
                words, _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * group)));
            // Each instruction does two rounds with the two low words of input and returns the new
            // ABEF; the old ABEF then serves as CDGH. The variables thus swap roles here and are
            // back in their own after the second call, for which the shuffle brings down the high
            // words.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            input = _mm_shuffle_epi32(input, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Undoes the opening shuffles, so that state is again a to h in memory order, as HexResult and
    // the portable code expect.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#endif

} // namespace

bool Sha256::HasShaInstructions()
{
#if defined(__x86_64__)
    // Asked once per process. SSSE3 is checked as well because the byte shuffle and alignr belong
    // to it; running the block function without one of these sets would raise an illegal
    // instruction.
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSE4_1) || !(ecx & bit_SSSE3))
            return false;
        return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
    }();
    return has;
#else
    return false;
#endif
}

Sha256::Sha256(Engine engine) : m_blocks(&PortableBlocks), m_state(kInitialState)
{
#if defined(__x86_64__)
    // Asking for Fastest on a processor without the instructions leaves the portable function in
    // place.
    if (engine == Engine::Fastest && HasShaInstructions())
        m_blocks = &ShaInstructionBlocks;
#endif
}

// Between calls fewer than 64 bytes are pending. After 100 bytes, 64 are hashed and 36 wait; 30
// more fill the block with 28 and leave 2 pending.
void Sha256::Add(const void* bytes, std::size_t count)
{
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    m_total += count;
    if (m_pendingCount > 0) {
        const std::size_t taken = std::min(count, m_pending.size() - m_pendingCount);
        std::memcpy(m_pending.data() + m_pendingCount, next, taken);
        m_pendingCount += taken;
        next += taken;
        count -= taken;
        // Going on with an unfilled block would reach the end of the method, which sets the
        // pending count to the 0 bytes left over and loses those collected.
        if (m_pendingCount < m_pending.size())
            return;
        m_blocks(m_state.data(), m_pending.data(), 1);
        m_pendingCount = 0;
    }
    if (const std::size_t whole = count / 64; whole > 0) {
        m_blocks(m_state.data(), next, whole);
        next += whole * 64;
        count -= whole * 64;
    }
    std::memcpy(m_pending.data(), next, count);
    m_pendingCount = count;
}

std::string Sha256::HexResult()
{
    // The padding: a one bit, zeros up to 8 bytes short of a block's end, the length in bits.
    const std::uint64_t bits = m_total * 8;
    std::array<std::uint8_t, 72> tail{};
    tail[0] = 0x80;
    // Counts the 0x80 byte as well. With 10 bytes pending it is 46, and 10 + 46 + 8 fills one
    // block; with 60 it is 60, filling two. The longest tail, at 56 pending, is 64 + 8 = 72 bytes,
    // the size of the array.
    const std::size_t zeros = (m_pendingCount < 56 ? 56 : 120) - m_pendingCount;
    for (int i = 0; i < 8; ++i)
        tail[zeros + std::size_t(i)] = std::uint8_t(bits >> (56 - 8 * i));
    Add(tail.data(), zeros + 8);

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Highest four bits first, which gives the digest's big-endian byte order whatever the
    // processor's own.
    for (const std::uint32_t word : m_state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex.push_back(kDigits[(word >> shift) & 0xf]);
    return hex;
}

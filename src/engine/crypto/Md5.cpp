/*
 * Computes MD5 digests over data handed in as pieces of arbitrary size. Update cuts the input into
 * 64-byte blocks, Compress mixes each into the four-word state, and bytes short of a block wait in
 * pending_. The total length alone records how full that buffer is. Finish feeds its padding
 * through Update as well, so the last block takes the same path as the rest.
 */
#include "engine/crypto/Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace eng::crypto {
namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Assembling the word byte by byte gives the same value on any host byte order and needs no
// alignment. The casts come before the shifts because a promoted int would overflow at << 24.
uint32_t LoadLittle(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void Md5::Compress(const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = LoadLittle(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t mix;
        int word;
        if (i < 16) {
            mix = (b & c) | (~b & d);
            word = i;
        } else if (i < 32) {
            mix = (d & b) | (~d & c);
            word = (5 * i + 1) % 16;
        } else if (i < 48) {
            mix = b ^ c ^ d;
            // Each group of 16 steps reads all 16 words once, in its own order: steps 16, 17 and
            // 18 take words 1, 6 and 11, while steps 32 and 33 take 5 and 8.
            word = (3 * i + 5) % 16;
        } else {
            mix = c ^ (b | ~d);
            word = (7 * i) % 16;
        }
        // The unsigned sums wrap modulo 2^32, as the algorithm requires.
        const uint32_t next = b + std::rotl(a + mix + kSine[i] + words[word], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state, not replacing it, chains this block to the ones before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::Update(std::span<const uint8_t> data) {
    // With 6 bytes pending and 60 arriving, 58 complete the block and the last 2 start the next
    // one.
    size_t used = length_ % 64;
    length_ += data.size();
    size_t at = 0;
    if (used > 0) {
        const size_t take = std::min(data.size(), 64 - used);
        std::memcpy(pending_.data() + used, data.data(), take);
        at = take;
        if (used + take < 64) return;
        Compress(pending_.data());
    }
    for (; at + 64 <= data.size(); at += 64) Compress(data.data() + at);
    if (at < data.size()) std::memcpy(pending_.data(), data.data() + at, data.size() - at);
}

Md5::Digest Md5::Finish() {
    // Padding: one 0x80 byte, zeros up to 56 bytes into a block, then the length in bits, little-endian.
    const uint64_t bits = length_ * 8;
    // bits is taken before this point because the padding goes through Update, which also advances
    // length_.
    const uint8_t one = 0x80;
    const uint8_t zeros[64] = {};
    Update({&one, 1});
    // For a 3-byte message length_ is now 4, so 52 zeros reach 56; at 60 it takes 60 zeros,
    // spilling into a second block.
    Update({zeros, (120 - length_ % 64) % 64});
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = uint8_t(bits >> (8 * i));
    Update({tail, 8});
    Digest digest;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = uint8_t(state_[i] >> (8 * k));
    *this = Md5{};
    return digest;
}

}  // namespace eng::crypto

// MD5 (RFC 1321) in plain C++: the digest behind preference keys and patch checks. It is ours rather than
// OpenSSL's because the preference keys are digested at every start, and reaching OpenSSL's MD5 means
// starting its library context and providers first. Not for anything that needs a secure hash.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace eng::crypto {

class Md5 {
  public:
    using Digest = std::array<uint8_t, 16>;

    void Update(std::span<const uint8_t> data);
    // The digest of everything given so far; the object starts over afterwards.
    Digest Finish();

  private:
    void Compress(const uint8_t* block);

    std::array<uint32_t, 4> state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::array<uint8_t, 64> pending_{};
    uint64_t length_ = 0;  // bytes given so far
};

}  // namespace eng::crypto

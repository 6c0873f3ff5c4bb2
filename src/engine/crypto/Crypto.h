// The game's ciphers and digests, over OpenSSL 3 libcrypto: AES-CBC with zero padding (the preference
// store), DES-CBC with PKCS#7 padding (the build configuration), SHA-256 in lowercase hex (the digests of
// saved files) and Base64; MD5 in lowercase hex (preference keys, patch checks) is our own (Md5.h). Nothing
// here aborts: every failure comes back as a Result with a reason. Single DES only exists in OpenSSL's
// "legacy" provider, so all algorithms are fetched from a private library context that loads "legacy" and
// "default" together.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/crypto/Md5.h"

namespace eng::crypto {

using Bytes = std::vector<uint8_t>;

// A value or the reason there is none.
template <class T>
class Result {
  public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string reason) { return Result(std::nullopt, std::move(reason)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }

  private:
    Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string ToString(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// AES (128-bit blocks) in CBC mode; the key picks AES-128/192/256 by its length (16, 24 or 32 bytes),
// the IV is 16 bytes. Encryption appends zero bytes up to a whole block (nothing when the length is
// already a multiple of 16, so empty input gives empty output). Decryption does not remove the zeros:
// zero padding cannot tell them from the text, so the caller decides what trailing zeros mean.
Result<Bytes> AesCbcZeroEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> plain);
Result<Bytes> AesCbcZeroDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipher);

// Single DES in CBC mode with PKCS#7 padding; key and IV are 8 bytes each. Decryption fails on a wrong
// key when the padding does not check out.
Result<Bytes> DesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> plain);
Result<Bytes> DesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> cipher);

// MD5 digest as 32 lowercase hexadecimal digits.
Result<std::string> Md5Hex(std::span<const uint8_t> data);
inline Result<std::string> Md5Hex(std::string_view text) {
    return Md5Hex(AsBytes(text));
}
// SHA-256 digest as 64 lowercase hexadecimal digits (the digests kept beside saved files).
Result<std::string> Sha256Hex(std::span<const uint8_t> data);
inline Result<std::string> Sha256Hex(std::string_view text) {
    return Sha256Hex(AsBytes(text));
}

// MD5 of data that comes in pieces (a file too large to hold in memory), as Md5Hex gives it.
class Md5Stream {
  public:
    void Update(std::span<const uint8_t> data) { md5_.Update(data); }
    void Update(std::string_view text) { Update(AsBytes(text)); }
    // The digest of everything given so far; the stream starts over afterwards.
    Result<std::string> FinishHex();

  private:
    Md5 md5_;
};

// The MD5 of a file's content, read in pieces; fails when the file cannot be read.
Result<std::string> Md5HexOfFile(const std::string& path);

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(std::span<const uint8_t> data);
// Strict decoding: ASCII white space anywhere is ignored (as texts from files may carry line breaks);
// anything else outside the alphabet, a length that is not a multiple of 4 or misplaced '=' fails.
Result<Bytes> Base64Decode(std::string_view text);

}  // namespace eng::crypto

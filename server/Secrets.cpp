/*
 * Makes and checks password hashes, random hex strings and digests, with OpenSSL doing the
 * cryptography and lower-case hex as the text form of bytes. A password hash carries its own
 * iteration count and salt, which are parsed back out for checking, so hashes made with different
 * counts can be verified side by side. Stored text that does not parse counts as no match, whereas
 * a failed key derivation throws.
 */
#include "server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace refserver {

namespace {

std::string Hex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Accepts only what Hex writes: upper-case digits and odd lengths give nothing. Empty text is
// valid and gives an empty vector, so callers that need bytes must check for that.
std::optional<std::vector<unsigned char>> Unhex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<unsigned char> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "3f", hi is 3 and lo is 15, giving 3 * 16 + 15 = 63.
        out[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return out;
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, size_t length) {
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                          out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

struct StoredHash {
    int iterations = 0;
    std::vector<unsigned char> salt, expected;
};

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", or nothing for text of another form.
std::optional<StoredHash> ParseStoredHash(std::string_view stored) {
    constexpr std::string_view prefix = "pbkdf2-sha256$";
    if (!stored.starts_with(prefix)) return std::nullopt;
    stored.remove_prefix(prefix.size());
    size_t a = stored.find('$');
    // Without a first '$', b becomes npos too, so the one test below covers both separators.
    size_t b = a == std::string_view::npos ? a : stored.find('$', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    StoredHash hash;
    for (char c : stored.substr(0, a)) {
        // The bound is tested before multiplying: a value of at most 10,000,000 grows to at most
        // 100,000,009, which fits an int.
        if (c < '0' || c > '9' || hash.iterations > 10'000'000) return std::nullopt;
        hash.iterations = hash.iterations * 10 + (c - '0');
    }
    auto salt = Unhex(stored.substr(a + 1, b - a - 1));
    // Takes everything after the third '$' of the whole text; a further '$' is no hex digit, so
    // Unhex refuses it.
    auto expected = Unhex(stored.substr(b + 1));
    // An empty count leaves iterations at 0 and is refused here. An empty hash must be refused as
    // well, since comparing zero bytes would match whatever password was given.
    if (hash.iterations <= 0 || !salt || !expected || expected->empty()) return std::nullopt;
    hash.salt = std::move(*salt);
    hash.expected = std::move(*expected);
    return hash;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (RAND_bytes(data.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
    return Hex(data.data(), data.size());
}

std::string HashPassword(std::string_view password, int iterations) {
    // RandomHex gives 32 lower-case digits here, so Unhex always has a value to dereference.
    auto salt = *Unhex(RandomHex(16));
    auto hash = Derive(password, salt, iterations, 32);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(hash.data(), hash.size());
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
    auto hash = ParseStoredHash(stored);
    if (!hash) return false;
    // Derives as many bytes as the stored hash holds, so both buffers in the comparison have the
    // same length.
    auto actual = Derive(password, hash->salt, hash->iterations, hash->expected.size());
    // Takes the same time wherever the first difference lies, so timing does not tell how much of
    // the hash matched.
    return CRYPTO_memcmp(actual.data(), hash->expected.data(), actual.size()) == 0;
}

bool HashIsOutdated(std::string_view stored) {
    auto hash = ParseStoredHash(stored);
    // Text that does not parse also gives false, so false alone does not mean the hash is usable.
    return hash && hash->iterations < kPbkdf2Iterations;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length);
}

std::optional<std::string> Md5FileHex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and ends the loop, but its bytes still count: a
        // file of 100,000 bytes is hashed as 65,536 and then 34,464.
        EVP_DigestUpdate(ctx, buffer.data(), static_cast<size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Reaching the end of the file does not set bad(), so only a real read error or a failed
    // digest gives nothing.
    bool ok = !in.bad() && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return Hex(digest, length);
}

}  // namespace refserver

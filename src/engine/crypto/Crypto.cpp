/*
 * Encrypts and decrypts with AES-CBC and DES-CBC, hashes with MD5 and SHA-256, and converts to and
 * from Base64. The ciphers and SHA-256 are fetched once from OpenSSL into a private library
 * context, built on first use and shared by later calls. The cipher functions make their own
 * checks first and then hand the work to one routine, Run, while MD5 goes through Md5Stream.
 * Failures come back as a Result with a message, extended by OpenSSL's own reason where it is
 * asked for one.
 */
#include "engine/crypto/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::crypto {
namespace {

// Appends the oldest entry of this thread's OpenSSL error queue, then empties the queue so that a
// later failure cannot report a leftover reason. With an empty queue the text is `what` alone.
std::string OpenSslError(std::string_view what) {
    std::string text(what);
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

// The private library context and the algorithms fetched from it, for the life of the process.
struct Library {
    OSSL_LIB_CTX* ctx = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* standard = nullptr;
    EVP_CIPHER* aes128 = nullptr;
    EVP_CIPHER* aes192 = nullptr;
    EVP_CIPHER* aes256 = nullptr;
    EVP_CIPHER* des = nullptr;
    // Fetched here rather than taken from EVP_sha256(): that one would set up OpenSSL's global default
    // context (its configuration file and a second provider store) beside this one, at start-up.
    EVP_MD* sha256 = nullptr;
    std::string desProblem;

    // When the context cannot be made, the pointers stay null and the functions below answer with
    // a failed Result instead of using them.
    Library() {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        // Loading any provider explicitly turns the implicit "default" off, so both are loaded.
        standard = OSSL_PROVIDER_load(ctx, "default");
        legacy = OSSL_PROVIDER_load(ctx, "legacy");
        if (!legacy) desProblem = OpenSslError("the OpenSSL legacy provider (single DES) is not available");
        aes128 = EVP_CIPHER_fetch(ctx, "AES-128-CBC", nullptr);
        aes192 = EVP_CIPHER_fetch(ctx, "AES-192-CBC", nullptr);
        aes256 = EVP_CIPHER_fetch(ctx, "AES-256-CBC", nullptr);
        des = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
        sha256 = EVP_MD_fetch(ctx, "SHA2-256", nullptr);
        // A missing legacy provider makes the DES fetch fail too, so the earlier message, which
        // names the cause, is kept.
        if (!des && desProblem.empty()) desProblem = OpenSslError("DES-CBC cannot be fetched");
        ERR_clear_error();
    }
    // Runs in the reverse order of building: algorithms, then the providers they came from, then
    // the context that holds both. The EVP free calls accept null.
    ~Library() {
        EVP_MD_free(sha256);
        EVP_CIPHER_free(des);
        EVP_CIPHER_free(aes256);
        EVP_CIPHER_free(aes192);
        EVP_CIPHER_free(aes128);
        if (legacy) OSSL_PROVIDER_unload(legacy);
        if (standard) OSSL_PROVIDER_unload(standard);
        OSSL_LIB_CTX_free(ctx);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// The static is built by the first call, and C++ makes other threads that arrive meanwhile wait
// for its constructor.
Library& Lib() {
    static Library library;
    return library;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One whole encryption or decryption; `padding` switches PKCS#7 on.
Result<Bytes> Run(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                  std::span<const uint8_t> input, bool encrypt, bool padding) {
    if (!cipher) return Result<Bytes>::Fail("cipher not available");
    // OpenSSL gets bare pointers and reads as many bytes as the cipher demands, so a short key or
    // IV would be read past its end.
    if (static_cast<int>(key.size()) != EVP_CIPHER_get_key_length(cipher))
        return Result<Bytes>::Fail("key of " + std::to_string(key.size()) + " bytes, expected " +
                                   std::to_string(EVP_CIPHER_get_key_length(cipher)));
    if (static_cast<int>(iv.size()) != EVP_CIPHER_get_iv_length(cipher))
        return Result<Bytes>::Fail("IV of " + std::to_string(iv.size()) + " bytes, expected " +
                                   std::to_string(EVP_CIPHER_get_iv_length(cipher)));
    const int block = EVP_CIPHER_get_block_size(cipher);
    // EVP lengths are int; the margin of two blocks keeps the sum `written + last` within int as
    // well.
    if (input.size() > static_cast<size_t>(INT_MAX - 2 * block))
        return Result<Bytes>::Fail("input too large");

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        return Result<Bytes>::Fail(OpenSslError("cipher set-up failed"));
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);

    // One block more than the input is the most padding can add: 16 bytes of DES text become 24.
    // Without padding, 32 bytes of AES text use 32 of the 48 reserved, and the resize below cuts
    // the rest.
    Bytes out(input.size() + static_cast<size_t>(block));
    int written = 0;
    int last = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return Result<Bytes>::Fail(OpenSslError("cipher failed"));
    // Writes behind what the update produced. When decrypting with padding, the last block is held
    // back until here and its padding checked, so a wrong key usually shows only at this call.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return Result<Bytes>::Fail(OpenSslError(encrypt ? "cipher failed" : "bad padding or wrong key"));
    out.resize(static_cast<size_t>(written + last));
    return Result<Bytes>::Ok(std::move(out));
}

const EVP_CIPHER* AesFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return Lib().aes128;
        case 24:
            return Lib().aes192;
        case 32:
            return Lib().aes256;
        default:
            return nullptr;
    }
}

constexpr size_t kAesBlock = 16;

// Only success or failure matters here; the Ok value is empty. The callers run it before their
// shortcut for empty text, so a key of the wrong size is refused even then.
Result<Bytes> CheckAesKey(std::span<const uint8_t> key) {
    if (!AesFor(key.size()))
        return Result<Bytes>::Fail("AES key of " + std::to_string(key.size()) +
                                   " bytes, expected 16, 24 or 32");
    return Result<Bytes>::Ok({});
}

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// Fills the last block with zeros and adds nothing to a text that already fits: 20 bytes give (20
// + 15) / 16 * 16 = 32, 16 stay 16, and an empty text returns empty before the IV is looked at.
Result<Bytes> AesCbcZeroEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> plain) {
    if (auto check = CheckAesKey(key); !check) return check;
    Bytes padded(plain.begin(), plain.end());
    padded.resize((plain.size() + kAesBlock - 1) / kAesBlock * kAesBlock, 0);
    if (padded.empty()) return Result<Bytes>::Ok({});
    return Run(AesFor(key.size()), key, iv, padded, true, false);
}

// The zeros added by encryption stay in the result, since nothing in the text tells them from
// data; a caller that needs the exact length must know it from elsewhere.
Result<Bytes> AesCbcZeroDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipher) {
    if (auto check = CheckAesKey(key); !check) return check;
    if (cipher.size() % kAesBlock != 0)
        return Result<Bytes>::Fail("AES text of " + std::to_string(cipher.size()) +
                                   " bytes is not a whole number of blocks");
    if (cipher.empty()) return Result<Bytes>::Ok({});
    return Run(AesFor(key.size()), key, iv, cipher, false, false);
}

// PKCS#7 adds 1 to 8 bytes, so 8 bytes of text become 16 and an empty text becomes one block of
// padding.
Result<Bytes> DesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> plain) {
    if (!Lib().des) return Result<Bytes>::Fail(Lib().desProblem);
    return Run(Lib().des, key, iv, plain, true, true);
}

Result<Bytes> DesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> cipher) {
    if (!Lib().des) return Result<Bytes>::Fail(Lib().desProblem);
    // Padded encryption never yields an empty text, so unlike AesCbcZeroDecrypt this refuses one.
    if (cipher.empty() || cipher.size() % 8 != 0)
        return Result<Bytes>::Fail("DES text of " + std::to_string(cipher.size()) +
                                   " bytes is not a whole number of blocks");
    return Run(Lib().des, key, iv, cipher, false, true);
}

namespace {

std::string Hex(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first: 0x3c gives '3', then 'c'.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace

namespace {

Result<std::string> DigestHex(const EVP_MD* md, std::span<const uint8_t> data, const char* failure) {
    if (!md) return Result<std::string>::Fail(OpenSslError(failure));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1)
        return Result<std::string>::Fail(OpenSslError(failure));
    return Result<std::string>::Ok(Hex(digest, length));
}

}  // namespace

Result<std::string> Md5Hex(std::span<const uint8_t> data) {
    Md5Stream md5;
    md5.Update(data);
    return md5.FinishHex();
}

Result<std::string> Sha256Hex(std::span<const uint8_t> data) {
    return DigestHex(Lib().sha256, data, "SHA-256 failed");
}

Result<std::string> Md5Stream::FinishHex() {
    const Md5::Digest digest = md5_.Finish();
    return Result<std::string>::Ok(Hex(digest.data(), digest.size()));
}

Result<std::string> Md5HexOfFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return Result<std::string>::Fail("cannot read " + path + ": " + std::strerror(errno));
    Md5Stream md5;
    std::vector<uint8_t> buffer(256 * 1024);
    // fread returns 0 both at the end and on an error, so the loop stops on either. Without the
    // ferror test below, the digest of a partly read file would pass for that of the whole.
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get()))
        md5.Update(std::span<const uint8_t>(buffer.data(), n));
    if (std::ferror(file.get()))
        return Result<std::string>::Fail("cannot read " + path + ": " + std::strerror(errno));
    return md5.FinishHex();
}

std::string Base64Encode(std::span<const uint8_t> data) {
    // EVP_EncodeBlock takes an int length; whole groups of 3 bytes per call keep the output seamless.
    constexpr size_t kChunk = 3 * 1024 * 1024;
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::string buffer;
    for (size_t at = 0; at < data.size(); at += kChunk) {
        const size_t n = std::min(kChunk, data.size() - at);
        // Four letters for each started group of 3, plus the NUL that EVP_EncodeBlock writes but
        // does not count: 5 bytes need 8 + 1, and `written` is 8.
        buffer.resize((n + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()), data.data() + at,
                                      static_cast<int>(n));
        out.append(buffer.data(), static_cast<size_t>(written));
    }
    return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsAsciiSpace(c)) compact.push_back(c);
    }
    if (compact.size() % 4 != 0) return Result<Bytes>::Fail("Base64 length is not a multiple of 4");
    if (compact.size() > static_cast<size_t>(INT_MAX)) return Result<Bytes>::Fail("Base64 text too large");
    // Counts at most two '=' at the end. Any other '=' fails the letter test below: "A===" leaves
    // "A=" to check and is refused.
    size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i + padding < compact.size(); ++i) {
        if (!IsBase64Letter(compact[i])) return Result<Bytes>::Fail("not Base64 text");
    }
    if (compact.empty()) return Result<Bytes>::Ok({});

    // Each 4 letters decode to 3 bytes, padding included: "QQ==" fills 3 bytes, and taking off its
    // padding of 2 leaves the single byte 'A'.
    Bytes out(compact.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                  static_cast<int>(compact.size()));
    if (written < 0 || static_cast<size_t>(written) != out.size())
        return Result<Bytes>::Fail(OpenSslError("Base64 decoding failed"));
    // DecodeBlock counts the '=' padding as decoded zero bytes.
    out.resize(out.size() - padding);
    return Result<Bytes>::Ok(std::move(out));
}

}  // namespace eng::crypto

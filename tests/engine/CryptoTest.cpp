/*
 * Compares the AES, DES, MD5 and Base64 helpers with known answers and checks that malformed input
 * gives an error instead of data. The cipher tests encrypt, compare the Base64 text with a fixed
 * one, then decrypt that fixed text, so both directions are tied to the reference and not just to
 * each other. MD5 is also compared with OpenSSL's own digest, whole and fed in pieces. Results are
 * tested with ok() before they are dereferenced, except where a failure is not expected.
 */
#include "engine/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "support/TempFolder.h"

namespace crypto = eng::crypto;
using crypto::AsBytes;

namespace {

// On failure the expectation is already recorded when the empty text is returned, so the case with
// an empty expected text cannot hide an error.
std::string Encrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    auto out = crypto::AesCbcZeroEncrypt(AsBytes(key), AsBytes(iv), AsBytes(plain));
    EXPECT_TRUE(out.ok()) << out.error();
    return out ? crypto::Base64Encode(*out) : "";
}

}  // namespace

// Expected texts from `openssl enc -aes-*-cbc -nopad -base64` over the zero-padded input.
TEST(Crypto, AesCbcZeroPaddingMatchesOpenSslCommandLine) {
    const std::string iv = "fedcba9876543210";
    // Keys of 16, 24 and 32 characters select AES-128, AES-192 and AES-256. Plain texts of 0, 11,
    // 16 and 23 bytes cover an empty input, a partly filled block, an exact block and a text that
    // runs into a second block.
    struct Case {
        std::string key;
        std::string plain;
        std::string base64;
    } cases[] = {
        {"0123456789abcdef", "hello world", "/K3iSpCH7oTCK0GJ5b1Fpw=="},
        {"0123456789abcdef", "0123456789abcdef", "ZXXPazdHnZIVM3/5dn/nhg=="},  // whole block: no padding
        {"0123456789abcdef", "\xe4\xb8\xad\xe6\x96\x87 text, two blocks",
         "ZK/RPiUYf5O414/xTVy9AZqPtCIIZnmdJnJ40j2tfhM="},
        {"0123456789abcdefghijklmn", "hello world", "+Jehara/zpmKsxxvzx/GIg=="},
        {"0123456789abcdefghijklmnopqrstuv", "hello world", "H5D7QGfEU/IawkfQPcrRHQ=="},
        {"0123456789abcdef", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Encrypt(c.key, iv, c.plain), c.base64);
        auto cipher = crypto::Base64Decode(c.base64);
        ASSERT_TRUE(cipher.ok());
        auto plain = crypto::AesCbcZeroDecrypt(AsBytes(c.key), AsBytes(iv), *cipher);
        ASSERT_TRUE(plain.ok()) << plain.error();
        std::string padded = c.plain;
        // Rounds up to whole 16-byte blocks: 11 gives 26 / 16 * 16 = 16, 23 gives 32, while 16 and
        // 0 stay as they are.
        padded.resize((c.plain.size() + 15) / 16 * 16, '\0');
        EXPECT_EQ(crypto::ToString(*plain), padded);  // zeros stay: the caller strips them
    }
}

TEST(Crypto, AesRejectsBadKeysAndPartialBlocks) {
    const std::string iv = "fedcba9876543210";
    EXPECT_FALSE(crypto::AesCbcZeroEncrypt(AsBytes("short"), AsBytes(iv), AsBytes("x")).ok());
    EXPECT_FALSE(crypto::AesCbcZeroEncrypt(AsBytes("0123456789abcdef"), AsBytes("iv"), AsBytes("x")).ok());
    // Encryption pads its input, but ciphertext must already be whole blocks, so these 15 bytes
    // are an error. The message has to name the block as the cause.
    auto partial =
        crypto::AesCbcZeroDecrypt(AsBytes("0123456789abcdef"), AsBytes(iv), AsBytes("fifteen bytes.."));
    EXPECT_FALSE(partial.ok());
    EXPECT_NE(partial.error().find("block"), std::string::npos);
}

// Expected texts from `openssl enc -des-cbc -provider legacy -provider default -base64`.
TEST(Crypto, DesCbcPkcs7MatchesOpenSslCommandLine) {
    const std::string key = "abcdefgh", iv = "12345678";
    // The padding is at least one byte, so the ciphertext is longer than the text: 32 bytes become
    // 40, 8 become 16 and an empty text becomes one block of 8.
    struct Case {
        std::string plain;
        std::string base64;
    } cases[] = {
        {R"({"Version":"1.0","TVMode":false})", "8IQkQCLJIQLto7/qUq+FNB4Pwh/0089Tu9H0Yo7DYHoZa1PxohGacA=="},
        {"12345678", "6uX+6AZbLTpOCgUOhqhZNQ=="},  // a whole block gains a block of padding
        {"", "zQ6RRufFoq0="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        auto cipher = crypto::DesCbcEncrypt(AsBytes(key), AsBytes(iv), AsBytes(c.plain));
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        EXPECT_EQ(crypto::Base64Encode(*cipher), c.base64);
        auto plain = crypto::DesCbcDecrypt(AsBytes(key), AsBytes(iv), *crypto::Base64Decode(c.base64));
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_EQ(crypto::ToString(*plain), c.plain);
    }
}

TEST(Crypto, DesWithWrongKeyOrShapeFailsInsteadOfReturningGarbage) {
    auto cipher = *crypto::Base64Decode("8IQkQCLJIQLto7/qUq+FNB4Pwh/0089Tu9H0Yo7DYHoZa1PxohGacA==");
    // A wrong key almost always breaks the padding; these two keys were checked to do so.
    EXPECT_FALSE(crypto::DesCbcDecrypt(AsBytes("hgfedcba"), AsBytes("12345678"), cipher).ok());
    // Seven bytes are not a whole 8-byte block. Empty ciphertext is wrong too, since even an empty
    // text encrypts to one block of padding. The last check gives DES a 16-byte key where it takes
    // 8.
    EXPECT_FALSE(crypto::DesCbcDecrypt(AsBytes("abcdefgh"), AsBytes("12345678"), AsBytes("seven b")).ok());
    EXPECT_FALSE(crypto::DesCbcDecrypt(AsBytes("abcdefgh"), AsBytes("12345678"), {}).ok());
    EXPECT_FALSE(crypto::DesCbcEncrypt(AsBytes("sixteen bytes!!!"), AsBytes("12345678"), AsBytes("x")).ok());
}

TEST(Crypto, Md5IsLowercaseHex) {
    EXPECT_EQ(*crypto::Md5Hex(std::string_view("hello world")), "5eb63bbbe01eeed093cb22bb8f5acdc3");
    EXPECT_EQ(*crypto::Md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(*crypto::Md5Hex(std::string_view("lang")), "7572559ca86e781ba8fe8073a0b725c6");
}

TEST(Crypto, Md5OfPiecesAndOfAFileIsTheWholeDigest) {
    std::string big(700 * 1024, '\0');
    // The pattern repeats every 251 bytes, which does not line up with 64-byte blocks, so a lost,
    // repeated or swapped block would change the digest.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 % 251);
    const std::string whole = *crypto::Md5Hex(big);
    crypto::Md5Stream pieces;
    // 716800 bytes make seven pieces of 100000 and one of 16800. 100000 is not a multiple of 64,
    // so the stream has to carry a part block from one Update to the next.
    for (size_t at = 0; at < big.size(); at += 100000)
        pieces.Update(std::string_view(big).substr(at, 100000));
    EXPECT_EQ(*pieces.FinishHex(), whole);

    testsupport::TempFolder folder;
    EXPECT_EQ(*crypto::Md5HexOfFile(folder.Write("big", big).string()), whole);
    EXPECT_FALSE(crypto::Md5HexOfFile((folder / "missing").string()).ok());
    // A folder is an error like a missing file, not an empty digest.
    EXPECT_FALSE(crypto::Md5HexOfFile(folder.Path().string()).ok());
}

// Our MD5 against OpenSSL's on every length around the padding's block edges, whole and in uneven pieces.
TEST(Crypto, Md5MatchesOpenSslAtEveryBlockEdge) {
    std::string text(300, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 37 % 256);
    // MD5 adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 still fits one block, while
    // 56 needs a second. 119 and 120 are the same edge one block later.
    for (size_t length : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 300}) {
        const std::string_view piece = std::string_view(text).substr(0, length);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        ASSERT_EQ(EVP_Digest(piece.data(), piece.size(), digest, &size, EVP_md5(), nullptr), 1);
        std::string expected;
        for (unsigned int i = 0; i < size; ++i) {
            expected += "0123456789abcdef"[digest[i] >> 4];
            expected += "0123456789abcdef"[digest[i] & 15];
        }

        EXPECT_EQ(*crypto::Md5Hex(piece), expected) << "length " << length;
        crypto::Md5Stream uneven;
        // Steps grow 1, 3, 7, 15, 31, 63, so pieces start at 0, 1, 4, 11, 26, 57, 120, and substr
        // cuts the last one short. For length 0 Update is not called at all, and FinishHex must
        // still give the digest of empty input.
        for (size_t at = 0, step = 1; at < piece.size(); at += step, step = step * 2 + 1)
            uneven.Update(piece.substr(at, step));
        EXPECT_EQ(*uneven.FinishHex(), expected) << "length " << length << " in pieces";
    }
}

TEST(Crypto, Base64RoundTripsEveryPaddingLength) {
    // Lengths 0 to 6 meet each remainder of division by 3 at least twice, which gives no, two or
    // one padding character.
    for (std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        std::string encoded = crypto::Base64Encode(AsBytes(text));
        auto decoded = crypto::Base64Decode(encoded);
        ASSERT_TRUE(decoded.ok()) << encoded;
        EXPECT_EQ(crypto::ToString(*decoded), text);  // '=' padding is not counted as data
    }
    EXPECT_EQ(crypto::Base64Encode(AsBytes("foobar")), "Zm9vYmFy");
    // Line breaks inside and after the text are skipped, as in Base64 wrapped into lines.
    EXPECT_EQ(crypto::ToString(*crypto::Base64Decode("Zm9v\nYmE=\r\n")), "fooba");
}

TEST(Crypto, Base64RejectsGarbage) {
    using namespace std::string_literals;
    // Wrong length, foreign characters, data after or between padding, too much padding, a byte
    // above 127 and the URL alphabet's - and _ are all refused. The s suffix keeps the text whole
    // past its NUL; without it the string would end as the valid Zm9v.
    const std::string garbage[] = {"Zm9",  "Zm9v!",        "Zm9vYmF=y",    "Zm=v",        "Z===",
                                   "====", "Zm9vYmFy====", "Zm9v\x80YmFy", "Zm9v\0YmFy"s, "Zm9vYm-_"};
    for (const auto& text : garbage) {
        EXPECT_FALSE(crypto::Base64Decode(text).ok()) << text;
    }
}

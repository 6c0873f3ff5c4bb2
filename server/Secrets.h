// Passwords, tokens and digests of the reference server, over OpenSSL. Passwords are kept only as
// salted PBKDF2-HMAC-SHA256 hashes ("pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>") and checked
// in constant time; hashes made with fewer iterations are made anew at the next good login. Session
// tokens are random and stored only as their SHA-256.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace refserver {

constexpr int kPbkdf2Iterations = 600000;

std::string HashPassword(std::string_view password, int iterations = kPbkdf2Iterations);
// False also for a stored text of the wrong form.
bool VerifyPassword(std::string_view password, std::string_view stored);
// True when a stored hash was made with fewer iterations than HashPassword uses now.
bool HashIsOutdated(std::string_view stored);
// `bytes` random bytes as lowercase hex.
std::string RandomHex(size_t bytes);
std::string Sha256Hex(std::string_view data);
// MD5 of a file's bytes as lowercase hex, or nothing when it cannot be read.
std::optional<std::string> Md5FileHex(const std::filesystem::path& file);

}  // namespace refserver

#pragma once
// The cryptographic primitives the preference store needs: MD5, PBKDF2-HMAC-SHA1, AES-256-CBC with
// PKCS#7 padding, and standard Base64. Thin wrappers over OpenSSL's EVP interface.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cp::crypto {

using Bytes = std::vector<std::uint8_t>;

// OpenSSL failed where it cannot fail on valid arguments (out of memory, a broken library).
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// MD5 of `data`, raw and as 32 lower-case hexadecimal digits.
std::array<std::uint8_t, 16> Md5(std::string_view data);
std::string Md5Hex(std::string_view data);

// PBKDF2 with HMAC-SHA1 over `password` and `salt`, `length` bytes of output.
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length);

// AES-256 in CBC mode with PKCS#7 padding under one fixed key and initialisation vector. Building
// one is cheap; the caller caches it to avoid running the key derivation again.
class AesCbc {
 public:
  static constexpr std::size_t KEY_SIZE = 32;
  static constexpr std::size_t IV_SIZE = 16;
  static constexpr std::size_t BLOCK_SIZE = 16;

  AesCbc(std::span<const std::uint8_t, KEY_SIZE> key, std::span<const std::uint8_t, IV_SIZE> iv);
  ~AesCbc();
  AesCbc(const AesCbc&) = delete;
  AesCbc& operator=(const AesCbc&) = delete;

  Bytes Encrypt(std::span<const std::uint8_t> plain) const;
  // Nothing when `cipher` is not a whole number of blocks or its padding is wrong.
  std::optional<Bytes> Decrypt(std::span<const std::uint8_t> cipher) const;

 private:
  struct Context;
  std::array<std::uint8_t, KEY_SIZE> key_;
  std::array<std::uint8_t, IV_SIZE> iv_;
  std::unique_ptr<Context> context_;
};

// Standard Base64 with '=' padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Strict decoding: nothing unless `text` is canonical Base64 (length a multiple of 4, only the
// standard alphabet, at most two '=' and only at the end, unused bits zero, no whitespace).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace cp::crypto

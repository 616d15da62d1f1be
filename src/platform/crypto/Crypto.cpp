// SHA-1's block function (below, for PBKDF2) is only in OpenSSL's low-level interface, which
// OpenSSL 3 marks deprecated but keeps.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "platform/crypto/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>

namespace cp::crypto {

namespace {

[[noreturn]] void Fail(const char* what) {
  const unsigned long code = ERR_get_error();
  char text[256] = "no OpenSSL error code";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  throw CryptoError(std::string(what) + ": " + text);
}

int AsInt(std::size_t size, const char* what) {
  if (size > static_cast<std::size_t>(INT_MAX / 2)) throw CryptoError(std::string(what) + ": input too large");
  return static_cast<int>(size);
}

// The value of a Base64 digit, or -1.
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// OpenSSL 3 looks an algorithm up by name on every EVP_md5() or EVP_aes_256_cbc() use; these are
// fetched once for the run (the preference store hashes and ciphers a value at every read).
const EVP_MD* Md5Algorithm() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md != nullptr ? md : EVP_md5();
}

const EVP_CIPHER* Aes256Cbc() {
  static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  return cipher != nullptr ? cipher : EVP_aes_256_cbc();
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) {
  std::array<std::uint8_t, 16> digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, Md5Algorithm(), nullptr) != 1 || size != 16) {
    Fail("MD5");
  }
  return digest;
}

std::string Md5Hex(std::string_view data) {
  static constexpr char HEX[] = "0123456789abcdef";
  const auto digest = Md5(data);
  std::string text;
  text.reserve(32);
  for (const std::uint8_t b : digest) {
    text.push_back(HEX[b >> 4]);
    text.push_back(HEX[b & 0x0F]);
  }
  return text;
}

namespace {

constexpr std::size_t SHA1_BLOCK = 64;
constexpr std::size_t SHA1_SIZE = 20;

// The digest held in a SHA-1 state after whole blocks, big-endian.
void StateDigest(const SHA_CTX& state, std::uint8_t* out) {
  const SHA_LONG h[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
  for (int i = 0; i < 5; ++i) {
    out[4 * i] = static_cast<std::uint8_t>(h[i] >> 24);
    out[4 * i + 1] = static_cast<std::uint8_t>(h[i] >> 16);
    out[4 * i + 2] = static_cast<std::uint8_t>(h[i] >> 8);
    out[4 * i + 3] = static_cast<std::uint8_t>(h[i]);
  }
}

}  // namespace

// HMAC-SHA1 with both pads hashed once, and every round after the first one SHA-1 block per pad
// (a 20-byte message after a 64-byte pad, padded in place). OpenSSL's PKCS5_PBKDF2_HMAC sets its
// HMAC up again for every round, which makes it about five times slower, and the preference
// store derives one key per stored value.
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length) {
  if (iterations < 1) throw CryptoError("PBKDF2: iterations must be 1 or more");
  std::uint8_t key[SHA1_BLOCK] = {};
  if (password.size() > SHA1_BLOCK) {
    SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
  } else {
    std::copy(password.begin(), password.end(), key);
  }
  std::uint8_t pad[SHA1_BLOCK];
  SHA_CTX inner, outer;
  for (std::size_t i = 0; i < SHA1_BLOCK; ++i) pad[i] = key[i] ^ 0x36;
  SHA1_Init(&inner);
  SHA1_Update(&inner, pad, SHA1_BLOCK);
  for (std::size_t i = 0; i < SHA1_BLOCK; ++i) pad[i] = key[i] ^ 0x5c;
  SHA1_Init(&outer);
  SHA1_Update(&outer, pad, SHA1_BLOCK);

  // One block: the 20-byte message, the end marker, and the length of pad and message in bits.
  std::uint8_t block[SHA1_BLOCK] = {};
  block[SHA1_SIZE] = 0x80;
  constexpr std::uint32_t BITS = (SHA1_BLOCK + SHA1_SIZE) * 8;
  block[SHA1_BLOCK - 2] = static_cast<std::uint8_t>(BITS >> 8);
  block[SHA1_BLOCK - 1] = static_cast<std::uint8_t>(BITS & 0xFF);

  Bytes out(length);
  for (std::uint32_t index = 1, done = 0; done < length; ++index) {
    const std::uint8_t counter[4] = {static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
                                     static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    std::uint8_t u[SHA1_SIZE], sum[SHA1_SIZE];
    SHA_CTX ctx = inner;
    SHA1_Update(&ctx, salt.data(), salt.size());
    SHA1_Update(&ctx, counter, sizeof counter);
    SHA1_Final(u, &ctx);
    ctx = outer;
    SHA1_Update(&ctx, u, SHA1_SIZE);
    SHA1_Final(u, &ctx);
    std::copy(u, u + SHA1_SIZE, sum);
    for (int round = 1; round < iterations; ++round) {
      std::copy(u, u + SHA1_SIZE, block);
      ctx = inner;
      SHA1_Transform(&ctx, block);
      StateDigest(ctx, block);
      ctx = outer;
      SHA1_Transform(&ctx, block);
      StateDigest(ctx, u);
      for (std::size_t k = 0; k < SHA1_SIZE; ++k) sum[k] ^= u[k];
    }
    const std::size_t take = std::min(SHA1_SIZE, length - done);
    std::copy(sum, sum + take, out.begin() + static_cast<std::ptrdiff_t>(done));
    done += take;
  }
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  return out;
}

struct AesCbc::Context {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

AesCbc::AesCbc(std::span<const std::uint8_t, KEY_SIZE> key, std::span<const std::uint8_t, IV_SIZE> iv)
    : context_(std::make_unique<Context>()) {
  std::copy(key.begin(), key.end(), key_.begin());
  std::copy(iv.begin(), iv.end(), iv_.begin());
  if (context_->ctx == nullptr) Fail("AES context");
}

AesCbc::~AesCbc() = default;

Bytes AesCbc::Encrypt(std::span<const std::uint8_t> plain) const {
  EVP_CIPHER_CTX* ctx = context_->ctx;
  if (EVP_EncryptInit_ex(ctx, Aes256Cbc(), nullptr, key_.data(), iv_.data()) != 1) Fail("AES encrypt");
  Bytes out(plain.size() + BLOCK_SIZE);
  int written = 0;
  int last = 0;
  if (EVP_EncryptUpdate(ctx, out.data(), &written, plain.data(), AsInt(plain.size(), "AES encrypt")) != 1 ||
      EVP_EncryptFinal_ex(ctx, out.data() + written, &last) != 1) {
    Fail("AES encrypt");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::optional<Bytes> AesCbc::Decrypt(std::span<const std::uint8_t> cipher) const {
  if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0) return std::nullopt;
  EVP_CIPHER_CTX* ctx = context_->ctx;
  if (EVP_DecryptInit_ex(ctx, Aes256Cbc(), nullptr, key_.data(), iv_.data()) != 1) Fail("AES decrypt");
  Bytes out(cipher.size() + BLOCK_SIZE);
  int written = 0;
  int last = 0;
  if (EVP_DecryptUpdate(ctx, out.data(), &written, cipher.data(), AsInt(cipher.size(), "AES decrypt")) != 1) {
    Fail("AES decrypt");
  }
  if (EVP_DecryptFinal_ex(ctx, out.data() + written, &last) != 1) {
    // Wrong padding: a tampered text or the wrong key. Not an error of the library.
    ERR_clear_error();
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                   AsInt(data.size(), "Base64"));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips whitespace, accepts '=' in the middle and returns the padding as zero
  // bytes, so the text is checked here first and the padding trimmed after.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t digits = text.size() - padding;
  for (std::size_t i = 0; i < digits; ++i) {
    if (DigitValue(text[i]) < 0) return std::nullopt;
  }
  if (padding > 0) {
    // The bits of the last digit that fall into the padding must be zero, so that every byte
    // sequence has exactly one text.
    const int lastDigit = DigitValue(text[digits - 1]);
    if ((lastDigit & (padding == 2 ? 0x0F : 0x03)) != 0) return std::nullopt;
  }
  if (text.empty()) return Bytes{};
  Bytes out(text.size() / 4 * 3);
  const int size = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                   AsInt(text.size(), "Base64"));
  if (size < 0 || static_cast<std::size_t>(size) != out.size()) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

}  // namespace cp::crypto

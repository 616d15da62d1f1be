// The store's own PBKDF2-HMAC-SHA1 gives what OpenSSL's general one gives, for every shape of
// input: passwords shorter and longer than a SHA-1 block, any salt, one round or many, output of
// part of a block and of several.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "platform/crypto/Crypto.h"

namespace {

TEST(Crypto, Pbkdf2HmacSha1AgreesWithOpenSslsForEveryShapeOfInput) {
  std::mt19937 random(7);
  const auto bytes = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
  };
  for (const std::size_t passwordSize : {0u, 1u, 32u, 63u, 64u, 65u, 200u}) {
    for (const std::size_t saltSize : {0u, 13u, 47u, 48u, 64u, 100u}) {
      for (const int iterations : {1, 2, 100}) {
        for (const std::size_t length : {1u, 20u, 21u, 48u, 64u}) {
          const std::string password = bytes(passwordSize);
          const std::string saltText = bytes(saltSize);
          const std::vector<std::uint8_t> salt(saltText.begin(), saltText.end());
          std::vector<std::uint8_t> expected(length);
          ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                      static_cast<int>(salt.size()), iterations, EVP_sha1(),
                                      static_cast<int>(length), expected.data()),
                    1);
          EXPECT_EQ(cp::crypto::Pbkdf2HmacSha1(password, salt, iterations, length), expected)
              << passwordSize << " " << saltSize << " " << iterations << " " << length;
        }
      }
    }
  }
}

}  // namespace

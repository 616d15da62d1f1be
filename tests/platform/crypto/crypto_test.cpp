// The crypto primitives against published test vectors, and the strictness of the decoders.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Crypto.h"

namespace {

using namespace cp::crypto;

Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out.push_back(HEX[b >> 4]);
    out.push_back(HEX[b & 15]);
  }
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Crypto, Md5MatchesTheReferenceDigests) {
  // RFC 1321, appendix A.5; a digest with a leading zero byte keeps its two digits.
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Md5Hex("363"), "00411460f7c92d2124a67ea0f4cb5f85");
}

TEST(Crypto, Pbkdf2HmacSha1MatchesTheReferenceVectors) {
  // RFC 6070.
  const Bytes salt = Text("salt");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", salt, 1, 20)), "0c60c80f961f0e71f3a9b524af6012062fe037a6");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", salt, 2, 20)), "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", salt, 4096, 20)), "4b007901b765489abead49d926f721d065a429c1");
  EXPECT_EQ(ToHex(Pbkdf2HmacSha1("passwordPASSWORDpassword", Text("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25)),
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
}

TEST(Crypto, AesCbcMatchesTheReferenceAndChecksPadding) {
  // NIST SP 800-38A, F.2.5 (CBC-AES256), first two blocks; PKCS#7 adds one whole block.
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const AesCbc aes(std::span<const std::uint8_t, 32>(key.data(), 32), std::span<const std::uint8_t, 16>(iv.data(), 16));
  const Bytes cipher = aes.Encrypt(plain);
  ASSERT_EQ(cipher.size(), 48u);
  EXPECT_EQ(ToHex(std::span(cipher).first(32)),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(aes.Decrypt(cipher), plain);
  EXPECT_EQ(aes.Encrypt(plain), cipher);  // the context is reused and starts afresh every time
  EXPECT_EQ(aes.Decrypt(aes.Encrypt({})), Bytes{});

  Bytes flipped = cipher;
  flipped.back() ^= 0x01;
  EXPECT_EQ(aes.Decrypt(flipped), std::nullopt);
  EXPECT_EQ(aes.Decrypt(std::span(cipher).first(47)), std::nullopt);
  EXPECT_EQ(aes.Decrypt(Bytes{}), std::nullopt);
}

TEST(Crypto, Base64RoundTripsTheReferenceVectors) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(Text(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Text(plain)) << encoded;
  }
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Crypto, Base64RejectsEveryNonCanonicalText) {
  const char* bad[] = {
      "Zg",        // no padding
      "Zg=",       // short padding
      "Zm9",       // length not a multiple of 4
      "Z===",      // too much padding
      "====",      // padding only
      "Zm=v",      // padding in the middle
      "Zg==Zg==",  // padding before more digits
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Zm9v\n",    // whitespace
      " Zm9v",     // whitespace
      "Zm 9v",     // whitespace inside
      "Zm9v-_==",  // the URL alphabet
      "Zm9\xc3\xa9",  // not ASCII
  };
  for (const char* text : bad) EXPECT_EQ(Base64Decode(text), std::nullopt) << '"' << text << '"';
  EXPECT_EQ(Base64Decode(std::string_view("Zm\0v", 4)), std::nullopt);  // a NUL inside
}

}  // namespace

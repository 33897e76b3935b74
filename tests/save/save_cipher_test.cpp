// The save file's cipher module: strict Base64, AES-256-CBC with PKCS#7, the one-block
// decryption used to work out a lost IV, and random texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/Scripts/System/SaveCipher.h"

namespace sc = lumi::savecipher;

namespace {
std::string unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kIv = "abcdefghijklmnop";
}  // namespace

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xfb\xff\xbf", "+/+/"}};
  for (auto& c : cases) {
    EXPECT_EQ(sc::base64Encode(c.plain), c.encoded);
    EXPECT_EQ(sc::base64Decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (size_t n = 250; n <= 256; ++n)
    EXPECT_EQ(sc::base64Decode(sc::base64Encode(all.substr(0, n))), all.substr(0, n));
}

TEST(Base64Test, RejectsAnythingButCanonicalStandardBase64) {
  const char* cases[] = {
      "Zg",       "Zg=",        "Zm9vY",  // length not a multiple of 4
      "Zm9v\n",   "Zm9v\r\n",   " Zm9v",
      "Zm 9v",    "Zm9vYg==\n",  // no white space or line breaks
      "Zm-_",     "Zm9v@AAA",   "{\"a\":12}",
      "{}{}",     "Zm\xc3\xa9",  // characters outside the alphabet
      "====",     "Z===",       "Zm=v",
      "Zg==Zm9v", "=Zm9",  // padding out of place or excess
      "Zh==",     "Zm9=",  // padding bits not zero
  };
  for (const char* text : cases) EXPECT_FALSE(sc::base64Decode(text).has_value()) << text;
}

TEST(AesCbcTest, MatchesTheNistVectorAndPadsWithPkcs7) {
  // SP 800-38A F.2.5, CBC-AES256.Encrypt: four whole blocks, then one block of padding.
  std::string key = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::string iv = unhex("000102030405060708090a0b0c0d0e0f");
  std::string plain = unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  std::string expected = unhex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  std::string out = sc::encryptCbc(plain, key, iv);
  ASSERT_EQ(out.size(), 80u);
  EXPECT_EQ(out.substr(0, 64), expected);
  EXPECT_EQ(sc::decryptCbc(out, key, iv), plain);

  for (size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    std::string text(n, 'x');
    std::string c = sc::encryptCbc(text, kKey, kIv);
    EXPECT_EQ(c.size(), (n / 16 + 1) * 16) << n;
    EXPECT_EQ(sc::decryptCbc(c, kKey, kIv), text) << n;
  }
}

TEST(AesCbcTest, RefusesBadSizesAndBadPadding) {
  std::string good = sc::encryptCbc("a record of some length", kKey, kIv);
  std::string badPad = good;
  badPad.back() ^= 0x55;
  for (const std::string& c : {std::string(), good.substr(0, 15), good.substr(0, 17), good + "x"})
    EXPECT_THROW(sc::decryptCbc(c, kKey, kIv), sc::CipherError) << c.size();
  EXPECT_THROW(sc::decryptCbc(badPad, kKey, kIv), sc::CipherError);
  EXPECT_THROW(sc::encryptCbc("x", kKey.substr(1), kIv), sc::CipherError);
  EXPECT_THROW(sc::encryptCbc("x", kKey, kIv + "q"), sc::CipherError);
  EXPECT_THROW(sc::decryptCbc(good, kKey, kIv.substr(2)), sc::CipherError);
  EXPECT_THROW(sc::decryptBlock(good.substr(0, 15), kKey), sc::CipherError);
}

TEST(AesCbcTest, AKnownFirstBlockGivesBackTheIv) {
  std::string plain = "{\"AttendanceDay\":0,\"rest\":1}";
  std::string c = sc::encryptCbc(plain, kKey, kIv);
  std::string block = sc::decryptBlock(c.substr(0, 16), kKey);
  for (size_t i = 0; i < 16; ++i) block[i] ^= plain[i];
  EXPECT_EQ(block, kIv);
}

// Plaintext in pieces gives the text of the whole, on the caller's thread and with the
// encoder's own threads: pieces of one, two and three blocks, so that the ciphertext of a piece
// leaves none, one or two bytes for the next Base64 group; more pieces than the threads' ring
// holds; and a last piece of every length, whole blocks and none included.
TEST(CbcBase64EncoderTest, PiecesGiveTheTextOfTheWhole) {
  std::string plain;
  for (int i = 0; i < 900; ++i) plain.push_back(static_cast<char>(i * 37 + i / 7));
  const std::vector<std::vector<size_t>> splits = {
      {},
      {16},
      {32},
      {48},
      {16, 16},
      {16, 32, 48, 16},
      {32, 32, 32},
      {48, 48, 16, 32},
      {16, 32, 16, 48, 16, 16, 32, 48, 16, 64, 16, 32},
  };
  for (bool threads : {false, true}) {
    for (const auto& split : splits) {
      for (size_t last : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 47u, 64u}) {
        size_t total = last;
        for (size_t n : split) total += n;
        std::string whole = plain.substr(0, total);
        std::string out = "kept:";
        sc::CbcBase64Encoder encoder(kKey, kIv, out, threads);
        size_t at = 0;
        for (size_t n : split) {
          std::string piece = whole.substr(at, n);
          encoder.add(piece);
          at += n;
        }
        std::string rest = whole.substr(at);
        encoder.add(rest);
        encoder.finish();
        EXPECT_EQ(out, "kept:" + sc::base64Encode(sc::encryptCbc(whole, kKey, kIv)))
            << split.size() << " pieces, then " << last << " bytes"
            << (threads ? ", with threads" : "");
      }
    }
  }
}

TEST(CbcBase64EncoderTest, NothingFollowsAPieceOfPartBlocksOrTheEnd) {
  std::string out, out2, out3;  // each encoder's own until it is done
  std::string part = "seventeen bytes!!", block(16, 'b');
  for (bool threads : {false, true}) {
    sc::CbcBase64Encoder encoder(kKey, kIv, out, threads);
    encoder.add(block);
    encoder.add(part);
    EXPECT_THROW(encoder.add(block), sc::CipherError);
    sc::CbcBase64Encoder ended(kKey, kIv, out2, threads);
    ended.add(block);
    ended.add(block);
    ended.finish();
    EXPECT_THROW(ended.add(block), sc::CipherError);
    // An encoder dropped before finish() ends its threads on its way out.
    sc::CbcBase64Encoder dropped(kKey, kIv, out3, threads);
    for (int i = 0; i < 10; ++i) dropped.add(block);
  }
  EXPECT_THROW(sc::CbcBase64Encoder(kKey.substr(1), kIv, out), sc::CipherError);
  EXPECT_THROW(sc::CbcBase64Encoder(kKey, kIv + "q", out), sc::CipherError);
}

TEST(RandomTextTest, DrawsOnlyFromTheAlphabetAndDiffersEachTime) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string t = sc::randomText(16, alphabet);
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(t.find_first_not_of(alphabet), std::string::npos) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(sc::randomText(1000, "q"), std::string(1000, 'q'));
  EXPECT_EQ(sc::randomText(0, alphabet), "");
  EXPECT_THROW(sc::randomText(4, ""), sc::CipherError);
}

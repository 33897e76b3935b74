#pragma once
// The save file's cipher and text armour: AES-256-CBC with PKCS#7 padding through OpenSSL's
// EVP interface, strict standard Base64, and random texts from OpenSSL's secure generator.
// This is the only game code that calls OpenSSL.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumi::savecipher {

inline constexpr std::size_t kKeyBytes = 32;    // AES-256
inline constexpr std::size_t kBlockBytes = 16;  // the AES block, and the CBC IV

// Every failure of the cipher or the random generator; what() is a readable reason.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);
// Strict decoding: nullopt for any character outside the alphabet (line breaks and spaces
// included), a length that is not a multiple of 4, misplaced or excess padding, or padding
// bits that are not zero. The empty text is valid and decodes to no bytes.
std::optional<std::string> base64Decode(std::string_view text);

// AES-256-CBC with PKCS#7 padding. key must be 32 bytes and iv 16; throws CipherError
// otherwise, and (decryption) when the ciphertext is not whole blocks or the padding is wrong.
std::string encryptCbc(std::string_view plain, std::string_view key, std::string_view iv);
std::string decryptCbc(std::string_view cipher, std::string_view key, std::string_view iv);

// encryptCbc and base64Encode in one pass over plaintext that comes in pieces: the Base64 text
// of the ciphertext of all pieces together is appended to `out`. Every piece but the last must
// be a whole number of AES blocks. Nothing of the plaintext is kept but the cipher's state, the
// pieces on their way and up to two bytes of ciphertext waiting for their Base64 group.
// Throws CipherError for a bad key or IV, a piece out of step, or a failing cipher.
//
// CBC encryption is one chain from the first block to the last and cannot be split up, but it
// can run beside the rest: with `threads`, the chain runs on a thread of its own and the Base64
// encoding on another, while the caller makes the next pieces, and the text is the same (worth
// it for a text of several pieces of some 64 KiB). The threads end by finish() or with the
// encoder; until then `out` is the encoder's alone. Otherwise everything runs on the caller's
// thread, each piece encrypted in place.
class CbcBase64Encoder {
 public:
  CbcBase64Encoder(std::string_view key, std::string_view iv, std::string& out,
                   bool threads = false);
  ~CbcBase64Encoder();
  CbcBase64Encoder(const CbcBase64Encoder&) = delete;
  CbcBase64Encoder& operator=(const CbcBase64Encoder&) = delete;

  void add(std::span<char> piece);
  // The padded last block and the Base64 padding; no piece may follow.
  void finish();

 private:
  void appendBase64(const unsigned char* bytes, std::size_t n);
  void finishBase64();

  struct Cipher;
  struct Threads;
  std::unique_ptr<Cipher> cipher_;
  std::unique_ptr<Threads> threads_;
  std::string& out_;
  unsigned char carry_[2] = {};
  std::size_t carried_ = 0;
  bool partial_ = false;  // a piece that was not whole blocks came: it was the last
  bool finished_ = false;
};

// The raw AES-256 decryption of one 16-byte block, with no chaining and no padding. In CBC the
// first plaintext block is this XOR the IV, so a known first block gives back the IV.
std::string decryptBlock(std::string_view block, std::string_view key);

// length characters, each drawn uniformly from alphabet (at most 256 distinct characters) with
// OpenSSL's secure generator; bytes that would bias the draw are rejected, not folded.
// Throws CipherError when the generator fails.
std::string randomText(std::size_t length, std::string_view alphabet);
// 64 bits from OpenSSL's secure generator (a seed for the game's own random choices).
// Throws CipherError when the generator fails.
std::uint64_t randomWord();

}  // namespace lumi::savecipher

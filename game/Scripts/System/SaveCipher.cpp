#include "game/Scripts/System/SaveCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace lumi::savecipher {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

// Two output characters for every 12-bit group: half the lookups of a per-character table.
constexpr std::array<char, 2 * 4096> makePairTable() {
  std::array<char, 2 * 4096> table{};
  for (int v = 0; v < 4096; ++v) {
    table[2 * v] = kAlphabet[v >> 6];
    table[2 * v + 1] = kAlphabet[v & 63];
  }
  return table;
}
constexpr auto kPairs = makePairTable();

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* bytes(std::string& s) {
  return reinterpret_cast<unsigned char*>(s.data());
}

void checkKey(std::string_view key) {
  if (key.size() != kKeyBytes) throw CipherError("AES-256 key must be 32 bytes");
}
void checkIv(std::string_view iv) {
  if (iv.size() != kBlockBytes)
    throw CipherError("AES-CBC IV must be 16 bytes, got " + std::to_string(iv.size()));
}
int checkedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX) - kBlockBytes)
    throw CipherError("data too large for the cipher");
  return static_cast<int>(n);
}

// One pass of an EVP cipher over input; padding as the cipher's default (PKCS#7) unless off.
std::string runCipher(const EVP_CIPHER* cipher, bool encrypt, bool padding, std::string_view input,
                      std::string_view key, const unsigned char* iv, const char* failure) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CipherError("cannot create a cipher context");
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, bytes(key), iv, encrypt ? 1 : 0) != 1)
    throw CipherError("cannot set up AES-256");
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  std::string out(input.size() + kBlockBytes, '\0');
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), bytes(out), &written, bytes(input),
                       checkedLength(input.size())) != 1)
    throw CipherError(failure);
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), bytes(out) + written, &tail) != 1) throw CipherError(failure);
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

// Whole groups of three bytes to four characters each; n must be a multiple of 3.
void encodeGroups(const unsigned char* p, std::size_t n, char* dst) {
  for (std::size_t i = 0; i < n; i += 3, dst += 4) {
    std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
    std::memcpy(dst, &kPairs[2 * (v >> 12)], 2);
    std::memcpy(dst + 2, &kPairs[2 * (v & 0xfff)], 2);
  }
}

// The last one or two bytes as a padded group.
void encodeTail(const unsigned char* p, std::size_t rest, char* dst) {
  std::uint32_t v = std::uint32_t{p[0]} << 16;
  if (rest == 2) v |= std::uint32_t{p[1]} << 8;
  dst[0] = kAlphabet[(v >> 18) & 63];
  dst[1] = kAlphabet[(v >> 12) & 63];
  dst[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  dst[3] = '=';
}

}  // namespace

std::string base64Encode(std::string_view in) {
  std::string out;
  out.resize((in.size() + 2) / 3 * 4);
  const std::size_t whole = in.size() / 3 * 3;
  encodeGroups(bytes(in), whole, out.data());
  if (in.size() > whole)
    encodeTail(bytes(in) + whole, in.size() - whole, out.data() + whole / 3 * 4);
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  const std::size_t pad = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3 - pad, '\0');
  const auto* in = bytes(text);
  char* dst = out.data();
  auto digit = [&](std::size_t i) { return static_cast<std::uint32_t>(kDecode[in[i]]); };
  // Whole groups; an invalid character ("=" included) sets the high bits of its value.
  const std::size_t whole = text.size() - (pad ? 4 : 0);
  std::uint32_t bad = 0;
  for (std::size_t i = 0; i < whole; i += 4, dst += 3) {
    std::uint32_t a = digit(i), b = digit(i + 1), c = digit(i + 2), d = digit(i + 3);
    bad |= a | b | c | d;
    std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
    dst[0] = static_cast<char>(v >> 16);
    dst[1] = static_cast<char>(v >> 8);
    dst[2] = static_cast<char>(v);
  }
  if (bad & 0x80) return std::nullopt;
  if (pad) {
    const std::size_t i = whole;
    std::uint32_t a = digit(i), b = digit(i + 1), c = pad == 1 ? digit(i + 2) : 0;
    if ((a | b | c) & 0x80) return std::nullopt;
    std::uint32_t v = (a << 18) | (b << 12) | (c << 6);
    // The bits below the last whole byte must be zero in a canonical encoding.
    if ((pad == 2 && (v & 0xffff) != 0) || (pad == 1 && (v & 0xff) != 0)) return std::nullopt;
    dst[0] = static_cast<char>(v >> 16);
    if (pad == 1) dst[1] = static_cast<char>(v >> 8);
  }
  return out;
}

std::string encryptCbc(std::string_view plain, std::string_view key, std::string_view iv) {
  checkKey(key);
  checkIv(iv);
  return runCipher(EVP_aes_256_cbc(), true, true, plain, key, bytes(iv),
                   "AES-256-CBC encryption failed");
}

std::string decryptCbc(std::string_view cipher, std::string_view key, std::string_view iv) {
  checkKey(key);
  checkIv(iv);
  if (cipher.empty() || cipher.size() % kBlockBytes != 0)
    throw CipherError("ciphertext is not a whole number of AES blocks (" +
                      std::to_string(cipher.size()) + " bytes)");
  return runCipher(EVP_aes_256_cbc(), false, true, cipher, key, bytes(iv),
                   "AES-256-CBC decryption failed: the padding is invalid");
}

struct CbcBase64Encoder::Cipher {
  Ctx ctx{EVP_CIPHER_CTX_new()};

  // Encrypts whole blocks in place; the part of a block at the end stays in the cipher.
  std::size_t update(unsigned char* p, std::size_t n) {
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), p, &written, p, checkedLength(n)) != 1)
      throw CipherError("AES-256-CBC encryption failed");
    return static_cast<std::size_t>(written);
  }
  // The padded last block (16 bytes).
  std::size_t final(unsigned char* last) {
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), last, &tail) != 1)
      throw CipherError("AES-256-CBC encryption failed");
    return static_cast<std::size_t>(tail);
  }
};

// The encoder's two threads and the ring of pieces between them and the caller. Each slot goes
// round in ring order: the caller fills it with plaintext, the cipher thread encrypts it in
// place, the Base64 thread appends its text to the output, and it is free again; so the pieces
// are encrypted and encoded in the order they came. While the threads run, only the Base64
// thread touches the output and the bytes carried between pieces.
struct CbcBase64Encoder::Threads {
  enum class State { free, plain, encrypted };
  struct Slot {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;  // plaintext bytes, then ciphertext bytes
    State state = State::free;
  };
  static constexpr std::size_t kSlots = 4;

  std::mutex mutex;
  std::condition_variable changed;
  std::array<Slot, kSlots> slots;
  std::size_t toFill = 0;   // the caller's place in the ring
  bool last = false;        // the caller has handed on its last piece
  bool cipherDone = false;  // the last block is in lastBlock (or the cipher failed)
  bool textDone = false;    // the whole text is out (or something failed)
  bool stop = false;        // the encoder is going away
  unsigned char lastBlock[kBlockBytes] = {};
  std::size_t lastBlockSize = 0;
  std::exception_ptr failure;
  std::thread cipher, text;

  // Throws std::system_error when a thread cannot be had; none is left running then.
  explicit Threads(CbcBase64Encoder& encoder) {
    cipher = std::thread([this, &encoder] { runCipher(*encoder.cipher_); });
    try {
      text = std::thread([this, &encoder] { runText(encoder); });
    } catch (...) {
      end();
      throw;
    }
  }
  ~Threads() { end(); }

  void end() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread* t : {&cipher, &text})
      if (t->joinable()) t->join();
  }

  // Runs `step` for the slots one after another as they reach `from`, hands each on as `to`,
  // and calls `end` once `over` says no slot will reach `from` again. A failure ends both
  // threads; the caller rethrows it.
  template <class Step, class Over, class End>
  void run(State from, State to, Step step, Over over, End end, bool& done) {
    try {
      for (std::size_t next = 0;; next = (next + 1) % kSlots) {
        Slot& slot = slots[next];
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return stop || failure || slot.state == from || over(); });
          if (stop || failure) break;
          if (slot.state != from) {  // the earlier stages are done and so is every slot
            lock.unlock();
            end();
            break;
          }
        }
        step(slot);
        {
          std::lock_guard lock(mutex);
          slot.state = to;
        }
        changed.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex);
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    changed.notify_all();
  }

  void runCipher(Cipher& c) {
    run(
        State::plain, State::encrypted,
        [&](Slot& slot) { slot.size = c.update(slot.bytes.data(), slot.size); },
        [&] { return last; }, [&] { lastBlockSize = c.final(lastBlock); }, cipherDone);
  }

  void runText(CbcBase64Encoder& e) {
    run(
        State::encrypted, State::free,
        [&](Slot& slot) { e.appendBase64(slot.bytes.data(), slot.size); },
        [&] { return cipherDone; },
        [&] {
          e.appendBase64(lastBlock, lastBlockSize);
          e.finishBase64();
        },
        textDone);
  }
};

CbcBase64Encoder::CbcBase64Encoder(std::string_view key, std::string_view iv, std::string& out,
                                   bool threads)
    : cipher_(std::make_unique<Cipher>()), out_(out) {
  checkKey(key);
  checkIv(iv);
  if (!cipher_->ctx) throw CipherError("cannot create a cipher context");
  if (EVP_EncryptInit_ex(cipher_->ctx.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv)) !=
      1)
    throw CipherError("cannot set up AES-256");
  if (threads) {
    try {
      threads_ = std::make_unique<Threads>(*this);
    } catch (const std::system_error&) {
      // No threads to be had: all on this one, as without.
    }
  }
}

CbcBase64Encoder::~CbcBase64Encoder() = default;

void CbcBase64Encoder::add(std::span<char> piece) {
  if (finished_ || partial_) throw CipherError("a piece came after the last one");
  if (piece.empty()) return;
  partial_ = piece.size() % kBlockBytes != 0;
  auto* p = reinterpret_cast<unsigned char*>(piece.data());
  if (!threads_) {
    // Whole blocks are encrypted in place; a piece that ends in a part of a block leaves that
    // part in the cipher (it comes out of finish()), so nothing is written past the piece.
    appendBase64(p, cipher_->update(p, piece.size()));
    return;
  }
  // The next slot in the ring, once the Base64 thread is done with it.
  Threads& t = *threads_;
  Threads::Slot& slot = t.slots[t.toFill];
  {
    std::unique_lock lock(t.mutex);
    t.changed.wait(lock,
                   [&] { return slot.state == Threads::State::free || t.failure || t.textDone; });
    if (t.failure) std::rethrow_exception(t.failure);
  }
  slot.bytes.assign(p, p + piece.size());
  slot.size = piece.size();
  {
    std::lock_guard lock(t.mutex);
    slot.state = Threads::State::plain;
    t.last = partial_;
  }
  t.changed.notify_all();
  t.toFill = (t.toFill + 1) % Threads::kSlots;
}

void CbcBase64Encoder::finish() {
  if (finished_) return;
  finished_ = true;
  if (!threads_) {
    unsigned char last[kBlockBytes];
    appendBase64(last, cipher_->final(last));
    finishBase64();
    return;
  }
  Threads& t = *threads_;
  {
    std::unique_lock lock(t.mutex);
    t.last = true;
    t.changed.notify_all();
    t.changed.wait(lock, [&] { return t.textDone; });
    if (t.failure) std::rethrow_exception(t.failure);
  }
  threads_.reset();
}

void CbcBase64Encoder::finishBase64() {
  if (carried_ > 0) {
    std::size_t at = out_.size();
    out_.resize(at + 4);
    encodeTail(carry_, carried_, out_.data() + at);
    carried_ = 0;
  }
}

void CbcBase64Encoder::appendBase64(const unsigned char* p, std::size_t n) {
  if (n == 0) return;
  // The bytes carried from the last call complete their group first.
  unsigned char group[3];
  std::size_t head = carried_ > 0 ? std::min(n, 3 - carried_) : 0;
  std::size_t groups = (carried_ + head == 3 ? 1 : 0) + (n - head) / 3;
  std::size_t at = out_.size();
  out_.resize(at + 4 * groups);
  char* dst = out_.data() + at;
  if (head > 0) {
    std::memcpy(group, carry_, carried_);
    std::memcpy(group + carried_, p, head);
    if (carried_ + head < 3) {  // still not a whole group
      std::memcpy(carry_, group, carried_ + head);
      carried_ += head;
      return;
    }
    encodeGroups(group, 3, dst);
    dst += 4;
    p += head;
    n -= head;
    carried_ = 0;
  }
  std::size_t whole = n / 3 * 3;
  encodeGroups(p, whole, dst);
  carried_ = n - whole;
  std::memcpy(carry_, p + whole, carried_);
}

std::string decryptBlock(std::string_view block, std::string_view key) {
  checkKey(key);
  if (block.size() != kBlockBytes) throw CipherError("an AES block is 16 bytes");
  return runCipher(EVP_aes_256_ecb(), false, false, block, key, nullptr,
                   "AES-256 block decryption failed");
}

std::string randomText(std::size_t length, std::string_view alphabet) {
  if (alphabet.empty() || alphabet.size() > 256)
    throw CipherError("alphabet must have 1 to 256 characters");
  // Only bytes below the largest multiple of the alphabet size map evenly onto it.
  const unsigned n = static_cast<unsigned>(alphabet.size());
  const unsigned limit = 256 - 256 % n;
  std::string out;
  out.reserve(length);
  std::array<unsigned char, 64> pool{};
  while (out.size() < length) {
    if (RAND_bytes(pool.data(), static_cast<int>(pool.size())) != 1)
      throw CipherError("the secure random generator failed");
    for (unsigned char b : pool) {
      if (b >= limit) continue;
      out.push_back(alphabet[b % n]);
      if (out.size() == length) break;
    }
  }
  return out;
}

std::uint64_t randomWord() {
  std::array<unsigned char, 8> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw CipherError("the secure random generator failed");
  std::uint64_t w = 0;
  for (unsigned char b : bytes) w = (w << 8) | b;
  return w;
}

}  // namespace lumi::savecipher

#include "host/PasswordHash.h"

#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <stdexcept>

#include <unicode/unistr.h>

#include "host/Error.h"

namespace tallowin::host {
namespace {

std::vector<std::uint8_t> utf16le(std::string_view text) {
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(unicode.length()) * 2);
  for (int32_t i = 0; i < unicode.length(); ++i) {
    const char16_t unit = unicode.charAt(i);
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

class Sha512 {
 public:
  void digest(const std::uint8_t* a, std::size_t aSize, const std::uint8_t* b, std::size_t bSize, std::uint8_t* out) {
    sha512_init(&context_);
    sha512_update(&context_, aSize, a);
    sha512_update(&context_, bSize, b);
    sha512_digest(&context_, SHA512_DIGEST_SIZE, out);
  }

 private:
  sha512_ctx context_{};
};

// Fills `bytes` from the system's random source, which never runs short
// once the system has started.
void randomBytes(std::vector<std::uint8_t>& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Error(kRefused, "无法生成密码的随机盐值");
    }
    filled += static_cast<std::size_t>(got);
  }
}

using Digest = std::array<std::uint8_t, 64>;

// The first round, SHA-512 over the salt and the password: every later round
// depends on it alone.
Digest firstRound(Sha512& sha, const std::vector<std::uint8_t>& salt, std::string_view password) {
  const std::vector<std::uint8_t> text = utf16le(password);
  Digest first{};
  sha.digest(salt.data(), salt.size(), text.data(), text.size(), first.data());
  return first;
}

std::vector<std::uint8_t> spinFrom(Sha512& sha, const Digest& first, std::uint32_t spinCount) {
  std::vector<std::uint8_t> hash(first.begin(), first.end());
  std::uint8_t counter[4];
  std::uint8_t next[64];
  for (std::uint32_t i = 0; i < spinCount; ++i) {
    for (int b = 0; b < 4; ++b) counter[b] = static_cast<std::uint8_t>(i >> (8 * b));
    sha.digest(hash.data(), hash.size(), counter, sizeof counter, next);
    std::copy(next, next + 64, hash.begin());
  }
  return hash;
}

// An entry of the memo is found by its first round, which is salted
// already, so no password is kept, not even unsalted.
//
// Only a hash some sheet really holds (one made, or one a password matched)
// lends its salt to a new hash of the same password. A wrong password checked
// against a sheet is remembered too, so that trying it again costs no spin,
// but its salt is that sheet's, for another password: a new hash taking it
// would share the sheet's salt.
struct Spun {
  std::vector<std::uint8_t> salt;
  std::uint32_t spinCount = 0;
  Digest first{};
  std::vector<std::uint8_t> hash;
  bool held = false;  // a sheet's hash: its salt may be reused
};
constexpr std::size_t kSpunKept = 8;

}  // namespace

struct PasswordMemo::Entries {
  std::deque<Spun> spun;
};

namespace {

// The memo that lives, if any: a PasswordMemo puts itself here.
PasswordMemo::Entries* liveMemo = nullptr;

// The entry moved to the front, so that the one used last is found first and
// kept longest.
Spun& touch(std::deque<Spun>& memo, std::deque<Spun>::iterator entry) {
  Spun spun = std::move(*entry);
  memo.erase(entry);
  return memo.emplace_front(std::move(spun));
}

// The hash of this salt and first round: found in the memo, else spun now
// and remembered; without a memo it is spun into `unremembered`.
Spun& spin(Sha512& sha, const std::vector<std::uint8_t>& salt, const Digest& first, std::uint32_t spinCount,
           Spun& unremembered) {
  if (!liveMemo) {
    unremembered = Spun{salt, spinCount, first, spinFrom(sha, first, spinCount)};
    return unremembered;
  }
  std::deque<Spun>& memo = liveMemo->spun;
  const auto known = std::find_if(memo.begin(), memo.end(), [&](const Spun& spun) {
    return spun.spinCount == spinCount && spun.first == first && spun.salt == salt;
  });
  if (known != memo.end()) return touch(memo, known);
  if (memo.size() == kSpunKept) memo.pop_back();
  return memo.emplace_front(Spun{salt, spinCount, first, spinFrom(sha, first, spinCount)});
}

// The held hash of `password` used last, when one is remembered.
Spun* heldHashOf(Sha512& sha, std::string_view password, std::uint32_t spinCount) {
  if (!liveMemo) return nullptr;
  std::deque<Spun>& memo = liveMemo->spun;
  const auto held = std::find_if(memo.begin(), memo.end(), [&](const Spun& spun) {
    return spun.held && spun.spinCount == spinCount && firstRound(sha, spun.salt, password) == spun.first;
  });
  return held == memo.end() ? nullptr : &touch(memo, held);
}

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

PasswordMemo::PasswordMemo() : entries_(std::make_unique<Entries>()), before_(liveMemo) { liveMemo = entries_.get(); }

PasswordMemo::~PasswordMemo() { liveMemo = before_; }

PasswordHash PasswordHash::make(std::string_view password, std::uint32_t spinCount) {
  Sha512 sha;
  PasswordHash result;
  result.spinCount = spinCount;
  // The same password again takes the salt it had last time, and so its hash.
  if (const Spun* held = heldHashOf(sha, password, spinCount)) {
    result.salt = held->salt;
    result.hash = held->hash;
    return result;
  }
  result.salt.resize(16);
  randomBytes(result.salt);
  Spun unremembered;
  Spun& spun = spin(sha, result.salt, firstRound(sha, result.salt, password), spinCount, unremembered);
  spun.held = true;
  result.hash = spun.hash;
  return result;
}

bool PasswordHash::matches(std::string_view password) const {
  if (algorithm != "SHA-512" || hash.empty()) return false;
  if (spinCount > 10'000'000) return false;  // a file asking for more is not one we wrote or can check quickly
  Sha512 sha;
  Spun unremembered;
  Spun& spun = spin(sha, salt, firstRound(sha, salt, password), spinCount, unremembered);
  if (spun.hash != hash) return false;
  spun.held = true;
  return true;
}

std::string toBase64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kBase64[(n >> s) & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t{bytes[i + 1]} << 8;
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<std::uint8_t> fromBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const auto index = kBase64.find(c);
    if (index == std::string_view::npos) continue;  // line breaks and blanks
    buffer = buffer << 6 | static_cast<std::uint32_t>(index);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace tallowin::host

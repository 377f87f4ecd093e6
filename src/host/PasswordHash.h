#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::host {

// A sheet password as the workbook file keeps it: SHA-512 over a random salt
// and the password (UTF-16LE), iterated `spinCount` times with the iteration
// number appended, as the file format defines it. The password itself is
// never kept.
struct PasswordHash {
  std::string algorithm = "SHA-512";
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> hash;
  std::uint32_t spinCount = 0;

  // A new hash of `password` with a fresh salt; while a PasswordMemo lives,
  // a password hashed, or matched against a sheet's hash, a moment ago keeps
  // that salt, so protecting a sheet again costs no second spin. The spin
  // count we write is low on purpose: the add-in protects and unprotects
  // sheets several times per command, and the hash guards against slips,
  // not attacks.
  static PasswordHash make(std::string_view password, std::uint32_t spinCount = 1000);
  bool matches(std::string_view password) const;
  bool empty() const { return hash.empty(); }
  bool operator==(const PasswordHash&) const = default;
};

// The hashes spun last, kept while this object lives (a program makes one
// where it starts: host::ProcessSetup). A command unprotects a sheet and
// protects it again with the same password, often several times: with the
// memo that costs one round of SHA-512 instead of the whole spin, and the
// sheet keeps its salt. Without one every hash is spun in full and every new
// hash gets a fresh salt. No password is kept, not even unsalted. One memo
// serves at a time (a second one stands in for the first while it lives),
// on the one thread commands run on.
class PasswordMemo {
 public:
  PasswordMemo();
  ~PasswordMemo();
  PasswordMemo(const PasswordMemo&) = delete;
  PasswordMemo& operator=(const PasswordMemo&) = delete;

  struct Entries;

 private:
  std::unique_ptr<Entries> entries_;
  Entries* before_;  // the memo this one stands in for
};

// Base64 as the workbook file stores salts and hashes.
std::string toBase64(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> fromBase64(std::string_view text);

}  // namespace tallowin::host

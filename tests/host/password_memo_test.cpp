// A sheet protected again with the password it was just unprotected with: the
// hash is the same (its salt is reused), and it still tells passwords apart.
#include <gtest/gtest.h>

#include "host/PasswordHash.h"
#include "host/ProcessSetup.h"

namespace tallowin::host {
namespace {

TEST(PasswordMemo, TheSamePasswordAgainKeepsItsSaltAndAnotherGetsItsOwn) {
  const PasswordMemo memo;
  const PasswordHash first = PasswordHash::make("=mkpw+358");
  const PasswordHash again = PasswordHash::make("=mkpw+358");
  const PasswordHash other = PasswordHash::make("=Qarvix+");
  EXPECT_EQ(again, first);
  EXPECT_NE(other.salt, first.salt);
  for (int round = 0; round < 2; ++round) {  // the second round is answered from memory
    EXPECT_TRUE(again.matches("=mkpw+358"));
    EXPECT_FALSE(again.matches("=Qarvix+"));
    EXPECT_TRUE(other.matches("=Qarvix+"));
    EXPECT_FALSE(other.matches("=mkpw+358"));
    EXPECT_FALSE(other.matches(""));
  }
}

// A wrong password tried on one sheet, then used to protect another: the new
// hash gets a salt of its own, not the first sheet's.
TEST(PasswordMemo, AWrongPasswordTriedOnASheetLendsItNoSalt) {
  const PasswordMemo memo;
  const PasswordHash firstSheet = PasswordHash::make("一班的密码");
  EXPECT_FALSE(firstSheet.matches("二班的密码"));
  const PasswordHash secondSheet = PasswordHash::make("二班的密码");
  EXPECT_NE(secondSheet.salt, firstSheet.salt);
  EXPECT_TRUE(secondSheet.matches("二班的密码"));
  EXPECT_FALSE(secondSheet.matches("一班的密码"));
  EXPECT_TRUE(firstSheet.matches("一班的密码"));
}

// The file format's iterated SHA-512 for this salt and password, worked out
// independently (Python's hashlib): a salt reused from memory gives the
// same hash as one computed in full.
TEST(PasswordMemo, AHashFromMemoryIsTheFileFormatsHash) {
  const PasswordMemo memo;
  PasswordHash known;
  for (std::uint8_t i = 0; i < 16; ++i) known.salt.push_back(i);
  known.spinCount = 1000;
  known.hash = fromBase64("6WXE2FxZ+zU4OHkbYEN53XgS5XQnPTKOD0gNBh/JsKD6iOkE8UnbO9gS3z1JO3BEDx7mGwglsNH2YtiuyHdbgw==");
  ASSERT_TRUE(known.matches("=mkpw+358"));
  const PasswordHash made = PasswordHash::make("=mkpw+358");
  EXPECT_EQ(made.salt, known.salt);
  EXPECT_EQ(made.hash, known.hash);
}

// The memo lives as long as its owner: the process's set-up holds one, and
// once it is gone nothing is remembered (no salt is lent to a new hash, and a
// hash still matches its password, spun in full).
TEST(PasswordMemo, OnlyALivingMemoLendsASalt) {
  PasswordHash first;
  {
    const ProcessSetup process;
    first = PasswordHash::make("=mkpw+358");
    EXPECT_EQ(PasswordHash::make("=mkpw+358"), first);
  }
  const PasswordHash afterwards = PasswordHash::make("=mkpw+358");
  EXPECT_NE(afterwards.salt, first.salt);
  EXPECT_NE(PasswordHash::make("=mkpw+358").salt, afterwards.salt);
  EXPECT_TRUE(first.matches("=mkpw+358"));
  EXPECT_TRUE(afterwards.matches("=mkpw+358"));
  EXPECT_FALSE(afterwards.matches("=Qarvix+"));
}

// A memo made while another lives stands in for it, and the first one's
// hashes are there again once the second is gone.
TEST(PasswordMemo, ASecondMemoStandsInForTheFirstWhileItLives) {
  const PasswordMemo outer;
  const PasswordHash first = PasswordHash::make("一班的密码");
  {
    const PasswordMemo inner;
    EXPECT_NE(PasswordHash::make("一班的密码").salt, first.salt);
  }
  EXPECT_EQ(PasswordHash::make("一班的密码"), first);
}

}  // namespace
}  // namespace tallowin::host

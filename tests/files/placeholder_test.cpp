#include <gtest/gtest.h>

TEST(FilesLibrary, Builds) { SUCCEED(); }

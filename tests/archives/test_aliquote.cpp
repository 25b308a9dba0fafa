/*
 * Checks that aliquotaregistro writes a rate with a leading blank and no trailing zeros, hiding
 * binary rounding: 0.1 + 0.2 gives " 0.3".
 */
#include <gtest/gtest.h>

#include "archives/aliquote.h"
#include "support/stampaqstring.h"

TEST(Aliquote, TestoDelRegistro) {
    EXPECT_EQ(aliquotaregistro(20), " 20");
    EXPECT_EQ(aliquotaregistro(4.5), " 4.5");
    EXPECT_EQ(aliquotaregistro(0), " 0");
    EXPECT_EQ(aliquotaregistro(10.25), " 10.25");
    EXPECT_EQ(aliquotaregistro(0.1 + 0.2), " 0.3");
}

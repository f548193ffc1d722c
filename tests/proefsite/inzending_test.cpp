/*
 * Checks that proefsite::base64Strikt decodes Qt's own Base64 output back to the same bytes for
 * every input length from 0 to 12.
 */
#include "inzending.h"

#include <gtest/gtest.h>

TEST(Base64Strikt, ReadsWhatQtWritesForEveryLength) {
    QByteArray bytes;
    for (int lengte = 0; lengte <= 12; ++lengte) {
        const auto terug = proefsite::base64Strikt(bytes.toBase64().toStdString());
        ASSERT_TRUE(terug) << lengte;
        EXPECT_EQ(*terug, bytes) << lengte;
        bytes.append(static_cast<char>(0xF1 - 37 * lengte));
    }
}

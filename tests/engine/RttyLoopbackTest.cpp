#include "RttySignal.h"

#include <gtest/gtest.h>

using namespace rttytest;

TEST(RttyLoopback, Smoke) {
    ExtraParameter e;
    const std::string text = "RYRY THE QUICK BROWN FOX 1 2 3-4 CQ DE N0CALL\r\n";
    const auto s = modulate(text, e, 1000);
    EXPECT_EQ(receive(Receiver::First, s, 1000, e), expectedEcho(text));
    EXPECT_EQ(receive(Receiver::Second, s, 1000, e), expectedEcho(text));
}

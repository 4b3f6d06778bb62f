#include "PortTable.h"

#include <gtest/gtest.h>

namespace {

class PortTableNumbers : public ::testing::TestWithParam<int> {
protected:
    PortTable ports;
};

// Nothing is guessed: /dev/ttyUSB(n-1) may be any gadget, and opening it resets many.
TEST_P(PortTableNumbers, UnregisteredNumberNamesNoDevice)
{
    EXPECT_EQ(ports.DevicePath(GetParam()), QString());
}

INSTANTIATE_TEST_SUITE_P(Numbers, PortTableNumbers, ::testing::Values(1, 5, 16, 17, 0, -3));

TEST(PortTable, RegisteredPathHoldsUntilUnregistered)
{
    PortTable ports;
    ports.Register(3, QStringLiteral("/dev/pts/7"));
    ports.Register(0, QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(ports.DevicePath(3), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(ports.DevicePath(0), QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(ports.DevicePath(4), QString());

    ports.Unregister(3);
    EXPECT_EQ(ports.DevicePath(3), QString());

    ports.Clear();
    EXPECT_EQ(ports.DevicePath(0), QString());
}

} // namespace

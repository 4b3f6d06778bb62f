/*
 * Tests Module_FT232R over a FakeAdapterBackend: how four CBUS levels are packed into the one mask
 * byte handed to the backend, the empty answers it gives with no backend, and how it strips NUL
 * characters from the strings it passes on.
 */
#include "FakeAdapterBackend.h"
#include "Module_FT232R.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct MaskCase {
    std::array<quint8, 4> bits;
    quint8 mask;
};

class CBusMask : public ::testing::TestWithParam<MaskCase> {};

// The high nibble is 0xF (all four pins outputs), and bit i of the low nibble is level i taken
// modulo 2; e.g. {1, 0, 1, 0} sets bits 0 and 2, giving 0xF5.
TEST_P(CBusMask, HighNibbleOutputsLowNibbleLevels)
{
    const UsbIdentity usb{3, 14};
    FakeAdapterBackend backend;
    backend.devices = {{QStringLiteral("ZEQ02001"), {}, 1, usb}};
    const Module_FT232R chips(&backend);
    const auto& b = GetParam().bits;
    EXPECT_TRUE(chips.Adapter_CBusBitSet(usb, b[0], b[1], b[2], b[3]).ok());

    const QList<std::pair<UsbIdentity, quint8>> expected{{usb, GetParam().mask}};
    EXPECT_EQ(backend.cbusWrites, expected);
}

// {2, 3, 4, 5} gives levels 0, 1, 0, 1, so bits 1 and 3 are set, giving 0xFA.
INSTANTIATE_TEST_SUITE_P(Bits, CBusMask,
                         ::testing::Values(MaskCase{{0, 0, 0, 0}, 0xF0}, MaskCase{{1, 1, 1, 1}, 0xFF},
                                           MaskCase{{1, 0, 0, 0}, 0xF1}, MaskCase{{0, 1, 0, 0}, 0xF2},
                                           MaskCase{{0, 0, 1, 0}, 0xF4}, MaskCase{{0, 0, 0, 1}, 0xF8},
                                           MaskCase{{1, 0, 1, 0}, 0xF5},
                                           // Each level is taken modulo 2.
                                           MaskCase{{2, 3, 4, 5}, 0xFA},
                                           MaskCase{{255, 254, 7, 0}, 0xF5}));

TEST(Module_FT232R, WithoutBackendThereAreNoDevices)
{
    // Built with no backend: every query returns its empty value and USB calls report NoUsbDevice.
    const Module_FT232R chips;
    EXPECT_EQ(chips.Adapter_DeviceCount(), 0);
    EXPECT_EQ(chips.Adapter_GetSerialNumber(0), QString());
    EXPECT_EQ(chips.Adapter_GetDescription(0), QString());
    EXPECT_EQ(chips.Adapter_GetComPort(0), 0);
    EXPECT_FALSE(chips.Adapter_GetUsbIdentity(0).isValid());
    EXPECT_EQ(chips.Adapter_CBusBitSet({1, 2}, 1, 1, 1, 1).fault, UsbFault::NoUsbDevice);
    EXPECT_EQ(chips.Adapter_ProbeUsbAccess({1, 2}).fault, UsbFault::NoUsbDevice);
}

TEST(Module_FT232R, PassesTheBackendsAnswersWithoutNullCharacters)
{
    FakeAdapterBackend backend;
    // Explicit lengths keep the NULs in the strings; they are removed, not trimmed at, so "\0USB\0
    // UART" becomes "USB UART".
    backend.devices = {{QString::fromLatin1("ZEQ02001\0\0\0", 11), QString::fromLatin1("\0USB\0 UART", 10), 12, {1, 2}}};
    const Module_FT232R chips(&backend);
    EXPECT_EQ(chips.Adapter_DeviceCount(), 1);
    EXPECT_EQ(chips.Adapter_GetSerialNumber(0), QStringLiteral("ZEQ02001"));
    EXPECT_EQ(chips.Adapter_GetDescription(0), QStringLiteral("USB UART"));
    EXPECT_EQ(chips.Adapter_GetComPort(0), 12);
}

} // namespace

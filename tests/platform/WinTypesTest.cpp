/*
 * Pins the message constants and parameter types to the values and sizes that the message handling
 * relies on. Constants are compared at run time, sizes and sign mostly at compile time.
 */
#include "platform/WinTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ConstantCase {
    const char* name;
    std::uintmax_t value;
    std::uintmax_t expected;
};

// The device-change handling compares these with what the notifications carry, so they keep the
// system's values.
TEST(WinTypes, DeviceChangeConstantsKeepTheSystemValues) {
    const ConstantCase cases[] = {
        {"WM_DEVICECHANGE", WM_DEVICECHANGE, 0x0219},
        {"DBT_DEVNODES_CHANGED", DBT_DEVNODES_CHANGED, 0x0007},
        {"DBT_DEVICEARRIVAL", DBT_DEVICEARRIVAL, 0x8000},
        {"DBT_DEVICEREMOVECOMPLETE", DBT_DEVICEREMOVECOMPLETE, 0x8004},
        {"DBT_DEVTYP_DEVICEINTERFACE", DBT_DEVTYP_DEVICEINTERFACE, 0x0005},
        {"WM_CLOSE", WM_CLOSE, 0x0010},
        {"WM_TIMER", WM_TIMER, 0x0113},
        {"WM_USER", WM_USER, 0x0400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.expected);
    }
}

// A negative number has to survive the trip through WPARAM: -2 is widened to pointer size, and
// narrowing it to int gives -2 again.
TEST(WinTypes, ParametersArePointerSized) {
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
    static_assert(static_cast<LPARAM>(-1) < 0, "LPARAM keeps its sign");
    EXPECT_EQ(static_cast<int>(static_cast<WPARAM>(-2)), -2);
}

}  // namespace

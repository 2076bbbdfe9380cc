// Runs curve tests on each kernel AddSectionLevels can take: the portable one and the dispatched one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/SectionLevels.h"

namespace curves {
inline void PrintTo(SectionPath path, std::ostream* os) {
    *os << (path == SectionPath::Portable ? "Portable" : "Avx2Fma");
}
}  // namespace curves

namespace curve_test {

inline const auto kEachSectionPath = testing::Values(curves::SectionPath::Portable, curves::SectionPath::Avx2Fma);

inline std::string SectionPathName(const testing::TestParamInfo<curves::SectionPath>& info) {
    return testing::PrintToString(info.param);
}

// A fixture on the parameter's path, skipped where this processor cannot run it; the choice goes back
// to the processor check afterwards.
template <class Base = testing::Test>
class OnSectionPath : public Base, public testing::WithParamInterface<curves::SectionPath> {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!curves::UseSectionPath(this->GetParam())) GTEST_SKIP() << "this processor cannot run the path";
    }
    void TearDown() override {
        curves::UseSectionPath(std::nullopt);
        Base::TearDown();
    }
};

}  // namespace curve_test

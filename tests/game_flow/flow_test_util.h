#pragma once
// Helpers shared by the flow tests: a scratch save folder, and a guard that
// puts the number culture back after a test has changed it.
#include <filesystem>
#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/short_scale.h"

namespace pip::test {

// An empty folder named after the running test.
inline std::string ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = std::filesystem::path(::testing::TempDir()) /
                              (std::string("pipdash_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

class CultureGuard {
public:
    CultureGuard() : saved_(ShortScaleCulture::Current()) {}
    ~CultureGuard() { ShortScaleCulture::SetCurrent(saved_); }
    CultureGuard(const CultureGuard&) = delete;
    CultureGuard& operator=(const CultureGuard&) = delete;

private:
    ShortScaleCulture saved_;
};

// A device locale that writes twelve and a half as "12,5" and groups with '.'.
struct CommaDecimalPunct : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    std::string do_grouping() const override { return "\3"; }
};

inline std::locale CommaDecimalLocale() { return std::locale(std::locale::classic(), new CommaDecimalPunct); }

} // namespace pip::test

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

/// A test whose every choice comes from one seed. TARVEL_ABUSE_SEED picks another seed than the usual one;
/// the seed is shown as the test starts and again with a failure. Threads take engines of their own from
/// `Fork`.
class Seeded : public testing::Test {
protected:
    static constexpr uint32_t kUsualSeed = 1;

    // Also at the start, for a sanitizer that ends the process before the test does.
    void SetUp() override { std::cout << "TARVEL_ABUSE_SEED=" << seed << "\n"; }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << "To repeat: TARVEL_ABUSE_SEED=" << seed << " abuse_tests --gtest_filter=" << Name()
                      << "\n";
        }
    }

    std::mt19937 Fork() { return std::mt19937(random()); }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(random); }
    template <class Choices>
    const auto& OneOf(const Choices& choices) {
        return choices[Between(0, static_cast<int>(std::size(choices)) - 1)];
    }

    const uint32_t seed = ChosenSeed();
    std::mt19937 random{seed};

private:
    static uint32_t ChosenSeed() {
        const char* text = std::getenv("TARVEL_ABUSE_SEED");
        return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : kUsualSeed;
    }

    static std::string Name() {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        return std::string(test.test_suite_name()) + "." + test.name();
    }
};

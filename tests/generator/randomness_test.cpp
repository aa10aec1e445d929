// A statistical battery over the real generator and the OS source behind it. Every check is set
// so that a sound generator fails it with a probability of about 1e-6 or less, so the battery
// does not flake, while the faults named at each check fail it every time.
#include "generator/alphabet.hpp"
#include "generator/password.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

// Standard normal quantile for a one-sided probability of about 3e-7.
constexpr double z = 5.0;

// Pearson's statistic of `counts` against `expected` counts.
double chi_squared(const std::vector<double>& counts, const std::vector<double>& expected) {
    double sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        sum += (counts[i] - expected[i]) * (counts[i] - expected[i]) / expected[i];
    return sum;
}

// The point a chi-squared variable of `dof` degrees of freedom exceeds with the probability
// that `quantile` stands for (Wilson-Hilferty; within a few percent of exact from 3 degrees on).
double critical(double dof, double quantile = z) {
    const double c = 2 / (9 * dof);
    return dof * std::pow(1 - c + quantile * std::sqrt(c), 3);
}

std::vector<double> uniform(std::size_t cells, double total) {
    return std::vector<double>(cells, total / static_cast<double>(cells));
}

std::size_t index_of(char c) {
    return simvol.find(c);
}

// Characters of many 1000-character passwords, counted by alphabet position.
struct character_counts {
    std::vector<double> counts = std::vector<double>(simvol.size());
    double total = 0;

    explicit character_counts(std::size_t passwords) {
        for (std::size_t p = 0; p < passwords; ++p)
            for (const char c : password(1000)) {
                ++counts[index_of(c)];
                ++total;
            }
    }
};

TEST(Randomness, EachCharacterIsEquallyFrequentAndTheGroupsKeepTheirProportions) {
    // A modulo bias (a byte taken % 70 favours the first 46 characters by a third) or a missing
    // character fails the first check; a table that maps to the wrong group fails the second.
    const character_counts sample(2000);
    EXPECT_LT(chi_squared(sample.counts, uniform(70, sample.total)), critical(69));

    std::vector<double> groups(4);
    for (std::size_t i = 0; i < 70; ++i)
        groups[i < 26 ? 0 : i < 52 ? 1 : i < 62 ? 2 : 3] += sample.counts[i];
    const double t = sample.total;
    EXPECT_LT(chi_squared(groups, {t * 26 / 70, t * 26 / 70, t * 10 / 70, t * 8 / 70}),
              critical(3));
}

TEST(Randomness, EveryPositionOfTwelveCharacterPasswordsIsUniform) {
    // A stuck position (say the two characters taken from a second, partly used word) or a
    // position drawn from fewer than 70 characters fails here. The twelve are checked apart,
    // each at a twelfth of the overall significance.
    constexpr std::size_t passwords = 70'000;
    std::array<std::vector<double>, 12> counts;
    counts.fill(std::vector<double>(70));
    for (std::size_t p = 0; p < passwords; ++p) {
        const std::string text = password(12);
        for (std::size_t i = 0; i < 12; ++i)
            ++counts[i][index_of(text[i])];
    }
    const double twelfth = critical(69, z + 0.5); // ~3e-8 each
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_LT(chi_squared(counts[i], uniform(70, passwords)), twelfth) << "position " << i;
}

TEST(Randomness, NeighbouringCharactersAreIndependent) {
    // All 4900 ordered pairs of neighbours equally often: a character that depends on the one
    // before (two digits read off overlapping bits, or a word's digits reused in the next word)
    // fails here even when each character alone is uniform.
    std::vector<double> pairs(70 * 70);
    double total = 0;
    for (std::size_t p = 0; p < 1000; ++p) {
        const std::string text = password(1000);
        for (std::size_t i = 1; i < text.size(); ++i) {
            ++pairs[index_of(text[i - 1]) * 70 + index_of(text[i])];
            ++total;
        }
    }
    EXPECT_LT(chi_squared(pairs, uniform(pairs.size(), total)), critical(4899));
}

TEST(Randomness, NoPasswordOrBlockOfOneComesBackAgain) {
    // A reused buffer of random words repeats whole passwords between calls, or blocks within a
    // long one; by chance, a repeat among these is below one in 10^10.
    std::set<std::string> short_ones;
    for (std::size_t p = 0; p < 70'000; ++p)
        EXPECT_TRUE(short_ones.insert(password(12)).second);

    const std::string text = password(100'000);
    std::set<std::string> blocks;
    for (std::size_t at = 0; at < text.size(); at += 10)
        EXPECT_TRUE(blocks.insert(text.substr(at, 10)).second) << "block at " << at;
}

} // namespace

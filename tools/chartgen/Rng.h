#pragma once

#include <cstdint>

// splitmix64: a tiny generator whose output is fixed by its seed on every platform and library version,
// unlike the standard distributions. Everything random in a generated chart comes from one of these.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform integer in [lo, hi], both included; lo <= hi.
    int range(int lo, int hi);
    // Uniform real in [lo, hi).
    double real(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double probability) { return uniform() < probability; }

    // A stateless hash of three values, for per-pixel noise that must not depend on drawing order.
    static std::uint64_t hash(std::uint64_t a, std::uint64_t b, std::uint64_t c);
    static double hashUnit(std::uint64_t a, std::uint64_t b, std::uint64_t c);

private:
    std::uint64_t m_state;
};

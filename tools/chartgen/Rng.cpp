/*
 * Steps a 64-bit counter and scrambles each value, so the seed alone fixes the sequence. The hash
 * functions mix their arguments the same way without touching any state.
 */
#include "Rng.h"

namespace {

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::uint64_t Rng::next() {
    m_state += 0x9E3779B97F4A7C15ull;
    return mix(m_state);
}

double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::range(int lo, int hi) {
    // Widening before the subtraction keeps a wide range from overflowing int; 1 to 6 gives a span
    // of 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return lo + static_cast<int>(next() % span);
}

std::uint64_t Rng::hash(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return mix(mix(mix(a + 0x9E3779B97F4A7C15ull) ^ b) + c);
}

double Rng::hashUnit(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return static_cast<double>(hash(a, b, c) >> 11) * (1.0 / 9007199254740992.0);
}

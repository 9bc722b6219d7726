#pragma once

#include <cstdint>

// The C library's pseudo-random generator (srand / rand): a linear
// congruential generator, state = state * 214013 + 2531011 (mod 2^32),
// value = bits 16 to 30 of the state (0 … 32767).
class CCrtRandom {
public:
    explicit CCrtRandom(std::uint32_t seed = 1) : m_state(seed) {}
    void Seed(std::uint32_t seed) { m_state = seed; }
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    // The first value after seeding with `seed`.
    static int FirstValue(std::uint32_t seed)
    {
        CCrtRandom random(seed);
        return random.Next();
    }

private:
    std::uint32_t m_state;
};

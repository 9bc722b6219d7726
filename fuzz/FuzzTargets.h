#pragma once

#include <string_view>
#include <vector>

// The readers put under the fuzzer. Each target writes the input as the
// file it reads into the process's data folder (which must hold the other
// files of a school, as examples/small does) and reads it with the
// system's own reader, then walks what was read. A fault aborts the
// process: a sanitizer report, or a broken invariant printed to stderr.
namespace wug::fuzz {

struct STarget {
    const char* name;     // fuzz_<name>
    const char* fileName; // the file written from the input ("" for none)
    void (*run)(std::string_view bytes);
};

const std::vector<STarget>& Targets();
// The target of that name, or nullptr.
const STarget* FindTarget(std::string_view name);

} // namespace wug::fuzz

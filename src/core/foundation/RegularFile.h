#pragma once

#include <cstddef>
#include <limits>
#include <string>

// Reads a whole file, but only a regular one: a pipe, a device or a folder
// standing where a file should be is told apart, never opened to wait on
// (the path is opened without blocking and looked at once open, so that
// what was swapped in meanwhile is seen too).
class CRegularFile {
public:
    enum class EResult {
        Read,       // `bytes` holds the whole file
        Absent,     // nothing there
        NotRegular, // a pipe, a device, a folder, or a link when links are not followed
        TooLarge,   // larger than the limit given
        Failed      // the system would not open or read it: `error` holds errno
    };
    enum class ELinks { Follow, Refuse };

    static EResult Read(const std::string& path, std::string& bytes, int& error,
                        ELinks links = ELinks::Follow,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());
    // The same, true only for Read.
    static bool ReadAll(const std::string& path, std::string& bytes);
};

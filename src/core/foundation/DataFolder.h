#pragma once

#include <string>
#include <string_view>

// The folder that holds every data file: `database` under the current
// directory, with a closing separator. It is fixed once; a tool's --data
// option may set it instead. Safe to read from a worker thread.
class CDataFolder {
public:
    // The folder, fixing it from the current directory first if it is empty.
    static std::string Get();
    // The folder followed by the file name.
    static std::string PathOf(std::string_view fileName);
    // Fixes the folder from the current directory, replacing any earlier value.
    static void Fix();
    // Sets the folder to `dir` (a closing separator is added when missing).
    static void Set(std::string_view dir);
    // Empties the folder so that the next Get fixes it again.
    static void Reset();
};

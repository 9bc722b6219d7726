#pragma once

// A write past the process's file size limit (ulimit -f) raises SIGXFSZ,
// which kills the program without a word. Ignored, the write fails with
// EFBIG instead and the writer says "文件太大" (ErrorText), the old file
// kept. Called at the start of every program of the system.
namespace wug {

void IgnoreFileSizeSignal();

} // namespace wug

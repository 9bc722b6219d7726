#include "RunFlag.h"

std::atomic<int> g_bRunning {0};

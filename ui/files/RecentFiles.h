#pragma once
// The files last opened or saved, most recent first: at most eight, each as
// the exact bytes of its absolute name. They are kept with the user's
// settings, so every window of the user shares them, and read afresh each
// time, so a window sees what another one added.

#include <string>
#include <vector>

inline constexpr size_t RecentFileCount = 8;

std::vector<std::string> RecentFiles();
// Puts path first, once.
void RememberRecentFile(const std::string& path);
void ForgetRecentFile(const std::string& path);
void ClearRecentFiles();

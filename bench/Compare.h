#pragma once
// The rows every benchmark prints: a figure, the baseline measured in the
// same run, how they compare and whether that meets the limit. scripts/bench
// collects the lines that start with "ROW|" into one table.

#include <algorithm>
#include <cstdio>
#include <string>
#include <time.h>
#include <vector>

// The CPU time of the calling thread: what other work on a shared machine
// disturbs least, where wall time swings by half from one run to the next.
inline double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

inline std::string Duration(double ns) {
  char text[32];
  if (ns < 1e3)
    std::snprintf(text, sizeof text, "%.1f ns", ns);
  else if (ns < 1e6)
    std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
  else if (ns < 1e9)
    std::snprintf(text, sizeof text, "%.1f ms", ns / 1e6);
  else
    std::snprintf(text, sizeof text, "%.2f s", ns / 1e9);
  return text;
}

inline std::string Bytes(double bytes) {
  char text[32];
  if (bytes < 1 << 20)
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024);
  else
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1 << 20));
  return text;
}

inline std::string Ratio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, ratio < 0.1 ? "%.4fx" : "%.2fx", ratio);
  return text;
}

inline void PrintRow(const std::string& figure, const std::string& value, const std::string& baseline,
                     const std::string& comparison, const std::string& target, bool met) {
  std::printf("ROW|%s|%s|%s|%s|%s|%s\n", figure.c_str(), value.c_str(), baseline.c_str(), comparison.c_str(),
              target.c_str(), met ? "yes" : "NO");
  std::fflush(stdout);
}

// A figure shown for understanding the others, held to no limit.
inline void PrintInfoRow(const std::string& figure, const std::string& value, const std::string& baseline,
                         const std::string& comparison) {
  std::printf("ROW|%s|%s|%s|%s|-|-\n", figure.c_str(), value.c_str(), baseline.c_str(), comparison.c_str());
  std::fflush(stdout);
}

// A time against a baseline time, met while the ratio stays at or under limit.
inline void PrintTimeRow(const std::string& figure, double ns, const std::string& baselineName, double baselineNs,
                         double limit) {
  const double ratio = ns / baselineNs;
  char target[32];
  std::snprintf(target, sizeof target, "<= %.2fx", limit);
  PrintRow(figure, Duration(ns), baselineName + " " + Duration(baselineNs), Ratio(ratio), target, ratio <= limit);
}

// The least of the times: for work that does the same steps every round on
// both sides, where what varies is only what else the machine does meanwhile.
inline double Least(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Whether any round failed, which the benchmarks note as a negative time.
inline bool AnyFailed(const std::vector<double>& times) {
  return std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
}

inline double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

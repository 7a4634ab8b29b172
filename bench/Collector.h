#pragma once
// A Google Benchmark reporter that keeps each benchmark's CPU time per
// iteration for the rows printed after the run, and shows the runs as usual
// but, with repetitions, only their medians.

#include "Compare.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <string>
#include <vector>

class Collector : public benchmark::ConsoleReporter {
public:
  // No colours: a colour code left at the start of a line would hide the
  // "ROW|" line printed after the runs from scripts/bench.
  Collector() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        Times[Key(run)].push_back(run.cpu_accumulated_time / double(run.iterations) * 1e9);
      if (run.repetitions <= 1 || run.aggregate_name == "median")
        shown.push_back(run);
    }
    if (!shown.empty())
      ConsoleReporter::ReportRuns(shown);
  }
  // The median nanoseconds of the benchmark of that name; NaN when it did not run.
  double Ns(const std::string& name) const {
    const auto found = Times.find(name);
    return found == Times.end() ? NAN : Median(found->second);
  }
  double Ns(const std::string& name, int64_t size) const { return Ns(name + "/" + std::to_string(size)); }
  // The least of the repetitions instead.
  double LeastNs(const std::string& name, int64_t size) const {
    const auto found = Times.find(name + "/" + std::to_string(size));
    return found == Times.end() ? NAN : Least(found->second);
  }

private:
  // "Name/argument": what a benchmark of its own repetitions adds to its name left out.
  static std::string Key(const Run& run) {
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
  }
  std::map<std::string, std::vector<double>> Times;
};

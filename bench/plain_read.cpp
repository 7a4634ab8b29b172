// kelvane_plain_read FILE [ROUNDS]: how long a plain read() of FILE into
// fresh memory takes with the page cache warm, the faster of ordinary and
// huge pages (median of ROUNDS each, memory primed before each). Prints
//   <nanoseconds> <huge|ordinary> ordinary=<ns> huge=<ns>
// kelvane_plain_read --once FILE: one read into fresh memory with huge pages
// (the faster kind), no priming, as a program just started would do it.
// kelvane_plain_read --prime BYTES: touches and frees BYTES of memory, so
// that a program started right after is likelier to find it backed.
#include "Compare.h"
#include "PlainRead.h"

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--prime") {
    PrimeMemory(std::strtoull(argv[2], nullptr, 10));
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--once") {
    const double ns = TimedPlainRead(argv[2], Pages::Huge);
    std::printf("%.0f huge\n", ns);
    return ns < 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [ROUNDS] | --once FILE | --prime BYTES\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const int rounds = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 3;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || TimedPlainRead(path, Pages::Ordinary) < 0) { // warms the page cache
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const size_t prime = std::max<size_t>(size_t(info.st_size), 16 << 20);
  std::vector<double> ordinary, huge;
  for (int round = 0; round < rounds; ++round) {
    PrimeMemory(prime);
    ordinary.push_back(TimedPlainRead(path, Pages::Ordinary));
    PrimeMemory(prime);
    huge.push_back(TimedPlainRead(path, Pages::Huge));
  }
  const double o = Median(ordinary), h = Median(huge);
  std::printf("%.0f %s ordinary=%.0f huge=%.0f\n", std::min(o, h), h < o ? "huge" : "ordinary", o, h);
  return 0;
}

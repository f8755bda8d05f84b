// Soak: computer-against-computer matches in a row in one game process, headless. Every shot must
// come to rest and every match end (no silence of a minute), the program must exit cleanly, and
// resident memory must stay flat: the growth from the tenth match to the last is printed against
// a budget. Usage: bench_computer_soak [MATCHES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MatchRunner.h"

int main(int argc, char** argv) {
  const int matches = argc > 1 ? std::atoi(argv[1]) : 200;
  if (matches < 1) {
    std::fprintf(stderr, "bench_computer_soak: MATCHES must be at least 1\n");
    return 2;
  }
  // Growth allowed over the run, as a factor on the memory after the warm-up matches.
  constexpr double BUDGET = 1.10;
  const int warmup = matches >= 20 ? 10 : 1;
  int ended = 0, shots = 0;
  long rssWarm = 0, rssLast = 0, rssPeak = 0;
  auto r = bench_computer::runMatches(65, 65, matches, 4242u, 60, [&](const std::string& line, long rss) {
    if (line.rfind("COMPUTER-SHOT,", 0) == 0) ++shots;
    if (line.rfind("COMPUTER-END,", 0) != 0) return;
    ++ended;
    if (ended == warmup) rssWarm = rss;
    rssLast = rss;
    if (rss > rssPeak) rssPeak = rss;
  });
  const double growth = rssWarm > 0 ? static_cast<double>(rssLast) / rssWarm : 0;
  std::printf("matches ended %d of %d, shots %d, stuck %s, exit %d%s\n", ended, matches, shots,
              r.stuck ? "yes" : "no", r.status,
              r.signal ? (" (signal " + std::to_string(r.signal) + ")").c_str() : "");
  std::printf("resident memory after match %d: %ld KiB, at the end: %ld KiB, peak %ld KiB\n", warmup, rssWarm,
              rssLast, rssPeak);
  std::printf("memory growth %.3f against budget %.2f: %s\n", growth, BUDGET,
              growth <= BUDGET ? "within" : "OVER");
  const bool ok = r.started && !r.stuck && r.status == 0 && ended == matches && growth <= BUDGET;
  return ok ? 0 : 1;
}

// Runs the product's bench driver and the floor side by side, alternately,
// under the same display and environment, and prints the results as a
// Markdown table of ratios against the targets:
//   bench_runner <bench_product> <bench_floor> [launches]
// Launch time is from just before the process is spawned to the first paint
// of the menu window, as both programs report it on the same monotonic clock.
// Each ratio is the median of the ratios of runs made one after the other
// (product, then floor); the figures beside it are each side's median.
// Exit status 1 when a target is missed.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Report = std::map<std::string, std::string>;

std::int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Runs one program in one mode and reads its "key value" lines; start_ns is
// the clock just before the spawn.
Report run(const std::string& program, const std::string& mode) {
  int out[2];
  if (pipe(out) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()), nullptr};
  pid_t pid = 0;
  const std::int64_t start = nowNs();
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s failed\n", program.c_str(), mode.c_str());
    std::exit(2);
  }
  Report report{{"start_ns", std::to_string(start)}};
  std::istringstream lines(text);
  for (std::string key, value; lines >> key >> value;) report[key] = value;
  return report;
}

double number(const Report& r, const std::string& key) {
  const auto it = r.find(key);
  if (it == r.end()) {
    std::fprintf(stderr, "no %s in the report\n", key.c_str());
    std::exit(2);
  }
  return std::strtod(it->second.c_str(), nullptr);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs both programs `times` times each, alternately, in one mode.
std::pair<std::vector<Report>, std::vector<Report>> sideBySide(const std::string& product, const std::string& floor,
                                                               const std::string& mode, int times) {
  std::vector<Report> p, f;
  for (int i = 0; i < times; ++i) {
    p.push_back(run(product, mode));
    f.push_back(run(floor, mode));
  }
  return {p, f};
}

template <typename Measure>
double medianOf(const std::vector<Report>& reports, Measure measure) {
  std::vector<double> v;
  for (const Report& r : reports) v.push_back(measure(r));
  return median(v);
}

double medianOfKey(const std::vector<Report>& reports, const std::string& key) {
  return medianOf(reports, [&](const Report& r) { return number(r, key); });
}

// The median of the ratios of runs made side by side (run i of one program
// against run i of the other): load that comes and goes on the machine
// touches both runs of a pair alike, so the pairs cancel most of it.
template <typename Measure>
double pairedRatio(const std::vector<Report>& product, const std::vector<Report>& floor, Measure measure) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < product.size() && i < floor.size(); ++i)
    ratios.push_back(measure(product[i]) / measure(floor[i]));
  return median(ratios);
}

double pairedRatioOfKey(const std::vector<Report>& product, const std::string& productKey,
                        const std::vector<Report>& floor, const std::string& floorKey) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < product.size() && i < floor.size(); ++i)
    ratios.push_back(number(product[i], productKey) / number(floor[i], floorKey));
  return median(ratios);
}

std::string firstLine(const char* file, const std::string& prefix) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) {
      const auto colon = line.find(':');
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  return "?";
}

struct Row {
  std::string what, product, floor, ratio, target;
  bool met;
};

std::string fixed(double v, int decimals) {
  char s[64];
  std::snprintf(s, sizeof s, "%.*f", decimals, v);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <bench_product> <bench_floor> [launches]\n", argv[0]);
    return 2;
  }
  const std::string product = argv[1], floor = argv[2];
  const int launches = argc > 3 ? std::atoi(argv[3]) : 21;
  std::vector<Row> rows;

  // Warm the file cache for both, then measure.
  for (int i = 0; i < 2; ++i) {
    run(product, "paint");
    run(floor, "paint");
  }
  const auto [paintP, paintF] = sideBySide(product, floor, "paint", launches);
  const auto paintMs = [](const Report& r) { return (number(r, "paint_ns") - number(r, "start_ns")) / 1e6; };
  const double launchP = medianOf(paintP, paintMs), launchF = medianOf(paintF, paintMs);
  const double launch = pairedRatio(paintP, paintF, paintMs);
  rows.push_back({"Launch to the menu window's first paint (" + std::to_string(launches) + " pairs)",
                  fixed(launchP, 1) + " ms", fixed(launchF, 1) + " ms", fixed(launch, 2) + "x", "<= 1.20x",
                  launch <= 1.2});

  const auto [memoryP, memoryF] = sideBySide(product, floor, "memory", 5);
  const double startP = medianOfKey(memoryP, "start_kb") / 1024, startF = medianOfKey(memoryF, "start_kb") / 1024;
  const double fiveP = medianOfKey(memoryP, "five_kb") / 1024, fiveF = medianOfKey(memoryF, "five_kb") / 1024;
  const double start = pairedRatioOfKey(memoryP, "start_kb", memoryF, "start_kb");
  const double five = pairedRatioOfKey(memoryP, "five_kb", memoryF, "five_kb");
  rows.push_back({"Peak resident memory after start (5 pairs)", fixed(startP, 1) + " MiB", fixed(startF, 1) + " MiB",
                  fixed(start, 2) + "x", "<= 1.15x", start <= 1.15});
  rows.push_back({"Peak resident memory, all five tool windows open (5 pairs)", fixed(fiveP, 1) + " MiB",
                  fixed(fiveF, 1) + " MiB", fixed(five, 2) + "x", "<= 1.50x", five <= 1.5});

  // The count-up's wall clock includes the display server, which shares the
  // machine; its CPU time leaves that out. The floor's loop runs between the
  // product's two ways of counting, round by round.
  const int countRuns = 7;
  std::vector<Report> countP, countF, dynoP;
  for (int i = 0; i < countRuns; ++i) {
    countP.push_back(run(product, "countup"));
    countF.push_back(run(floor, "countup"));
    dynoP.push_back(run(product, "dyno"));
  }
  const std::string runs = " (" + std::to_string(countRuns) + " rounds)";
  const struct {
    std::string what;
    const std::vector<Report>& product;
    const char* productKey;
    const char* floorKey;
  } counts[] = {
      {"Count-up of 32,767 through the toolkit, steps per second" + runs, countP, "countup_steps_per_s",
       "countup_steps_per_s"},
      {"The same, steps per CPU second of the program", countP, "countup_steps_per_cpu_s",
       "countup_steps_per_cpu_s"},
      {"Run Dyno handler, average 16,384 (its largest), steps per second" + runs, dynoP, "dyno_steps_per_s",
       "countup_steps_per_s"},
      {"The same, steps per CPU second of the program", dynoP, "dyno_steps_per_cpu_s", "countup_steps_per_cpu_s"},
  };
  for (const auto& c : counts) {
    const double ratio = pairedRatioOfKey(c.product, c.productKey, countF, c.floorKey);
    rows.push_back({c.what, fixed(medianOfKey(c.product, c.productKey), 0), fixed(medianOfKey(countF, c.floorKey), 0),
                    fixed(ratio, 2) + "x", ">= 0.90x", ratio >= 0.9});
  }

  const Report calc = run(product, "calculate");
  const struct {
    const char* key;
    const char* what;
  } calculations[] = {
      {"calc_rpm_to_mph_us", "RPM to MPH"},
      {"calc_mph_to_rpm_us", "MPH to RPM"},
      {"calc_displacement_us", "Displacement"},
      {"calc_compression_us", "Compression ratio"},
      {"calc_dyno_no_countup_us", "Run Dyno, negative average (no count-up)"},
  };
  for (const auto& c : calculations) {
    const double median = number(calc, c.key), p99 = number(calc, std::string(c.key) + "_p99");
    rows.push_back({std::string("Calculate handler, click to last write: ") + c.what + " (median, p99 of 1,000)",
                    fixed(median, 1) + " us, " + fixed(p99, 1) + " us", "1 ms (target)",
                    fixed(p99 / 1000, 3) + "x", "< 1 ms", p99 < 1000});
  }

  std::printf("Machine: %ld CPUs (nproc), CPU model \"%s\", %.1f GiB RAM, Qt %s\n\n", sysconf(_SC_NPROCESSORS_ONLN),
              firstLine("/proc/cpuinfo", "model name").c_str(),
              std::strtod(firstLine("/proc/meminfo", "MemTotal").c_str(), nullptr) / (1024 * 1024),
              calc.count("qt_version") ? calc.at("qt_version").c_str() : "?");
  std::printf("| Measure | Product | Floor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
  bool all = true;
  for (const Row& r : rows) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.what.c_str(), r.product.c_str(), r.floor.c_str(),
                r.ratio.c_str(), r.target.c_str(), r.met ? "yes" : "no");
    all = all && r.met;
  }
  return all ? 0 : 1;
}

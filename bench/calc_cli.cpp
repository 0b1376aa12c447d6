// milvane3-calc's batch speed and memory beside a floor.
//
//   bench_cli <milvane3-calc> [rows]        # rows: 1000000 unless given
//
// Writes a dyno log of that many good rows (deterministic, varied figures),
// then times, five times each, median kept:
//   floor:   the same file read in the same 1 MiB blocks and split into
//            cells and records by libcsv with the same settings, counting
//            them and nothing else, in this process;
//   product: `milvane3-calc dyno --csv FILE` writing its CSV to /dev/null,
//            a process of its own (its start-up is counted against it).
// Prints rows per second of wall clock and of CPU time of both (the CPU
// figure is the steadier one on a busy machine), and the product's peak
// memory on a tenth of the rows and on all of them. Exit status 1 when that peak grows by
// more than 1 MiB with ten times the rows: memory must stay flat however
// long the log is.
// Then, on a 100,000-row log, the season chart: `--chart FILE.svg` against
// the same run without it (median of three each), its peak memory and the
// size of the SVG. No target: the figures are for the record.

#include <csv.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void writeLog(const std::string& path, long rows) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::fputs("car-weight,passenger-weight,et,sixty-foot,mph,pressure,temperature,drive\n", f);
  std::uint32_t x = 12345;
  auto next = [&x](std::uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % range;
  };
  for (long i = 0; i < rows; ++i) {
    std::fprintf(f, "%u,%u,%u.%02u,%u.%02u,%u.%u,%u.%02u,%u,%s\n", 1500 + next(2500), 150 + next(250),
                 10 + next(7), next(100), 1 + next(2) , next(100), 80 + next(60), next(10), 28 + next(3), next(100),
                 40 + next(70), next(2) ? "front" : "rear");
  }
  std::fclose(f);
}

struct Split {
  long cells = 0;
  long records = 0;
};
int noBlanks(unsigned char) { return 0; }
void onCell(void*, std::size_t, void* s) { ++static_cast<Split*>(s)->cells; }
void onRecord(int, void* s) { ++static_cast<Split*>(s)->records; }

double cpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Times {
  double seconds;  // wall clock
  double cpu;      // user and system time of the process doing the work
};

// The floor: read and split, nothing more.
Times floorTimes(const std::string& path, long& records) {
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = Clock::now();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  csv_parser p;
  csv_init(&p, 0);
  csv_set_space_func(&p, noBlanks);
  Split s;
  std::vector<char> block(1 << 20);
  std::size_t n;
  while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) csv_parse(&p, block.data(), n, onCell, onRecord, &s);
  csv_fini(&p, onCell, onRecord, &s);
  csv_free(&p);
  std::fclose(f);
  records = s.records;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  return {seconds, cpuSeconds(after) - cpuSeconds(before)};
}

struct ProductRun {
  Times times;
  long peakKib;
  int status;
};

ProductRun product(const std::string& program, const std::string& path, const std::vector<std::string>& more = {}) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{program, "dyno", "--csv", path};
  args.insert(args.end(), more.begin(), more.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) {
    std::perror(program.c_str());
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  return {{seconds, cpuSeconds(usage)}, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_cli <milvane3-calc> [rows]\n");
    return 2;
  }
  const std::string program = argv[1];
  const long rows = argc > 2 ? std::atol(argv[2]) : 1'000'000;
  char dir[] = "/tmp/milvane3-bench-cli-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 2;
  const std::string big = std::string(dir) + "/runs.csv", small = std::string(dir) + "/tenth.csv";
  writeLog(big, rows);
  writeLog(small, rows / 10);

  std::vector<double> floorWall, floorCpu, productWall, productCpu;
  long records = 0;
  long peakBig = 0;
  for (int i = 0; i < 5; ++i) {
    const Times floor = floorTimes(big, records);
    floorWall.push_back(floor.seconds);
    floorCpu.push_back(floor.cpu);
    const ProductRun run = product(program, big);
    if (run.status != 0) {
      std::fprintf(stderr, "milvane3-calc exited with %d\n", run.status);
      return 2;
    }
    productWall.push_back(run.times.seconds);
    productCpu.push_back(run.times.cpu);
    peakBig = std::max(peakBig, run.peakKib);
  }
  const long peakSmall = product(program, small).peakKib;
  std::remove(big.c_str());
  std::remove(small.c_str());

  // The season chart of a 100,000-row log.
  constexpr long kSeason = 100'000;
  const std::string season = std::string(dir) + "/season.csv", svg = std::string(dir) + "/season.svg";
  writeLog(season, kSeason);
  std::vector<double> plainWall, chartWall;
  long chartPeak = 0;
  for (int i = 0; i < 3; ++i) {
    plainWall.push_back(product(program, season).times.seconds);
    const ProductRun run = product(program, season, {"--chart", svg});
    if (run.status != 0) {
      std::fprintf(stderr, "milvane3-calc --chart exited with %d\n", run.status);
      return 2;
    }
    chartWall.push_back(run.times.seconds);
    chartPeak = std::max(chartPeak, run.peakKib);
  }
  struct stat drawn {};
  stat(svg.c_str(), &drawn);
  std::remove(season.c_str());
  std::remove(svg.c_str());
  rmdir(dir);

  const bool flat = peakBig - peakSmall <= 1024;
  std::printf("| Figure | Product | Floor |\n|---|---|---|\n");
  std::printf("| rows per second, %ld-row dyno log | %.0f | %.0f |\n", rows, rows / median(productWall),
              rows / median(floorWall));
  std::printf("| rows per CPU second | %.0f | %.0f |\n", rows / median(productCpu), rows / median(floorCpu));
  std::printf("| peak memory, %ld rows / %ld rows | %ld KiB / %ld KiB | |\n", rows / 10, rows, peakSmall, peakBig);
  std::printf("peak memory growth with ten times the rows: %ld KiB (at most 1024: %s)\n", peakBig - peakSmall,
              flat ? "flat" : "NOT FLAT");
  std::printf("| season chart, %ld-row log: seconds with --chart / without | %.2f / %.2f | |\n", kSeason,
              median(chartWall), median(plainWall));
  std::printf("| season chart: peak memory, SVG size | %ld KiB, %lld KiB | |\n", chartPeak,
              static_cast<long long>(drawn.st_size) / 1024);
  std::printf("(records split by the floor: %ld)\n", records);
  return flat ? 0 : 1;
}

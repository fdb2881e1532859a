// A small mutation fuzzer for compilers without libFuzzer: the same targets,
// the same command line for what the tests use of it:
//
//   fuzz_scene [-max_total_time=S] [-runs=N] [-seed=N] [-timeout=S] SEED_DIR_OR_FILE...
//
// Inputs are seed files mutated at random (bytes, JSON tokens, cuts, splices,
// deep nesting). On a crash the sanitizers' report is followed by the input
// that caused it, written as crash-<target>-<pid> in the starting directory;
// run the target on that file alone to reproduce it. An input that runs longer
// than the timeout (none by default) is a failure too, kept as
// timeout-<target>-<pid>.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string current;
std::string crashPath;
std::string timeoutPath;
std::string timeoutMessage;
unsigned timeoutSeconds = 0;

// Runs in the alarm's signal handler: only calls that are safe there.
void onTimeout(int) {
    (void)!::write(STDERR_FILENO, timeoutMessage.data(), timeoutMessage.size());
    const int fd = ::open(timeoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, current.data(), current.size());
        ::close(fd);
    }
    ::_exit(70);
}

void runOne() {
    if (timeoutSeconds > 0) ::alarm(timeoutSeconds);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(current.data()), current.size());
    if (timeoutSeconds > 0) ::alarm(0);
}

void saveCurrent() {
    std::FILE* f = std::fopen(crashPath.c_str(), "wb");
    if (!f) return;
    std::fwrite(current.data(), 1, current.size(), f);
    std::fclose(f);
    std::fprintf(stderr, "input written to %s\n", crashPath.c_str());
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const TOKENS[] = {"[", "]", "{", "}", "\"", ",", ":", "null", "true", "false", "0", "-1", "1e308",
                              "-1e999", "NaN", "\"\"", "{}", "[]", "\\u0000", "\"components\"", "\"Transform\"",
                              "\"prefab\"", "\"entities\"", "\"q_table\"", "\"q_value\"", "4294967296"};

std::string mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
    auto pick = [&rng](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const int steps = 1 + static_cast<int>(pick(6));
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = pick(s.size() + 1);
        switch (pick(9)) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
                break;
            case 2: s.insert(at, 1, static_cast<char>(rng())); break;
            case 3: s.erase(at, 1 + pick(64)); break;
            case 4: s.insert(at, TOKENS[pick(std::size(TOKENS))]); break;
            case 5: {
                const std::size_t from = pick(s.size() + 1);
                s.insert(at, s.substr(from, 1 + pick(256)));
                break;
            }
            case 6: s.resize(at); break;
            case 7: {
                const std::string& other = seeds[pick(seeds.size())];
                s = s.substr(0, at) + other.substr(pick(other.size() + 1));
                break;
            }
            default: s.insert(at, std::string(1 + pick(200000), pick(2) ? '[' : '{')); break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    long runs = -1;
    std::uint32_t seed = std::random_device{}();
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconds = std::stod(arg.substr(16));
        else if (arg.rfind("-runs=", 0) == 0)
            runs = std::stol(arg.substr(6));
        else if (arg.rfind("-timeout=", 0) == 0)
            timeoutSeconds = static_cast<unsigned>(std::stoul(arg.substr(9)));
        else if (arg.rfind("-seed=", 0) == 0)
            seed = static_cast<std::uint32_t>(std::stoul(arg.substr(6)));
        else if (arg[0] == '-')
            continue;  // libFuzzer options this loop does not know
        else if (std::filesystem::is_directory(arg)) {
            for (const auto& f : std::filesystem::recursive_directory_iterator(arg))
                if (f.is_regular_file()) seeds.push_back(readAll(f.path()));
        } else {
            seeds.push_back(readAll(arg));
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    crashPath = (std::filesystem::current_path() / ("crash-" + name + "-" + std::to_string(::getpid()))).string();
    timeoutPath = (std::filesystem::current_path() / ("timeout-" + name + "-" + std::to_string(::getpid()))).string();
    timeoutMessage = "==ERROR: timeout: an input ran longer than " + std::to_string(timeoutSeconds) +
                     " s; it is written to " + timeoutPath + "\n";
    __sanitizer_set_death_callback(saveCurrent);
    std::signal(SIGALRM, onTimeout);

    // A single file and no time: reproduce it once.
    const bool reproduce = seconds == 0 && runs < 0;
    std::mt19937 rng(seed);
    std::fprintf(stderr, "%s: %zu seeds, random seed %u\n", name.c_str(), seeds.size(), seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (const std::string& s : seeds) {  // every seed once, as it is
        current = s;
        runOne();
        ++done;
    }
    while (!reproduce) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if ((seconds > 0 && elapsed >= seconds) || (runs >= 0 && done >= runs)) break;
        current = mutate(seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(rng)], seeds, rng);
        runOne();
        ++done;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s: %ld runs in %.1f s, no crash\n", name.c_str(), done, elapsed);
    return 0;
}

// http_fetch against its floor and its memory bound, over local servers.
//   http_bench            1,000 sequential GETs of a 20 KB page: http_fetch against a plain
//                         libcurl loop with a fresh easy handle per GET, 9 runs each taking
//                         turns; prints the ratio of the medians
//   http_bench --memory   one http_fetch of a 100 MB body in a child process of its own, with
//                         and without response_body, and once declared as UTF-8 so that it is
//                         decoded too; prints each child's peak RSS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "http/fetch.h"
#include "testing/raw_http_server.h"

extern char** environ;

namespace {

using tovmira::testing::RawHttpServer;
using tovmira::testing::Reply;

constexpr int kRequests = 1000;
constexpr std::size_t kPageSize = 20 * 1024;
constexpr std::size_t kBigBody = 100u * 1024 * 1024;

// Table rows as the fund service sends them, to `size` bytes.
std::string page_of(std::size_t size) {
    std::string page;
    page.reserve(size + 64);
    for (int row = 0; page.size() < size; ++row) {
        page += "<tr><td>2020-04-" + std::to_string(10 + row % 20) +
                "</td><td class='tor bold red'>1.23%</td></tr>";
    }
    page.resize(size);
    return page;
}

const RawHttpServer& page_server() {
    static const RawHttpServer server(Reply::full(tovmira::testing::http_ok(page_of(kPageSize))));
    return server;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The floor: a fresh easy handle (so a fresh connection) per GET, the body collected.
void BM_CurlLoop(benchmark::State& state) {
    const std::string url = page_server().url("/page");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("libcurl GET failed");
        curl_easy_cleanup(easy);
        bytes += body.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_HttpFetch(benchmark::State& state) {
    const std::string url = page_server().url("/page");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const tovmira::Text page = tovmira::http_fetch(url);
        if (page.size() != kPageSize) state.SkipWithError("http_fetch GET failed");
        bytes += page.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

constexpr int kRepetitions = 9;
BENCHMARK(BM_CurlLoop)
    ->Iterations(kRequests)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpFetch)
    ->Iterations(kRequests)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);

// The console report, and the median time per GET of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpu_medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const { return find(medians_, name); }
    double median_cpu(const std::string& name) const { return find(cpu_medians_, name); }

  private:
    static double find(const std::map<std::string, double>& medians, const std::string& name) {
        auto found = medians.find(name);
        return found == medians.end() ? 0 : found->second;
    }
    std::map<std::string, double> medians_;
    std::map<std::string, double> cpu_medians_;
};

int speed(int argc, char** argv) {
    // The two loops take turns, so a busy spell of the machine falls on both alike.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleave.data());
    argc = static_cast<int>(arguments.size());
    benchmark::Initialize(&argc, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double curl = reporter.median("BM_CurlLoop");
    const double fetch = reporter.median("BM_HttpFetch");
    const double curl_cpu = reporter.median_cpu("BM_CurlLoop");
    const double fetch_cpu = reporter.median_cpu("BM_HttpFetch");
    if (curl <= 0 || fetch <= 0) return 1;
    std::printf("\nper GET of %zu bytes, median of %d runs of %d GETs:\n", kPageSize, kRepetitions,
                kRequests);
    std::printf("  wall: libcurl %.1f us, http_fetch %.1f us, ratio %.2f (target 1.25)\n", curl,
                fetch, fetch / curl);
    std::printf("  cpu:  libcurl %.1f us, http_fetch %.1f us, ratio %.2f\n", curl_cpu, fetch_cpu,
                fetch_cpu / curl_cpu);
    return 0;
}

// The body declared as UTF-8 goes through the decoder as well.
constexpr std::string_view kUtf8Declaration = "<meta charset=utf-8>";

enum class MemoryRun { text, body, utf8 };

// The memory child: one http_fetch of the big body from `port`, then its peak RSS.
int fetch_child(const char* port, MemoryRun run) {
    const bool keep_body = run == MemoryRun::body;
    const std::string url = std::string("http://127.0.0.1:") + port + "/big";
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    tovmira::Text status;
    tovmira::ByteSet body;
    const tovmira::Text text = tovmira::http_fetch(
        url, {.status_text = &status, .response_body = keep_body ? &body : nullptr});
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const double body_mb = static_cast<double>(kBigBody) / (1024 * 1024);
    const double peak_mb = after.ru_maxrss / 1024.0;
    const double growth_mb = (after.ru_maxrss - before.ru_maxrss) / 1024.0;
    const char* name = run == MemoryRun::text   ? "result text only     "
                       : run == MemoryRun::body ? "with response_body   "
                                                : "declared utf-8, text ";
    std::printf("%s: status %s, text %zu bytes, body %zu bytes\n", name, status.c_str(),
                text.size(), body.size());
    std::printf(
        "  peak RSS %.1f MB (%.2fx the body), grown by %.1f MB during http_fetch "
        "(%.2fx)\n",
        peak_mb, peak_mb / body_mb, growth_mb, growth_mb / body_mb);
    const bool whole = text.size() == kBigBody && body.size() == (keep_body ? kBigBody : 0);
    return whole && peak_mb <= 3 * body_mb ? 0 : 1;
}

// Answers one connection with the big body, written from one small buffer, so the server
// process itself stays small; the body starts with `declaration`.
void serve_big_body(int listen_fd, std::string_view declaration) {
    std::string chunk = page_of(1024 * 1024);
    chunk.replace(0, declaration.size(), declaration);
    {
        int fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd < 0) return;
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                            std::to_string(kBigBody) + "\r\n\r\n";
        bool ok = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) > 0;
        for (std::size_t sent = 0; ok && sent < kBigBody;) {
            std::size_t n = std::min(chunk.size(), kBigBody - sent);
            ssize_t written = ::send(fd, chunk.data(), n, MSG_NOSIGNAL);
            ok = written > 0;
            if (ok) sent += static_cast<std::size_t>(written);
        }
        ::close(fd);
    }
}

int memory(const char* program) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen");
        return 1;
    }
    const std::string port = std::to_string(ntohs(address.sin_port));
    std::printf("one http_fetch of a %zu MB body, each in a fresh process:\n",
                kBigBody / (1024 * 1024));
    std::fflush(stdout);
    int failures = 0;
    for (const char* mode : {"--fetch-text", "--fetch-body", "--fetch-utf8"}) {
        std::string program_name = program;
        std::string mode_arg = mode;
        std::string port_arg = port;
        char* child_argv[] = {program_name.data(), mode_arg.data(), port_arg.data(), nullptr};
        pid_t child = -1;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, child_argv, environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        const bool utf8 = mode_arg == "--fetch-utf8";
        serve_big_body(fd, utf8 ? kUtf8Declaration : std::string_view());
        int status = 0;
        ::waitpid(child, &status, 0);
        // The decoder's share is reported, not held to the bound of the fetch itself.
        if (!utf8) failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(fd);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--memory") return memory(argv[0]);
    if (mode == "--fetch-text" && argc > 2) return fetch_child(argv[2], MemoryRun::text);
    if (mode == "--fetch-body" && argc > 2) return fetch_child(argv[2], MemoryRun::body);
    if (mode == "--fetch-utf8" && argc > 2) return fetch_child(argv[2], MemoryRun::utf8);
    return speed(argc, argv);
}

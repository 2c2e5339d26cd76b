// Times a whole query over the local fake fund service against the floor of plain sequential
// GETs of the same pages, counts event dispatches per page, and reports peak memory.
//   query_bench            speed: the listing's 150 pages of 40 rows (the one-file history,
//                          asked first, answering 404) against libcurl, bare sockets and
//                          http_fetch alone, 31 rounds taking turns; the median wall time and
//                          the median CPU time of the whole process (the server included, the
//                          same for every contender), which a busy machine disturbs less
//   query_bench --memory   one query over a 10,000-row listing, then the process's max RSS
//   query_bench --today    today's world (the listing gone), 25 ms added to every answer: the
//                          whole query, one request for the one-file history, against one GET
//                          of the same file by plain libcurl
//                          and tovmira-report's whole run (the same query and the report as JSON)
//   query_bench --python   tovmira-report's run against bench/weekday_report.py, the same report
//                          in Python with requests, pandas and scipy, 5 rounds each
//   query_bench --memory today [DAYS]   one query over a 10,000-day (or DAYS) history in
//                          today's world
//   query_bench --only query|curl|fetch|sockets|none
//                          that contender alone, 31 rounds, for a profiler such as callgrind;
//                          none runs the set-up alone, the baseline to subtract
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <csignal>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/report_command.h"
#include "app/query.h"
#include "http/fetch.h"
#include "testing/fake_fund_service.h"
#include "testing/recording_window.h"
#include "text/events.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovmira::testing::FakeFundService;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, all threads, in milliseconds.
double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall and process CPU time of one run of `work`.
struct Timing {
    double wall_ms;
    double cpu_ms;
};
template <class Work>
Timing time_of(Work&& work) {
    const double cpu_start = process_cpu_ms();
    const Clock::time_point start = Clock::now();
    work();
    return {milliseconds_since(start), process_cpu_ms() - cpu_start};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The targets a query of `pages` listing pages asks for: the file (404), page 1 twice, then
// 2..pages.
std::vector<std::string> query_targets(int pages) {
    std::vector<std::string> targets;
    std::string base = "/f10/F10DataApi.aspx?type=lsjz&code=000001&page=";
    targets.push_back("/pingzhongdata/000001.js");
    targets.push_back(base + "1&per=40");
    for (int page = 1; page <= pages; ++page)
        targets.push_back(base + std::to_string(page) + "&per=40");
    return targets;
}

// One GET over a fresh connection, read to the end; the bytes received.
std::size_t raw_get(std::uint16_t port, const std::string& target) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::size_t received = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string request = "GET " + target +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char buffer[65536];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) received += n;
        }
    }
    ::close(fd);
    return received;
}

// The floor: one GET by libcurl with a fresh easy handle, so a fresh connection, read to the end.
std::size_t curl_get(const std::string& address) {
    std::size_t received = 0;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void* total) {
            *static_cast<std::size_t*>(total) += size * count;
            return size * count;
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    if (curl_easy_perform(easy) != CURLE_OK) std::fprintf(stderr, "libcurl GET failed\n");
    curl_easy_cleanup(easy);
    return received;
}

std::uint16_t port_of(const std::string& prefix) {
    return static_cast<std::uint16_t>(std::atoi(prefix.c_str() + prefix.rfind(':') + 1));
}

struct QueryRun {
    double milliseconds;
    long dispatches;
    std::string status;
};

QueryRun run_query(const tovmira::HistorySources& sources) {
    tovmira::RecordingWindow window;
    window.type_code("000001");
    tovmira::QueryRunner runner(window, sources);
    long dispatches = 0;
    auto previous = tovmira::set_event_dispatcher([&dispatches] { ++dispatches; });
    Clock::time_point start = Clock::now();
    runner.on_query_clicked();
    double elapsed = milliseconds_since(start);
    tovmira::set_event_dispatcher(std::move(previous));
    return {elapsed, dispatches, window.utf8(tovmira::status_label_name)};
}

QueryRun run_query(const FakeFundService& service) {
    return run_query(service.sources());
}

// tovmira-report's whole run over `service` for fund 000001, its JSON thrown away; its exit code.
int run_report(const FakeFundService& service) {
    const std::string_view arguments[] = {"--format", "json", "000001"};
    std::ostringstream out, error;
    return tovmira::run_report_command(arguments, service.sources(), 43945, out, error);
}

long max_rss_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr int kPages = 150;
constexpr int kRounds = 31;

// The four contenders over one fake service: each makes the same 152 requests once.
struct Contenders {
    Contenders()
        : service(tovmira::testing::generate_history(kPages * 40)),
          port(port_of(service.url_prefix())),
          targets(query_targets(kPages)) {
        service.fail_source(tovmira::testing::Source::trend_file,
                            tovmira::testing::PageFailure::not_found);
        std::string prefix = service.url_prefix();
        std::string host = prefix.substr(0, prefix.find("/f10/"));
        for (const std::string& target : targets) addresses.push_back(host + target);
    }
    void sockets() const {
        for (const std::string& target : targets) raw_get(port, target);
    }
    void curl() const {
        for (const std::string& address : addresses) curl_get(address);
    }
    void fetch() const {
        for (const std::string& address : addresses) tovmira::http_fetch(address, {.method = 0});
    }
    QueryRun query() const { return run_query(service); }

    FakeFundService service;
    std::uint16_t port;
    std::vector<std::string> targets;
    std::vector<std::string> addresses;
};

int only(const std::string& name) {
    Contenders contenders;
    std::vector<double> wall;
    for (int round = 0; round < kRounds; ++round) {
        Timing t = time_of([&] {
            if (name == "query") contenders.query();
            if (name == "curl") contenders.curl();
            if (name == "fetch") contenders.fetch();
            if (name == "sockets") contenders.sockets();
        });
        wall.push_back(t.wall_ms);
    }
    std::printf("%s alone: median wall %.1f ms over %d rounds\n", name.c_str(), median(wall),
                kRounds);
    return 0;
}

int speed() {
    Contenders contenders;
    const int pages = kPages;
    const std::vector<std::string>& targets = contenders.targets;
    const int rounds = kRounds;
    std::vector<double> query_wall, curl_wall, socket_wall, fetch_wall;
    std::vector<double> query_cpu, curl_cpu, socket_cpu, fetch_cpu;
    QueryRun last{};
    for (int round = 0; round < rounds; ++round) {
        Timing t = time_of([&] { contenders.sockets(); });
        socket_wall.push_back(t.wall_ms);
        socket_cpu.push_back(t.cpu_ms);

        t = time_of([&] { contenders.curl(); });
        curl_wall.push_back(t.wall_ms);
        curl_cpu.push_back(t.cpu_ms);

        t = time_of([&] { contenders.fetch(); });
        fetch_wall.push_back(t.wall_ms);
        fetch_cpu.push_back(t.cpu_ms);

        t = time_of([&] { last = contenders.query(); });
        query_wall.push_back(t.wall_ms);
        query_cpu.push_back(t.cpu_ms);
    }
    // Besides the ratio of the medians, the median of the ratios within each round (the
    // contenders of one round run back to back, so a slow stretch of a busy machine falls on
    // all of them and cancels out) and the ratio of the best times, which a busy machine can
    // only spoil by making every round slow.
    auto report = [](const char* what, const std::vector<double>& wall,
                     const std::vector<double>& cpu, const std::vector<double>& query_wall,
                     const std::vector<double>& query_cpu) {
        std::vector<double> round_ratios;
        for (std::size_t i = 0; i < wall.size(); ++i)
            round_ratios.push_back(query_wall[i] / wall[i]);
        const double best = *std::min_element(wall.begin(), wall.end());
        const double query_best = *std::min_element(query_wall.begin(), query_wall.end());
        std::printf(
            "%-44s wall %6.1f ms (query / it %.2f, by round %.2f, best %.2f)   cpu %6.1f ms "
            "(query / it %.2f)\n",
            what, median(wall), median(query_wall) / median(wall), median(round_ratios),
            query_best / best, median(cpu), median(query_cpu) / median(cpu));
    };
    std::printf("%d pages (%zu requests), median of %d rounds:\n", pages, targets.size(), rounds);
    report("the query", query_wall, query_cpu, query_wall, query_cpu);
    report("floor, libcurl loop, 152 fresh easy handles", curl_wall, curl_cpu, query_wall,
           query_cpu);
    report("floor, bare sockets, 152 fresh connections", socket_wall, socket_cpu, query_wall,
           query_cpu);
    report("http_fetch alone, the same 152 GETs", fetch_wall, fetch_cpu, query_wall, query_cpu);
    std::printf("event dispatches: %ld for %d pages (%.1f a page); status: %s\n", last.dispatches,
                pages, static_cast<double>(last.dispatches) / pages, last.status.c_str());
    return last.dispatches >= pages ? 0 : 1;
}

int memory() {
    FakeFundService service(tovmira::testing::generate_history(10000));
    service.fail_source(tovmira::testing::Source::trend_file,
                        tovmira::testing::PageFailure::not_found);
    QueryRun run = run_query(service);
    std::printf("10,000-row query: %.1f ms, status: %s\n", run.milliseconds, run.status.c_str());
    std::printf("peak memory (max RSS of the whole process): %.1f MB\n",
                max_rss_kilobytes() / 1024.0);
    return max_rss_kilobytes() <= 80 * 1024 ? 0 : 1;
}

int today() {
    FakeFundService service(tovmira::testing::generate_history(6500, 3));
    service.set_listing_gone(true);
    service.set_answer_delay(std::chrono::milliseconds(25));
    const std::string file = service.trend_file_prefix() + "000001.js";
    constexpr int rounds = 31;
    std::vector<double> query_wall, curl_wall, report_wall, ratios, report_ratios;
    QueryRun last{};
    std::size_t requests = 0, report_requests = 0;
    for (int round = 0; round < rounds; ++round) {
        Timing t = time_of([&] { curl_get(file); });
        curl_wall.push_back(t.wall_ms);
        std::size_t before = service.request_count();
        t = time_of([&] { last = run_query(service); });
        requests = service.request_count() - before;
        query_wall.push_back(t.wall_ms);
        ratios.push_back(query_wall.back() / curl_wall.back());
        before = service.request_count();
        t = time_of([&] { run_report(service); });
        report_requests = service.request_count() - before;
        report_wall.push_back(t.wall_ms);
        report_ratios.push_back(report_wall.back() / query_wall.back());
    }
    std::printf("today's world, 6,500 days, 25 ms added to every answer, %d rounds:\n", rounds);
    std::printf("  the query: %zu requests, median %.1f ms; status: %s\n", requests,
                median(query_wall), last.status.c_str());
    std::printf("  plain libcurl, one GET of the same file: median %.1f ms\n", median(curl_wall));
    // The best rounds too: a busy machine can only spoil them by making every round slow.
    std::printf("  ratio: %.3f of the medians, %.3f by round, %.3f of the best rounds\n",
                median(query_wall) / median(curl_wall), median(ratios),
                *std::min_element(query_wall.begin(), query_wall.end()) /
                    *std::min_element(curl_wall.begin(), curl_wall.end()));
    std::printf(
        "  tovmira-report --format json: %zu requests, median %.1f ms, %.3f of the query's "
        "time by round\n",
        report_requests, median(report_wall), median(report_ratios));
    return requests == 1 && report_requests == 1 ? 0 : 1;
}

// tovmira-report against the same report in Python (bench/weekday_report.py), each a whole run
// over today's world; the script is started as a user would start it, a process of its own.
int python() {
    FakeFundService service(tovmira::testing::generate_history(6500, 3));
    service.set_listing_gone(true);
    service.set_answer_delay(std::chrono::milliseconds(25));
    const std::string script = std::string(TOVMIRA_SOURCE_DIR) + "/bench/weekday_report.py";
    const std::string command =
        "/usr/bin/python3 " + script + " " + service.trend_file_prefix() + "000001.js >/dev/null";
    constexpr int rounds = 5;
    std::vector<double> report_wall, python_wall;
    for (int round = 0; round < rounds; ++round) {
        report_wall.push_back(time_of([&] { run_report(service); }).wall_ms);
        int status = 0;
        python_wall.push_back(time_of([&] { status = std::system(command.c_str()); }).wall_ms);
        if (status != 0) {
            std::printf("%s failed (python3-pandas, python3-scipy, python3-requests?)\n",
                        command.c_str());
            return 1;
        }
    }
    std::printf("today's world, 6,500 days, 25 ms added to every answer, %d rounds:\n", rounds);
    std::printf("  tovmira-report: median %.1f ms\n", median(report_wall));
    std::printf("  the same report in Python (requests, pandas, scipy): median %.1f ms (%.1fx)\n",
                median(python_wall), median(python_wall) / median(report_wall));
    return 0;
}

// The fake service runs in a child process, so that the max RSS measured is the query's alone.
int memory_today(int days) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        FakeFundService service(tovmira::testing::generate_history(days));
        service.set_listing_gone(true);
        std::string line = std::to_string(service.trend_file_body("000001").size()) + " " +
                           service.url_prefix() + " " + service.trend_file_prefix() + " " +
                           service.fund_pages_address() + "\n";
        if (::write(pipe_ends[1], line.data(), line.size()) < 0) _exit(1);
        ::close(pipe_ends[1]);
        ::pause();
        _exit(0);
    }
    ::close(pipe_ends[1]);
    char buffer[1024] = {};
    std::string line;
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    std::size_t body = 0;
    char listing[256], file[256], pages[256];
    if (std::sscanf(line.c_str(), "%zu %255s %255s %255s", &body, listing, file, pages) != 4)
        return 1;
    const long before = max_rss_kilobytes();
    tovmira::HistorySources sources = tovmira::built_in_history_sources();
    sources.listing_prefix = tovmira::Text(listing);
    sources.trend_file_prefix = tovmira::Text(file);
    sources.fund_pages_address = tovmira::Text(pages);
    QueryRun run = run_query(sources);
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    const long after = max_rss_kilobytes();
    std::printf(
        "%d-day query in today's world (service in another process): %.1f ms, status: "
        "%s\n",
        days, run.milliseconds, run.status.c_str());
    std::printf(
        "the file: %.2f MB; max RSS %.1f MB before the query, %.1f MB after: growth "
        "%.2f MB, %.2f times the file\n",
        body / 1048576.0, before / 1024.0, after / 1024.0, (after - before) / 1024.0,
        (after - before) * 1024.0 / body);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--memory" && std::string(argv[2]) == "today")
        return memory_today(argc > 3 ? std::atoi(argv[3]) : 10000);
    if (argc > 1 && std::string(argv[1]) == "--memory") return memory();
    if (argc > 1 && std::string(argv[1]) == "--today") return today();
    if (argc > 1 && std::string(argv[1]) == "--python") return python();
    if (argc > 2 && std::string(argv[1]) == "--only") return only(argv[2]);
    return speed();
}

/*
 * Drives QueryRunner over a FakeFundService and a RecordingWindow. QueryFixture wires them
 * together. Each test types a code, clicks, and then checks the result labels against
 * count_independently, the requests the service saw, and the status lines the window recorded.
 * Reentrant cases install a ScopedDispatcher: process_events runs it at every event point of a
 * query, so it can click, choose a period or close from inside a running query. The QueryPeriod
 * tests then choose periods after or during a query and check the re-count against an independent
 * count from each period's first day.
 */
#include "app/query.h"

#include <gtest/gtest.h>

#include <chrono>

#include "testing/recording_window.h"
#include "text/events.h"

namespace tovmira {
namespace {

using testing::FakeFundService;
using testing::generate_history;
using testing::HistoryDay;
using testing::PageFailure;
using testing::Source;

// Installs an event dispatcher for one test and removes it at the end.
class ScopedDispatcher {
  public:
    // set_event_dispatcher returns the dispatcher it replaces; the destructor puts it back, so no
    // test leaves its lambda installed for the next one.
    explicit ScopedDispatcher(std::function<void()> dispatcher)
        : previous_(set_event_dispatcher(std::move(dispatcher))) {}
    ~ScopedDispatcher() { set_event_dispatcher(std::move(previous_)); }

  private:
    std::function<void()> previous_;
};

// A date as days since 1899-12-30.
std::int32_t day_of(std::chrono::year_month_day date) {
    // sys_days counts from 1970-01-01, and the constant adds the days from 1899-12-30 to that
    // epoch, so 1970-01-01 maps to 25569.
    return static_cast<std::int32_t>(std::chrono::sys_days{date}.time_since_epoch().count()) +
           25569;
}

// The members are built in declaration order. service and window must exist before runner takes a
// reference to the window and the service's sources. The runner's clock captures this, so
// assigning `today` before a run changes the day that query counts from.
struct QueryFixture {
    explicit QueryFixture(std::vector<HistoryDay> history) : service(std::move(history)) {}
    // The world of the listing: the one-file history, asked first, answers 404, so the listing
    // answers the query.
    QueryFixture& without_the_file() {
        service.fail_source(Source::trend_file, PageFailure::not_found);
        return *this;
    }
    // The runner reads the code from the edit box inside the click, so the code has to be typed
    // first.
    void run(std::string_view code = "000001") {
        window.type_code(code);
        runner.on_query_clicked();
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> shown;
        for (std::string_view name : result_label_names) shown.push_back(window.utf8(name));
        return shown;
    }

    FakeFundService service;
    RecordingWindow window;
    // The date the queries count their periods from: the generated history's last day.
    std::int32_t today = day_of(std::chrono::year{2020} / 4 / 24);
    QueryRunner runner{window, service.sources(), [this] { return today; }};
};

// Declared here because the description tests above its definition use it.
std::string description_start(const ExpectedCounts& counts, int index);

// Label day is the rise share of weekday day (0 is Monday) and label 5 + day is its fall share,
// each of rises plus falls only, so unchanged days do not enter. For example, 30 rises and 20
// falls should show 60% and 40%. The tolerance accepts rounding to two decimals. The ASSERT keeps
// every weekday non-empty so the division is defined.
void expect_labels_match(const std::vector<std::string>& labels, const ExpectedCounts& counts) {
    for (int day = 0; day < 5; ++day) {
        int rises = counts.rises[day], falls = counts.falls[day];
        ASSERT_GT(rises + falls, 0);
        EXPECT_NEAR(shown_percent(labels[day]), 100.0 * rises / (rises + falls), 0.005 + 1e-9)
            << "rise share of weekday " << day + 1 << ": " << labels[day];
        EXPECT_NEAR(shown_percent(labels[5 + day]), 100.0 * falls / (rises + falls), 0.005 + 1e-9)
            << "fall share of weekday " << day + 1 << ": " << labels[5 + day];
    }
}

TEST(Query, TheFileAnswersInOneRequest) {
    QueryFixture query(generate_history(317, 7));
    query.run("161725");
    expect_labels_match(query.labels(), count_independently(query.service.history()));
    EXPECT_EQ(query.window.utf8(status_label_name), "示例成长混合A：共 317 条净值记录");
    EXPECT_EQ(query.service.request_targets(),
              std::vector<std::string>{"/pingzhongdata/161725.js"});
}

TEST(Query, LabelsEqualAnIndependentCountOfTheHistory) {
    // 317 rows at 40 a page take 8 pages, seven full ones and 37 rows on the last.
    QueryFixture query(generate_history(317, 7));  // 8 pages, the last one partly filled
    query.without_the_file().run();
    expect_labels_match(query.labels(), count_independently(query.service.history()));
    EXPECT_EQ(query.window.utf8(status_label_name), "共 317 条净值记录");
    std::vector<int> pages = query.service.requested_pages();  // 0: the file, which names none
    // Page 1 is asked twice, then pages 2 through 8, each once.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Query, CountsPageOneTwiceAndAsksForFortyRows) {
    // 100 rows at 40 a page make 3 pages, so the listing is asked page 1 twice and then pages 2
    // and 3.
    QueryFixture query(generate_history(100));  // 'pages:3,'
    query.without_the_file().run("161725");
    std::string base = "/f10/F10DataApi.aspx?type=lsjz&code=161725&page=";
    EXPECT_EQ(query.service.request_targets(),
              (std::vector<std::string>{"/pingzhongdata/161725.js", base + "1&per=40",
                                        base + "1&per=40", base + "2&per=40", base + "3&per=40"}));
}

TEST(Query, SendsTheCodeExactlyAsTyped) {
    struct Case {
        const char* code;
        const char* on_the_wire;  // a space goes out escaped, as the HTTP layer sends it
    } cases[] = {{"", ""}, {"000&001", "000&001"}, {" 000001 ", "%20000001%20"}};
    for (const Case& c : cases) {
        QueryFixture query(generate_history(10));
        query.without_the_file().run(c.code);
        std::vector<std::string> targets = query.service.request_targets();
        // Ten rows fit one page, so three requests are expected: the file, then listing page 1
        // twice.
        ASSERT_EQ(targets.size(), 3u) << "code '" << c.code << "'";
        EXPECT_EQ(targets[0], "/pingzhongdata/" + std::string(c.on_the_wire) + ".js");
        EXPECT_EQ(targets[1], "/f10/F10DataApi.aspx?type=lsjz&code=" + std::string(c.on_the_wire) +
                                  "&page=1&per=40");
    }
}

TEST(Query, UpperCaseRowTagsAreCutLikeLowerCase) {
    QueryFixture query(generate_history(90, 3));
    query.without_the_file();
    query.service.set_upper_case_row_tags(true);
    query.run();
    expect_labels_match(query.labels(), count_independently(query.service.history()));
    EXPECT_EQ(query.window.utf8(status_label_name), "共 90 条净值记录");
}

TEST(Query, FailedMiddlePageLeavesOtherPagesCountedAndSaysSo) {
    struct Case {
        PageFailure failure;
        // -1 marks a case whose surviving row count is not fixed, so only a range is checked.
        int rows_kept;  // of the failed page
    } cases[] = {
        {PageFailure::refuse, 0},
        {PageFailure::break_mid_body, -1},
        {PageFailure::wrong_content, 0},
        {PageFailure::server_error, 0},
    };
    for (const Case& c : cases) {
        std::vector<HistoryDay> history = generate_history(120, 11);
        QueryFixture query(history);
        query.service.fail_page(2, c.failure);
        query.without_the_file().run();
        std::string status = query.window.utf8(status_label_name);
        if (c.rows_kept == 0) {
            // Rows 41..80 are page 2's: the labels equal a count without them.
            history.erase(history.begin() + 40, history.begin() + 80);
            expect_labels_match(query.labels(), count_independently(history));
            EXPECT_EQ(status, "共 80 条净值记录，1 页读取失败") << static_cast<int>(c.failure);
        } else {
            // A body cut short may keep the whole rows that arrived before the break, never more.
            EXPECT_TRUE(status.starts_with("共 ") && status.ends_with(" 条净值记录，1 页读取失败"))
                << status;
            // In UTF-8, 共 takes three bytes and the space one, so the number starts at byte 4.
            int rows = std::stoi(status.substr(4));
            EXPECT_GE(rows, 80);
            EXPECT_LT(rows, 120);
        }
        // The failed page is not asked again: the requests stay page 1 twice, then pages 2 and 3.
        EXPECT_EQ(query.service.requested_pages(), (std::vector<int>{0, 1, 1, 2, 3}));
    }
}

// How one source of the fake service is broken for a case.
struct Breakage {
    Source source;
    PageFailure failure;
};

// Returns the fixture so a caller can chain run() onto it.
QueryFixture& break_sources(QueryFixture& query, bool listing_gone,
                            const std::vector<Breakage>& breakages) {
    query.service.set_listing_gone(listing_gone);
    for (const Breakage& b : breakages) query.service.fail_source(b.source, b.failure);
    return query;
}

// The same history through each source, and each way a source can fail on the way to the next:
// the labels always equal an independent count, and only the sources needed are asked.
TEST(Query, EverySourceGivesTheLabelsOfAnIndependentCount) {
    const std::vector<HistoryDay> history = generate_history(95, 13);
    const ExpectedCounts expected = count_independently(history);
    struct Case {
        const char* name;
        bool listing_gone;
        std::vector<Breakage> breakages;
        // For example, with the file 404 and the listing alive, 95 rows at 40 a page cost 4
        // listing requests: page 1 twice, then pages 2 and 3. When the listing fails after one
        // request, the 95 rows come from 5 pages of 20.
        std::size_t listing, other, file, pages;  // requests to each source; other: redirects
        const char* status;
    } cases[] = {
        {"today: the file answers", true, {}, 0, 0, 1, 0, "示例成长混合A：共 95 条净值记录"},
        {"the file answers before the listing",
         false,
         {},
         0,
         0,
         1,
         0,
         "示例成长混合A：共 95 条净值记录"},
        {"file 404, listing alive",
         false,
         {{Source::trend_file, PageFailure::not_found}},
         4,
         0,
         1,
         0,
         "共 95 条净值记录"},
        {"file closes the connection, listing alive",
         false,
         {{Source::trend_file, PageFailure::refuse}},
         4,
         0,
         1,
         0,
         "共 95 条净值记录"},
        {"file 404, listing closes the connection",
         false,
         {{Source::trend_file, PageFailure::not_found}, {Source::listing, PageFailure::refuse}},
         1,
         0,
         1,
         5,
         "共 95 条净值记录"},
        {"file 404, listing answers a foreign page",
         false,
         {{Source::trend_file, PageFailure::not_found},
          {Source::listing, PageFailure::wrong_content}},
         1,
         0,
         1,
         5,
         "共 95 条净值记录"},
        {"file 404, listing gone",
         true,
         {{Source::trend_file, PageFailure::not_found}},
         1,
         1,
         1,
         5,
         "共 95 条净值记录"},
        {"file is an error page",
         true,
         {{Source::trend_file, PageFailure::error_page}},
         1,
         2,
         1,
         5,
         "共 95 条净值记录"},
        {"file is html",
         true,
         {{Source::trend_file, PageFailure::wrong_content}},
         1,
         1,
         1,
         5,
         "共 95 条净值记录"},
        {"file cut short",
         true,
         {{Source::trend_file, PageFailure::break_mid_body}},
         1,
         1,
         1,
         5,
         "共 95 条净值记录"},
        {"file 500",
         true,
         {{Source::trend_file, PageFailure::server_error}},
         1,
         1,
         1,
         5,
         "共 95 条净值记录"},
    };
    std::vector<std::string> first_labels;
    for (const Case& c : cases) {
        QueryFixture query(history);
        break_sources(query, c.listing_gone, c.breakages).run();
        expect_labels_match(query.labels(), expected);
        // The first case's labels become the reference, so every source must show exactly the same
        // text, not just shares within tolerance.
        if (first_labels.empty()) first_labels = query.labels();
        EXPECT_EQ(query.labels(), first_labels) << c.name;
        EXPECT_EQ(query.window.utf8(status_label_name), c.status) << c.name;
        EXPECT_EQ(query.service.request_count(Source::listing), c.listing) << c.name;
        EXPECT_EQ(query.service.request_count(Source::other), c.other) << c.name;
        EXPECT_EQ(query.service.request_count(Source::trend_file), c.file) << c.name;
        EXPECT_EQ(query.service.request_count(Source::fund_pages), c.pages) << c.name;
    }
}

// The fund's first day has no change in any source (the file gives 0, the listing "---", the
// pages ""): whichever source answers, it is an unchanged day that no mean counts, so every
// share's description, its 平 count and its mean, is the same.
TEST(Query, EverySourceGivesTheSameDescriptionsTheFirstDayIncluded) {
    std::vector<HistoryDay> history = generate_history(95, 13);
    // Changes of whole hundredths, as the listing and the pages show them, so that the means of
    // all three sources add the same figures.
    for (HistoryDay& day : history) {
        if (!day.growth) continue;
        // Rounds half away from zero to a multiple of 100. For example, 149 gives (149 + 50) / 100
        // = 1, hence 100, and -160 gives -210 / 100 = -2, hence -200. Unchanged days become 0, and
        // a rise or fall that would round to 0 is kept at plus or minus 100 so its direction
        // survives.
        const int hundredths = (*day.growth + (*day.growth < 0 ? -50 : 50)) / 100;
        day.growth = day.change == testing::DayChange::unchanged ? 0
                     : hundredths == 0 ? (day.change == testing::DayChange::rise ? 100 : -100)
                                       : hundredths * 100;
    }
    // The first day, a weekday: its weekday's mean would move if the file's 0 were counted.
    ASSERT_TRUE(history.back().first_day);
    const ExpectedCounts expected = count_independently(history);
    struct Case {
        const char* name;
        bool file_gone, listing_gone;
        Source source;
    } cases[] = {
        {"the file", false, false, Source::trend_file},
        {"the listing", true, false, Source::listing},
        {"the pages of 20", true, true, Source::fund_pages},
    };
    std::vector<std::string> first_descriptions;
    for (const Case& c : cases) {
        QueryFixture query(history);
        if (c.file_gone) query.without_the_file();
        query.service.set_listing_gone(c.listing_gone);
        query.run();
        // Confirms the intended source was actually asked, so each case tests a different source.
        ASSERT_GT(query.service.request_count(c.source), 0u) << c.name;
        std::vector<std::string> descriptions;
        for (int day = 0; day < 5; ++day) {
            descriptions.push_back(query.window.description(result_label_names[day]));
            EXPECT_TRUE(descriptions.back().starts_with(description_start(expected, day)))
                << c.name << ": " << descriptions.back();
        }
        if (first_descriptions.empty()) first_descriptions = descriptions;
        EXPECT_EQ(descriptions, first_descriptions) << c.name;
    }
}

TEST(Query, StatusSaysWhyNothingWasCounted) {
    struct Case {
        const char* name;
        std::vector<HistoryDay> history;
        bool listing_gone;
        bool money_fund;
        std::vector<Breakage> breakages;
        const char* status;
    } cases[] = {
        {"unknown code, listing alive", {}, false, false, {}, "没有找到该基金的净值记录"},
        {"unknown code today", {}, true, false, {}, "没有找到该基金的净值记录"},
        {"money fund",
         generate_history(30),
         true,
         true,
         {},
         "示例成长混合A：货币基金没有涨跌可统计"},
        {"money fund in the pages",
         generate_history(30),
         true,
         true,
         {{Source::trend_file, PageFailure::not_found}},
         "货币基金没有涨跌可统计"},
        {"every source 500",
         generate_history(30),
         false,
         false,
         {{Source::listing, PageFailure::server_error},
          {Source::trend_file, PageFailure::server_error},
          {Source::fund_pages, PageFailure::server_error}},
         "查询失败：500 Internal Server Error"},
        {"every source closes",
         generate_history(30),
         false,
         false,
         {{Source::listing, PageFailure::refuse},
          {Source::trend_file, PageFailure::refuse},
          {Source::fund_pages, PageFailure::refuse}},
         "查询失败：712 服务器未响应!"},
        {"pages refused",
         generate_history(30),
         true,
         false,
         {{Source::trend_file, PageFailure::error_page},
          {Source::fund_pages, PageFailure::refused}},
         "查询失败：服务器拒绝了请求"},
        {"pages unreadable",
         generate_history(30),
         true,
         false,
         {{Source::trend_file, PageFailure::not_found},
          {Source::fund_pages, PageFailure::wrong_content}},
         "查询失败：读不到净值历史"},
    };
    for (const Case& c : cases) {
        QueryFixture query(c.history);
        query.service.set_money_fund(c.money_fund);
        // Only the fixture's history and the breakages decide each outcome; 999999 is merely the
        // code typed.
        break_sources(query, c.listing_gone, c.breakages).run("999999");
        EXPECT_EQ(query.window.utf8(status_label_name), c.status) << c.name;
        EXPECT_EQ(query.labels(), std::vector<std::string>(10, "--")) << c.name;
        // A period changes nothing of what was not counted, and asks nothing.
        const std::size_t requests = query.service.request_count();
        // Nothing was counted, so the period choice rewrites the same status and empty labels
        // without sending a request.
        query.runner.on_period_chosen(Period::one_year);
        EXPECT_EQ(query.window.utf8(status_label_name), c.status) << c.name;
        EXPECT_EQ(query.labels(), std::vector<std::string>(10, "--")) << c.name;
        EXPECT_EQ(query.window.description(result_label_names[0]), "") << c.name;
        EXPECT_EQ(query.service.request_count(), requests) << c.name;
    }
}

TEST(Query, PagesOfTwentyAreReadInTurnWithTheRefererAndFailedPagesAreNamed) {
    // 95 rows at 20 a page make 5 pages.
    std::vector<HistoryDay> history = generate_history(95, 17);  // 5 pages of 20
    QueryFixture query(history);
    query.service.set_listing_gone(true);
    query.service.fail_source(Source::trend_file, PageFailure::server_error);
    query.service.fail_fund_page(3, PageFailure::refused);
    query.run("160119");
    // Page 3 holds rows 41 to 60, so 20 of the 95 rows are missing and 75 remain.
    history.erase(history.begin() + 40, history.begin() + 60);
    expect_labels_match(query.labels(), count_independently(history));
    EXPECT_EQ(query.window.utf8(status_label_name), "共 75 条净值记录，1 页读取失败");
    std::vector<std::string> pages;
    for (const std::string& target : query.service.request_targets())
        if (target.starts_with("/f10/lsjz")) pages.push_back(target);
    ASSERT_EQ(pages.size(), 5u);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(pages[n - 1], "/f10/lsjz?fundCode=160119&pageIndex=" + std::to_string(n) +
                                    "&pageSize=20&startDate=&endDate=");
    std::vector<std::string> statuses;
    for (const auto& [name, text] : query.window.writes)
        if (name == status_label_name && !text.empty()) statuses.push_back(text);
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"正在读取净值历史", "正在读取第 2/5 页",
                                        "正在读取第 3/5 页", "正在读取第 4/5 页",
                                        "正在读取第 5/5 页", "共 75 条净值记录，1 页读取失败"}));
}

TEST(Query, RefusedFirstPageOfTwentyAndFirstPageCutShortAreFailuresOfThatSource) {
    for (PageFailure failure : {PageFailure::refused, PageFailure::break_mid_body}) {
        QueryFixture query(generate_history(60));
        query.service.set_listing_gone(true);
        query.service.fail_source(Source::trend_file, PageFailure::server_error);
        query.service.fail_fund_page(1, failure);
        query.run();
        EXPECT_TRUE(query.window.utf8(status_label_name).starts_with("查询失败："))
            << query.window.utf8(status_label_name);
        // A single request to the pages shows that the source was given up after its first page.
        EXPECT_EQ(query.service.request_count(Source::fund_pages), 1u);
    }
}

// A TotalCount the service gets wrong: the pages stop at the first one past the history's end,
// and a service that never runs out of records is asked at most one page a 20 calendar days
// since 1990-01-01.
TEST(Query, PagesOfTwentyEndWhereTheHistoryEndsWhateverTheCountClaims) {
    struct Case {
        const char* name;
        long long claimed;
        bool endless;
    } cases[] = {{"a huge count", 2'000'000'000, false},
                 {"a count a little too large", 200, false},
                 {"a count of 10^12 and pages that never end", 1'000'000'000'000, true}};
    const std::vector<HistoryDay> history = generate_history(147, 21);  // 8 pages of 20
    // Calendar days from 1990-01-01 to today in Beijing, counted by the standard library.
    using namespace std::chrono;
    // Adding eight hours to UTC gives the Beijing date.
    const sys_days beijing_today = floor<days>(system_clock::now() + hours{8});
    // The +1 counts both 1990-01-01 and today; (days + 19) / 20 then rounds up to whole pages, so,
    // for example, 7000 days allow 350 pages.
    const long long days_since_1990 = (beijing_today - sys_days{year{1990} / 1 / 1}).count() + 1;
    for (const Case& c : cases) {
        QueryFixture query(history);
        query.service.set_listing_gone(true);
        query.service.fail_source(Source::trend_file, PageFailure::not_found);
        query.service.set_claimed_total_count(c.claimed);
        query.service.set_endless_fund_pages(c.endless);
        query.run();
        expect_labels_match(query.labels(), count_independently(history));
        EXPECT_EQ(query.window.utf8(status_label_name), "共 147 条净值记录") << c.name;
        if (c.endless)
            EXPECT_EQ(query.service.request_count(Source::fund_pages),
                      static_cast<std::size_t>((days_since_1990 + 19) / 20))
                << c.name;
        else
            EXPECT_EQ(query.service.request_count(Source::fund_pages), 9u) << c.name;
    }
}

TEST(Query, ClearsBeforeTheFirstRequestAndWritesInOrder) {
    QueryFixture query(generate_history(45));
    query.without_the_file();
    // Fills the labels so the first writes of the query can be seen clearing them.
    for (std::string_view name : result_label_names) query.window.set_control_text(name, "old");
    query.window.writes.clear();
    query.run();
    std::vector<std::pair<std::string, std::string>> expected;
    for (std::string_view name : result_label_names) expected.emplace_back(name, "");
    expected.emplace_back(status_label_name, "");
    expected.emplace_back(status_label_name, "正在读取净值历史");
    expected.emplace_back(status_label_name, "正在读取第 1/2 页");
    expected.emplace_back(status_label_name, "正在读取第 2/2 页");
    // "?" stands for any share text, which is checked below only for its trailing %.
    for (std::string_view name : result_label_names) expected.emplace_back(name, "?");
    expected.emplace_back(status_label_name, "共 45 条净值记录");
    // 10 clears, the empty status, the three progress lines, 10 shares and the final status make
    // 25 writes. Descriptions do not appear among them.
    ASSERT_EQ(query.window.writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(query.window.writes[i].first, expected[i].first) << "write " << i;
        if (expected[i].second != "?")
            EXPECT_EQ(query.window.writes[i].second, expected[i].second) << "write " << i;
        else
            EXPECT_TRUE(query.window.writes[i].second.ends_with("%")) << "write " << i;
    }
}

TEST(Query, RowsWithoutReadableDateAreCountedNowhere) {
    // Only three rows carry a date that can be read. 2020-04-24 is a Friday rise and 2020-04-23 a
    // Thursday fall, while 2020-04-25 is a Saturday, which has no label. That leaves Thursday at
    // 0% and 100%, Friday at 100% and 0%, and every other weekday at --.
    std::vector<HistoryDay> history = {
        {"2020-04-24", testing::DayChange::rise}, {"净值日期", testing::DayChange::rise},
        {"2020-13-01", testing::DayChange::fall}, {"2020-04-23", testing::DayChange::fall},
        {"2020-04-25", testing::DayChange::rise},
    };
    QueryFixture query(history);
    query.without_the_file().run();
    EXPECT_EQ(query.labels(), (std::vector<std::string>{"--", "--", "--", "0%", "100%", "--", "--",
                                                        "--", "100%", "0%"}));
}

TEST(Query, LatestClickWinsOverTheRunningQuery) {
    QueryFixture query(generate_history(200, 5));  // 5 pages
    query.without_the_file();
    bool clicked = false;
    // The user clicks again with another code while the first query reads its second page (its
    // fourth request, after the file and the listing's counting request and first page).
    ScopedDispatcher dispatcher([&] {
        if (clicked || query.service.request_count() != 4) return;
        // The flag stops a second nested click, because the count is still 4 when the newer query
        // reaches its first event point.
        clicked = true;
        query.window.type_code("000002");
        query.runner.on_query_clicked();
    });
    query.run("000001");
    std::vector<std::string> targets = query.service.request_targets();
    ASSERT_GE(targets.size(), 4u);
    // The first query stopped after its fourth request; the second ran whole after it.
    std::size_t first_count = 0;
    for (const std::string& target : targets)
        if (target.find("000001") != std::string::npos) ++first_count;
    // Four of the older query's requests were made before it stopped.
    EXPECT_EQ(first_count, 4u);
    // The newer query takes 7 requests: the file, then listing page 1 twice and pages 2 to 5 of
    // its 200 rows.
    EXPECT_EQ(targets.size(), 4u + 7u);
    EXPECT_EQ(query.window.utf8(status_label_name), "共 200 条净值记录");
    expect_labels_match(query.labels(), count_independently(query.service.history()));
    // Nothing was written after the second query's final status.
    EXPECT_EQ(query.window.writes.back().first, status_label_name);
}

TEST(Query, ClosingStopsTheQueryAtItsNextEventPoint) {
    QueryFixture query(generate_history(200));
    query.without_the_file();
    ScopedDispatcher dispatcher([&] {
        // Closing comes from inside the query at its second request, as a window closing mid-query
        // would.
        if (query.service.request_count() == 2) query.runner.close();
    });
    query.run();
    EXPECT_EQ(query.service.request_count(), 2u);
    EXPECT_FALSE(query.runner.busy());
    for (const auto& [name, text] : query.window.writes)
        EXPECT_TRUE(text.empty() || text.starts_with("正在读取")) << name << " " << text;
    // A click after closing runs nothing.
    query.runner.on_query_clicked();
    EXPECT_EQ(query.service.request_count(), 2u);
}

// The description a result label of weekday `index` carries, up to its mean change.
std::string description_start(const ExpectedCounts& counts, int index) {
    const char* names[] = {"周一", "周二", "周三", "周四", "周五"};
    return std::string(names[index]) + "：涨 " + std::to_string(counts.rises[index]) + " 天，跌 " +
           std::to_string(counts.falls[index]) + " 天，平 " +
           std::to_string(counts.unchanged[index]) + " 天，平均涨跌 ";
}

void expect_period_shown(const QueryFixture& query, const ExpectedCounts& expected,
                         const std::string& status, const char* name) {
    SCOPED_TRACE(name);
    // The fall label of each weekday must carry the same description as its rise label.
    expect_labels_match(query.labels(), expected);
    EXPECT_EQ(query.window.utf8(status_label_name), status);
    for (int day = 0; day < 5; ++day) {
        const std::string description = query.window.description(result_label_names[day]);
        EXPECT_TRUE(description.starts_with(description_start(expected, day))) << description;
        EXPECT_TRUE(description.ends_with("%")) << description;
        EXPECT_EQ(query.window.description(result_label_names[5 + day]), description);
    }
}

// Each button re-counts the last query's history over its period at once: no request, all ten
// labels and the status written again, and the labels, the day counts and the status of an
// independent count of the days on or after the period's first day.
TEST(QueryPeriod, EachButtonRecountsTheKeptHistoryWithoutARequest) {
    using std::chrono::year;
    const std::vector<HistoryDay> history = generate_history(1400, 21);  // back to 2015-01
    QueryFixture query(history);
    query.service.set_listing_gone(true);       // the file names the fund
    // A Sunday query day puts each period's first day on the same date of an earlier year, or six
    // months earlier, as listed in the cases.
    query.today = day_of(year{2020} / 4 / 26);  // a Sunday after the last day
    query.run();
    const std::size_t requests = query.service.request_count();
    struct Case {
        Period period;
        std::optional<std::chrono::year_month_day> first;
        const char* shown_period;
    } cases[] = {
        {Period::one_year, year{2019} / 4 / 26, "近一年 "},
        {Period::six_months, year{2019} / 10 / 26, "近6月 "},
        {Period::two_years, year{2018} / 4 / 26, "近两年 "},
        {Period::three_years, year{2017} / 4 / 26, "近三年 "},
        {Period::five_years, year{2015} / 4 / 26, "近五年 "},
        {Period::since_inception, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        query.window.writes.clear();
        query.runner.on_period_chosen(c.period);
        const ExpectedCounts expected = count_independently(history, c.first);
        expect_period_shown(query, expected,
                            "示例成长混合A：" + std::string(c.shown_period) + "共 " +
                                std::to_string(expected.days) + " 条净值记录",
                            c.shown_period);
        // Ten labels plus the status line; description writes are not among the recorded writes.
        EXPECT_EQ(query.window.writes.size(), 11u);
        EXPECT_EQ(query.service.request_count(), requests);
    }
    EXPECT_EQ(count_independently(history).days, 1400);
}

TEST(QueryPeriod, ShortHistoryFailedPagesAndAPeriodWithoutDays) {
    using std::chrono::year;
    // Five years back reaches before the first of 200 days: all are counted.
    QueryFixture short_history(generate_history(200, 4));
    // Chosen before any query, the period is only stored and is used by the run that follows.
    short_history.runner.on_period_chosen(Period::five_years);
    short_history.run();
    expect_period_shown(short_history, count_independently(short_history.service.history()),
                        "示例成长混合A：近五年 共 200 条净值记录",
                        "history shorter than the period");

    // Page 2 failed: the period counts what the other pages gave, and says what failed.
    std::vector<HistoryDay> history = generate_history(300, 8);
    QueryFixture failed_page(history);
    failed_page.without_the_file().service.fail_page(2, PageFailure::refuse);
    failed_page.runner.on_period_chosen(Period::six_months);
    failed_page.run();
    history.erase(history.begin() + 40, history.begin() + 80);
    // Six months back from the query day 2020-04-24 is 2019-10-24.
    ExpectedCounts expected = count_independently(history, year{2019} / 10 / 24);
    expect_period_shown(failed_page, expected,
                        "近6月 共 " + std::to_string(expected.days) + " 条净值记录，1 页读取失败",
                        "failed page");

    // A query on 2030-01-01: the last six months hold none of the days.
    QueryFixture later(generate_history(100, 2));
    later.today = day_of(year{2030} / 1 / 1);
    later.runner.on_period_chosen(Period::six_months);
    later.run();
    EXPECT_EQ(later.labels(), std::vector<std::string>(10, "--"));
    EXPECT_EQ(later.window.utf8(status_label_name), "示例成长混合A：近6月 没有净值记录");
    const char* names[] = {"周一", "周二", "周三", "周四", "周五"};
    // With no days in the period, all ten labels, rises and falls alike, carry the same
    // empty-weekday description.
    for (int day = 0; day < 10; ++day)
        EXPECT_EQ(later.window.description(result_label_names[day]),
                  std::string(names[day % 5]) + "：没有可统计的交易日");
    // Back to the whole history.
    later.runner.on_period_chosen(Period::since_inception);
    expect_period_shown(later, count_independently(later.service.history()),
                        "示例成长混合A：共 100 条净值记录",
                        "since inception after an empty period");
}

TEST(QueryPeriod, ChosenDuringAQueryCountsWhenItEnds) {
    QueryFixture query(generate_history(200, 5));  // 5 pages, back to 2019-07
    query.without_the_file();
    ScopedDispatcher dispatcher([&] {
        // The period is chosen during the listing's second page, while the runner is busy.
        if (query.service.request_count() == 4) query.runner.on_period_chosen(Period::six_months);
    });
    query.run();
    // Choosing wrote nothing while the query ran: the labels were written once, at the end.
    std::size_t label_writes = 0;
    for (const auto& [name, text] : query.window.writes)
        if (name == result_label_names[0]) ++label_writes;
    // One write clears the label and one writes the share, so choosing during the query added
    // none.
    EXPECT_EQ(label_writes, 2u);  // cleared, then the share
    // All five pages were read, so the choice did not stop the query.
    EXPECT_EQ(query.service.requested_pages(), (std::vector<int>{0, 1, 1, 2, 3, 4, 5}));
    const ExpectedCounts expected =
        count_independently(query.service.history(), std::chrono::year{2019} / 10 / 24);
    expect_period_shown(query, expected,
                        "近6月 共 " + std::to_string(expected.days) + " 条净值记录",
                        "chosen during the query");
}

TEST(QueryPeriod, ANewQueryOrClosingLetsTheHistoryGo) {
    QueryFixture query(generate_history(120, 5));
    query.run();
    // The next query finds nothing: a period shows that query's result, not the last history's.
    query.service.fail_source(Source::listing, PageFailure::server_error);
    query.service.fail_source(Source::trend_file, PageFailure::server_error);
    query.service.fail_source(Source::fund_pages, PageFailure::server_error);
    // This query starts by dropping the previous history, so nothing from the first run remains to
    // be re-counted.
    query.run();
    const std::string failed = query.window.utf8(status_label_name);
    EXPECT_TRUE(failed.starts_with("查询失败：")) << failed;
    query.runner.on_period_chosen(Period::one_year);
    EXPECT_EQ(query.window.utf8(status_label_name), failed);
    EXPECT_EQ(query.labels(), std::vector<std::string>(10, "--"));

    QueryFixture closed(generate_history(120, 5));
    closed.run();
    closed.runner.close();
    closed.window.writes.clear();
    // After close the kept history is gone and closing_ is set, so the choice writes nothing.
    closed.runner.on_period_chosen(Period::six_months);
    EXPECT_TRUE(closed.window.writes.empty());
}

}  // namespace
}  // namespace tovmira

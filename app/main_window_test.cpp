/*
 * Tests QtMainWindow wired to a Program and a fake fund service: the controls' names, kinds,
 * places and texts, the keyboard order, queries run by Enter or a click, what the status line and
 * the ten result labels show, and copying through Ctrl+C and the grid's menu. A newer click, or
 * closing the window while a slow request waits, must end the running query within two seconds,
 * below the three-second delay the service adds. shown_labels and expect_labels_match read the ten
 * labels in result_label_names order, rises then falls, and compare them with counts taken
 * independently from the same history.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "history/sources.h"
#include "testing/recording_window.h"
#include "testing/wired_qt_window.h"

namespace tovmira {
namespace {

using testing::FakeFundService;
using testing::generate_history;
using testing::PageFailure;

// findChild matches object names as QString; the names here are UTF-8 literals.
QString name_of(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Checks both that the control exists and that it is a Widget; qobject_cast gives null for either
// failure, which the EXPECT reports with the name.
template <class Widget>
Widget* find(QtMainWindow& window, std::string_view name) {
    auto* widget = qobject_cast<Widget*>(window.control(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The ten labels in result_label_names order: five rise shares, Monday to Friday, then five fall
// shares.
std::vector<std::string> shown_labels(QtMainWindow& window) {
    std::vector<std::string> shown;
    for (std::string_view name : result_label_names)
        shown.push_back(find<QLabel>(window, name)->text().toStdString());
    return shown;
}

// A weekday's rise share is its rises over rises plus falls, leaving unchanged days out: 30 rises
// and 20 falls give 60. The tolerance is half a hundredth of a percent, plus 1e-9 so an exact half
// still passes.
void expect_labels_match(const std::vector<std::string>& labels, const ExpectedCounts& counts) {
    for (int day = 0; day < 5; ++day) {
        double total = counts.rises[day] + counts.falls[day];
        EXPECT_NEAR(shown_percent(labels[day]), 100.0 * counts.rises[day] / total, 0.005 + 1e-9);
        EXPECT_NEAR(shown_percent(labels[5 + day]), 100.0 * counts.falls[day] / total,
                    0.005 + 1e-9);
    }
}

TEST(QtMainWindow, StartsWithEveryControlInPlace) {
    WiredQtWindow wired{built_in_history_sources()};
    QtMainWindow& window = wired.window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Tovmira");
    // The window carries the program's own icon, not the platform's default.
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().pixmap(128, 128).size(), QSize(128, 128));
    // The client area sits at 50,50 and measures 413 x 297; the frame is the desktop's.
    EXPECT_EQ(window.geometry(), QRect(50, 50, 413, 297));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    struct Expected {
        const char* kind;
        const char* name;
        QRect geometry;
        const char* text;
    } table[] = {
        {"QLabel", "标签2", {32, 48, 44, 24}, "星期："},
        {"QLabel", "标签_周一", {80, 48, 32, 24}, "周一"},
        {"QLabel", "标签_周一1", {128, 48, 32, 24}, "周二"},
        {"QLabel", "标签_周一3", {184, 48, 32, 24}, "周三"},
        {"QLabel", "标签_周一2", {240, 48, 32, 24}, "周四"},
        {"QLabel", "标签_周一4", {296, 48, 32, 24}, "周五"},
        {"QLabel", "标签1", {32, 88, 32, 24}, "涨："},
        {"QLabel", "标签_1加", {64, 88, 48, 24}, ""},
        {"QLabel", "标签_2加", {120, 88, 48, 24}, ""},
        {"QLabel", "标签_3加", {176, 88, 48, 24}, ""},
        {"QLabel", "标签_4加", {232, 88, 48, 24}, ""},
        {"QLabel", "标签_5加", {288, 88, 48, 24}, ""},
        {"QLabel", "标签3", {32, 128, 32, 24}, "跌："},
        {"QLabel", "标签_1减", {64, 128, 48, 24}, ""},
        {"QLabel", "标签_2减", {120, 128, 48, 24}, ""},
        {"QLabel", "标签_3减", {176, 128, 48, 24}, ""},
        {"QLabel", "标签_4减", {232, 128, 48, 24}, ""},
        {"QLabel", "标签_5减", {288, 128, 48, 24}, ""},
        {"QLabel", "标签_基金代码", {48, 176, 64, 24}, "基金代码："},
        {"QLineEdit", "编辑框_基金代码", {120, 176, 112, 24}, ""},
        {"QPushButton", "按钮_查询", {296, 176, 56, 24}, "查询"},
        {"QRadioButton", "单选框1", {16, 208, 48, 24}, "6月"},
        {"QRadioButton", "单选框2", {64, 208, 48, 24}, "一年"},
        {"QRadioButton", "单选框3", {110, 208, 48, 24}, "两年"},
        {"QRadioButton", "单选框4", {160, 208, 48, 24}, "三年"},
        {"QRadioButton", "单选框5", {207, 208, 48, 24}, "五年"},
        {"QRadioButton", "单选框6", {256, 208, 80, 24}, "成立以来"},
        {"QLabel", "标签_状态", {16, 240, 380, 24}, ""},
    };
    // The window's direct child widgets are exactly the 28 controls of the table: the result menu
    // has no parent, and the button group and actions are not widgets.
    EXPECT_EQ(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
              std::size(table));
    for (const Expected& e : table) {
        auto* widget = window.findChild<QWidget*>(name_of(e.name));
        ASSERT_NE(widget, nullptr) << e.name;
        EXPECT_STREQ(widget->metaObject()->className(), e.kind) << e.name;
        EXPECT_EQ(widget->geometry(), e.geometry) << e.name;
        // control_text returns GBK text, converted to UTF-8 to compare with the table.
        EXPECT_EQ(gbk_to_utf8(window.control_text(e.name)), e.text) << e.name;
    }
    // Before any query, the result labels carry no tooltip or description.
    for (std::string_view name : result_label_names) {
        EXPECT_TRUE(find<QLabel>(window, name)->toolTip().isEmpty()) << name;
        EXPECT_TRUE(find<QLabel>(window, name)->accessibleDescription().isEmpty()) << name;
    }
    auto* since_inception = find<QRadioButton>(window, "单选框6");
    EXPECT_TRUE(since_inception->isChecked());
    // The checked button and the program's period agree from the start.
    EXPECT_EQ(wired.program.period(), Period::since_inception);
    // One exclusive group: choosing another period clears "成立以来".
    find<QRadioButton>(window, "单选框2")->click();
    EXPECT_FALSE(since_inception->isChecked());
}

TEST(QtMainWindow, KeyboardStartsInTheCodeBoxAndTabsToButtonThenPeriods) {
    WiredQtWindow wired{built_in_history_sources()};
    QtMainWindow& window = wired.window;
    window.show();
    window.activateWindow();
    // The focus widget is only reported for an active window, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    auto* edit = find<QLineEdit>(window, fund_code_edit_name);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    std::vector<QWidget*> expected = {window.control(query_button_name)};
    for (const char* radio : {"单选框1", "单选框2", "单选框3", "单选框4", "单选框5", "单选框6"})
        expected.push_back(window.control(radio));
    QWidget* at = edit;
    for (QWidget* next : expected) {
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
        EXPECT_EQ(at, next) << next->objectName().toStdString();
    }
}

TEST(QtMainWindow, EnterAndClickRunTheQueryOverTheService) {
    FakeFundService service(generate_history(130, 9));
    service.fail_source(testing::Source::trend_file, PageFailure::not_found);  // to the listing
    WiredQtWindow wired{service.sources()};
    QtMainWindow& window = wired.window;
    window.show();
    auto* edit = find<QLineEdit>(window, fund_code_edit_name);
    QTest::keyClicks(edit, "110011");
    QTest::keyClick(edit, Qt::Key_Return);
    // 130 records at 40 per page, the size the target below shows, need four listing pages; the
    // last request's target names page 4.
    EXPECT_EQ(service.requested_pages(), (std::vector<int>{0, 1, 1, 2, 3, 4}));
    expect_labels_match(shown_labels(window), count_independently(service.history()));
    EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(), "共 130 条净值记录");

    QTest::mouseClick(find<QPushButton>(window, query_button_name), Qt::LeftButton);
    // The click runs the same query again: six more requests, twelve in all.
    EXPECT_EQ(service.request_count(), 12u);
    EXPECT_EQ(service.request_targets().back(),
              "/f10/F10DataApi.aspx?type=lsjz&code=110011&page=4&per=40");
}

// What the window shows for a code typed with a space and an '&', a page that fails, a fund the
// service does not know and a service whose every source fails: the code goes out as typed, and
// the status line says what was and was not read.
TEST(QtMainWindow, ShowsWhatTheQueryReadAndWhatFailed) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<testing::HistoryDay> history;
        int failed_page;      // 0: none
        int failed_requests;  // the first n requests fail
        const char* target;   // the first request's target: the file's
        const char* status;
        bool all_dashes;
    } cases[] = {
        {"space and ampersand", " 000&1 ", generate_history(90, 2), 0, 0,
         "/pingzhongdata/%20000&1%20.js", "示例成长混合A：共 90 条净值记录", false},
        // The file fails, so the listing answers, but for its page 2.
        {"failed middle page", "000001", generate_history(120, 3), 2, 1, "/pingzhongdata/000001.js",
         "共 80 条净值记录，1 页读取失败", false},
        {"unknown fund",
         "999999",
         {},
         0,
         0,
         "/pingzhongdata/999999.js",
         "没有找到该基金的净值记录",
         true},
        {"every source fails", "", generate_history(50), 0, 3, "/pingzhongdata/.js",
         "查询失败：500 Internal Server Error", true},
    };
    for (const Case& c : cases) {
        FakeFundService service(c.history);
        if (c.failed_page != 0) service.fail_page(c.failed_page, PageFailure::server_error);
        // Requests are numbered from 1; this fails the first n of them with a server error.
        for (int request = 1; request <= c.failed_requests; ++request)
            service.fail_request(request, PageFailure::server_error);
        WiredQtWindow wired{service.sources()};
        QtMainWindow& window = wired.window;
        window.show();
        find<QLineEdit>(window, fund_code_edit_name)->setText(QString::fromUtf8(c.code));
        QTest::mouseClick(find<QPushButton>(window, query_button_name), Qt::LeftButton);

        ASSERT_FALSE(service.request_targets().empty()) << c.name;
        EXPECT_EQ(service.request_targets().front(), c.target) << c.name;
        EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(), c.status)
            << c.name;
        if (c.all_dashes) {
            EXPECT_EQ(shown_labels(window), std::vector<std::string>(10, "--")) << c.name;
            continue;
        }
        std::vector<testing::HistoryDay> counted = c.history;
        if (c.failed_page != 0)  // page 2 holds rows 41 to 80
            counted.erase(counted.begin() + 40, counted.begin() + 80);
        expect_labels_match(shown_labels(window), count_independently(counted));
    }
}

TEST(QtMainWindow, SecondClickDuringASlowPageWinsAtOnce) {
    FakeFundService service(generate_history(120, 4));
    service.fail_source(testing::Source::trend_file, PageFailure::not_found);  // to the listing
    service.set_slow_delay(std::chrono::milliseconds(3000));
    // Request 4 waits three seconds, so the first query is still waiting when the timer fires.
    service.fail_request(4, PageFailure::slow);  // the first query's page 2
    WiredQtWindow wired{service.sources()};
    QtMainWindow& window = wired.window;
    window.show();
    auto* edit = find<QLineEdit>(window, fund_code_edit_name);
    auto* button = find<QPushButton>(window, query_button_name);
    edit->setText("000001");
    // The timer fires after 200 ms, while the first click is still inside its query, and starts a
    // second query for 000002.
    QTimer::singleShot(200, [&] {
        edit->setText("000002");
        button->click();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    button->click();
    // The waiting request gave up as soon as the newer query had finished: no 3 s wait.
    EXPECT_LT(elapsed.elapsed(), 2000);
    std::vector<std::string> targets = service.request_targets();
    // The first query made four requests before it stopped and the second made five; every request
    // from the fifth on names 000002.
    ASSERT_EQ(targets.size(), 4u + 5u);
    for (std::size_t i = 4; i < targets.size(); ++i)
        EXPECT_NE(targets[i].find("000002"), std::string::npos) << targets[i];
    expect_labels_match(shown_labels(window), count_independently(service.history()));
    EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(), "共 120 条净值记录");
}

TEST(QtMainWindow, ClosingDuringAQueryStopsItAndEndsTheLoopWithZero) {
    FakeFundService service(generate_history(200));
    service.fail_source(testing::Source::trend_file, PageFailure::not_found);  // to the listing
    service.set_slow_delay(std::chrono::milliseconds(3000));
    service.fail_page(2, PageFailure::slow);
    WiredQtWindow wired{service.sources()};
    QtMainWindow& window = wired.window;
    window.show();
    auto* button = find<QPushButton>(window, query_button_name);
    // The zero timer clicks once exec's loop runs; the second timer closes the window 300 ms
    // later, during the slow page.
    QTimer::singleShot(0, button, [button] { button->click(); });
    QTimer::singleShot(300, &window, [&window] { window.close(); });
    QElapsedTimer elapsed;
    elapsed.start();
    // exec returns once the closed window ends the loop; closing must end the waiting request
    // rather than wait out its three seconds.
    int exit_code = QApplication::exec();
    EXPECT_EQ(exit_code, 0);
    EXPECT_LT(elapsed.elapsed(), 2000);
    // The query stopped at its slow page 2: nothing was requested after it.
    EXPECT_EQ(service.requested_pages(), (std::vector<int>{0, 1, 1, 2}));
    // No result was shown: the labels keep their empty start.
    EXPECT_EQ(shown_labels(window), std::vector<std::string>(10, ""));
    // The status keeps the last progress message, page 2 of 5.
    EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(), "正在读取第 2/5 页");
}

// Today's world: a newer click, or closing the window, while the one-file history downloads or
// while a page of 20 is read ends the running query at once.
struct SlowLiveCase {
    const char* name;
    bool file_fails;     // the file 404s, so the pages of 20 are read
    int slow_request;    // which request of the first query is slow
    const char* status;  // what the status shows when the window closes during it
};

const SlowLiveCase slow_live_cases[] = {
    {"during the file", false, 1, "正在读取净值历史"},
    {"during a page of 20", true, 5, "正在读取第 2/3 页"},
};

// Today's world, the file gone when the case reads the pages, and the case's request slow.
void slow_down(FakeFundService& service, const SlowLiveCase& c) {
    service.set_listing_gone(true);
    if (c.file_fails) service.fail_source(testing::Source::trend_file, PageFailure::not_found);
    service.set_slow_delay(std::chrono::milliseconds(3000));
    // The case's slow request waits three seconds, longer than the two seconds the tests allow.
    service.fail_request(c.slow_request, PageFailure::slow);
}

TEST(QtMainWindow, SecondClickDuringASlowLiveSourceWinsAtOnce) {
    for (const SlowLiveCase& c : slow_live_cases) {
        FakeFundService service(generate_history(50, 6));
        slow_down(service, c);
        WiredQtWindow wired{service.sources()};
        QtMainWindow& window = wired.window;
        window.show();
        auto* edit = find<QLineEdit>(window, fund_code_edit_name);
        auto* button = find<QPushButton>(window, query_button_name);
        edit->setText("000001");
        QTimer::singleShot(300, [&] {
            edit->setText("000002");
            button->click();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        button->click();
        EXPECT_LT(elapsed.elapsed(), 2000) << c.name;
        std::vector<std::string> targets = service.request_targets();
        // Requests are numbered from 1, so targets[slow_request] is the first target after the
        // slow one, and from there on none may name 000001. With slow_request 5, the check starts
        // at the sixth target.
        ASSERT_GT(targets.size(), static_cast<std::size_t>(c.slow_request)) << c.name;
        for (std::size_t i = c.slow_request; i < targets.size(); ++i)
            EXPECT_EQ(targets[i].find("000001"), std::string::npos) << c.name << targets[i];
        expect_labels_match(shown_labels(window), count_independently(service.history()));
        // The status names the fund only when the file was read; in the pages case it begins with
        // the count.
        std::string prefix = c.file_fails ? "" : "示例成长混合A：";
        EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(),
                  prefix + "共 50 条净值记录")
            << c.name;
    }
}

TEST(QtMainWindow, ClosingDuringASlowLiveSourceStopsTheQuery) {
    for (const SlowLiveCase& c : slow_live_cases) {
        FakeFundService service(generate_history(50, 6));
        slow_down(service, c);
        WiredQtWindow wired{service.sources()};
        QtMainWindow& window = wired.window;
        window.show();
        auto* button = find<QPushButton>(window, query_button_name);
        QTimer::singleShot(0, button, [button] { button->click(); });
        QTimer::singleShot(300, &window, [&window] { window.close(); });
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(QApplication::exec(), 0) << c.name;
        EXPECT_LT(elapsed.elapsed(), 2000) << c.name;
        // After exec returns, the program is no longer busy: the query stopped instead of being
        // left waiting.
        EXPECT_FALSE(wired.program.busy());
        // The request count equals the slow request's number: nothing was requested after it.
        EXPECT_EQ(service.request_count(), static_cast<std::size_t>(c.slow_request)) << c.name;
        EXPECT_EQ(shown_labels(window), std::vector<std::string>(10, "")) << c.name;
        EXPECT_EQ(find<QLabel>(window, status_label_name)->text().toStdString(), c.status)
            << c.name;
    }
}

// The last day of generate_history's days, as days since 1899-12-30.
constexpr std::int32_t history_end_day = 43945;  // 2020-04-24

std::string status_of(QtMainWindow& window) {
    return find<QLabel>(window, status_label_name)->text().toStdString();
}

TEST(QtMainWindow, PeriodButtonsRecountAndEveryShareTellsItsDays) {
    FakeFundService service(generate_history(600, 3));  // back to 2018-01
    // Today is fixed at history_end_day, so the one-year period ends on the history's last day.
    WiredQtWindow wired{service.sources(), [] { return history_end_day; }};
    QtMainWindow& window = wired.window;
    window.show();
    auto* edit = find<QLineEdit>(window, fund_code_edit_name);
    QTest::keyClicks(edit, "110011");
    QTest::keyClick(edit, Qt::Key_Return);
    const std::vector<std::string> whole = shown_labels(window);
    const std::size_t requests = service.request_count();

    QTest::mouseClick(find<QRadioButton>(window, "单选框2"), Qt::LeftButton);  // 一年
    // Changing the period recounts the history already read, with no new request.
    EXPECT_EQ(service.request_count(), requests);
    const ExpectedCounts year =
        count_independently(service.history(), std::chrono::year{2019} / 4 / 24);
    expect_labels_match(shown_labels(window), year);
    EXPECT_EQ(status_of(window),
              "示例成长混合A：近一年 共 " + std::to_string(year.days) + " 条净值记录");
    const char* names[] = {"周一", "周二", "周三", "周四", "周五"};
    // Labels 0 to 4 are rises and 5 to 9 falls, so day % 5 is the weekday: label 7 is Wednesday's
    // fall share, and its tip starts with Wednesday's counts.
    for (int day = 0; day < 10; ++day) {
        auto* label = find<QLabel>(window, result_label_names[day]);
        const int weekday = day % 5;
        const std::string tip = label->toolTip().toStdString();
        // starts_with: the tip goes on after the average change, which is not checked here.
        EXPECT_TRUE(tip.starts_with(std::string(names[weekday]) + "：涨 " +
                                    std::to_string(year.rises[weekday]) + " 天，跌 " +
                                    std::to_string(year.falls[weekday]) + " 天，平 " +
                                    std::to_string(year.unchanged[weekday]) + " 天，平均涨跌 "))
            << tip;
        // The tooltip also serves as the screen reader's description.
        EXPECT_EQ(label->accessibleDescription(), label->toolTip());
    }

    // Back to 成立以来: the first result again.
    find<QRadioButton>(window, "单选框6")->click();
    // The whole history's result comes back exactly, again with no new request.
    EXPECT_EQ(shown_labels(window), whole);
    EXPECT_EQ(status_of(window), "示例成长混合A：共 600 条净值记录");
    EXPECT_EQ(service.request_count(), requests);
}

// The table the clipboard should hold for what the window shows now.
std::string shown_table(QtMainWindow& window) {
    std::vector<std::string> labels = shown_labels(window);
    // The heading row begins with a tab so the weekdays sit over the value columns; each row ends
    // with a newline, and the status line ends the table.
    std::string table = "\t周一\t周二\t周三\t周四\t周五\n涨";
    for (int day = 0; day < 5; ++day) table += "\t" + labels[day];
    table += "\n跌";
    for (int day = 5; day < 10; ++day) table += "\t" + labels[day];
    return table + "\n" + status_of(window) + "\n";
}

TEST(QtMainWindow, CtrlCAndTheGridsMenuCopyTheResult) {
    FakeFundService service(generate_history(90, 2));
    WiredQtWindow wired{service.sources()};
    QtMainWindow& window = wired.window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    auto* edit = find<QLineEdit>(window, fund_code_edit_name);
    QTest::keyClicks(edit, "110011");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(status_of(window), "示例成长混合A：共 90 条净值记录");
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Ctrl+C with the focus in the code box and nothing selected there copies the result.
    clipboard->clear();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // With nothing selected, the code box's filter ignores the Copy shortcut override, so the
    // window's copy action takes Ctrl+C.
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), shown_table(window));

    // With text selected in the code box, Ctrl+C copies that text, as in any edit box.
    edit->selectAll();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    // A selection wins: the edit box copies its own text.
    EXPECT_EQ(clipboard->text().toStdString(), "110011");

    // Ctrl+C with the focus on the button copies the result.
    find<QPushButton>(window, query_button_name)->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), shown_table(window));

    // A right click on the grid offers 复制结果; elsewhere there is no menu.
    clipboard->clear();
    auto* status = find<QLabel>(window, status_label_name);
    QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(5, 5),
                              status->mapToGlobal(QPoint(5, 5)));
    // The status label lies outside the grid rectangle, so the window ignores the event and no
    // menu shows.
    QApplication::sendEvent(status, &outside);
    EXPECT_FALSE(window.result_menu().isVisible());
    // One result label and one heading label, both inside the grid rectangle.
    for (const char* name : {"标签_3减", "标签_周一"}) {
        auto* label = find<QLabel>(window, name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &event);
        ASSERT_TRUE(window.result_menu().isVisible()) << name;
        ASSERT_EQ(window.result_menu().actions().size(), 1);
        QAction* copy = window.result_menu().actions().front();
        EXPECT_EQ(copy->text().toStdString(), "复制结果");
        copy->trigger();
        window.result_menu().close();
        // Triggering the entry copies the same table that Ctrl+C does.
        EXPECT_EQ(clipboard->text().toStdString(), shown_table(window)) << name;
        clipboard->clear();
    }
}

}  // namespace
}  // namespace tovmira

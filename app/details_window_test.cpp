/*
 * Tests the details window that shows a fund report beside the main window: its status line, an
 * 11-column table of five rows, three sentences and two charts. expect_shows compares the window
 * with what report_table, details_content and report_sentences make of the same report, so the
 * window and those functions must agree cell by cell. Each test drives the window through
 * show_report, then checks what copying, context menus, resizing and saving produce. The window is
 * made active and the focus set before key clicks, since Ctrl+C goes to the focused widget.
 */
#include "app/details_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImageReader>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/chart_test_support.h"
#include "analysis/report_numbers.h"
#include "analysis/report_sentences.h"
#include "analysis/report_text.h"
#include "testing/details_reports.h"

namespace tovmira {
namespace {

// QString::toStdString yields UTF-8, so shown text can be compared with UTF-8 literals and with
// the report's std::string fields.
std::string utf8(const QString& text) {
    return text.toStdString();
}

using testing::first_details_report;
using testing::long_details_report;
using testing::money_fund_details_report;
using testing::second_details_report;

// Checks that the window shows `report`: its status, table and sentences, each cell with what
// a screen reader says for it.
void expect_shows(DetailsWindow& window, const FundReport& report) {
    EXPECT_EQ(utf8(window.status_label().text()), report.status);
    ASSERT_TRUE(report.details);
    // Row 0 of report_table is the header row, so data row r of the widget matches table[r + 1];
    // six rows leave five for the widget.
    const std::array<ReportRow, 6> table = report_table(*report.details);
    const DetailsContent content = details_content(report);
    QTableWidget& shown = window.table();
    // The table's shape is fixed whenever a report has details: 11 columns and 5 rows.
    ASSERT_EQ(shown.columnCount(), 11);
    ASSERT_EQ(shown.rowCount(), 5);
    for (int column = 0; column < 11; ++column) {
        EXPECT_EQ(utf8(shown.horizontalHeaderItem(column)->text()), table[0][column]);
        // Every header carries a tooltip, whatever its text.
        EXPECT_FALSE(shown.horizontalHeaderItem(column)->toolTip().isEmpty());
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 11; ++column) {
            const QTableWidgetItem* item = shown.item(row, column);
            ASSERT_NE(item, nullptr) << row << " " << column;
            // std::array is indexed by size_t; the lambda keeps the int loop counters and converts
            // them once at each index.
            const auto at = [](int index) { return static_cast<std::size_t>(index); };
            EXPECT_EQ(utf8(item->text()), table[at(row) + 1][at(column)]);
            // Two roles per cell: the screen-reader name is the cell's own, while the description
            // comes from its column and is the same for every row.
            EXPECT_EQ(utf8(item->data(Qt::AccessibleTextRole).toString()),
                      content.rows[at(row)][at(column)].accessible_name);
            EXPECT_EQ(utf8(item->data(Qt::AccessibleDescriptionRole).toString()),
                      content.columns[at(column)].description);
            // Cells are read-only: no flag lets the user edit a shown figure.
            EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
        }
    }
    const std::array<std::string, 3> sentences = report_sentences(*report.details);
    for (int i = 0; i < 3; ++i) {
        QLabel& label = window.sentence_label(i);
        EXPECT_EQ(utf8(label.text()), sentences[static_cast<std::size_t>(i)]);
        // The sentence's accessible name is its own text, so a screen reader says what is shown.
        EXPECT_EQ(label.accessibleName(), label.text());
        EXPECT_TRUE(label.isVisible());
    }
}

TEST(DetailsWindow, IsAToolWindowBesideTheMainWindow) {
    QWidget main_window;
    main_window.show();
    // Owned by the main window, which deletes it.
    auto* details = std::make_unique<DetailsWindow>(&main_window).release();
    EXPECT_EQ(details->windowTitle(), QString::fromUtf8("Tovmira - 详细分析"));
    EXPECT_TRUE(details->isWindow());
    // A Qt::Tool window with a parent is its own top-level window tied to the main window;
    // non-modal, so the main window stays enabled, as checked below.
    EXPECT_EQ(details->windowType(), Qt::Tool);
    EXPECT_EQ(details->windowModality(), Qt::NonModal);
    EXPECT_FALSE(details->isVisible());  // until the wiring shows it
    details->show_report(first_details_report());
    details->show();
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(main_window.isEnabled());
    // Besides the read-only items, the view itself starts no editor on any trigger.
    EXPECT_EQ(details->table().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(details->table().accessibleName().isEmpty());
    EXPECT_TRUE(details->sentence_label(0).wordWrap());
    // Plain text: a sentence is never read as rich-text markup.
    EXPECT_EQ(details->sentence_label(0).textFormat(), Qt::PlainText);
    EXPECT_TRUE(details->sentence_label(0).textInteractionFlags() & Qt::TextSelectableByMouse);
    // Every column fits without scrolling.
    QApplication::processEvents();
    EXPECT_FALSE(details->table().horizontalScrollBar()->isVisible());
    details->close();  // hides it; the main window keeps it
    EXPECT_FALSE(details->isVisible());
    // Closing only hid the window: it is still the main window's child and the same object.
    EXPECT_EQ(main_window.findChild<DetailsWindow*>(), details);
}

TEST(DetailsWindow, EachReportReplacesTheOneBefore) {
    DetailsWindow window;
    window.show();
    // Before any report: the headers only.
    EXPECT_EQ(window.table().columnCount(), 11);
    EXPECT_EQ(window.table().rowCount(), 0);

    const FundReport first = first_details_report();
    window.show_report(first);
    expect_shows(window, first);

    // Without details: the status above an empty table, and no sentences.
    const FundReport money_fund = money_fund_details_report();
    // A money fund report has no details: the status says there is nothing to count.
    window.show_report(money_fund);
    EXPECT_EQ(utf8(window.status_label().text()), "货币基金没有涨跌可统计");
    EXPECT_EQ(window.table().rowCount(), 0);
    EXPECT_EQ(window.table().columnCount(), 11);
    // The headers stay when the rows go; column 5 is the rise share.
    EXPECT_EQ(utf8(window.table().horizontalHeaderItem(5)->text()), "上涨比例");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(window.sentence_label(i).text().isEmpty());
        EXPECT_FALSE(window.sentence_label(i).isVisible());
    }

    const FundReport second = second_details_report();
    // Showing first and then second checks that nothing of the first lingers in the table, the
    // sentences or the copied text.
    window.show_report(first);
    window.show_report(second);
    expect_shows(window, second);
    // Guards the next check: if both reports gave the same text, matching the second would prove
    // nothing.
    ASSERT_NE(report_tsv(first), report_tsv(second));
    EXPECT_EQ(window.content().copied_text, report_tsv(second));
}

TEST(DetailsWindow, CtrlCAndTheMenuCopyTheReportAsTabSeparatedText) {
    DetailsWindow window;
    window.show_report(first_details_report());
    window.show();
    window.activateWindow();
    // Key clicks reach the focused widget only in the active window; the test stops if the window
    // is not active within two seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string first_tsv = report_tsv(first_details_report());

    // Ctrl+C on the table, with a cell current, copies the whole report.
    window.table().setFocus();
    // The current cell does not narrow the copy: the whole report's TSV is expected.
    window.table().setCurrentCell(2, 5);
    clipboard->clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), first_tsv);

    // A sentence with text selected copies that text; without a selection, the whole.
    QLabel& sentence = window.sentence_label(2);
    sentence.setFocus();
    // Selects the first four characters, which the expected text shows are 每周定投.
    sentence.setSelection(0, 4);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), "每周定投");
    // A zero-length selection counts as none, so the copy falls back to the whole report.
    sentence.setSelection(0, 0);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), first_tsv);

    // The menu over the table and over the status line: one entry, "复制", for what is shown now.
    window.show_report(money_fund_details_report());
    for (QWidget* target :
         {window.table().viewport(), static_cast<QWidget*>(&window.status_label())}) {
        clipboard->clear();
        // The event's local point is (5,5) in the target and its global point is the same spot on
        // screen, where the menu pops up.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        ASSERT_TRUE(window.context_menu().isVisible()) << utf8(target->objectName());
        ASSERT_EQ(window.context_menu().actions().size(), 1);
        QAction* copy = window.context_menu().actions().front();
        EXPECT_EQ(utf8(copy->text()), "复制");
        copy->trigger();
        // Closing the menu lets the next target's event show it afresh, so isVisible tests that
        // target.
        window.context_menu().close();
        EXPECT_EQ(utf8(clipboard->text()), "货币基金没有涨跌可统计\n");
    }
}

// Whether `chart` shows `colour` (within the blending of an antialiased edge) next to the middle
// of its first primitive of `part` for `series`: a bar's middle, a line's second segment's.
bool shows_colour_at_part(ChartWidget& chart, ChartPart part, int series, QColor colour) {
    const QImage shown = chart.grab().toImage();
    const ChartPicture picture = chart.picture();
    // The first match wins: bars are searched before polylines, and once middle is set the later
    // parts are skipped.
    std::optional<ChartPoint> middle;
    for (const ChartRect& bar : parts_of<ChartRect>(picture, part))
        if (!middle && bar.series == series)
            middle = ChartPoint{bar.left + bar.width / 2, bar.top + bar.height / 2};
    for (const ChartPolyline& line : parts_of<ChartPolyline>(picture, part))
        if (!middle && line.series == series && line.points.size() > 2)
            middle = ChartPoint{(line.points[1].x + line.points[2].x) / 2,
                                (line.points[1].y + line.points[2].y) / 2};
    if (!middle) return false;
    // The 3x3 pixels around the middle are tried, so a point on an antialiased or rounded edge can
    // still match.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor seen = shown.pixelColor(static_cast<int>(middle->x) + dx,
                                                 static_cast<int>(middle->y) + dy);
            // Each channel may differ by up to 24: seen (10,150,120) against (0,158,115) differs
            // by 10, 8 and 5, and matches.
            if (std::abs(seen.red() - colour.red()) <= 24 &&
                std::abs(seen.green() - colour.green()) <= 24 &&
                std::abs(seen.blue() - colour.blue()) <= 24)
                return true;
        }
    return false;
}

TEST(DetailsWindow, ChartsUnderTheTableFollowTheReportAndTheSize) {
    DetailsWindow window;
    // A fixed size before show makes the chart positions below comparable.
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ChartWidget& shares = window.share_chart();
    ChartWidget& trailing = window.trailing_chart();
    // The share chart lies below the table, and the trailing chart to its right.
    EXPECT_GT(shares.y(), window.table().geometry().bottom());
    EXPECT_GT(trailing.x(), shares.geometry().right());
    EXPECT_EQ(utf8(shares.objectName()), "图表_上涨比例");

    // Each chart tells a screen reader its figures: Monday's share and interval, the lines'
    // first and last values.
    const FundReport report = long_details_report();
    window.show_report(report);
    // Index 0 of weekdays is Monday, as the expected 周一 text shows.
    const WeekdayFigures& monday = report.details->weekdays[0];
    EXPECT_EQ(utf8(shares.accessibleName()), "上涨比例图（近一年）");
    // find rather than equality: the description holds this phrase among others.
    EXPECT_NE(utf8(shares.accessibleDescription())
                  .find("周一 " + percent_text(monday.rise_share) + "（95% 区间 " +
                        percent_text(monday.rise_share_interval->low) + " 至 " +
                        percent_text(monday.rise_share_interval->high) + "）"),
              std::string::npos)
        << utf8(shares.accessibleDescription());
    ASSERT_TRUE(report.trailing);
    // Index 4 of rise_share is Friday, the weekday the expected phrase names as 周五.
    const std::string first_friday = percent_text(report.trailing->points.front().rise_share[4]);
    const std::string last_friday = percent_text(report.trailing->points.back().rise_share[4]);
    EXPECT_NE(utf8(trailing.accessibleDescription())
                  .find("周五 从 " + first_friday + " 到 " + last_friday + "。"),
              std::string::npos)
        << utf8(trailing.accessibleDescription());

    // What is laid out is painted: Wednesday's bar and Friday's line (drawn last, over the
    // others) in their colours.
    QApplication::processEvents();
    EXPECT_TRUE(shows_colour_at_part(shares, ChartPart::bar, 2, QColor(0, 158, 115)));
    EXPECT_TRUE(shows_colour_at_part(trailing, ChartPart::series, 4, QColor(204, 121, 167)));
    // At the middle of Friday's line the other colour does not show, since Friday's line is drawn
    // over the rest.
    EXPECT_FALSE(shows_colour_at_part(trailing, ChartPart::series, 4, QColor(0, 114, 178)));

    // A larger window, larger charts laid out for their new size.
    const QSize before = trailing.size();
    window.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_GT(trailing.width(), before.width());
    EXPECT_GT(trailing.height(), before.height());
    // The picture is laid out again at the widget's new size, not scaled from the old one.
    EXPECT_EQ(trailing.picture().width, trailing.width());
    EXPECT_EQ(trailing.picture().height, trailing.height());
    // The chart's image also matches the widget in size.
    EXPECT_EQ(trailing.image().size(), trailing.size());

    // Another report replaces the pictures: two weeks are too short for the lines.
    window.show_report(money_fund_details_report());
    // With no details, the share chart's description is 无数据.
    EXPECT_EQ(utf8(shares.accessibleDescription()), "无数据");
    window.show_report(first_details_report());
    // The first report has 10 trading days, below the 250 the trailing chart needs.
    EXPECT_EQ(utf8(trailing.accessibleDescription()),
              "历史不足 250 个交易日（只有 10 个），画不出随时间的变化");
}

TEST(DetailsWindow, AChartIsSavedAsPngAndCopiedAsAPicture) {
    DetailsWindow window;
    window.show_report(long_details_report());
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    ChartWidget& chart = window.trailing_chart();

    // Saved as PNG of the chart's size; where it cannot be written, nothing is.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("chart.png");
    ASSERT_TRUE(chart.save_image(path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), chart.size());
    // The top-left pixel is white: the chart is saved on a white background.
    EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::white));
    // The missing folder is not created: saving fails and leaves no file.
    EXPECT_FALSE(chart.save_image(folder.filePath("missing/chart.png")));
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/chart.png")));

    // Ctrl+C on the chart puts its picture on the clipboard, not the report's text; on the
    // table it still copies the report.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    chart.setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), chart.size());
    // The clipboard holds only the image, no text.
    EXPECT_TRUE(clipboard->text().isEmpty());
    window.table().setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), report_tsv(long_details_report()));

    // The menu offers both.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            chart.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&chart, &event);
    ASSERT_TRUE(chart.context_menu().isVisible());
    QStringList entries;
    for (QAction* action : chart.context_menu().actions()) entries << action->text();
    EXPECT_EQ(entries,
              QStringList({QString::fromUtf8("复制图片"), QString::fromUtf8("保存图片…")}));
    // The chart handles its own context menu, so the window's menu stays hidden.
    EXPECT_FALSE(window.context_menu().isVisible());
    clipboard->clear();
    // The first entry, 复制图片, copies the picture at the chart's size.
    chart.context_menu().actions().front()->trigger();
    chart.context_menu().close();
    EXPECT_EQ(clipboard->image().size(), chart.size());
}

}  // namespace
}  // namespace tovmira

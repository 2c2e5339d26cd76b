#include "app/details_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "analysis/report_sentences.h"
#include "analysis/report_text.h"
#include "testing/details_reports.h"

namespace tovmira {
namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

using testing::first_details_report;
using testing::money_fund_details_report;
using testing::second_details_report;

// Checks that the window shows `report`: its status, table and sentences, each cell with what
// a screen reader says for it.
void expect_shows(DetailsWindow& window, const FundReport& report) {
    EXPECT_EQ(utf8(window.status_label().text()), report.status);
    ASSERT_TRUE(report.details);
    const std::array<ReportRow, 6> table = report_table(*report.details);
    const DetailsContent content = details_content(report);
    QTableWidget& shown = window.table();
    ASSERT_EQ(shown.columnCount(), 11);
    ASSERT_EQ(shown.rowCount(), 5);
    for (int column = 0; column < 11; ++column) {
        EXPECT_EQ(utf8(shown.horizontalHeaderItem(column)->text()), table[0][column]);
        EXPECT_FALSE(shown.horizontalHeaderItem(column)->toolTip().isEmpty());
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 11; ++column) {
            const QTableWidgetItem* item = shown.item(row, column);
            ASSERT_NE(item, nullptr) << row << " " << column;
            const auto at = [](int index) { return static_cast<std::size_t>(index); };
            EXPECT_EQ(utf8(item->text()), table[at(row) + 1][at(column)]);
            EXPECT_EQ(utf8(item->data(Qt::AccessibleTextRole).toString()),
                      content.rows[at(row)][at(column)].accessible_name);
            EXPECT_EQ(utf8(item->data(Qt::AccessibleDescriptionRole).toString()),
                      content.columns[at(column)].description);
            EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
        }
    }
    const std::array<std::string, 3> sentences = report_sentences(*report.details);
    for (int i = 0; i < 3; ++i) {
        QLabel& label = window.sentence_label(i);
        EXPECT_EQ(utf8(label.text()), sentences[static_cast<std::size_t>(i)]);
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
    EXPECT_EQ(details->windowType(), Qt::Tool);
    EXPECT_EQ(details->windowModality(), Qt::NonModal);
    EXPECT_FALSE(details->isVisible());  // until the wiring shows it
    details->show_report(first_details_report());
    details->show();
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(main_window.isEnabled());
    EXPECT_EQ(details->table().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(details->table().accessibleName().isEmpty());
    EXPECT_TRUE(details->sentence_label(0).wordWrap());
    EXPECT_EQ(details->sentence_label(0).textFormat(), Qt::PlainText);
    EXPECT_TRUE(details->sentence_label(0).textInteractionFlags() & Qt::TextSelectableByMouse);
    // Every column fits without scrolling.
    QApplication::processEvents();
    EXPECT_FALSE(details->table().horizontalScrollBar()->isVisible());
    details->close();  // hides it; the main window keeps it
    EXPECT_FALSE(details->isVisible());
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
    window.show_report(money_fund);
    EXPECT_EQ(utf8(window.status_label().text()), "货币基金没有涨跌可统计");
    EXPECT_EQ(window.table().rowCount(), 0);
    EXPECT_EQ(window.table().columnCount(), 11);
    EXPECT_EQ(utf8(window.table().horizontalHeaderItem(5)->text()), "上涨比例");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(window.sentence_label(i).text().isEmpty());
        EXPECT_FALSE(window.sentence_label(i).isVisible());
    }

    const FundReport second = second_details_report();
    window.show_report(first);
    window.show_report(second);
    expect_shows(window, second);
    ASSERT_NE(report_tsv(first), report_tsv(second));
    EXPECT_EQ(window.content().copied_text, report_tsv(second));
}

TEST(DetailsWindow, CtrlCAndTheMenuCopyTheReportAsTabSeparatedText) {
    DetailsWindow window;
    window.show_report(first_details_report());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string first_tsv = report_tsv(first_details_report());

    // Ctrl+C on the table, with a cell current, copies the whole report.
    window.table().setFocus();
    window.table().setCurrentCell(2, 5);
    clipboard->clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), first_tsv);

    // A sentence with text selected copies that text; without a selection, the whole.
    QLabel& sentence = window.sentence_label(2);
    sentence.setFocus();
    sentence.setSelection(0, 4);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), "每周定投");
    sentence.setSelection(0, 0);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(utf8(clipboard->text()), first_tsv);

    // The menu over the table and over the status line: one entry, "复制", for what is shown now.
    window.show_report(money_fund_details_report());
    for (QWidget* target :
         {window.table().viewport(), static_cast<QWidget*>(&window.status_label())}) {
        clipboard->clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        ASSERT_TRUE(window.context_menu().isVisible()) << utf8(target->objectName());
        ASSERT_EQ(window.context_menu().actions().size(), 1);
        QAction* copy = window.context_menu().actions().front();
        EXPECT_EQ(utf8(copy->text()), "复制");
        copy->trigger();
        window.context_menu().close();
        EXPECT_EQ(utf8(clipboard->text()), "货币基金没有涨跌可统计\n");
    }
}

}  // namespace
}  // namespace tovmira

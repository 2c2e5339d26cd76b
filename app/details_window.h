// DetailsWindow: the details of one report on Qt, a tool window beside the main window: the
// weekdays' table, the two charts and the three sentences under it, Ctrl+C and the menu's "复制"
// for the whole.
//   DetailsWindow details(&main_window);  details.show_report(report);  details.show();
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QWidget>
#include <array>

#include "analysis/details_content.h"
#include "analysis/fund_report.h"
#include "app/chart_widget.h"
#include "app/details_view.h"

namespace tovmira {

class DetailsWindow : public QWidget, public DetailsView {
    Q_OBJECT
  public:
    // Hidden, with the table's headers and nothing else until show_report. With `main_window`,
    // that window owns it and keeps it above itself (a tool window, not modal); closing it hides
    // it.
    explicit DetailsWindow(QWidget* main_window = nullptr);
    ~DetailsWindow() override;

    // Shows `report` in place of what was shown: its status line, and its table and sentences
    // where it has details, else an empty table; the charts show it too.
    void show_report(const FundReport& report);

    // The program's view of it: the details of its last result, opened by 详细分析….
    void show_result(const std::optional<QueryResult>& result, TextView status) override;
    void open() override;
    bool is_open() const override { return isVisible(); }
    const DetailsContent& content() const { return content_; }

    // Puts what is shown on the clipboard as tab-separated text (report_tsv).
    void copy_report();
    // "复制": Ctrl+C in the window and the one entry of its context menu.
    QAction& copy_action() { return copy_action_; }
    QMenu& context_menu() { return context_menu_; }

    QLabel& status_label() { return *status_label_; }
    QTableWidget& table() { return *table_; }
    // The sentences, 0 ... 2; empty without details.
    QLabel& sentence_label(int index) {
        return *sentence_labels_.at(static_cast<std::size_t>(index));
    }
    // Under the table: the period's rise shares with their intervals, and how each weekday's
    // share moved over the years.
    ChartWidget& share_chart() { return *share_chart_; }
    ChartWidget& trailing_chart() { return *trailing_chart_; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fit_table();

    DetailsContent content_;
    QAction copy_action_;
    QMenu context_menu_;  // no parent: it opens as a window of its own
    QLabel* status_label_ = nullptr;
    QTableWidget* table_ = nullptr;
    std::array<QLabel*, 3> sentence_labels_{};
    ChartWidget* share_chart_ = nullptr;
    ChartWidget* trailing_chart_ = nullptr;
};

}  // namespace tovmira

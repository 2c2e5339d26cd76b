// MainWindow: Tovmira's one window, its 28 controls built from one table, and the bridge between
// the controls' QStrings and the query's GBK texts. The click and Enter run the query, the period
// buttons choose the period, and Ctrl+C or the grid's menu copy the result.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/query.h"
#include "app/query_window.h"

namespace tovmira {

class MainWindow : public QWidget, public QueryWindow {
    Q_OBJECT
  public:
    // The window with every control; queries go to `sources` (built_in_history_sources() in the
    // program) and count their periods back from `today` (the local date in the program).
    explicit MainWindow(HistorySources sources, QueryRunner::DayClock today = local_today);
    ~MainWindow() override;

    Text control_text(std::string_view name) const override;
    void set_control_text(std::string_view name, TextView text) override;
    void set_control_description(std::string_view name, TextView text) override;

    // The named control, or null; names are the Qt object names ("按钮_查询", ...).
    QWidget* control(std::string_view name) const;

    QueryRunner& query_runner() { return query_runner_; }

    // Puts the result on the clipboard as a tab-separated table (result_table_text).
    void copy_result();
    // "复制结果": Ctrl+C in the window and the one entry of the result grid's context menu.
    QAction& copy_action() { return copy_action_; }
    QMenu& result_menu() { return result_menu_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::map<std::string, QWidget*, std::less<>> controls_by_name_;
    QButtonGroup period_group_;
    QAction copy_action_;
    QMenu result_menu_;  // no parent: a child widget would count among the window's controls
    QRect result_grid_;
    QLineEdit* code_edit_ = nullptr;  // watched for Ctrl+C while the window lives  // the weekday
                                      // headers, the row headings and the ten result labels
    QueryRunner query_runner_;
};

// Text (GBK) to QString and back, through UTF-16.
QString to_qstring(TextView text);
Text from_qstring(const QString& text);

}  // namespace tovmira

// QtMainWindow: Tovmira's one window on Qt, its 28 controls built from one table, and the bridge
// between the controls' QStrings and the query's GBK texts. A view: it reports the click and
// Enter, the period buttons and closing (WindowEvents), and copies the result on Ctrl+C or from
// the grid's menu.   QtMainWindow window; Program program(window, platform); window.show();
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <map>
#include <string>

#include "app/query_window.h"

namespace tovmira {

class QtMainWindow : public QWidget, public QueryWindow {
    Q_OBJECT
  public:
    // The window with every control, hidden; show() shows it.
    QtMainWindow();
    ~QtMainWindow() override;

    void report_to(WindowEvents* events) override { events_ = events; }
    Text control_text(std::string_view name) const override;
    void set_control_text(std::string_view name, TextView text) override;
    void set_control_description(std::string_view name, TextView text) override;

    // The named control, or null; names are the Qt object names ("按钮_查询", ...).
    QWidget* control(std::string_view name) const;

    // Puts the result on the clipboard as a tab-separated table (result_table_text).
    void copy_result();
    // "复制结果": Ctrl+C in the window and the first entry of the result grid's context menu.
    QAction& copy_action() { return copy_action_; }
    // "详细分析…": Ctrl+D in the window and the second entry of the grid's menu; a double click
    // on the grid asks for the details too.
    QAction& details_action() { return details_action_; }
    QMenu& result_menu() { return result_menu_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowEvents* events_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls_by_name_;
    QButtonGroup period_group_;
    QAction copy_action_;
    QAction details_action_;
    QMenu result_menu_;  // no parent: a child widget would count among the window's controls
    // The result grid: the weekday headers, the row headings and the ten result labels.
    QRect result_grid_;
    QLineEdit* code_edit_ = nullptr;  // watched for Ctrl+C while the window lives
};

// Text (GBK) to QString and back, through UTF-16.
QString to_qstring(TextView text);
Text from_qstring(const QString& text);

}  // namespace tovmira

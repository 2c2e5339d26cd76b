// ChartWidget: one of the details window's charts on Qt, laid out afresh for its size whenever it
// paints, with its accessible name and description, Ctrl+C and a menu to copy or save it as PNG.
//   ChartWidget chart(rise_share_chart, "图表_上涨比例", parent);  chart.show_report(report);
#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QWidget>

#include "analysis/chart_picture.h"
#include "analysis/fund_report.h"

namespace tovmira {

class ChartWidget : public QWidget {
    Q_OBJECT
  public:
    // Lays a report out for a size: rise_share_chart or trailing_share_chart.
    using Layout = ChartPicture (*)(const FundReport&, ChartSize);

    ChartWidget(Layout layout, const QString& object_name, QWidget* parent = nullptr);

    // Shows `report` in place of what was shown, and tells a screen reader what it shows.
    void show_report(const FundReport& report);

    // The chart laid out for the widget's present size and font.
    ChartPicture picture() const;
    // The chart as the widget shows it, one image pixel per widget pixel.
    QImage image() const;

    // Puts the picture on the clipboard (what Ctrl+C and "复制图片" do).
    void copy_image();
    // Writes the picture to `path` as PNG; false, with nothing written, when that fails.
    bool save_image(const QString& path) const;
    // "保存图片…": asks for a file, then saves there. False when cancelled or when saving fails.
    bool save_image_as();

    QMenu& context_menu() { return context_menu_; }
    QAction& copy_action() { return copy_action_; }
    QAction& save_action() { return save_action_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // The name a saved picture gets unless the user chooses another: "000001-上涨比例图.png".
    QString suggested_file_name() const;

    Layout layout_;
    FundReport report_;
    QAction copy_action_;
    QAction save_action_;
    QMenu context_menu_;  // no parent: it opens as a window of its own
};

}  // namespace tovmira

#include "app/chart_widget.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>

#include "app/chart_painter.h"

namespace tovmira {
namespace {

QString utf8_qstring(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

ChartWidget::ChartWidget(Layout layout, const QString& object_name, QWidget* parent)
    : QWidget(parent),
      layout_(layout),
      copy_action_(QString::fromUtf8("复制图片"), this),
      save_action_(QString::fromUtf8("保存图片…"), this) {
    setObjectName(object_name);
    // Reached by Tab, so that a screen reader reads it and Ctrl+C copies it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&copy_action_, &QAction::triggered, this, [this] { copy_image(); });
    connect(&save_action_, &QAction::triggered, this, [this] { save_image_as(); });
    context_menu_.addAction(&copy_action_);
    context_menu_.addAction(&save_action_);
    show_report(FundReport{});
}

void ChartWidget::show_report(const FundReport& report) {
    report_ = report;
    // The name and description do not depend on the size.
    const ChartPicture described = layout_(report_, ChartSize{});
    setAccessibleName(utf8_qstring(described.accessible_name));
    setAccessibleDescription(utf8_qstring(described.accessible_description));
    setToolTip(accessibleDescription());
    update();
}

ChartPicture ChartWidget::picture() const {
    return layout_(report_,
                   ChartSize{.width = width(),
                             .height = height(),
                             .font_size = static_cast<double>(QFontInfo(font()).pixelSize())});
}

QImage ChartWidget::image() const {
    return chart_image(picture(), font());
}

void ChartWidget::copy_image() {
    QGuiApplication::clipboard()->setImage(image());
}

bool ChartWidget::save_image(const QString& path) const {
    // Written beside the target and renamed over it: a failed save leaves no half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ChartWidget::save_image_as() {
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("保存图片"),
                                                      QDir::home().filePath(suggested_file_name()),
                                                      QString::fromUtf8("PNG 图片 (*.png)"));
    if (path.isEmpty()) return false;
    if (save_image(path)) return true;
    QMessageBox::warning(this, QString::fromUtf8("保存图片"),
                         QString::fromUtf8("无法写入 %1").arg(QDir::toNativeSeparators(path)));
    return false;
}

QString ChartWidget::suggested_file_name() const {
    QString code = utf8_qstring(report_.code);
    // The code is what the user typed: only its letters and figures go into a file name.
    code.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    const QString name = accessibleName().section(QChar(0xFF08), 0, 0);  // before "（"
    return (code.isEmpty() ? name : code + "-" + name) + ".png";
}

bool ChartWidget::event(QEvent* event) {
    // Ctrl+C on a chart copies the picture, not the window's report.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy_image();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_chart(painter, picture(), font());
    if (hasFocus()) {
        // Where the keys go, as other controls show it.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event) {
    context_menu_.popup(event->globalPos());
    event->accept();
}

}  // namespace tovmira

#include "app/details_window.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>
#include <string_view>

#include "analysis/share_chart.h"
#include "analysis/trailing_chart.h"

namespace tovmira {
namespace {

QString utf8_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A label of plain text (a status line can carry what a server sent) that wraps, can be
// selected by mouse and keyboard, and is reached by Tab, so that a screen reader reads it.
QLabel* text_label(QWidget* parent, const QString& object_name) {
    auto* label = std::make_unique<QLabel>(parent).release();
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The window's menu, not the label's own, opens over it.
    label->setContextMenuPolicy(Qt::NoContextMenu);
    return label;
}

void set_label_text(QLabel& label, const std::string& text) {
    label.setText(utf8_qstring(text));
    label.setAccessibleName(label.text());
}

// A read-only cell with what a screen reader says for it and what its column holds.
std::unique_ptr<QTableWidgetItem> table_cell(const DetailsCell& cell, const DetailsColumn& column,
                                             Qt::Alignment alignment) {
    auto item = std::make_unique<QTableWidgetItem>(utf8_qstring(cell.text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    item->setData(Qt::AccessibleTextRole, utf8_qstring(cell.accessible_name));
    item->setData(Qt::AccessibleDescriptionRole, utf8_qstring(column.description));
    return item;
}

}  // namespace

DetailsWindow::DetailsWindow(QWidget* main_window)
    : QWidget(main_window, main_window != nullptr ? Qt::Tool : Qt::Window),
      copy_action_(QString::fromUtf8("复制"), this) {
    setObjectName(QString::fromUtf8("窗口_详细分析"));
    setWindowTitle(utf8_qstring(content_.title));

    auto* layout = std::make_unique<QVBoxLayout>(this).release();
    status_label_ = text_label(this, QString::fromUtf8("标签_详细分析状态"));
    status_label_->installEventFilter(this);
    layout->addWidget(status_label_);

    table_ = std::make_unique<QTableWidget>(this).release();
    table_->setObjectName(QString::fromUtf8("表格_详细分析"));
    table_->setAccessibleName(QString::fromUtf8("各星期几的详细分析"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();  // the first column names the weekday
    table_->setContextMenuPolicy(Qt::NoContextMenu);
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    layout->addWidget(table_);

    // The charts side by side take the room the window gains.
    auto* charts = std::make_unique<QHBoxLayout>().release();
    share_chart_ =
        std::make_unique<ChartWidget>(&rise_share_chart, QString::fromUtf8("图表_上涨比例"), this)
            .release();
    trailing_chart_ = std::make_unique<ChartWidget>(&trailing_share_chart,
                                                    QString::fromUtf8("图表_随时间变化"), this)
                          .release();
    charts->addWidget(share_chart_, 2);
    charts->addWidget(trailing_chart_, 3);
    layout->addLayout(charts, 1);

    for (std::size_t i = 0; i < sentence_labels_.size(); ++i) {
        sentence_labels_[i] =
            text_label(this, QString::fromUtf8("标签_结论%1").arg(static_cast<int>(i) + 1));
        layout->addWidget(sentence_labels_[i]);
        sentence_labels_[i]->installEventFilter(this);
    }

    copy_action_.setObjectName(QString::fromUtf8("操作_复制详细分析"));
    copy_action_.setShortcut(QKeySequence::Copy);
    copy_action_.setShortcutContext(Qt::WindowShortcut);
    connect(&copy_action_, &QAction::triggered, this, [this] { copy_report(); });
    addAction(&copy_action_);
    context_menu_.addAction(&copy_action_);

    // The headers show before any report.
    show_report(FundReport{});
    table_->setFocus();
}

DetailsWindow::~DetailsWindow() {
    // The labels go before the window's base: no event of theirs may reach it on the way.
    status_label_->removeEventFilter(this);
    for (QLabel* label : sentence_labels_) label->removeEventFilter(this);
}

void DetailsWindow::show_result(const std::optional<QueryResult>& result, TextView status) {
    show_report(details_report(result, status));
}

void DetailsWindow::open() {
    show();
    raise();
    activateWindow();
}

void DetailsWindow::show_report(const FundReport& report) {
    content_ = details_content(report);
    set_label_text(*status_label_, content_.status);

    table_->clearContents();
    table_->setColumnCount(static_cast<int>(content_.columns.size()));
    table_->setRowCount(static_cast<int>(content_.rows.size()));
    for (std::size_t column = 0; column < content_.columns.size(); ++column) {
        const DetailsColumn& described = content_.columns[column];
        auto header = std::make_unique<QTableWidgetItem>(utf8_qstring(described.header));
        header->setToolTip(utf8_qstring(described.description));
        header->setData(Qt::AccessibleDescriptionRole, header->toolTip());
        table_->setHorizontalHeaderItem(static_cast<int>(column), header.release());
    }
    for (std::size_t row = 0; row < content_.rows.size(); ++row) {
        const std::vector<DetailsCell>& cells = content_.rows[row];
        for (std::size_t column = 0; column < cells.size() && column < content_.columns.size();
             ++column) {
            // The weekday to the left, the figures to the right, as figures line up.
            const Qt::Alignment alignment =
                column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
            table_->setItem(
                static_cast<int>(row), static_cast<int>(column),
                table_cell(cells[column], content_.columns[column], alignment).release());
        }
    }

    for (std::size_t i = 0; i < sentence_labels_.size(); ++i) {
        set_label_text(*sentence_labels_[i],
                       i < content_.sentences.size() ? content_.sentences[i] : std::string());
        sentence_labels_[i]->setVisible(i < content_.sentences.size());
    }
    fit_table();
    share_chart_->show_report(report);
    trailing_chart_->show_report(report);
}

void DetailsWindow::fit_table() {
    table_->resizeColumnsToContents();
    // Room for the five weekdays whether or not they are shown, so the window keeps its size.
    const int rows_height = 5 * table_->verticalHeader()->defaultSectionSize();
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + rows_height +
                           2 * table_->frameWidth());
    int columns_width = 0;
    for (int column = 0; column < table_->columnCount(); ++column)
        columns_width += table_->columnWidth(column);
    table_->setMinimumWidth(columns_width + 2 * table_->frameWidth());
}

void DetailsWindow::copy_report() {
    QGuiApplication::clipboard()->setText(utf8_qstring(content_.copied_text));
}

void DetailsWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The table and the labels leave the event to the window: one menu everywhere.
    context_menu_.popup(event->globalPos());
    event->accept();
}

bool DetailsWindow::eventFilter(QObject* watched, QEvent* event) {
    // A label with text selected in it copies that text, as any selectable text does; without
    // a selection Ctrl+C stays the window's and copies the whole.
    auto* label = qobject_cast<QLabel*>(watched);
    if (label != nullptr && label->hasSelectedText() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tovmira

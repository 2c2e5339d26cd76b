#include "app/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <span>

#include "app/control_table.h"
#include "app/result_table.h"
#include "text/codepage.h"

// The icon is a resource of this static library, which a program's link keeps only when asked
// for by name; Q_INIT_RESOURCE must stand outside any namespace.
static void load_window_resources() {
    Q_INIT_RESOURCE(tovmira);
}

namespace tovmira {
namespace {

QString utf8_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The period of a radio button's name, as its id in the button group.
int period_id_of(std::string_view name) {
    for (int id = 0; id < period_count; ++id)
        if (period_button_names[id] == name) return id;
    return -1;
}

// A control that `parent` owns from its construction on, as Qt's children are owned: the parent
// deletes it, so nothing else holds it.
template <class Control>
Control* child_control(QWidget* parent, const QString& text) {
    return std::make_unique<Control>(text, parent).release();
}

QWidget* make_control(ControlKind kind, QWidget* parent, const QString& text) {
    switch (kind) {
        case ControlKind::label: {
            // Plain text always: a status line can carry what a server sent.
            auto* label = child_control<QLabel>(parent, text);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::edit_box:
            return child_control<QLineEdit>(parent, text);
        case ControlKind::push_button:
            return child_control<QPushButton>(parent, text);
        case ControlKind::radio_button:
            return child_control<QRadioButton>(parent, text);
    }
    return nullptr;
}

}  // namespace

QString to_qstring(TextView text) {
    ByteSet wide = ansi_to_wide(text, true);
    // UTF-16LE bytes; the machines this runs on are little-endian, as QString's units are.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.data()),
                              static_cast<qsizetype>(wide.size() / 2));
}

Text from_qstring(const QString& text) {
    std::span<const std::uint8_t> wide(reinterpret_cast<const std::uint8_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size()) * 2);
    return wide_to_ansi(wide);
}

QtMainWindow::QtMainWindow()
    : period_group_(this),
      copy_action_(QString::fromUtf8("复制结果"), this),
      details_action_(QString::fromUtf8("详细分析…"), this) {
    setWindowTitle(utf8_qstring(window_caption));
    load_window_resources();
    setWindowIcon(QIcon(":/tovmira.png"));
    setGeometry(window_left, window_top, window_width, window_height);
    setFixedSize(window_width, window_height);

    for (const ControlRow& row : control_table) {
        QWidget* widget = make_control(row.kind, this, utf8_qstring(row.text));
        widget->setObjectName(utf8_qstring(row.name));
        widget->setGeometry(row.left, row.top, row.width, row.height);
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            period_group_.addButton(radio, period_id_of(row.name));
            radio->setChecked(row.name == selected_period_name);
        }
        controls_by_name_.emplace(std::string(row.name), widget);
    }

    auto* edit = qobject_cast<QLineEdit*>(control(fund_code_edit_name));
    auto* button = qobject_cast<QPushButton*>(control(query_button_name));
    connect(button, &QPushButton::clicked, this, [this] {
        if (events_) events_->query_clicked();
    });
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        if (events_) events_->query_clicked();
    });
    connect(&period_group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && events_) events_->period_chosen(static_cast<Period>(id));
    });

    copy_action_.setObjectName(QString::fromUtf8("操作_复制结果"));
    copy_action_.setShortcut(QKeySequence::Copy);
    copy_action_.setShortcutContext(Qt::WindowShortcut);
    connect(&copy_action_, &QAction::triggered, this, [this] { copy_result(); });
    addAction(&copy_action_);
    result_menu_.addAction(&copy_action_);
    details_action_.setObjectName(QString::fromUtf8("操作_详细分析"));
    details_action_.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    details_action_.setShortcutContext(Qt::WindowShortcut);
    connect(&details_action_, &QAction::triggered, this, [this] {
        if (events_) events_->details_requested();
    });
    addAction(&details_action_);
    result_menu_.addAction(&details_action_);
    for (std::string_view name : result_label_names) result_grid_ |= control(name)->geometry();
    for (std::string_view name : grid_heading_names) result_grid_ |= control(name)->geometry();
    code_edit_ = edit;
    code_edit_->installEventFilter(this);

    // Keyboard: typing starts in the code box, Tab goes on to the button, then the periods.
    QWidget* previous = edit;
    for (QWidget* next :
         {static_cast<QWidget*>(button), control("单选框1"), control("单选框2"), control("单选框3"),
          control("单选框4"), control("单选框5"), control("单选框6")}) {
        setTabOrder(previous, next);
        previous = next;
    }
    edit->setFocus();
}

QtMainWindow::~QtMainWindow() {
    // The controls go before the window's base: no event of theirs may reach it on the way.
    code_edit_->removeEventFilter(this);
}

QWidget* QtMainWindow::control(std::string_view name) const {
    auto found = controls_by_name_.find(name);
    return found == controls_by_name_.end() ? nullptr : found->second;
}

Text QtMainWindow::control_text(std::string_view name) const {
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return from_qstring(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) return from_qstring(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return from_qstring(button->text());
    return Text();
}

void QtMainWindow::set_control_text(std::string_view name, TextView text) {
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(to_qstring(text));
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(to_qstring(text));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(to_qstring(text));
}

void QtMainWindow::set_control_description(std::string_view name, TextView text) {
    QWidget* widget = control(name);
    if (widget == nullptr) return;
    const QString description = to_qstring(text);
    widget->setToolTip(description);
    widget->setAccessibleDescription(description);
}

void QtMainWindow::copy_result() {
    QGuiApplication::clipboard()->setText(to_qstring(result_table_text(*this)));
}

void QtMainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The grid's labels pass the event on to the window, which offers the copy over the grid only.
    if (!result_grid_.contains(event->pos())) {
        event->ignore();
        return;
    }
    result_menu_.popup(event->globalPos());
    event->accept();
}

void QtMainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // The grid's labels pass the double click on to the window, as they do the context menu.
    if (!result_grid_.contains(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (events_) events_->details_requested();
    event->accept();
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The code box claims Ctrl+C for its own selection; with nothing selected it leaves the keys
    // to the window, which copies the result.
    if (watched == code_edit_ && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !code_edit_->hasSelectedText()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // A running query stops at its next event point; the window itself lives on until main ends.
    if (events_) events_->window_closing();
    event->accept();
}

}  // namespace tovmira

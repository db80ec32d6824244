/*
 * Builds a row of a label, a line edit, a position label and three buttons, and keeps the matches
 * for what is typed. open reads every channel's name, unit and the two position fields into
 * m_search, and then searches. Each change of the edit's text runs search, which refills
 * m_matches, puts the current match back at the first and emits matchesChanged and currentChanged.
 * next and previous move through the matches with wraparound, and close empties them and emits
 * closed. openOnTyping adds an event filter so that a printable key in a watched widget opens the
 * bar with that key's text.
 */
#include "app/FindBar.h"

#include "db/ChannelTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

namespace app {

namespace {

QToolButton* BarButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// A key that types a letter, a digit or a sign, without a command modifier.
bool TypesText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // Only the first character counts: a space, or a key whose text is a control character such as
    // Enter's, does not open the bar.
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

} // namespace

FindBar::FindBar(const db::ChannelTable& channels, QWidget* sheet)
    : QWidget(sheet)
    , m_channels(channels)
    , m_edit(new QLineEdit(this))
    , m_position(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    auto* label = new QLabel(QStringLiteral("Szukaj kanału:"), this);
    m_edit->setObjectName(QStringLiteral("FindEdit"));
    m_edit->setPlaceholderText(QStringLiteral("nazwa, jednostka lub grupa"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaximumWidth(320);
    m_position->setObjectName(QStringLiteral("FindPosition"));
    // Reserves the width of "0000 z 0000", so the row does not shift as the count grows, up to
    // four digits on each side.
    m_position->setMinimumWidth(m_position->fontMetrics().horizontalAdvance(QStringLiteral("0000 z 0000")));
    QToolButton* previous = BarButton(this, QStringLiteral("FindPrevious"), QStringLiteral("▲"), QStringLiteral("Poprzedni (Shift+F3)"));
    QToolButton* next = BarButton(this, QStringLiteral("FindNext"), QStringLiteral("▼"), QStringLiteral("Następny (Enter, F3)"));
    QToolButton* close = BarButton(this, QStringLiteral("FindClose"), QStringLiteral("✕"), QStringLiteral("Zamknij (Esc)"));
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    row->addWidget(m_position);
    row->addWidget(previous);
    row->addWidget(next);
    row->addStretch();
    row->addWidget(close);

    connect(m_edit, &QLineEdit::textChanged, this, &FindBar::search);
    connect(m_edit, &QLineEdit::returnPressed, this, &FindBar::next);
    connect(previous, &QToolButton::clicked, this, &FindBar::previous);
    connect(next, &QToolButton::clicked, this, &FindBar::next);
    connect(close, &QToolButton::clicked, this, &FindBar::close);
    // F3 steps on wherever the focus is on the sheet, while the bar is open.
    const auto sheetKey = [this, sheet](const QKeySequence& key, void (FindBar::*action)()) {
        // The shortcut belongs to the sheet with a widget-with-children context, so it fires while
        // the focus is anywhere on the sheet. The isVisible check keeps F3 from stepping while the
        // bar is hidden.
        auto* shortcut = new QShortcut(key, sheet, this, [this, action] {
            if (isVisible())
                (this->*action)();
        });
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    };
    sheetKey(QKeySequence(Qt::Key_F3), &FindBar::next);
    sheetKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::previous);
    // Unlike F3, Escape is bound to the bar itself, so it closes only while the focus is inside
    // the bar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &FindBar::close);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    hide();
}

void FindBar::open(const QString& typed)
{
    // The channels change with every connect: their texts are read anew at each opening.
    m_search.clear();
    m_search.reserve(m_channels.count);
    for (quint32 i = 0; i < m_channels.count; ++i)
        m_search.add({m_channels.NAME[i], m_channels.UNIT[i], db::FieldText(m_channels.POSITION_1[i]),
                      db::FieldText(m_channels.POSITION_2[i])});
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // A typed text replaces the old one, and so does an empty typed text when the edit is already
    // empty. Otherwise the earlier text stays selected, so the next key replaces it, and it is
    // searched again against the channels just reread.
    if (!typed.isEmpty() || m_edit->text().isEmpty()) {
        // setText does not search again when the text stays the same.
        m_edit->blockSignals(true);
        m_edit->setText(typed);
        m_edit->blockSignals(false);
        search(typed);
    } else {
        m_edit->selectAll();
        search(m_edit->text());
    }
}

void FindBar::close()
{
    // A bar that is already hidden emits nothing, so listeners never get the closing signals
    // twice.
    if (isHidden())
        return;
    hide();
    m_matches.clear();
    emit matchesChanged(m_matches, false);
    emit currentChanged(std::nullopt);
    emit closed();
}

void FindBar::search(const QString& typed)
{
    m_matches = m_search.find(typed);
    m_current = 0;
    emit matchesChanged(m_matches, !typed.isEmpty());
    emit currentChanged(current());
    showPosition();
}

void FindBar::next()
{
    step(1);
}

void FindBar::previous()
{
    step(-1);
}

void FindBar::step(int by)
{
    if (m_matches.empty())
        return;
    const auto count = qint64(m_matches.size());
    // The modulo is applied twice because C++ % keeps the sign of the dividend. With 5 matches,
    // current 0 and a step of -1: (0 - 1) % 5 = -1, then (-1 + 5) % 5 = 4, the last match.
    m_current = std::size_t(((qint64(m_current) + by) % count + count) % count);
    emit currentChanged(current());
    showPosition();
}

std::optional<quint32> FindBar::current() const
{
    if (m_matches.empty())
        return std::nullopt;
    return m_matches[m_current];
}

QString FindBar::positionText() const
{
    if (m_edit->text().isEmpty())
        return {};
    // No matches shows "0 z 0", and an empty edit shows no text at all.
    const std::size_t shown = m_matches.empty() ? 0 : m_current + 1;
    return QString::number(shown) + QStringLiteral(" z ") + QString::number(m_matches.size());
}

void FindBar::showPosition()
{
    m_position->setText(positionText());
}

void FindBar::openOnTyping(QWidget* watched, std::function<bool()> when)
{
    m_watched = watched;
    m_typingOpens = std::move(when);
    watched->installEventFilter(this);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only while the bar is hidden and when() holds; otherwise the key goes on as usual. Returning
    // true keeps the watched widget from acting on the key that opened the bar.
    if (watched == m_watched && event->type() == QEvent::KeyPress && isHidden() && m_typingOpens()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (TypesText(key)) {
            open(key.text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app

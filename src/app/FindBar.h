#pragma once

#include "common/SearchText.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace db { struct ChannelTable; }

namespace app {

// A small bar that finds channels by a few typed letters of their name, unit, group or
// subgroup (case and Polish diacritics aside) and steps through the matches: Enter or F3 to
// the next, Shift+F3 to the previous, Escape closes it. It shows "3 z 17" and tells which
// channel is current; what is made of that is the tab's.
class FindBar final : public QWidget {
    Q_OBJECT
public:
    // F3 works while the focus is anywhere on sheet.
    FindBar(const db::ChannelTable& channels, QWidget* sheet);

    // Opens the bar with the focus in it: with typed as its text, or else with the text
    // it had, selected.
    void open(const QString& typed = QString());
    void close();
    void next();
    void previous();
    // Typing in watched (or what it holds, once it lets the key go) while when() holds
    // opens the bar with the key's text.
    void openOnTyping(QWidget* watched, std::function<bool()> when);

    std::optional<quint32> current() const;
    QString positionText() const;
    QLineEdit* edit() const { return m_edit; }

signals:
    // The channels that match what is typed; searching is false while nothing is typed.
    void matchesChanged(const std::vector<quint32>& matches, bool searching);
    void currentChanged(std::optional<quint32> channel);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& typed);
    void step(int by);
    void showPosition();

    const db::ChannelTable& m_channels;
    common::TextSearch m_search;
    std::vector<quint32> m_matches;
    std::size_t m_current = 0;
    QLineEdit* m_edit;
    QLabel* m_position;
    QWidget* m_watched = nullptr;
    std::function<bool()> m_typingOpens;
};

} // namespace app

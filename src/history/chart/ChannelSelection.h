#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <vector>

namespace history {

// Which channels the history chart shows, and in what colour: the reports tab's choice. The
// chart and its legend follow it; the report prints the channels shown, in their colours.
class ChannelSelection final : public QObject {
    Q_OBJECT
public:
    struct Channel {
        Channel(QString name, QColor colour, QString group = {}, QString unit = {}, int decimals = 0)
            : name(std::move(name)), colour(colour), group(std::move(group)), unit(std::move(unit)), decimals(decimals)
        {
        }
        QString name;
        QColor colour;
        QString group; // empty: none
        QString unit;
        int decimals; // of the values shown
    };

    using QObject::QObject;

    // One entry per channel, every one shown; the choice before is gone.
    void setChannels(std::vector<Channel> channels);
    int count() const { return int(m_channels.size()); }
    const Channel& channel(int index) const { return m_channels[std::size_t(index)]; }
    bool isVisible(int index) const { return index >= 0 && index < count() && m_visible[std::size_t(index)]; }
    void setVisible(int index, bool visible);
    void setAllVisible(bool visible);
    // Every channel of group shown or hidden, the others as they were.
    void setGroupVisible(const QString& group, bool visible);
    // The channels of group shown, every other one hidden.
    void showOnlyGroup(const QString& group);
    // Per channel, in channel order: whether it is shown, and its colour.
    const std::vector<bool>& visibleFlags() const { return m_visible; }
    std::vector<QColor> colours() const;

signals:
    void channelsChanged();
    // Entries first to last may have been shown or hidden.
    void visibilityChanged(int first, int last);

private:
    // Each channel's new flag, or nothing to leave it; one signal for all of them.
    template <typename Choice>
    void setVisibleWhere(Choice choice);

    std::vector<Channel> m_channels;
    std::vector<bool> m_visible;
};

} // namespace history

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
        QString name;
        QColor colour;
    };

    using QObject::QObject;

    // One entry per channel, every one shown; the choice before is gone.
    void setChannels(std::vector<Channel> channels);
    int count() const { return int(m_channels.size()); }
    const Channel& channel(int index) const { return m_channels[std::size_t(index)]; }
    bool isVisible(int index) const { return index >= 0 && index < count() && m_visible[std::size_t(index)]; }
    void setVisible(int index, bool visible);
    void setAllVisible(bool visible);
    // Per channel, in channel order: whether it is shown, and its colour.
    const std::vector<bool>& visibleFlags() const { return m_visible; }
    std::vector<QColor> colours() const;

signals:
    void channelsChanged();
    // Entries first to last may have been shown or hidden.
    void visibilityChanged(int first, int last);

private:
    std::vector<Channel> m_channels;
    std::vector<bool> m_visible;
};

} // namespace history

#pragma once

#include "app/ConnectionSteps.h"

namespace config { struct ConnectionSettings; }
namespace db {
class DatabaseSession;
struct ChannelTable;
}
namespace history { class HistoryView; }
namespace live { class LiveView; }

namespace app {

// The steps of connecting and disconnecting on the program's own session, channel table and
// views: the live tab and the reports tab.
class SessionSteps final : public ConnectionSteps {
public:
    SessionSteps(db::DatabaseSession& session, const config::ConnectionSettings& settings, db::ChannelTable& channels,
                 live::LiveView& liveView, history::HistoryView& historyView);

    bool connected() const override;
    void connect() override;
    void disconnect() override;
    std::size_t serverCount() const override;
    void failOver() override;
    // A settings table of more channels than the table holds is told in a message.
    void loadChannels() override;
    void buildViews() override;
    void initRange() override;
    void refresh() override;
    void tearDown() override;
    void showConnected(bool connected) override;

private:
    db::DatabaseSession& m_session;
    const config::ConnectionSettings& m_settings;
    db::ChannelTable& m_channels;
    live::LiveView& m_liveView;
    history::HistoryView& m_historyView;
};

} // namespace app

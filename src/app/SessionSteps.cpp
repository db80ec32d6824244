/*
 * Carries out each connection step by forwarding to the database session, the channel table and
 * the live and reports views, all held by reference and owned elsewhere. Connecting hands the
 * current connection settings to the session before it connects. Loading channels fills the table
 * from the settings table, and building the views uses the count that load left. Tearing down
 * empties the count before it clears both views. The order in which the steps run is decided by
 * the caller.
 */
#include "app/SessionSteps.h"

#include "config/SettingsFiles.h"
#include "db/ChannelTable.h"
#include "db/Contract.h"
#include "db/DatabaseSession.h"
#include "history/HistoryView.h"
#include "live/LiveView.h"
#include "platform/os/Desktop.h"

namespace app {

// Only references are kept, so the session, settings, table and views must outlive this object.
SessionSteps::SessionSteps(db::DatabaseSession& session, const config::ConnectionSettings& settings,
                           db::ChannelTable& channels, live::LiveView& liveView, history::HistoryView& historyView)
    : m_session(session)
    , m_settings(settings)
    , m_channels(channels)
    , m_liveView(liveView)
    , m_historyView(historyView)
{
}

bool SessionSteps::connected() const
{
    return m_session.connected();
}

void SessionSteps::connect()
{
    // The settings are read through the reference at each connect, so whatever the referenced
    // object holds at that moment is what the session gets.
    m_session.SetParams(m_settings.User, m_settings.Password, m_settings.Host, m_settings.Name);
    m_session.Connect();
}

void SessionSteps::disconnect()
{
    m_session.Disconnect();
}

std::size_t SessionSteps::serverCount() const
{
    return m_session.serverCount();
}

void SessionSteps::failOver()
{
    m_session.failOver();
}

void SessionSteps::loadChannels()
{
    db::LoadChannelSettings(m_session, db::contract::SettingsTable, m_channels);
    // leftOut counts the rows beyond the table's Capacity; for example, with a capacity of 64 and
    // 70 rows, the first 64 are loaded and the message reports 6 left out.
    if (m_channels.leftOut > 0)
        os::Desktop::current().showMessage(
            QStringLiteral("ZEMLO Viewer"),
            QStringLiteral("Tabela ZEMLO_SETTINGS ma więcej niż %1 kanałów; wczytano pierwsze %1. Pominięte kanały: %2.")
                .arg(db::ChannelTable::Capacity)
                .arg(m_channels.leftOut),
            os::Desktop::Icon::Warning);
}

void SessionSteps::buildViews()
{
    // The live view is sized from the count set by loadChannels, so the channels must be loaded
    // first for the view to match them.
    m_liveView.BuildLiveView(m_channels.count);
    m_historyView.resetToChannels();
    m_historyView.PrepareGrids();
}

void SessionSteps::initRange()
{
    m_historyView.InitDateRange();
}

void SessionSteps::refresh()
{
    m_liveView.RefreshLiveView(db::contract::DataTable);
}

void SessionSteps::tearDown()
{
    // The count is zeroed before the views are cleared, so the table reads as empty from this
    // point on.
    m_channels.count = 0;
    m_liveView.ClearLiveView();
    m_historyView.resetToChannels();
}

void SessionSteps::showConnected(bool connected)
{
    m_historyView.showConnected(connected);
    m_liveView.showConnected(connected);
}

} // namespace app

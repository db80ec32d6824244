#pragma once

#include "report/ReportSource.h"

#include <QDateTime>
#include <QString>

class QProgressBar;
namespace db { struct ChannelTable; }
namespace report { class TFReport001; }

namespace history {

class HistoryView;

// The files that the reports tab makes of its last fetch in the reports folder: the two CSV
// files ("Zapisz do CSV") and the PDF report ("Generuj raport PDF"), each offered to be
// opened once it is written, and the folder itself on request. It remembers when and where
// it named its last file. Nothing is made while no channel is loaded, and a box says why.
class OutputFiles {
public:
    // folder ends with a separator; settings are those of config.ini.
    OutputFiles(const HistoryView& history, const db::ChannelTable& channels, report::TFReport001& report,
                QProgressBar& progress, QString folder, report::ReportSettings settings);

    void SpeedButton1Click();
    void PfdButtonClick();
    void OpenFolderButtonClick() const;

    const QDateTime& lastOutputDateTime() const { return m_lastOutputDateTime; }
    const QString& lastOutputPath() const { return m_lastOutputPath; }

private:
    const HistoryView& m_history;
    const db::ChannelTable& m_channels;
    report::TFReport001& m_report;
    QProgressBar& m_progress;
    const QString m_folder;
    const report::ReportSettings m_settings;
    QDateTime m_lastOutputDateTime;
    QString m_lastOutputPath;
};

} // namespace history

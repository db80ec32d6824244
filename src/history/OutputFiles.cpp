/*
 * Writes the reports tab's last fetch into the configured folder, either as CSV files or as a PDF
 * report, and then offers to open the folder or the report. Both write handlers first check that
 * the channel table has channels and show a warning box when it has none. The report handler also
 * refuses a fetch without a valid range start, and a source with no pages. A successful write
 * stores its output time for lastOutputDateTime; the PDF handler also builds and stores the file
 * path.
 */
#include "history/OutputFiles.h"

#include "common/FileTimeStamp.h"
#include "db/ChannelTable.h"
#include "db/Contract.h"
#include "history/HistoryView.h"
#include "history/fetch/CsvExport.h"
#include "platform/os/Clock.h"
#include "platform/os/Desktop.h"
#include "report/TFReport001.h"

namespace history {

namespace {

// A settings table without channels leaves nothing to write: the box says so.
bool HasChannels(const db::ChannelTable& channels, const QString& caption)
{
    // Only a positive count passes; zero leads to a warning that names the settings table from
    // db::contract.
    if (channels.count > 0)
        return true;
    os::Desktop::current().showMessage(caption,
                                       QStringLiteral("Brak kanałów do zapisania: tabela %1 nie zawiera żadnego kanału.")
                                           .arg(QLatin1String(db::contract::SettingsTable)),
                                       os::Desktop::Icon::Warning);
    return false;
}

} // namespace

OutputFiles::OutputFiles(const HistoryView& history, const db::ChannelTable& channels, report::TFReport001& report,
                         QProgressBar& progress, QString folder, report::ReportSettings settings)
    : m_history(history)
    , m_channels(channels)
    , m_report(report)
    , m_progress(progress)
    , m_folder(std::move(folder))
    , m_settings(std::move(settings))
{
}

void OutputFiles::SpeedButton1Click()
{
    const QString caption = QStringLiteral("Zapis danych");
    if (!HasChannels(m_channels, caption))
        return;
    // The time is taken once and stored before writing, and that same stored time is handed to the
    // CSV writer together with m_lastOutputPath.
    m_lastOutputDateTime = os::CurrentDateTime();
    SaveFetchToCsv(m_folder, m_lastOutputDateTime, m_history.lastFetch(), m_channels, m_lastOutputPath);
    // The question is asked only after the write; a yes reuses OpenFolderButtonClick, so it opens
    // the same folder as the folder button.
    if (os::Desktop::current().askYesNo(caption,
                                        QStringLiteral("Dane zostały zapisane.\nCzy chcesz otworzyć folder z danymi?"),
                                        os::Desktop::Icon::Information))
        OpenFolderButtonClick();
}

void OutputFiles::OpenFolderButtonClick() const
{
    // Whether the desktop could open it is not the program's concern.
    os::Desktop::current().openPath(m_folder);
}

void OutputFiles::PfdButtonClick()
{
    const QString caption = QStringLiteral("Generowanie raportu");
    if (!HasChannels(m_channels, caption))
        return;
    // The source's outputDateTime is reused below for the stored time and the file name, so the
    // two agree.
    const report::ReportSource source = m_history.reportSource(os::CurrentDateTime(), m_settings);
    // A report of nothing is not written: no viewer opens a document without pages.
    if (!source.fetch.rangeStart.isValid()) {
        os::Desktop::current().showMessage(caption, QStringLiteral("Brak danych do raportu: najpierw pobierz dane."),
                                           os::Desktop::Icon::Warning);
        return;
    }
    // A source with a valid range but zero pages is refused with a box pointing at the legend, so
    // GenerateReport is reached only with at least one page.
    if (report::PageCount(source) == 0) {
        os::Desktop::current().showMessage(
            caption, QStringLiteral("Nie zaznaczono żadnego kanału: zaznacz kanały raportu w legendzie wykresu."),
            os::Desktop::Icon::Warning);
        return;
    }
    // Stored only after both checks pass, so a refused report leaves the time and path of the
    // previous file in place.
    m_lastOutputDateTime = source.outputDateTime;
    // The folder already ends with a separator, so the path is the folder, then "report_", a stamp
    // of the time and ".pdf".
    m_lastOutputPath = common::OutputFilePath(m_folder, QStringLiteral("report_"), m_lastOutputDateTime,
                                              QStringLiteral(".pdf"));
    m_report.GenerateReport(m_lastOutputPath, source, &m_progress);
    // A yes opens the PDF itself, where the CSV handler opens the folder.
    if (os::Desktop::current().askYesNo(caption, QStringLiteral("Raport został wygenerowany.\nCzy chcesz podejrzeć raport?"),
                                        os::Desktop::Icon::Information))
        os::Desktop::current().openPath(m_lastOutputPath);
}

} // namespace history

/*
 * Turns the exception that ended a fetch into a FetchEnd and a reason, and writes the user texts
 * for an incomplete fetch from its promised and arrived counts. endByCaughtError() rethrows the
 * exception being handled in order to sort it by type, so it must run inside a catch handler.
 * note() and refusal() only read the fields.
 */
#include "history/fetch/FetchOutcome.h"

#include "common/Cancellation.h"
#include "platform/sql/SqlError.h"

#include <QLocale>
#include <new>

namespace history {

void FetchOutcome::endByCaughtError() noexcept
{
    try {
        // Handlers match in order: bad_alloc is a std::exception and would fall into the general
        // branch if it came later. The final catch-all keeps anything from leaving this noexcept
        // function.
        throw;
    } catch (const common::Cancelled&) {
        end = FetchEnd::Cancelled;
        reason = QStringLiteral("Pobieranie przerwane na żądanie operatora.");
    } catch (const std::bad_alloc&) {
        end = FetchEnd::OutOfMemory;
        reason = QStringLiteral("Zabrakło pamięci na pobierane dane.");
    } catch (const sql::SqlError& error) {
        // Only a connection cause counts as ConnectionLost; every other SqlError is a StreamError.
        end = error.cause() == sql::SqlError::Cause::Connection ? FetchEnd::ConnectionLost : FetchEnd::StreamError;
        reason = QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        end = FetchEnd::StreamError;
        reason = QString::fromUtf8(error.what());
    } catch (...) {
        // An exception of unknown type gives no text, so reason keeps whatever it held before.
        end = FetchEnd::StreamError;
    }
}

namespace {

// How many of how many rows and events arrived, the numbers grouped as Polish readers write them.
QString ArrivedText(const FetchOutcome& outcome)
{
    // The locale is built once, on first use. The counts are grouped by thousands with the
    // locale's separator.
    static const QLocale Polish(QLocale::Polish, QLocale::Poland);
    return QStringLiteral("odebrano %1 z %2 wierszy pomiarów i %3 z %4 zdarzeń")
        .arg(Polish.toString(outcome.arrivedRows), Polish.toString(outcome.promisedRows),
             Polish.toString(outcome.arrivedEvents), Polish.toString(outcome.promisedEvents));
}

} // namespace

QString FetchOutcome::note() const
{
    // A whole fetch gives an empty string, so there is nothing to show.
    if (whole())
        return {};
    return QStringLiteral("Pobieranie przerwane, dane niepełne: ") + ArrivedText(*this) + QLatin1Char('.');
}

QString FetchOutcome::refusal(const QString& what) const
{
    // The counts appear in parentheses after the caller's name for the file.
    return what + QStringLiteral(" nie powstał: ostatnie pobieranie zostało przerwane i dane są niepełne (")
        + ArrivedText(*this) + QStringLiteral("). Pobierz dane ponownie.");
}

} // namespace history

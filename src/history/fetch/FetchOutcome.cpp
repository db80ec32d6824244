#include "history/fetch/FetchOutcome.h"

#include "common/Cancellation.h"
#include "platform/sql/SqlError.h"

#include <QLocale>
#include <new>

namespace history {

void FetchOutcome::endByCaughtError() noexcept
{
    try {
        throw;
    } catch (const common::Cancelled&) {
        end = FetchEnd::Cancelled;
        reason = QStringLiteral("Pobieranie przerwane na żądanie operatora.");
    } catch (const std::bad_alloc&) {
        end = FetchEnd::OutOfMemory;
        reason = QStringLiteral("Zabrakło pamięci na pobierane dane.");
    } catch (const sql::SqlError& error) {
        end = error.cause() == sql::SqlError::Cause::Connection ? FetchEnd::ConnectionLost : FetchEnd::StreamError;
        reason = QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        end = FetchEnd::StreamError;
        reason = QString::fromUtf8(error.what());
    } catch (...) {
        end = FetchEnd::StreamError;
    }
}

QString FetchOutcome::note() const
{
    if (whole())
        return {};
    static const QLocale Polish(QLocale::Polish, QLocale::Poland);
    return QStringLiteral("Pobieranie przerwane, dane niepełne: odebrano %1 z %2 wierszy pomiarów i %3 z %4 zdarzeń.")
        .arg(Polish.toString(arrivedRows), Polish.toString(promisedRows), Polish.toString(arrivedEvents),
             Polish.toString(promisedEvents));
}

QString FetchOutcome::refusal(const QString& what) const
{
    return what + QStringLiteral(" nie powstał: ostatnie pobieranie zostało przerwane i dane są niepełne (odebrano %1 z %2 "
                                 "wierszy pomiarów i %3 z %4 zdarzeń). Pobierz dane ponownie.")
                      .arg(arrivedRows)
                      .arg(promisedRows)
                      .arg(arrivedEvents)
                      .arg(promisedEvents);
}

} // namespace history

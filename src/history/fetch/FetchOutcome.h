#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

namespace history {

// How a fetch ended. Anything but Whole leaves a result that holds only part of its range.
enum class FetchEnd { Whole, ConnectionLost, StreamError, Cancelled, OutOfMemory };

// What a fetch was promised (the counts the server gave before any row was read) and what
// arrived, and how it ended, with the error's own words. An incomplete result is shown as
// such and never saved or reported as if it held the range it was asked for.
struct FetchOutcome {
    qint64 promisedRows = 0;
    qint64 arrivedRows = 0;
    qint64 promisedEvents = 0;
    qint64 arrivedEvents = 0;
    FetchEnd end = FetchEnd::Whole;
    QString reason; // empty for a whole fetch

    bool whole() const { return end == FetchEnd::Whole; }
    // Marks the fetch ended by the exception being handled; only inside a catch block.
    void endByCaughtError() noexcept;
    // One line for the progress bar's place: the fetch was interrupted, and how many of how
    // many rows and events arrived; empty for a whole fetch.
    QString note() const;
    // Why a file of an incomplete fetch is not made (what names the file: "Plik CSV", ...),
    // with the advice to fetch again.
    QString refusal(const QString& what) const;
};

} // namespace history

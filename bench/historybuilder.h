#pragma once

#include <QDate>
#include <QString>

// Databases for measuring the data layer: the file a hotel receives, and the same file after
// years of trading. No widgets; any program or test that links vantora_data can use it.
namespace HistoryBuilder
{

struct HistorySize {
    int years = 10;
    qint64 userLogRows = 2'000'000;
    qint64 checkOutRows = 500'000;
    qint64 ledgerRows = 1'000'000;
    qint64 folioLineRows = 1'000'000; // charges, taxes, payments and refunds posted by the clerks
    int customers = 100'000; // the customer register: every guest who ever stayed
    int rooms = 100;
    int guestsInHouse = 50;
    int clerks = 4; // user accounts besides CHIEF
};

struct BuildResult {
    QString error; // empty on success
    qint64 milliseconds = 0;
    bool ok() const { return error.isEmpty(); }
};

// The database as createDatabase() makes it. Replaces a file that is there.
BuildResult buildFresh(const QString& filePath, const QString& adminPassword = QStringLiteral("bench"));

// A fresh database filled with the history of `size.years` years up to `lastDay`: the rooms, the
// guests in house with their customer rows, the checked-out stays, the ledger, the folio lines and
// the user log.
// Written to a side file that takes the final name only when complete, so a file found under
// `filePath` is always whole.
BuildResult buildHistory(const QString& filePath, const HistorySize& size, const QDate& lastDay,
    const QString& adminPassword = QStringLiteral("bench"));

// Empty when the file at `filePath` is a complete history database of at least `size`;
// otherwise why it is not.
QString checkHistory(const QString& filePath, const HistorySize& size);

} // namespace HistoryBuilder

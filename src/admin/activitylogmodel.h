#pragma once

#include "admin/activitylogquery.h"

#include <QAbstractTableModel>

// The user log as the activity log's table shows it: the rows a filter picks, newest first,
// read a page at a time as the clerk scrolls, so a log of millions of rows opens at once.
class ActivityLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kPageRows = 300;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the first page of what the filter picks. False, with the reason, when the log cannot
    // be read; the table is then empty.
    bool setFilter(const ActivityLogQuery::Filter& filter, QString* error = nullptr);
    const ActivityLogQuery::Filter& filter() const { return m_filter; }
    QString lastError() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    QVector<ActivityLogQuery::Entry> readPage();

    ActivityLogQuery::Filter m_filter;
    QVector<ActivityLogQuery::Entry> m_entries;
    QStringList m_headings = ActivityLogQuery::headings();
    QString m_error;
    bool m_atEnd = true;
};

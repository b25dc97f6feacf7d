/*
 * Keeps the rows the current filter picks, newest first, and grows by one page each time the view
 * reaches the end and calls fetchMore. setFilter starts over from the newest row. readPage always
 * continues after the last row held and sets m_atEnd, which stops further fetching.
 */
#include "admin/activitylogmodel.h"

#include "data/formats.h"

bool ActivityLogModel::setFilter(const ActivityLogQuery::Filter& filter, QString* error)
{
    // The clear and the first read happen inside one reset, so views see a single change. Because
    // m_entries is emptied first, readPage starts from the newest row.
    beginResetModel();
    m_filter = filter;
    m_entries.clear();
    m_error.clear();
    m_atEnd = false;
    m_entries = readPage();
    endResetModel();
    if (error)
        *error = m_error;
    return m_error.isEmpty();
}

// The next page after the last row shown. A short page, or a failed read, ends the table.
QVector<ActivityLogQuery::Entry> ActivityLogModel::readPage()
{
    std::optional<ActivityLogQuery::Entry> after;
    if (!m_entries.isEmpty())
        after = m_entries.constLast();
    QVector<ActivityLogQuery::Entry> page = ActivityLogQuery::page(m_filter, after, kPageRows, &m_error);
    // With kPageRows 300, a page of 120 rows ends the table. A full page of 300 does not, so the
    // next fetch may return 0 rows, and only then is the table marked at its end.
    m_atEnd = !m_error.isEmpty() || page.size() < kPageRows;
    return page;
}

int ActivityLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

int ActivityLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ActivityLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_entries.size())
        return {};
    const ActivityLogQuery::Entry& entry = m_entries[index.row()];
    switch (index.column()) {
    case 0:
        return entry.user;
    case 1:
        return entry.activity;
    case 2:
        return Formats::date(entry.date);
    case 3:
        return Formats::time(entry.time);
    case 4:
        return entry.status;
    default:
        return {};
    }
}

QVariant ActivityLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ActivityLogModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !m_atEnd; }

// A failed read comes back as an empty page, so nothing is inserted and the reason is available
// only through lastError.
void ActivityLogModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    const QVector<ActivityLogQuery::Entry> page = readPage();
    if (page.isEmpty())
        return;
    // For example, with 300 rows held and a page of 300, rows 300 to 599 are announced.
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + page.size() - 1));
    m_entries += page;
    endInsertRows();
}

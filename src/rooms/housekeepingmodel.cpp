/*
 * Exposes the board's rows as a six-column table. m_rows keeps every row read, and m_shown holds
 * the indexes of the rows that pass the state and floor filters. setRows and setFilter both
 * rebuild m_shown inside a model reset, so views lose their selection and current row. Every row
 * number the model takes or gives is a position in m_shown, not in m_rows.
 */
#include "rooms/housekeepingmodel.h"
#include "toolkit/widgets.h"

using HousekeepingStore::State;

HousekeepingModel::HousekeepingModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QStringList HousekeepingModel::headings()
{
    return { QStringLiteral("Room"), QStringLiteral("Type"), QStringLiteral("State"), QStringLiteral("Occupancy today"),
        QStringLiteral("Guest"), QStringLiteral("Note") };
}

std::pair<QColor, QColor> HousekeepingModel::lookOf(State state)
{
    switch (state) {
    case State::Dirty:
        return { QColor(0xf8, 0xd7, 0xda), Qt::black };
    case State::Inspected:
        return { QColor(0xd4, 0xed, 0xda), Qt::black };
    case State::OutOfOrder:
        return { QColor(0x9e, 0x9e, 0x9e), Qt::black };
    case State::Clean:
        break;
    }
    // Clean gets invalid colours, which data turns into no background and no foreground, leaving
    // the view's own.
    return {};
}

void HousekeepingModel::setRows(QVector<HousekeepingBoard::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    applyFilter();
    endResetModel();
}

void HousekeepingModel::setFilter(std::optional<State> state, const QString& floor)
{
    beginResetModel();
    m_state = state;
    m_floor = floor;
    applyFilter();
    endResetModel();
}

void HousekeepingModel::applyFilter()
{
    m_shown.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        if ((!m_state || m_rows[i].state == *m_state) && (m_floor.isEmpty() || m_rows[i].floor == m_floor))
            m_shown.append(i);
}

QStringList HousekeepingModel::floors() const
{
    QStringList found;
    // Floors come from all rows read, not just the shown ones, in the order first met; rooms
    // without a floor add none.
    for (const HousekeepingBoard::Row& row : m_rows)
        if (!row.floor.isEmpty() && !found.contains(row.floor))
            found << row.floor;
    return found;
}

QString HousekeepingModel::roomNoAt(int row) const
{
    // A row outside m_shown, such as -1 from an invalid index, gives an empty room number instead
    // of reading past the list.
    return row >= 0 && row < m_shown.size() ? rowAt(row).roomNo : QString();
}

int HousekeepingModel::rowOf(const QString& roomNo) const
{
    // A linear search over the shown rows, run once for each saved room when the selection is
    // restored.
    for (int row = 0; row < m_shown.size(); ++row)
        if (rowAt(row).roomNo == roomNo)
            return row;
    return -1;
}

QStringList HousekeepingModel::cellsAt(int row) const
{
    const HousekeepingBoard::Row& r = rowAt(row);
    return { r.roomNo, r.roomType, HousekeepingStore::stateName(r.state), HousekeepingBoard::presenceName(r.presence),
        r.guest, r.note };
}

int HousekeepingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int HousekeepingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headings().size());
}

QVariant HousekeepingModel::data(const QModelIndex& index, int role) const
{
    // A row past m_shown gets no data.
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const auto [background, text] = lookOf(rowAt(index.row()).state);
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty result for a column past the six cells.
        return cellsAt(index.row()).value(index.column());
    case Qt::ToolTipRole:
        // Only the Note column, index 5, has a tooltip, built from the row's note.
        return index.column() == 5 ? QVariant(Widgets::toolTip(rowAt(index.row()).note)) : QVariant();
    case Qt::BackgroundRole:
        return background.isValid() ? QVariant(background) : QVariant();
    case Qt::ForegroundRole:
        // Text colour is set only when there is a background, so Clean rows keep the view's own
        // text colour.
        return background.isValid() ? QVariant(text) : QVariant();
    default:
        return {};
    }
}

QVariant HousekeepingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headings().value(section);
    return {};
}

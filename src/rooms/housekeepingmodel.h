#pragma once

#include "rooms/housekeepingboard.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <optional>

// The housekeeping list as a table: the rooms of the board that pass the state and floor filters.
class HousekeepingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit HousekeepingModel(QObject* parent = nullptr);

    static QStringList headings(); // Room, Type, State, Occupancy today, Guest, Note
    // A state's colours, set with their own text colour so they read the same under every skin;
    // invalid for Clean.
    static std::pair<QColor, QColor> lookOf(HousekeepingStore::State state);

    void setRows(QVector<HousekeepingBoard::Row> rows);
    // Only the rooms in that state and on that floor; nothing for either means all.
    void setFilter(std::optional<HousekeepingStore::State> state, const QString& floor);

    QStringList floors() const; // the floors of every room, in order
    QString roomNoAt(int row) const;
    int rowOf(const QString& roomNo) const; // -1 when the room is not shown
    const HousekeepingBoard::Row& rowAt(int row) const { return m_rows[m_shown[row]]; }
    QStringList cellsAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void applyFilter();

    QVector<HousekeepingBoard::Row> m_rows;
    QVector<int> m_shown; // indexes into m_rows
    std::optional<HousekeepingStore::State> m_state;
    QString m_floor;
};

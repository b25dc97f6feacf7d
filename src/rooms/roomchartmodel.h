#pragma once

#include "rooms/housekeepingstore.h"
#include "rooms/occupancy.h"

#include <QAbstractTableModel>
#include <QColor>

// The room chart as a table: a row per room under a row per room type, a column per day. A cell
// shows what claims the room that night (Occupancy::plan) in the colour of its kind; a night the
// room is out of order is grey, with the reason in its tooltip.
class RoomChartModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // What a cell holds, for the view and for tests: "group", "stay", "reservation", "conflict",
    // "outoforder" or empty for a free night. A claim on a night out of order is a conflict.
    static constexpr int KindRole = Qt::UserRole + 1;

    // Colours set with their own text colour, so they read the same under every skin.
    // Each kind also carries a mark in its bar, so it is told apart without colour.
    struct Look {
        QColor background;
        QColor text;
        QString mark;
    };
    static Look lookOf(const QString& kind);
    static QColor todayColour();

    explicit RoomChartModel(QObject* parent = nullptr);

    // Reads the claims of `days` nights from `first`. False, with the reason, on a failed read.
    bool load(const QDate& first, int days, QString* error = nullptr);

    QDate first() const { return m_plan.first; }
    int days() const { return m_plan.days; }
    QDate dateOf(int column) const { return m_plan.dayAt(column); }
    bool isGroupRow(int row) const;
    QString roomNoAt(int row) const;
    int rowOf(const QString& roomNo) const; // the first row of that room; -1 when none

    // The first claim of the cell; nullptr for a free night or a room type's row.
    const Occupancy::Occupant* claimAt(const QModelIndex& index) const;

    // The cell as a screen reader says it: "Room 201, Mon 14/12: in house, Tina Tan".
    QString spokenAt(int row, int column) const;

    // The guest, ID, dates, room and phone of each claim of the cell, or the room and "Free".
    QString details(const QModelIndex& index) const;

    // Runs of nights with the same claims, to be drawn as one bar each.
    struct Bar {
        int row = 0;
        int column = 0;
        int length = 0;
    };
    QVector<Bar> bars() const;

    // The span as a grid: room type, room number, then the names on each day (ISO date headings).
    QVector<QStringList> csvRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString group;
        int room = -1; // index into the plan's rooms; -1 for a group row
    };
    const QVector<int>& claimsAt(int row, int column) const;
    QString kindAt(int row, int column) const;
    QString namesAt(int row, int column) const;
    QString tooltipAt(int row, int column) const;
    const HousekeepingStore::OutOfOrder* outOfOrderAt(int row, int column) const;

    Occupancy::Plan m_plan;
    QHash<QString, HousekeepingStore::OutOfOrder> m_outOfOrder; // by room number, within the span
    QVector<Row> m_rows;
    QDate m_today;
};

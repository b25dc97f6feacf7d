#pragma once

#include "rooms/occupancy.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QChartView;
class QDateEdit;
class QGridLayout;
class QLabel;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace DayFigures
{
struct Day;
struct Month;
} // namespace DayFigures

// frmToday: the day at a glance (arrivals, departures, guests in house, rooms free, occupancy) and
// its month (occupancy per day, room-nights sold, room income, ADR, RevPAR).
class Today : public QDialog
{
    Q_OBJECT
public:
    explicit Today(QWidget* parent = nullptr);

    enum ListIndex { Arrivals, Departures, InHouse, RoomsFree, ListCount };
    QStandardItemModel* listModel(int list) const;
    QTabWidget* lists() const { return m_tabs; }
    QChartView* chart() const { return m_chart; }

    void showDay(); // reads the chosen day and its month
    void exportList(); // the list on top, as CSV
    void printList(); // the list on top, through the printer

private:
    // A list as shown (dates dd/MM/yyyy) and as exported (ISO dates).
    struct List {
        QString title;
        QStringList headings;
        QVector<QStringList> shown;
        QVector<QStringList> exported;
    };

    void buildControls();
    QLabel* addFigure(QGridLayout* grid, const QString& caption, const char* name, const QString& definition);
    void showLists(const DayFigures::Day& day);
    void showFigures(const DayFigures::Day& day, const DayFigures::Month& month);
    void drawMonth(const DayFigures::Month& month);

    QDateEdit* m_day = nullptr;
    QLabel* m_arrivals = nullptr;
    QLabel* m_departures = nullptr;
    QLabel* m_inHouse = nullptr;
    QLabel* m_roomsFree = nullptr;
    QLabel* m_occupancy = nullptr;
    QLabel* m_nightsSold = nullptr;
    QLabel* m_roomIncome = nullptr;
    QLabel* m_adr = nullptr;
    QLabel* m_revpar = nullptr;
    QChartView* m_chart = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_views[ListCount] = {};
    QStandardItemModel* m_models[ListCount] = {};
    List m_lists[ListCount];
    QVector<Occupancy::Occupant> m_inHouseGuests; // the in-house list's rows: a double click opens the folio
};

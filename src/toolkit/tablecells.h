#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTableWidget;
class QTableWidgetItem;

// How grids and printed tables set out their cells: money right-aligned, so that the figures of
// a column line up on their decimal point; everything else from the left. Models give the
// alignment as their TextAlignmentRole, grids of fixed cells take their items from here.
namespace TableCells
{

inline constexpr Qt::Alignment kMoney = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kText = Qt::AlignLeft | Qt::AlignVCenter;

inline Qt::Alignment alignment(bool money) { return money ? kMoney : kText; }
// A model's TextAlignmentRole: as a number, the form item views read.
inline QVariant alignmentRole(bool money) { return int(alignment(money)); }

QTableWidgetItem* item(const QString& text, bool money = false);
// A row of cells put in the grid's row, those of the columns in `moneyColumns` right-aligned.
void setRow(QTableWidget* grid, int row, const QStringList& cells, const QList<int>& moneyColumns = {});

} // namespace TableCells

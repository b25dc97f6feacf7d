/*
 * Makes grid items aligned by TableCells::alignment and fills a row with them, the money columns
 * right-aligned.
 */
#include "toolkit/tablecells.h"

#include <QTableWidget>
#include <QTableWidgetItem>

namespace TableCells
{

QTableWidgetItem* item(const QString& text, bool money)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment(money));
    return cell;
}

void setRow(QTableWidget* grid, int row, const QStringList& cells, const QList<int>& moneyColumns)
{
    // setItem hands each new item to the grid.
    for (int column = 0; column < cells.size(); ++column)
        grid->setItem(row, column, item(cells[column], moneyColumns.contains(column)));
}

} // namespace TableCells

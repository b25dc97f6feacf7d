#pragma once

#include <QObject>

#include <utility>

// Tells the views of this desk that a write has been committed, so a room chart left open while
// the clerk books shows the booking at once. Other desks' writes are seen through changeMark().
class DeskChanges : public QObject
{
    Q_OBJECT
public:
    static DeskChanges* instance();
    static void announce();

signals:
    void committed();
};

// Two numbers that both stand still while no table has changed, as the shared connection sees it
// (this desk's writes and what other desks have committed); a view compares them to know when to
// read again. Both -1 when they cannot be read.
std::pair<qint64, qint64> changeMark();

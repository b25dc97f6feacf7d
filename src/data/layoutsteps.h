#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

// The steps that bring a database from one layout version to the next (see data/layout.h), oldest
// first. Each runs inside the upgrade's one transaction (data/layoutupgrade.h) on a database of
// the layout before it, whose tables added later may be missing, and leaves the layout it leads
// to. A step is history: once a program has run it, it never changes.
namespace LayoutSteps
{

struct Step {
    int toLayout;
    QString what; // for a message: "confirmation numbers kept by their booking"
    std::function<bool(QSqlDatabase& db, QString* error)> run;
};

const QVector<Step>& all();

} // namespace LayoutSteps

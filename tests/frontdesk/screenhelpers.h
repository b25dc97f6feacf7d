#pragma once

#include "data/database.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <functional>

// Small helpers for driving a screen through its named controls and reading what it stored.
namespace ScreenHelpers
{

template <class W> W* control(QWidget* screen, const char* name)
{
    auto* found = screen->findChild<W*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

inline void type(QWidget* screen, const char* name, const QString& text)
{
    control<QLineEdit>(screen, name)->setText(text);
}
inline QString text(QWidget* screen, const char* name) { return control<QLineEdit>(screen, name)->text(); }
inline QString caption(QWidget* screen, const char* name) { return control<QLabel>(screen, name)->text(); }
inline void click(QWidget* screen, const char* name) { control<QPushButton>(screen, name)->click(); }

// The clerk picks an entry: the index changes (when it is another entry), then the entry is
// activated, as a pick from the list or with the keyboard does.
inline void choose(QWidget* screen, const char* name, const QString& item)
{
    auto* box = control<QComboBox>(screen, name);
    const int index = box->findText(item);
    if (index < 0)
        qFatal("%s offers no %s", name, qPrintable(item));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline QStringList items(QWidget* screen, const char* name)
{
    auto* box = control<QComboBox>(screen, name);
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

// txtname ... txttelephone, in the order the screens show them.
inline QStringList guestDetails(QWidget* screen)
{
    QStringList texts;
    for (const char* name : { "txtname", "txtaddress", "txtcity", "txtState", "txtCountry", "txtcompany",
             "txtdesignation", "txttelephone" })
        texts << text(screen, name);
    return texts;
}

// Every row a query gives, its values joined by '|'.
inline QStringList storedRows(const QString& sql)
{
    QSqlQuery query = Database::select(sql);
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            if (query.record().fieldName(i) != QLatin1String("rowid")) // the server's row number
                values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The clerk leaves the control with the Tab key.
inline void leave(QWidget* screen, const char* name)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(screen->findChild<QWidget*>(QString::fromLatin1(name)), &event);
}

// What the check-out said of the stay: the message before its offer of the final invoice, when the
// check-out went through and made one.
inline QString checkOutOutcome()
{
    const QVector<Messages::Shown> shown = Messages::shown();
    const bool offered = !shown.isEmpty() && shown.constLast().title == QLatin1String("Final Invoice");
    return offered && shown.size() > 1 ? shown.at(shown.size() - 2).text : Messages::last().text;
}

inline void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs the steps once the modal showing that is about to start (or a nested one) is running.
inline void whileShown(std::function<void()> steps) { QTimer::singleShot(0, std::move(steps)); }

// Shows a screen modally through the real modal loop, as the menu and the side bar do, and runs
// the steps inside that loop. Returns when the screen is hidden or closed. A showing still
// running after ten seconds is ended by unloading every screen, so a stuck flow fails, not hangs.
inline void showModalWith(const QString& name, std::function<void()> steps)
{
    const bool blocking = Forms::modalBlocking();
    Forms::setModalBlocking(true);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { Forms::unloadAll(); });
    watchdog.start(10000);
    whileShown(std::move(steps));
    Forms::showModal(name);
    Forms::setModalBlocking(blocking);
    processDeletes();
}

} // namespace ScreenHelpers

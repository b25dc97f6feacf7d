#include "staybench.h"

#include "benchtools.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/session.h"
#include "frontdesk/frontdeskscreens.h"
#include "rooms/housekeepingstore.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>

namespace StayBench
{
namespace
{

struct Room {
    QString type;
    QString number;
};

// The first room of the hotel that has a priced type.
// The first priced room that no stay in house and no reservation holds: the clerk gives a guest
// a free room (an occupied one would bring the question before a double booking).
Room firstRoom()
{
    QSqlQuery q = Database::select(
        QStringLiteral("SELECT r.RoomType, r.RoomNo FROM Room_Table r JOIN RoomType_Table t ON t.RoomType = r.RoomType "
                       "WHERE NOT EXISTS (SELECT 1 FROM CheckIn_Table c WHERE c.RoomNo = r.RoomNo) "
                       "AND NOT EXISTS (SELECT 1 FROM Reservation_Table v WHERE v.RoomNo = r.RoomNo) "
                       "ORDER BY r.RoomID LIMIT 1"));
    if (!q.next())
        return {};
    return { q.value(0).toString(), q.value(1).toString() };
}

// The clerk's hands on a screen: every control found by its name, as the clerk finds it by sight.
class Clerk
{
public:
    explicit Clerk(QWidget* screen)
        : m_screen(screen)
    {
    }

    template <class W> W* control(const char* name) const { return m_screen->findChild<W*>(QString::fromLatin1(name)); }
    void type(const char* name, const QString& text) const { control<QLineEdit>(name)->setText(text); }
    bool choose(const char* name, const QString& item) const
    {
        auto* box = control<QComboBox>(name);
        const int index = box->findText(item);
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        emit box->activated(index);
        return true;
    }
    void leave(const char* name) const
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control<QWidget>(name), &event);
    }
    void click(const char* name) const { control<QPushButton>(name)->click(); }

private:
    QWidget* m_screen;
};

// The last message the screen showed, when it was not the one expected; empty when it was.
QString unexpectedMessage(const QString& expected)
{
    const QVector<Messages::Shown> shown = Messages::shown();
    Messages::clearShown();
    if (shown.size() == 1 && shown.constFirst().text == expected)
        return {};
    return shown.isEmpty() ? QStringLiteral("no message") : shown.constLast().text;
}

// The folio of the guest's stay, line by line, for a message when a check-out goes wrong.
QString folioLines(const QString& guestId)
{
    QSqlQuery q = Database::select(QStringLiteral("SELECT l.Kind, l.Description, l.AmountSen, l.PostedOn, l.PostedAt "
                                                  "FROM Folio_Table f JOIN FolioLine_Table l ON l.FolioNo = f.FolioNo "
                                                  "WHERE f.GuID = ? ORDER BY l.LineNo"),
        { guestId });
    QString lines;
    while (q.next())
        lines += QStringLiteral("\n    %1 | %2 | %3 | %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString());
    return lines;
}

// Closes a screen as its Cancel button does and lets Qt destroy it.
void closeScreen(const char* form)
{
    if (QWidget* screen = Forms::find(QString::fromLatin1(form)))
        screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Check-in as the clerk does it on the screen: open it, type the guest, choose the room and a day
// stay, pick the departure, press CheckIn.
QString checkInOnScreen(const Room& room, const QString& guestId, int nights)
{
    QWidget* screen = Forms::load(QStringLiteral("frmcheckIn"));
    if (!screen)
        return QStringLiteral("the check-in screen is not registered");
    const Clerk clerk(screen);
    clerk.type("lblGID", guestId);
    clerk.leave("lblGID");
    clerk.type("txtname", QStringLiteral("Bench Guest ") + guestId);
    clerk.type("txtaddress", QStringLiteral("1 Jalan Ampang"));
    clerk.type("txtcity", QStringLiteral("Kuala Lumpur"));
    clerk.type("txtcompany", QStringLiteral("Maybank"));
    clerk.type("txttelephone", QStringLiteral("0123456789"));
    if (!clerk.choose("cboRoomType", room.type) || !clerk.choose("cboRoomNo", room.number)
        || !clerk.choose("cboStayType", QStringLiteral("Day")))
        return QStringLiteral("the check-in screen does not offer room %1 %2").arg(room.type, room.number);
    clerk.leave("cboStayType");
    clerk.control<QDateEdit>("DtpFrom")->setDate(Clock::today().addDays(nights));
    if (clerk.control<QLabel>("Label5")->text().isEmpty())
        return QStringLiteral("the stay of %1 was not priced: %2").arg(guestId, unexpectedMessage(QString()));
    clerk.click("cmdAdd");
    const QString problem = unexpectedMessage(QStringLiteral("Record Successfully Checked In.."));
    closeScreen("frmcheckIn");
    return problem.isEmpty() ? QString() : QStringLiteral("check-in of %1: %2").arg(guestId, problem);
}

// Check-out as the clerk does it on the screen: open it, choose the guest, press CheckOut and say
// Yes to the question before the stay ends (and no to the final invoice), close it.
QString checkOutOnScreen(const QString& guestId)
{
    QWidget* screen = Forms::load(QStringLiteral("frmCheckOut"));
    if (!screen)
        return QStringLiteral("the check-out screen is not registered");
    const Clerk clerk(screen);
    if (!clerk.choose("cboGuID", guestId))
        return QStringLiteral("the check-out screen does not list %1").arg(guestId);
    if (!clerk.control<QPushButton>("cmdDelete")->isEnabled())
        return QStringLiteral("the stay of %1 cannot be checked out: %2").arg(guestId, unexpectedMessage(QString()));
    Messages::queueAnswer(QMessageBox::Yes);
    clerk.click("cmdDelete");
    const QVector<Messages::Shown> shown = Messages::shown();
    Messages::clearShown();
    const bool done = std::any_of(shown.cbegin(), shown.cend(),
        [](const Messages::Shown& m) { return m.text == QLatin1String("Record Is Successfully Checked Out"); });
    const QString problem = done
        ? QString()
        : QStringLiteral("%1 (bill %2, paid %3, balance %4)")
                .arg(shown.isEmpty() ? QStringLiteral("no message") : shown.constLast().text,
                    clerk.control<QLabel>("Label5")->text(), clerk.control<QLineEdit>("txtadvance")->text(),
                    clerk.control<QLineEdit>("txtBalance")->text())
            + folioLines(guestId);
    closeScreen("frmCheckOut");
    return problem.isEmpty() ? QString() : QStringLiteral("check-out of %1: %2").arg(guestId, problem);
}

// One guest in, and out again on the departure day, through the screens; empty on success.
QString stayOnce(const Room& room, const QString& guestId, int nights)
{
    Clock::reset();
    const QDateTime arrival = Clock::now();
    Clock::setNow(arrival);
    if (const QString error = checkInOnScreen(room, guestId, nights); !error.isEmpty())
        return error;
    Clock::setNow(QDateTime(arrival.date().addDays(nights), QTime(10, 0)));
    const QString error = checkOutOnScreen(guestId);
    Clock::reset();
    return error;
}

// The housekeeper cleans the room the guest left (not timed: it is not the clerk's wait).
QString cleanRoom(const Room& room)
{
    QString error;
    HousekeepingStore::setState({ room.number }, HousekeepingStore::State::Clean, &error);
    return error;
}

QString timedStays(Side& side, int runs, bool warmUp, int* nextGuest)
{
    if (const QString error = Database::attach(side.path); !error.isEmpty())
        return error;
    const Room room = firstRoom();
    if (room.type.isEmpty())
        return QStringLiteral("%1 has no priced room").arg(side.path);
    const auto nextId = [&] { return QStringLiteral("BQ%1").arg((*nextGuest)++, 7, 10, QLatin1Char('0')); };
    if (warmUp) {
        if (const QString error = stayOnce(room, nextId(), side.nights); !error.isEmpty())
            return error;
        if (const QString error = cleanRoom(room); !error.isEmpty())
            return error;
    }
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const qint64 cpuStart = BenchTools::threadCpuNs();
        timer.start();
        if (const QString error = stayOnce(room, nextId(), side.nights); !error.isEmpty())
            return error;
        side.wall << timer.nsecsElapsed();
        side.cpu << BenchTools::threadCpuNs() - cpuStart;
        if (const QString error = cleanRoom(room); !error.isEmpty())
            return error;
    }
    Database::detach();
    return {};
}

} // namespace

QString run(const QVector<Side*>& sides, int repeat)
{
    Session::setCurrentUser(QString::fromLatin1(Session::kChief));
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
    registerFrontdeskScreens();
    Forms::setModalBlocking(false);
    Messages::setTestMode(true); // the screens' messages are read here, not shown
    // Blocks of each database in turn, so that a busy moment on the machine hits both alike.
    const int blocks = std::min(8, repeat);
    int nextGuest = 1;
    for (int block = 0; block < blocks; ++block) {
        const int runs = repeat / blocks + (block < repeat % blocks ? 1 : 0);
        for (Side* side : sides)
            if (const QString error = timedStays(*side, runs, block == 0, &nextGuest); !error.isEmpty()) {
                Forms::unloadAll();
                Database::detach();
                Messages::setTestMode(false);
                return QStringLiteral("%1 database: %2").arg(side->label, error);
            }
    }
    Messages::setTestMode(false);
    return {};
}

QStringList queryPlans()
{
    // The statements a check-in and a check-out run that look rows up.
    const QStringList lookups {
        QStringLiteral("SELECT GuID, cus_name, visits FROM tbl_Cust_Info WHERE GuID = ? ORDER BY rowid LIMIT 1"),
        QStringLiteral("SELECT Price FROM RoomType_Table WHERE RoomType = ? ORDER BY TypeID LIMIT 1"),
        QStringLiteral("UPDATE tbl_Cust_Info SET visits = ? WHERE GuID = ?"),
        QStringLiteral("SELECT rowid, DOChk FROM CheckIn_Table WHERE GuID = ? ORDER BY rowid LIMIT 1"),
        QStringLiteral("DELETE FROM CheckIn_Table WHERE rowid = ?"),
    };
    QStringList lines;
    for (const QString& sql : lookups) {
        QSqlQuery plan = Database::select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
            QVariantList(sql.count(QLatin1Char('?')), QStringLiteral("1")));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        lines << sql + QStringLiteral("\n      -> ") + steps.join(QStringLiteral("; "));
    }
    return lines;
}

} // namespace StayBench

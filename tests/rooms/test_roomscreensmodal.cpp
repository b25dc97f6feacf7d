/*
 * Shows each room screen through Forms::showModal with modal blocking on, and checks it from
 * inside the running loop. A zero-delay timer confirms the screen is visible and is the active
 * modal widget, then clicks its closing button, which must end showModal. A ten-second watchdog
 * unloads the form, so a screen that never closes ends the loop, and the test then fails because
 * the watchdog is no longer active. After the loop, deferred deletions are run before checking
 * that the form is unloaded and that no message was shown.
 */
#include "rooms/roomsscreens.h"
#include "testdatabase.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Each room screen shown as the menus show it, through the real modal loop: it is on screen and
// modal while the loop runs, and its closing button ends the showing and unloads it.
class TestRoomScreensModal : public QObject
{
    Q_OBJECT

private slots:
    // Registers the room screens once for the whole test case, so Forms can load them by name.
    void initTestCase() { registerRoomsScreens(); }
    void init()
    {
        // Each data row gets a fresh database, dropped again in cleanup.
        m_db = std::make_unique<TestDatabase>();
        Forms::setModalBlocking(true);
    }
    void cleanup() { m_db.reset(); }

    void showModal_closingButtonEndsTheShowingAndUnloads_data();
    void showModal_closingButtonEndsTheShowingAndUnloads();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestRoomScreensModal::showModal_closingButtonEndsTheShowingAndUnloads_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("closeButton");
    // Pairs each form name with the object name of its closing button, spelled as each form names
    // it.
    QTest::newRow("room types") << "frmChangeRate"
                                << "cmdCancel";
    QTest::newRow("rates") << "frmCharges"
                           << "cmdClose";
    QTest::newRow("new room") << "frmNewRoom"
                              << "cmdCancel";
    QTest::newRow("remove room") << "frmRemoveRoom"
                                 << "cmdCancel";
    QTest::newRow("current status") << "frmCurrentRoomStatus"
                                    << "Command1";
    QTest::newRow("reservation status") << "frmReserveStatus"
                                        << "Command1";
    QTest::newRow("hotel status") << "frmStatus"
                                  << "cmdcloase";
    QTest::newRow("housekeeping") << "frmHousekeeping"
                                  << "cmdClose";
}

void TestRoomScreensModal::showModal_closingButtonEndsTheShowingAndUnloads()
{
    QFETCH(QString, form);
    QFETCH(QString, closeButton);
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        QWidget* screen = Forms::find(form);
        QVERIFY(screen);
        wasModal = screen->isVisible() && QApplication::activeModalWidget() == screen;
        auto* button = screen->findChild<QPushButton*>(closeButton);
        QVERIFY(button);
        button->click();
    });
    QTimer watchdog; // a showing that never ends fails the test instead of hanging it
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] { Forms::unload(form); });
    watchdog.start(10000);
    Forms::showModal(form);
    // The single-shot watchdog is inactive only if it fired, which means the closing button did
    // not end the showing.
    QVERIFY(watchdog.isActive());
    QVERIFY(wasModal);
    // Runs pending deleteLater calls so the unload has fully taken effect before isLoaded is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isLoaded(form));
    QVERIFY(Messages::shown().isEmpty());
}

QTEST_MAIN(TestRoomScreensModal)
#include "test_roomscreensmodal.moc"

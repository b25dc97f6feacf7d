/*
 * Tests what Forms leaves loaded after showing a registered screen modally. A sample dialog
 * registered under one name has a text box, a button that hides the dialog and one that closes it.
 * Each test queues its steps with a zero timer so they run inside the modal showing, then checks
 * after showModal returns whether Forms still holds the screen. Modal blocking is switched on once
 * for all tests, and cleanup unloads every screen so each test starts with none loaded.
 */
#include "toolkit/forms.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace
{

// A screen with a box to type into, a button that hides it and one that closes it.
class SampleScreen : public QDialog
{
public:
    // The object names set here are what the tests look the widgets up by, so renaming one breaks
    // the lookups.
    SampleScreen()
    {
        setObjectName(QStringLiteral("frmSample"));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtSample"));
        auto* hideButton = new QPushButton(QStringLiteral("Hide"), this);
        hideButton->setObjectName(QStringLiteral("cmdHide"));
        auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
        closeButton->setObjectName(QStringLiteral("cmdClose"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(hideButton);
        layout->addWidget(closeButton);
        // Hide only hides the dialog, while Close closes it; the tests tell these two apart by
        // whether Forms still holds the screen afterwards.
        connect(hideButton, &QPushButton::clicked, this, &QWidget::hide);
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    }
};

// Looks the screen up through Forms on every call, so it reflects what Forms holds at that moment.
// It is checked against null at its first use.
QWidget* sample() { return Forms::find(QStringLiteral("frmSample")); }

// Runs the step once the modal showing has started.
void whileShown(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

} // namespace

class FormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Forms::registerForm<SampleScreen>(QStringLiteral("frmSample"));
        // The tests rely on showModal waiting while the screen is shown. That is why every step is
        // queued with whileShown before the call, not run after it.
        Forms::setModalBlocking(true);
    }
    void cleanup() { Forms::unloadAll(); }

    void modal_hiddenScreen_staysLoadedWithWhatWasTyped();
    void modal_closedScreen_isUnloaded();
    void modal_escape_unloadsTheScreen();
    void modal_nestedScreenHidingItsOpener_returnsToTheCaller();
};

void FormsTest::modal_hiddenScreen_staysLoadedWithWhatWasTyped()
{
    whileShown([] {
        // Runs inside the modal showing, so the screen must already be loaded and visible here.
        QVERIFY(sample() && sample()->isVisible());
        sample()->findChild<QLineEdit*>(QStringLiteral("txtSample"))->setText(QStringLiteral("Amir Hassan"));
        sample()->findChild<QPushButton*>(QStringLiteral("cmdHide"))->click();
    });
    Forms::showModal(QStringLiteral("frmSample"));
    // Runs any deletions the hide posted before the load check, so the check sees the state after
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Hiding ends the modal showing but keeps the screen. The text typed before is therefore still
    // in the box when the screen is shown again.
    QVERIFY(Forms::isLoaded(QStringLiteral("frmSample")));
    QVERIFY(!sample()->isVisible());

    QString shownAgain;
    whileShown([&] {
        shownAgain = sample()->findChild<QLineEdit*>(QStringLiteral("txtSample"))->text();
        sample()->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    Forms::showModal(QStringLiteral("frmSample"));
    QCOMPARE(shownAgain, QStringLiteral("Amir Hassan"));
}

void FormsTest::modal_closedScreen_isUnloaded()
{
    // Closing, unlike hiding, is expected to unload the screen.
    whileShown([] { sample()->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click(); });
    Forms::showModal(QStringLiteral("frmSample"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked only after the deferred deletes have run.
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmSample")));
}

void FormsTest::modal_escape_unloadsTheScreen()
{
    // Escape on the dialog is expected to end the showing the same way Close does, unloading the
    // screen.
    whileShown([] { QTest::keyClick(sample(), Qt::Key_Escape); });
    Forms::showModal(QStringLiteral("frmSample"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmSample")));
}

// A screen that hides itself and shows another modally (as check-in shows the receipt) returns to
// its opener once the other one closes, and is still there to be shown again.
void FormsTest::modal_nestedScreenHidingItsOpener_returnsToTheCaller()
{
    // The receipt deletes itself once closed, so nothing here touches it after the inner showing
    // has ended.
    auto* receipt = new QDialog;
    receipt->setAttribute(Qt::WA_DeleteOnClose);
    bool receiptWasModal = false;
    // The outer step runs inside the sample's modal showing. It hides the sample and opens the
    // receipt modally, and the inner step checks that the receipt is visible and is the active
    // modal widget before closing it.
    whileShown([&] {
        sample()->hide();
        whileShown([&] {
            receiptWasModal = receipt->isVisible() && QApplication::activeModalWidget() == receipt;
            receipt->close();
        });
        // This nested showModal returns once the receipt closes, after which the outer showing has
        // to end as well, since its screen is hidden.
        Forms::showModal(receipt);
    });
    // Returns only after both showings have ended.
    Forms::showModal(QStringLiteral("frmSample"));
    QVERIFY(receiptWasModal);
    // The sample was hidden, not closed, so it is still loaded and can be shown again.
    QVERIFY(Forms::isLoaded(QStringLiteral("frmSample")));
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"

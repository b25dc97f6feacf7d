/*
 * Drives the activity log screen through its widgets against a test database that is seeded for
 * each test. It checks the opening range and lists, the filter combinations, the inclusive date
 * ends, paged fetching, the index each filter query uses, CSV export and its failures, an
 * unreadable log, and the menu entry's access check. Each test builds a TestDatabase, fills
 * userlog_Table with useLog, then loads the screen through Forms and reads its label, model and
 * messages. Filters are changed only by setting widget values, so the checks rely on the screen
 * re-reading on each change with no explicit refresh call.
 */
#include "admin/activitylog.h"
#include "admin/activitylogmodel.h"
#include "admin/activitylogquery.h"
#include "admin/adminscreens.h"
#include "data/database.h"
#include "data/session.h"
#include "data/transaction.h"
#include "shell/mainwindow.h"
#include "shell/shellscreens.h"
#include "testdatabase.h"
#include "toolkit/filedialogs.h"
#include "toolkit/forms.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace
{

// One seeded log entry. The time is held to the second, while the screen shows only hours and
// minutes, so "06:59:59" is checked as "06:59".
struct LogRow {
    const char* user;
    const char* activity;
    QDate date;
    const char* time;
};

// The clock stands at 13/12/2026, so the screen opens on 13/11/2026 to 13/12/2026.
const QVector<LogRow> kFixture {
    { "CHIEF", "Log In", QDate(2026, 11, 12), "08:00:00" }, // the day before the range
    { "CHIEF", "Log In", QDate(2026, 11, 13), "08:00:00" }, // the range's first day
    { "ada", "Add Guest Record", QDate(2026, 11, 20), "09:15:00" },
    { "ada", "Check Out", QDate(2026, 12, 1), "11:00:00" }, { "ben", "Log In", QDate(2026, 12, 1), "07:30:00" },
    { "ben", "Add Guest Record", QDate(2026, 12, 5), "14:00:00" },
    { "ada", "Log In", QDate(2026, 12, 13), "06:59:59" }, // the range's last day
    { "CHIEF", "Database Backup", QDate(2026, 12, 14), "00:00:01" }, // the day after
};

// Values go in by position as user, activity, date, time and a fixed 'Successful' status, so they
// must follow the table's column order. The screen shows that status in column 4.
void addLogRow(const QString& user, const QString& activity, const QDate& date, const QString& time)
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO userlog_Table VALUES (?, ?, ?, ?, 'Successful')"), { user, activity, date, time });
}

// Replaces the whole log rather than adding to it, so an empty vector leaves the table with no
// rows, as the nothing-to-export test needs.
void useLog(const QVector<LogRow>& rows)
{
    TestDatabase::clearHistory(QStringLiteral("userlog_Table"));
    for (const LogRow& row : rows)
        addLogRow(QString::fromUtf8(row.user), QString::fromUtf8(row.activity), row.date, QString::fromUtf8(row.time));
}

// Stops the whole run with qFatal when no widget has that object name, so no test ever goes on
// with a null widget.
template <class W> W* child(QWidget* screen, const char* name)
{
    W* widget = screen->findChild<W*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s on the screen", name);
    return widget;
}

ActivityLog* openLog() { return Forms::load<ActivityLog>(QStringLiteral("frmActivityLog")); }

// Columns, as the checks use them: user 0, activity 1, date 2 as dd/MM/yyyy, time 3 as hh:mm,
// status 4.
QString cell(ActivityLog* log, int row, int column) { return log->model()->index(row, column).data().toString(); }

void choose(QComboBox* list, const QString& text)
{
    // An empty text picks index 0, which is "All" in both lists. Any other text must be in the
    // list, or QVERIFY2 fails the test and leaves the list unchanged.
    const int index = text.isEmpty() ? 0 : list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

MainWindow* openMainWindow(const QString& user)
{
    // The earlier main window is unloaded before the session changes, so the window loaded next is
    // built for the new user. The access type is always the administrator one here, so only the
    // user name differs between callers.
    Forms::unload(QStringLiteral("frmMDI"));
    Session::setCurrentUser(user);
    Session::setCurrentAccessType(QString::fromLatin1(Session::kAdministrator));
    auto* window = Forms::load<MainWindow>(QStringLiteral("frmMDI"));
    window->applyLogin(user, Session::currentAccessType());
    return window;
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registered once for the run, before any test loads "frmActivityLog" or "frmMDI" by name.
        registerShellScreens();
        registerAdminScreens();
    }
    void cleanup()
    {
        // Runs after every test. Modal blocking goes off first, since the menu test turns it on,
        // then every loaded form is unloaded, so no screen carries into the next test.
        Forms::setModalBlocking(false);
        Forms::unloadAll();
    }

    void opening_showsTheLastMonthNewestFirstWithAllChosen()
    {
        TestDatabase db;
        useLog(kFixture);
        ActivityLog* log = openLog();
        QCOMPARE(child<QDateEdit>(log, "dtpLogFrom")->date(), QDate(2026, 11, 13));
        QCOMPARE(child<QDateEdit>(log, "dtpLogTo")->date(), QDate(2026, 12, 13));
        // The lists hold every distinct user and activity in the table after "All", even ones seen
        // only outside the range, such as "Database Backup" on 14 December. They come in the order
        // shown, with "CHIEF" before "ada".
        QCOMPARE(itemsOf(child<QComboBox>(log, "cboLogUser")), QStringList({ "All", "CHIEF", "ada", "ben" }));
        QCOMPARE(itemsOf(child<QComboBox>(log, "cboLogActivity")),
            QStringList({ "All", "Add Guest Record", "Check Out", "Database Backup", "Log In" }));
        QCOMPARE(child<QComboBox>(log, "cboLogUser")->currentText(), QStringLiteral("All"));
        QCOMPARE(child<QComboBox>(log, "cboLogActivity")->currentText(), QStringLiteral("All"));

        // Of the 8 seeded rows, the ones on 12 November and 14 December fall outside the opening
        // range, leaving 6.
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QStringLiteral("6 entries"));
        QCOMPARE(log->model()->rowCount(), 6);
        const QStringList newest { cell(log, 0, 0), cell(log, 0, 1), cell(log, 0, 2), cell(log, 0, 3),
            cell(log, 0, 4) };
        // Row 0 is the newest, 13 December at 06:59:59, shown without its seconds.
        QCOMPARE(newest, QStringList({ "ada", "Log In", "13/12/2026", "06:59", "Successful" }));
        // Two rows of one day: the later time first.
        QCOMPARE(cell(log, 2, 3), QStringLiteral("11:00"));
        QCOMPARE(cell(log, 3, 3), QStringLiteral("07:30"));
        // The last row is the range's first day; the 12 November entry one day earlier is left
        // out.
        QCOMPARE(cell(log, 5, 2), QStringLiteral("13/11/2026"));
    }

    void filters_pickTheMatchingRows_data()
    {
        // An empty user or activity stands for "All". The label reads "1 entry" for one row and
        // "entries" otherwise, zero included.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("times"); // newest first

        const QDate from(2026, 11, 13);
        const QDate to(2026, 12, 13);
        // For ada in the opening range: 13 December 06:59, 1 December 11:00, 20 November 09:15,
        // newest first.
        QTest::newRow("one user") << "ada"
                                  << "" << from << to << "3 entries" << QStringList { "06:59", "11:00", "09:15" };
        // "Log In" in range matches ada on 13 December, ben on 1 December and CHIEF on 13
        // November. CHIEF's 12 November login lies outside the range.
        QTest::newRow("one activity") << ""
                                      << "Log In" << from << to << "3 entries"
                                      << QStringList { "06:59", "07:30", "08:00" };
        QTest::newRow("user and activity") << "ben"
                                           << "Add Guest Record" << from << to << "1 entry" << QStringList { "14:00" };
        QTest::newRow("nothing matches") << "CHIEF"
                                         << "Check Out" << from << to << "0 entries" << QStringList {};
        QTest::newRow("one day") << ""
                                 << "" << QDate(2026, 12, 1) << QDate(2026, 12, 1) << "2 entries"
                                 << QStringList { "11:00", "07:30" };
        // From and to are swapped, giving 13 December to 13 November. The screen shows nothing
        // rather than reordering the ends.
        QTest::newRow("from after to") << ""
                                       << "" << to << from << "0 entries" << QStringList {};
        // All 8 rows, ordered by date and then time: 14/12 00:00, 13/12 06:59, 5/12 14:00, 1/12
        // 11:00 and 07:30, 20/11, 13/11 and 12/11 at 08:00.
        QTest::newRow("every day") << ""
                                   << "" << QDate(2020, 1, 1) << QDate(2030, 1, 1) << "8 entries"
                                   << QStringList { "00:00", "06:59", "14:00", "11:00", "07:30", "09:15", "08:00",
                                          "08:00" };
    }
    void filters_pickTheMatchingRows()
    {
        QFETCH(QString, user);
        QFETCH(QString, activity);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, count);
        QFETCH(QStringList, times);
        TestDatabase db;
        useLog(kFixture);
        ActivityLog* log = openLog();
        // Each widget change applies at once. Only the state after the last one is checked.
        choose(child<QComboBox>(log, "cboLogUser"), user);
        choose(child<QComboBox>(log, "cboLogActivity"), activity);
        child<QDateEdit>(log, "dtpLogFrom")->setDate(from);
        child<QDateEdit>(log, "dtpLogTo")->setDate(to);

        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), count);
        QStringList shown;
        for (int row = 0; row < log->model()->rowCount(); ++row)
            shown << cell(log, row, 3);
        QCOMPARE(shown, times);
        // Every shown row must also carry the chosen user and activity, not just the expected
        // times.
        for (int row = 0; row < log->model()->rowCount(); ++row) {
            if (!user.isEmpty())
                QCOMPARE(cell(log, row, 0), user);
            if (!activity.isEmpty())
                QCOMPARE(cell(log, row, 1), activity);
        }

        // Back to "All" and the opening range: every row of the month again.
        choose(child<QComboBox>(log, "cboLogUser"), {});
        choose(child<QComboBox>(log, "cboLogActivity"), {});
        child<QDateEdit>(log, "dtpLogFrom")->setDate(QDate(2026, 11, 13));
        child<QDateEdit>(log, "dtpLogTo")->setDate(QDate(2026, 12, 13));
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QStringLiteral("6 entries"));
    }

    // The first and the last day of the range count whole, from midnight to the last second.
    void dateRange_includesBothEndDays()
    {
        TestDatabase db;
        // The four rows sit on the edges. Midnight on 1 December and 23:59:59 on 3 December are
        // inside; 23:59:59 on 30 November and midnight on 4 December are just outside. A
        // comparison that treated the end date as its midnight would drop the 3 December row.
        useLog({ { "ada", "Log In", QDate(2026, 12, 1), "00:00:00" },
            { "ada", "Log Out", QDate(2026, 12, 3), "23:59:59" }, { "ada", "Log In", QDate(2026, 11, 30), "23:59:59" },
            { "ada", "Log Out", QDate(2026, 12, 4), "00:00:00" } });
        ActivityLog* log = openLog();
        child<QDateEdit>(log, "dtpLogFrom")->setDate(QDate(2026, 12, 1));
        child<QDateEdit>(log, "dtpLogTo")->setDate(QDate(2026, 12, 3));
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QStringLiteral("2 entries"));
        QCOMPARE(log->model()->rowCount(), 2);
        // Newest first, so 3 December comes before 1 December.
        QCOMPARE(cell(log, 0, 2), QStringLiteral("03/12/2026"));
        QCOMPARE(cell(log, 1, 2), QStringLiteral("01/12/2026"));
    }

    // More rows than a page: the first page shows, and scrolling down reaches every row once, in
    // order, also where a page ends inside a run of rows written in the same second.
    void scrolling_fetchesEveryRowPageByPage()
    {
        TestDatabase db;
        // Two full pages plus 100, so the last page is partial. Every row has the same time and
        // each run of 250 shares a date (day i / 250 from 1 December), so rows tie on date and
        // time.
        constexpr int kRows = 2 * ActivityLogModel::kPageRows + 100;
        {
            // The clearing and all the inserts run in one transaction, which must commit before
            // the screen opens and reads the table.
            Transaction writing(Database::conn());
            TestDatabase::clearHistory(QStringLiteral("userlog_Table"));
            for (int i = 0; i < kRows; ++i)
                addLogRow(QStringLiteral("clerk%1").arg(i), QStringLiteral("Log In"),
                    QDate(2026, 12, 1).addDays(i / 250), QStringLiteral("09:00:00"));
            QVERIFY(writing.commit());
        }
        ActivityLog* log = openLog();
        // Only the end date moves. The opening start of 13 November already covers every December
        // row.
        child<QDateEdit>(log, "dtpLogTo")->setDate(QDate(2026, 12, 31));
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QStringLiteral("%1 entries").arg(kRows));
        // The label gives the full total while the model holds just one page, so the count does
        // not come from the loaded rows.
        QCOMPARE(log->model()->rowCount(), ActivityLogModel::kPageRows);

        // The view must be shown and exposed before scrolling to the bottom makes it fetch more.
        // The loop ends once canFetchMore is false, or after 10 rounds, so a model that keeps
        // offering rows cannot hang the test.
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        for (int guard = 0; log->model()->canFetchMore() && guard < 10; ++guard) {
            log->grid()->scrollToBottom();
            QCoreApplication::processEvents();
        }
        // Exactly kRows rows, so no page edge repeated or dropped a row.
        QCOMPARE(log->model()->rowCount(), kRows);
        // Newest day first; within a day and second, the row written last first.
        for (int row = 0; row < kRows; ++row)
            QCOMPARE(cell(log, row, 0), QStringLiteral("clerk%1").arg(kRows - 1 - row));
    }

    // Each filter reads one range of the index made for it, in the order shown: no table scan,
    // no sorting, also for the pages after the first.
    void reads_searchTheFiltersIndexWithoutSorting_data()
    {
        // Only query plans are read here, so no rows are seeded. Each filter shape names the index
        // expected to serve it.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("index");
        QTest::newRow("everyone") << ""
                                  << ""
                                  << "idx_userlog_date";
        QTest::newRow("one user") << "ada"
                                  << ""
                                  << "idx_userlog_user";
        QTest::newRow("one activity") << ""
                                      << "Log In"
                                      << "idx_userlog_activity";
        QTest::newRow("both") << "ada"
                              << "Log In"
                              << "idx_userlog_user_activity";
    }
    void reads_searchTheFiltersIndexWithoutSorting()
    {
        QFETCH(QString, user);
        QFETCH(QString, activity);
        QFETCH(QString, index);
        TestDatabase db;
        // An unset optional puts no condition on that column; both dates always bound the range.
        ActivityLogQuery::Filter filter { std::nullopt, std::nullopt, QDate(2026, 1, 1), QDate(2026, 12, 31) };
        if (!user.isEmpty())
            filter.user = user;
        if (!activity.isEmpty())
            filter.activity = activity;
        // queryPlans gives one plan line for each query run with these filter values. A TEMP
        // B-TREE step in a line would mean a separate sort.
        const QStringList plans = ActivityLogQuery::queryPlans(filter);
        QCOMPARE(plans.size(), 2); // the page after a row, and the count: one step each
        // The " INDEX name (" pattern, with its parenthesis, keeps idx_userlog_user from matching
        // inside idx_userlog_user_activity.
        for (const QString& line : plans)
            QVERIFY2(line.startsWith(QLatin1String("SEARCH")) && line.contains(QStringLiteral(" INDEX %1 (").arg(index))
                    && !line.contains(QLatin1String("TEMP B-TREE")),
                qPrintable(line));
    }

    void export_writesTheMatchingRowsAsCsv()
    {
        TestDatabase db;
        // The first user name holds a comma, an apostrophe and double quotes. In the CSV the field
        // is wrapped in quotes, each inner quote is doubled and the apostrophe is kept as is.
        useLog({ { "O'Brien, \"Ned\"", "Log In", QDate(2026, 12, 2), "08:05:09" },
            { "ada", "Check Out", QDate(2026, 12, 3), "10:00:00" } });
        ActivityLog* log = openLog();
        choose(child<QComboBox>(log, "cboLogUser"), QStringLiteral("O'Brien, \"Ned\""));
        const QString path = QDir(db.folder()).filePath(QStringLiteral("log.csv"));
        // The save dialog's answer is set in advance, pointing into the test database's folder.
        FileDialogs::setNextAnswer(path);
        child<QPushButton>(log, "cmdExport")->click();

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(3), QByteArray("\xEF\xBB\xBF")); // the byte-order mark
        // After the byte-order mark comes a header and one line per row, each ending in CRLF. The
        // date is yyyy-MM-dd and the time keeps its seconds, unlike the grid. ada's row is left
        // out, so the export follows the user filter.
        QCOMPARE(file.readAll(),
            QByteArray("User Name,Activity,Date,Time,Status\r\n"
                       "\"O'Brien, \"\"Ned\"\"\",Log In,2026-12-02,08:05:09,Successful\r\n"));
        QCOMPARE(Messages::last().title, QStringLiteral("Export Activity Log"));
    }

    void export_nothingMatching_saysSoAndWritesNoFile()
    {
        TestDatabase db;
        useLog({});
        ActivityLog* log = openLog();
        const QString path = QDir(db.folder()).filePath(QStringLiteral("empty.csv"));
        FileDialogs::setNextAnswer(path);
        child<QPushButton>(log, "cmdExport")->click();
        // Clears any answer still pending, so it cannot reach a later dialog.
        FileDialogs::setNextAnswer({});
        QCOMPARE(Messages::last().text,
            QStringLiteral("There are no log entries to export for the chosen user, activity and dates."));
        QCOMPARE(Messages::last().title, QStringLiteral("Export Activity Log"));
        // With no rows the export stops at a message, and no file is created at the chosen path.
        QVERIFY(!QFile::exists(path));
    }

    void export_unwritableFile_isReported()
    {
        TestDatabase db;
        useLog(kFixture);
        ActivityLog* log = openLog();
        // The folder in the path does not exist, so the write fails. The message shows the path
        // with native separators.
        const QString path = QDir(db.folder()).filePath(QStringLiteral("missing folder/log.csv"));
        FileDialogs::setNextAnswer(path);
        child<QPushButton>(log, "cmdExport")->click();
        QVERIFY2(Messages::last().text.startsWith(
                     QStringLiteral("The file %1 could not be written").arg(QDir::toNativeSeparators(path))),
            qPrintable(Messages::last().text));
        QCOMPARE(Messages::last().icon, QMessageBox::Warning);
    }

    // A log that cannot be read is reported, not shown as an empty log.
    void unreadableLog_isReportedAndShowsNoCount()
    {
        TestDatabase db;
        useLog(kFixture);
        ActivityLog* log = openLog();
        // Locking the database file makes the next read fail. The failure raises a critical
        // message and blanks the count, rather than reading "0 entries".
        FileLock lock(db.filePath());
        choose(child<QComboBox>(log, "cboLogUser"), QStringLiteral("ada"));
        QVERIFY2(Messages::last().text.startsWith(QStringLiteral("The activity log could not be read: ")),
            qPrintable(Messages::last().text));
        QCOMPARE(Messages::last().icon, QMessageBox::Critical);
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QString());
        // Once the lock is released, the next filter change reads again, and the full month comes
        // back.
        lock.release();
        choose(child<QComboBox>(log, "cboLogUser"), {});
        QCOMPARE(child<QLabel>(log, "lblLogCount")->text(), QStringLiteral("6 entries"));
    }

    void menuEntry_refusesAnyoneButChief()
    {
        TestDatabase db;
        // ada holds the administrator access type, yet the entry, though enabled, only shows a
        // message and loads nothing. CHIEF is let in with the same access type, so the user name
        // decides.
        QAction* entry = openMainWindow(QStringLiteral("ada"))->findChild<QAction*>(QStringLiteral("mnuActivityLog"));
        QVERIFY(entry && entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("Activity &Log"));
        entry->trigger();
        QVERIFY(!Forms::isLoaded(QStringLiteral("frmActivityLog")));
        QCOMPARE(Messages::last().text, QStringLiteral("Access Restricted to Admin.."));
        QCOMPARE(Messages::last().title, QStringLiteral("Activity Log"));
        QCOMPARE(Messages::last().icon, QMessageBox::Information);
    }

    // Opened from the menu through the real modal loop; its own button closes and unloads it.
    void menuEntry_opensForChiefModallyAndCloseUnloads()
    {
        TestDatabase db;
        useLog(kFixture);
        QAction* entry = openMainWindow(QStringLiteral("CHIEF"))->findChild<QAction*>(QStringLiteral("mnuActivityLog"));
        // With modal blocking on, trigger returns only once the screen closes. So the checks run
        // from a zero-delay timer that fires inside the modal loop, record what they see, and
        // click Close to end the loop.
        Forms::setModalBlocking(true);
        bool wasModal = false;
        QString count;
        QTimer::singleShot(0, [&] {
            QWidget* screen = Forms::find(QStringLiteral("frmActivityLog"));
            QVERIFY(screen);
            wasModal = screen->isVisible() && QApplication::activeModalWidget() == screen;
            count = child<QLabel>(screen, "lblLogCount")->text();
            child<QPushButton>(screen, "cmdClose")->click();
        });
        entry->trigger();
        // Delivers pending deferred deletions before checking that the form is no longer loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(wasModal);
        QCOMPARE(count, QStringLiteral("6 entries"));
        QVERIFY(!Forms::isLoaded(QStringLiteral("frmActivityLog")));
    }
};

QTEST_MAIN(TestActivityLog)
#include "test_activitylog.moc"

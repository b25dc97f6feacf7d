/*
 * Builds the activity log screen from the user list, the activity list and two date pickers, which
 * together make a Filter. ActivityLogModel reads that filter into the grid a page at a time, and
 * ActivityLogQuery::count fills the count label. Each filter change reruns showMatchingRows, which
 * leaves m_matching holding the number of rows picked, or zero after a failed read. Export takes
 * the model's current filter and writes it to CSV in batches of kExportBatchRows, however many
 * rows the grid has fetched so far. The filter signals are connected only after the database opens
 * and the first read has run.
 */
#include "admin/activitylog.h"

#include "admin/activitylogmodel.h"
#include "data/clock.h"
#include "data/formats.h"
#include "toolkit/csvexport.h"
#include "toolkit/messages.h"
#include "toolkit/opendatabase.h"
#include "toolkit/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Widgets::named;

namespace
{

// Each filter list holds this entry at index 0, and chosen reads it as no filter.
const QString kAll = QStringLiteral("All");
const QString kExportTitle = QStringLiteral("Export Activity Log");
constexpr int kExportBatchRows = 5000;

std::optional<QString> chosen(const QComboBox* list)
{
    // Index 0 is the "All" entry that filterList adds, and -1 means nothing is selected. Both give
    // no value, so the query takes every user or every activity.
    if (list->currentIndex() <= 0)
        return std::nullopt; // "All"
    return list->currentText();
}

void showReadError(const QString& error)
{
    Messages::show(QStringLiteral("The activity log could not be read: %1").arg(error), {}, QMessageBox::Critical);
}

// For example, 1 gives "1 entry", 0 gives "0 entries" and 2500 gives "2500 entries".
QString countText(qint64 rows)
{
    return rows == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(rows);
}

// The heading row, then the matching rows a batch at a time, so a log of millions of rows is
// never held in memory whole.
Csv::Batches exportBatches(const ActivityLogQuery::Filter& filter)
{
    // The lambda is called once per batch and keeps its state between calls. The flag headed shows
    // the heading row has gone out, and after holds the last row read, so each page starts
    // strictly after it instead of at an offset.
    return [filter, headed = false, after = std::optional<ActivityLogQuery::Entry>()](
               QVector<QStringList>* rows, QString* error) mutable {
        if (!headed) {
            headed = true;
            *rows = { ActivityLogQuery::headings() };
            return true;
        }
        QString readError;
        const QVector<ActivityLogQuery::Entry> page
            = ActivityLogQuery::page(filter, after, kExportBatchRows, &readError);
        if (!readError.isEmpty()) {
            *error = readError;
            return false;
        }
        for (const ActivityLogQuery::Entry& entry : page)
            rows->append(ActivityLogQuery::csvFields(entry));
        // An empty page adds nothing to rows and leaves after unchanged.
        if (!page.isEmpty())
            after = page.constLast();
        return true;
    };
}

} // namespace

ActivityLog::ActivityLog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActivityLog"));
    setWindowTitle(QStringLiteral("Activity Log"));

    m_user = filterList("cboLogUser");
    m_activity = filterList("cboLogActivity");
    // The range starts one month before today and ends today, with both days included.
    const QDate today = Clock::today();
    m_from = datePicker("dtpLogFrom", today.addMonths(-1));
    m_to = datePicker("dtpLogTo", today);
    m_from->setAccessibleName(QStringLiteral("Activities from"));
    m_to->setAccessibleName(QStringLiteral("Activities to"));
    m_count = named(new QLabel(this), "lblLogCount");
    auto* exportButton = Widgets::button(QStringLiteral("&Export"), "cmdExport", this);
    auto* closeButton = Widgets::button(QStringLiteral("&Close"), "cmdClose", this);

    m_model = new ActivityLogModel(this);
    m_grid = named(new QTableView(this), "grdLog");
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setWordWrap(false);
    // Each row is one font line plus 6 pixels high. The first four columns get fixed widths, and
    // the fifth, Status, stretches to fill the rest.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = { 120, 220, 90, 80 };
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_grid->setMinimumSize(680, 360);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("User"), this));
    filters->addWidget(m_user, 1);
    filters->addWidget(new QLabel(QStringLiteral("Activity"), this));
    filters->addWidget(m_activity, 2);
    filters->addWidget(new QLabel(QStringLiteral("From"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("To"), this));
    filters->addWidget(m_to);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(exportButton);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Widgets::heading(QStringLiteral("ACTIVITY LOG"), this));
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(exportButton, &QPushButton::clicked, this, &ActivityLog::exportRows);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    // If the database does not open, the grid stays empty, the lists hold only "All", no filter is
    // connected and m_matching stays 0, so export refuses.
    if (!openDatabaseForScreen(this))
        return;
    fillFilterLists();
    showMatchingRows();
    // These are connected only after the lists are filled and the first read is done, so filling
    // the lists does not start extra reads during construction.
    for (QComboBox* list : { m_user, m_activity })
        connect(list, &QComboBox::currentIndexChanged, this, &ActivityLog::showMatchingRows);
    for (QDateEdit* picker : { m_from, m_to })
        connect(picker, &QDateEdit::dateChanged, this, &ActivityLog::showMatchingRows);
}

QComboBox* ActivityLog::filterList(const char* name)
{
    auto* list = named(new QComboBox(this), name);
    list->addItem(kAll);
    list->setCurrentIndex(0);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QDateEdit* ActivityLog::datePicker(const char* name, const QDate& date)
{
    auto* picker = named(new QDateEdit(date, this), name);
    picker->setDisplayFormat(QString::fromLatin1(Formats::kDate));
    picker->setCalendarPopup(true);
    return picker;
}

void ActivityLog::fillFilterLists()
{
    QString error;
    const QStringList users = ActivityLogQuery::users(&error);
    // Activities are read only when the users read succeeded. Either failure leaves both lists
    // with only "All".
    const QStringList activities = error.isEmpty() ? ActivityLogQuery::activities(&error) : QStringList();
    if (!error.isEmpty()) {
        showReadError(error);
        return;
    }
    m_user->addItems(users);
    m_activity->addItems(activities);
}

void ActivityLog::showMatchingRows()
{
    const ActivityLogQuery::Filter filter { chosen(m_user), chosen(m_activity), m_from->date(), m_to->date() };
    QString error;
    // The count is asked for only when the first page was read. If either read fails, error holds
    // the reason, and below m_matching is set to 0 and the label is blanked.
    m_matching = m_model->setFilter(filter, &error) ? ActivityLogQuery::count(filter, &error) : -1;
    if (!error.isEmpty()) {
        m_matching = 0;
        m_count->clear();
        showReadError(error);
        return;
    }
    m_count->setText(countText(m_matching));
    m_grid->scrollToTop();
}

void ActivityLog::exportRows()
{
    // Zero covers both a filter that matches nothing and a failed read.
    if (m_matching <= 0) {
        Messages::inform(QStringLiteral("There are no log entries to export for the chosen user, activity and dates."),
            kExportTitle);
        return;
    }
    // This is the filter the model last applied. It matches the widgets because every change
    // reapplies it.
    const ActivityLogQuery::Filter& filter = m_model->filter();
    const QString suggested
        = QStringLiteral("Activity log %1 to %2.csv").arg(Formats::isoDate(filter.from), Formats::isoDate(filter.to));
    CsvExport::save(kExportTitle, suggested, exportBatches(filter));
}

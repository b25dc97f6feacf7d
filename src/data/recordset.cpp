/*
 * Holds one table's rows in memory, each with its stored values and the text a screen shows, and a
 * list of the row indexes that pass a single-column filter, with a position into that list. Edits
 * go into a separate buffer that stands in for the current row until update() writes it with
 * INSERT … RETURNING or UPDATE by rowid and then copies it into memory. A set opened OnFirstRead
 * only notes the highest rowid at opening, reads rows up to it when first looked at, and then adds
 * the rows it inserted itself meanwhile. A failed read leaves the set empty and marked failed
 * until requery().
 */
#include "data/recordset.h"

#include "data/formats.h"
#include "data/storedvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using Schema::ColumnKind;

namespace
{

// Quoted names in table order, so load() can put query column c + 1 into values[c].
QStringList columnNames(const Schema::Table& table)
{
    QStringList names;
    for (const auto& c : table.columns)
        names << Schema::quoted(c.name);
    return names;
}

QDate storedDate(const QString& text) { return StoredValues::date(text); }
QTime storedTime(const QString& text) { return StoredValues::time(text); }

// Screens read every row of the small tables on every load: turn the stored ISO text into the
// shown forms by moving characters, and parse only what is in some other form.
QString shownDate(const QString& stored)
{
    // The ISO form YYYY-MM-DD becomes DD/MM/YYYY by copying digits; the slashes at indexes 2 and 5
    // come from the fill character.
    if (stored.size() == 10 && stored[4] == QLatin1Char('-') && stored[7] == QLatin1Char('-')) {
        QString shown(10, QLatin1Char('/'));
        const QChar* from = stored.constData();
        QChar* to = shown.data();
        to[0] = from[8], to[1] = from[9], to[3] = from[5], to[4] = from[6];
        to[6] = from[0], to[7] = from[1], to[8] = from[2], to[9] = from[3];
        return shown;
    }
    // Any other stored form is parsed; text that is no date shows as empty.
    const QDate date = Formats::parseDate(stored);
    return date.isValid() ? Formats::shortDate(date) : QString();
}

QString shownTime(const QString& stored)
{
    if (stored.size() == 8 && stored[2] == QLatin1Char(':') && stored[5] == QLatin1Char(':'))
        return stored; // the stored form is the long time form
    const QTime time = Formats::parseTime(stored);
    return time.isValid() ? Formats::longTime(time) : QString();
}

double storedNumber(const QVariant& stored) { return StoredValues::number(stored); }

QString shownNumber(const QVariant& stored)
{
    // A LongLong prints as its digits; every other type goes through a double and
    // Formats::numberText.
    if (stored.metaType().id() == QMetaType::LongLong)
        return QString::number(stored.toLongLong());
    return Formats::numberText(storedNumber(stored));
}

QVariant numberValue(double number)
{
    // Whole numbers under 9e15 in size become qlonglong, so 12.0 comes back as the integer 12
    // while 12.5 stays a double.
    if (number == std::floor(number) && std::fabs(number) < 9e15)
        return QVariant(static_cast<qlonglong>(number));
    return QVariant(number);
}

} // namespace

// Snapshot reads everything now; OnFirstRead only records the highest rowid now (0 for an empty
// table), so a later first read sees the table as it stood at opening.
RecordSet::RecordSet(QSqlDatabase db, const Schema::Table& table, Loading loading)
    : m_db(std::move(db))
    , m_table(table)
    , m_loading(loading)
{
    if (m_loading == Loading::Snapshot) {
        load();
        return;
    }
    QSqlQuery last(m_db);
    if (last.exec(QStringLiteral("SELECT max(rowid) FROM %1").arg(m_table.quotedName())) && last.next())
        m_boundaryRowid = last.value(0).isNull() ? 0 : last.value(0).toLongLong();
    else
        failReading(last.lastError().text());
}

// Copies the rows, load state and boundary but not the filter, position or edit. applyFilter()
// then lists every row, since m_filterColumn is still -1. An unloaded source's copy does its own
// bounded read on first look.
RecordSet::RecordSet(SnapshotOf source)
    : m_db(source.other.m_db)
    , m_table(source.other.m_table)
    , m_loading(source.other.m_loading)
    , m_loaded(source.other.m_loaded)
    , m_readFailed(source.other.m_readFailed)
    , m_boundaryRowid(source.other.m_boundaryRowid)
    , m_rows(source.other.m_rows)
    , m_appendedBeforeLoad(source.other.m_appendedBeforeLoad)
    , m_lastError(source.other.m_lastError)
{
    if (m_loaded)
        applyFilter();
}

// The constructor is private, so make_shared cannot reach it and new is used.
std::shared_ptr<RecordSet> RecordSet::sameSnapshot(const RecordSet& other)
{
    return std::shared_ptr<RecordSet>(new RecordSet(SnapshotOf { other }));
}

RecordSet::RecordSet(QSqlDatabase db, const Schema::Table& table, Unread unread)
    : m_db(std::move(db))
    , m_table(table)
{
    // Marks the set failed, so ensureLoaded() never reads it and it shows no rows until requery().
    failReading(unread.reason);
}

std::shared_ptr<RecordSet> RecordSet::unread(QSqlDatabase db, const Schema::Table& table, const QString& reason)
{
    return std::shared_ptr<RecordSet>(new RecordSet(std::move(db), table, Unread { reason }));
}

// A set whose read failed stays empty until requery(): every look at it would otherwise wait
// out the lock again.
void RecordSet::ensureLoaded()
{
    if (!m_loaded && !m_readFailed)
        load();
}

void RecordSet::failReading(const QString& reason)
{
    m_readFailed = true;
    // The message reads "table <name>: <reason>".
    m_lastError = QStringLiteral("table %1: %2").arg(m_table.name, reason);
}

void RecordSet::load()
{
    m_rows.clear();
    QString sql = QStringLiteral("SELECT rowid, %1 FROM %2")
                      .arg(columnNames(m_table).join(QLatin1String(", ")), m_table.quotedName());
    // Only the first read of an OnFirstRead set with a known boundary is bounded; requery()
    // switches to Snapshot, so later reads take every row.
    const bool bounded = m_loading == Loading::OnFirstRead && !m_loaded && m_boundaryRowid >= 0;
    if (bounded)
        sql += QStringLiteral(" WHERE rowid <= %1").arg(m_boundaryRowid);
    // Ordering by rowid gives table order; the rows added after the bounded read then follow in
    // the order they were inserted.
    sql += QStringLiteral(" ORDER BY rowid");

    QSqlQuery query(m_db);
    // Forward-only lets the driver hand over rows without keeping earlier ones for scrolling back.
    query.setForwardOnly(true);
    const int columns = m_table.columns.size();
    if (query.exec(sql)) {
        while (query.next()) {
            Row row;
            row.rowid = query.value(0).toLongLong();
            row.values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.values.append(query.value(c + 1));
            refreshShown(row);
            m_rows.append(std::move(row));
        }
    }
    // A read that stops part-way (the file locked or damaged) is no snapshot of the table.
    if (query.lastError().isValid()) {
        m_rows.clear();
        m_visible.clear();
        m_position = 0;
        failReading(query.lastError().text());
        return;
    }
    m_readFailed = false;
    m_lastError.clear();
    // Rows this set inserted before its first read have rowids above the boundary, so the bounded
    // read skipped them; they are added here.
    if (bounded)
        m_rows += m_appendedBeforeLoad;
    m_appendedBeforeLoad.clear();
    m_loaded = true;
    // Rebuilds the visible list and puts the position on the first row.
    applyFilter();
}

void RecordSet::applyFilter()
{
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        // Compares as text on both sides; setFilter() turns the filter value into stored form, so
        // a QDate filter matches the stored ISO text.
        if (m_filterColumn < 0 || m_rows[i].values[m_filterColumn].toString() == m_filterValue.toString())
            m_visible.append(i);
    }
    m_position = 0;
}

bool RecordSet::eof()
{
    ensureLoaded();
    return m_position >= m_visible.size();
}

bool RecordSet::bof()
{
    ensureLoaded();
    // movePrevious() can take the position to -1, which is the only non-empty state that counts as
    // bof.
    return m_position < 0 || m_visible.isEmpty();
}

int RecordSet::recordCount()
{
    ensureLoaded();
    return m_visible.size();
}

void RecordSet::moveFirst()
{
    ensureLoaded();
    // Moving drops any pending edit or added row without writing it.
    m_editMode = EditMode::None;
    m_position = 0;
}

void RecordSet::moveNext()
{
    ensureLoaded();
    m_editMode = EditMode::None;
    // Stops one past the last visible row, where eof() turns true.
    if (m_position < m_visible.size())
        ++m_position;
}

void RecordSet::movePrevious()
{
    ensureLoaded();
    m_editMode = EditMode::None;
    if (m_position >= 0)
        --m_position;
}

void RecordSet::moveLast()
{
    ensureLoaded();
    m_editMode = EditMode::None;
    // On an empty set the position is 0, which is also eof.
    m_position = m_visible.isEmpty() ? 0 : m_visible.size() - 1;
}

RecordSet::Row* RecordSet::currentRow()
{
    // While editing or adding, the buffer is the current row, so value() and text() show the
    // unsaved values.
    if (m_editMode != EditMode::None)
        return &m_editBuffer;
    ensureLoaded();
    if (m_position < 0 || m_position >= m_visible.size())
        return nullptr;
    return &m_rows[m_visible[m_position]];
}

int RecordSet::columnOf(const QString& name) const
{
    const int index = m_table.columnIndex(name);
    if (index < 0) // a mistyped name would otherwise match every row, or none, without a word
        qFatal("RecordSet: the table %s has no column %s", qPrintable(m_table.name), qPrintable(name));
    return index;
}

QVariant RecordSet::value(int column)
{
    const Row* row = currentRow();
    if (!row || column < 0 || column >= row->values.size())
        return {};
    const QVariant& stored = row->values[column];
    if (stored.isNull())
        return {};
    // Turns the stored value into a typed one: dates and times are parsed from their stored text,
    // and Number and Key go through a double back to an integer when whole.
    switch (m_table.columns[column].kind) {
    case ColumnKind::Date:
        return storedDate(stored.toString());
    case ColumnKind::Time:
        return storedTime(stored.toString());
    case ColumnKind::Number:
    case ColumnKind::Key:
        return numberValue(storedNumber(stored));
    case ColumnKind::Text:
        return stored.toString();
    }
    return stored;
}

QVariant RecordSet::value(const QString& column) { return value(columnOf(column)); }

QString RecordSet::text(int column)
{
    const Row* row = currentRow();
    // QVector::value gives an empty string for a column out of range.
    return row ? row->shown.value(column) : QString();
}

void RecordSet::refreshShown(Row& row, int column) const
{
    // NULL shows as empty text, whatever the column kind.
    const QVariant& stored = row.values[column];
    if (stored.isNull()) {
        row.shown[column].clear();
        return;
    }
    switch (m_table.columns[column].kind) {
    case ColumnKind::Date:
        row.shown[column] = shownDate(stored.toString());
        break;
    case ColumnKind::Time:
        row.shown[column] = shownTime(stored.toString());
        break;
    case ColumnKind::Number:
    case ColumnKind::Key:
        row.shown[column] = shownNumber(stored);
        break;
    case ColumnKind::Text:
        row.shown[column] = stored.toString();
        break;
    }
}

void RecordSet::refreshShown(Row& row) const
{
    // Sizes shown to match values before filling each column in.
    row.shown.resize(row.values.size());
    for (int c = 0; c < row.values.size(); ++c)
        refreshShown(row, c);
}

QString RecordSet::text(const QString& column) { return text(columnOf(column)); }

QVariant RecordSet::toStored(int column, const QVariant& value) const
{
    // A null input is stored as NULL for every kind.
    if (value.isNull())
        return {};
    switch (m_table.columns[column].kind) {
    case ColumnKind::Date: {
        // Accepts a QDate, the date part of a QDateTime, or text that Formats can parse; an
        // unparseable value becomes NULL rather than bad text.
        QDate date = value.metaType().id() == QMetaType::QDate ? value.toDate()
            : value.metaType().id() == QMetaType::QDateTime    ? value.toDateTime().date()
                                                               : Formats::parseDate(value.toString());
        return date.isValid() ? QVariant(Formats::isoDate(date)) : QVariant();
    }
    case ColumnKind::Time: {
        QTime time = value.metaType().id() == QMetaType::QTime ? value.toTime()
            : value.metaType().id() == QMetaType::QDateTime    ? value.toDateTime().time()
                                                               : Formats::parseTime(value.toString());
        return time.isValid() ? QVariant(Formats::isoTime(time)) : QVariant();
    }
    case ColumnKind::Number: {
        const int type = value.metaType().id();
        // Numeric types are taken as they are; anything else yields Formats::leadingNumber of its
        // text.
        const bool numeric = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
            || type == QMetaType::UInt || type == QMetaType::ULongLong;
        return numberValue(numeric ? value.toDouble() : Formats::leadingNumber(value.toString()));
    }
    case ColumnKind::Key:
        // Keys pass through unchanged; setValue() refuses key columns, so this serves filtering by
        // key.
        return value;
    case ColumnKind::Text:
        return value.toString();
    }
    return value;
}

void RecordSet::setValue(int column, const QVariant& value)
{
    // Key columns are numbered by the database and never set here; an index out of range is
    // ignored.
    if (column < 0 || column >= m_table.columns.size() || m_table.columns[column].kind == ColumnKind::Key)
        return;
    // The first change copies the current row into the buffer; with no current row the change is
    // dropped.
    if (m_editMode == EditMode::None) {
        const Row* row = currentRow();
        if (!row)
            return;
        m_editBuffer = *row;
        m_editMode = EditMode::Editing;
    }
    m_editBuffer.values[column] = toStored(column, value);
    // Only the changed column's shown text is worked out again.
    refreshShown(m_editBuffer, column);
}

void RecordSet::setValue(const QString& column, const QVariant& value) { setValue(columnOf(column), value); }

void RecordSet::addNew()
{
    // A fresh buffer with every column NULL and rowid -1; it replaces any edit in progress.
    m_editBuffer = Row {};
    m_editBuffer.values.resize(m_table.columns.size());
    m_editBuffer.shown.resize(m_table.columns.size());
    m_editMode = EditMode::Adding;
}

// The buffer is left as it is but no longer read, since currentRow() checks the mode.
void RecordSet::cancelUpdate() { m_editMode = EditMode::None; }

bool RecordSet::fail(const QString& message)
{
    m_lastError = message;
    return false;
}

bool RecordSet::insertRow(Row& row)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // Key columns are left out of the INSERT so the database numbers them.
    for (int c = 0; c < m_table.columns.size(); ++c) {
        if (m_table.columns[c].kind == ColumnKind::Key)
            continue;
        names << Schema::quoted(m_table.columns[c].name);
        marks << QStringLiteral("?");
        values << row.values[c];
    }
    // The row's number, and its key where the table has one, as the database gave them.
    QString returning = QStringLiteral("rowid");
    for (const Schema::Column& c : m_table.columns)
        if (c.kind == ColumnKind::Key)
            returning += QStringLiteral(", ") + Schema::quoted(c.name);
    QSqlQuery insert(m_db);
    insert.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
            .arg(m_table.quotedName(), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")), returning));
    for (const QVariant& v : values)
        insert.addBindValue(v);
    if (!insert.exec() || !insert.next())
        return fail(insert.lastError().text());
    // RETURNING gives rowid first, then the key columns in table order, which is the order they
    // are read back in.
    row.rowid = insert.value(0).toLongLong();
    int returned = 1;
    for (int c = 0; c < m_table.columns.size(); ++c)
        if (m_table.columns[c].kind == ColumnKind::Key) {
            row.values[c] = insert.value(returned++).toLongLong();
            refreshShown(row, c);
        }
    // Frees the result before the query goes out of scope.
    insert.finish();
    return true;
}

bool RecordSet::updateRow(const Row& row)
{
    QStringList assignments;
    QSqlQuery update(m_db);
    for (int c = 0; c < m_table.columns.size(); ++c)
        if (m_table.columns[c].kind != ColumnKind::Key)
            assignments << Schema::quoted(m_table.columns[c].name) + QLatin1String(" = ?");
    // Every non-key column is written, bound in the same order as the SET list, with rowid bound
    // last for the WHERE.
    update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(m_table.quotedName(), assignments.join(QLatin1String(", "))));
    for (int c = 0; c < m_table.columns.size(); ++c)
        if (m_table.columns[c].kind != ColumnKind::Key)
            update.addBindValue(row.values[c]);
    update.addBindValue(row.rowid);
    if (!update.exec())
        return fail(update.lastError().text());
    return true;
}

bool RecordSet::update()
{
    m_lastError.clear();
    // Nothing pending counts as success.
    if (m_editMode == EditMode::None)
        return true;
    if (m_editMode == EditMode::Editing) {
        // On failure the edit mode stays, so the caller can retry update() or cancel.
        if (!updateRow(m_editBuffer))
            return false;
        m_rows[m_visible[m_position]] = m_editBuffer;
        m_editMode = EditMode::None;
        return true;
    }
    if (!insertRow(m_editBuffer))
        return false;
    m_editMode = EditMode::None;
    // The new row goes to m_appendedBeforeLoad for load() to add after its bounded read.
    if (!m_loaded) {
        // Appending to a table nobody has looked at yet: keep it cheap, read nothing.
        m_appendedBeforeLoad.append(m_editBuffer);
        return true;
    }
    // A loaded set takes the new row at the end and makes it the current row.
    m_rows.append(m_editBuffer);
    m_visible.append(m_rows.size() - 1);
    m_position = m_visible.size() - 1;
    return true;
}

bool RecordSet::deleteCurrent()
{
    m_lastError.clear();
    m_editMode = EditMode::None;
    ensureLoaded();
    // Fails with no current row, as on an empty set or at eof.
    if (m_position < 0 || m_position >= m_visible.size())
        return fail(QStringLiteral("There is no current row to delete."));
    const int rowIndex = m_visible[m_position];
    QSqlQuery remove(m_db);
    remove.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table.quotedName()));
    remove.addBindValue(m_rows[rowIndex].rowid);
    if (!remove.exec())
        return fail(remove.lastError().text());
    // Memory changes only after the DELETE succeeds.
    m_rows.remove(rowIndex);
    const int keep = m_position;
    // Removing the row shifts later indexes, so the visible list is rebuilt and the old position
    // restored, clamped: with three visible rows, deleting the one at position 2 leaves position 2
    // on two rows, which is eof.
    applyFilter();
    m_position = qMin(keep, m_visible.size());
    return true;
}

void RecordSet::setFilter(const QString& column, const QVariant& value)
{
    ensureLoaded();
    m_editMode = EditMode::None;
    // An unknown column stops the program in columnOf().
    m_filterColumn = columnOf(column);
    // The value is turned into stored form so applyFilter() compares like with like.
    m_filterValue = toStored(m_filterColumn, value);
    applyFilter();
}

void RecordSet::clearFilter()
{
    ensureLoaded();
    m_editMode = EditMode::None;
    m_filterColumn = -1;
    m_filterValue = QVariant();
    applyFilter();
}

void RecordSet::requery()
{
    m_editMode = EditMode::None;
    m_loaded = false;
    m_readFailed = false;
    // A full read includes the rows this set inserted, so the list of rows added before loading is
    // dropped.
    m_appendedBeforeLoad.clear();
    m_loading = Loading::Snapshot;
    load();
}

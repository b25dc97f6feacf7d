#pragma once

#include "data/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

// A scrollable, updatable snapshot of one table, in table order, with its own current row
// and filter. Adding, changing or deleting through it reaches the table at once; changes made
// by other statements show only after requery().
class RecordSet
{
public:
    enum class Loading {
        Snapshot, // read the whole table when opened
        OnFirstRead // for tables that only grow and are mostly appended to: read when first looked at
    };

    RecordSet(QSqlDatabase db, const Schema::Table& table, Loading loading = Loading::Snapshot);
    Q_DISABLE_COPY_MOVE(RecordSet)

    // Another record set over the same table as it stood when `other` was opened: the same rows,
    // read once, but a current row, filter and edits of its own. `other` must be unedited.
    static std::shared_ptr<RecordSet> sameSnapshot(const RecordSet& other);
    // A record set that did not read its table, for the reason given: it shows no row and
    // reports as failedToRead(), so nothing mistakes it for an empty table.
    static std::shared_ptr<RecordSet> unread(QSqlDatabase db, const Schema::Table& table, const QString& reason);

    const Schema::Table& table() const { return m_table; }
    bool isLoaded() const { return m_loaded; }
    // The table could not be read (a lock held too long, a damaged file): the set then shows no
    // row, and lastError() names the table and the reason. Only requery() tries again.
    bool failedToRead() const { return m_readFailed; }

    // Position
    bool eof();
    bool bof();
    int recordCount();
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Current row. value() gives dates as QDate, times as QTime, numbers as numbers;
    // text() gives what a screen shows: the short date form, the long time form, plain numbers.
    QVariant value(int column);
    QVariant value(const QString& column);
    QString text(int column);
    QString text(const QString& column);
    void setValue(int column, const QVariant& value);
    void setValue(const QString& column, const QVariant& value);

    // Editing: addNew() starts a new row (unset columns are empty; a key is numbered on update());
    // update() writes the new or changed current row; cancelUpdate() drops the edit.
    void addNew();
    bool update();
    void cancelUpdate();
    bool deleteCurrent();

    // Shows only the rows whose column equals the value; the current row becomes the first match.
    // A column the table does not have is a fault in the program: it stops the program.
    void setFilter(const QString& column, const QVariant& value);
    void clearFilter();
    void requery();

    QString lastError() const { return m_lastError; }

private:
    struct Row {
        qint64 rowid = -1;
        QVector<QVariant> values; // as stored: ISO text for dates and times
        QVector<QString> shown; // what text() gives, worked out once per value
    };
    enum class EditMode { None, Editing, Adding };
    struct SnapshotOf {
        const RecordSet& other;
    };
    explicit RecordSet(SnapshotOf source);
    struct Unread {
        QString reason;
    };
    RecordSet(QSqlDatabase db, const Schema::Table& table, Unread unread);

    void ensureLoaded();
    void load();
    void applyFilter();
    int columnOf(const QString& name) const;
    Row* currentRow();
    void refreshShown(Row& row, int column) const;
    void refreshShown(Row& row) const;
    QVariant toStored(int column, const QVariant& value) const;
    bool insertRow(Row& row);
    bool updateRow(const Row& row);
    bool fail(const QString& message);
    void failReading(const QString& reason);

    QSqlDatabase m_db;
    const Schema::Table& m_table;
    Loading m_loading;
    bool m_loaded = false;
    bool m_readFailed = false;
    qint64 m_boundaryRowid = -1; // rows after this one were written by others after opening
    QVector<Row> m_rows;
    QVector<Row> m_appendedBeforeLoad;
    QVector<int> m_visible; // indexes into m_rows that pass the filter
    int m_position = 0; // index into m_visible
    int m_filterColumn = -1;
    QVariant m_filterValue;
    EditMode m_editMode = EditMode::None;
    Row m_editBuffer;
    QString m_lastError;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

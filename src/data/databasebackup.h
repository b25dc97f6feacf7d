#pragma once

#include <QDate>
#include <QString>

// Copies of the hotel database that can be trusted to restore from.
namespace DatabaseBackup
{

// "Backup_Orvik-" + the date as MM-dd-yyyy + ".mdb": one backup file per day and folder.
QString fileName(const QDate& date);
// The date in a backup file's name; invalid for any other name.
QDate dateOfFileName(const QString& fileName);

// Copies the database the program has open to targetPath, replacing a file of that name. The
// copy is one consistent state of the file (writes of other connections are either wholly in it
// or not at all), written beside the target under a temporary name, checked, and only then
// renamed into place: a failed copy leaves neither a damaged backup nor a lost older one.
// False, with the reason, when the copy could not be made.
bool copyTo(const QString& targetPath, QString* error = nullptr);

// Empty when the file is a sound hotel database (it passes SQLite's integrity check and holds
// every table with its columns as its layout version has them, and nothing else: no trigger, view
// or table the program does not make); otherwise what is wrong with it, a layout newer than the
// program's among that. When that is a foreign object, *foreign, if given,
// describes it ("a trigger, tr_x,"). Reads the file only, trusting nothing in it to run.
QString checkFile(const QString& filePath, QString* foreign = nullptr);

// A consistent copy of a database file, made beside its target under a temporary name, checked
// and flushed to the disk; it replaces the target only when moveIntoPlace() is called, in one
// step. Dropped before that, the temporary file is removed and the target stays as it was.
class StagedCopy
{
public:
    StagedCopy(const QString& sourcePath, const QString& targetPath);
    ~StagedCopy();
    Q_DISABLE_COPY_MOVE(StagedCopy)

    bool make(QString* error);
    bool moveIntoPlace(QString* error);
    QString stagedPath() const { return m_staged; }

private:
    QString m_source;
    QString m_target;
    QString m_staged;
    bool m_created = false;
};

} // namespace DatabaseBackup

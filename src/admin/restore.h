#pragma once

#include "data/databaserestore.h"

#include <QDialog>

class QLabel;
class QPushButton;

// frmRestore: puts a backup of the hotel database back in place of the database in use, keeping
// the database as it stood beside it, then asks for a new login.
class Restore : public QDialog
{
    Q_OBJECT
public:
    explicit Restore(QWidget* parent = nullptr);

private:
    QWidget* buildFileFrame();
    QWidget* buildDetailsFrame();
    void chooseFile();
    static DatabaseRestore::BackupDetails inspect(const QString& path);
    void clearChoice();
    void restoreBackup();
    void startOver();

    QLabel* m_file = nullptr;
    QLabel* m_hotel = nullptr;
    QLabel* m_lastActivity = nullptr;
    QPushButton* m_restore = nullptr;
    QString m_chosen;
};

#pragma once

#include "data/newdatabase.h"

#include <QDialog>

class QLineEdit;

// frmFirstRun: asked once, when there is no database yet: the hotel's name and the password of
// the CHIEF administrator, typed twice.
class FirstRun : public QDialog
{
    Q_OBJECT
public:
    explicit FirstRun(QWidget* parent = nullptr);

    NewDatabaseDetails details() const;
    void confirm(); // cmdOK: checks the entries, accepts when they will do

private:
    QLineEdit* m_hotelName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

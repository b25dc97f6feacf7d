#pragma once

#include <QDialog>

class QLineEdit;

// frmCompany: edits the hotel's own details. "Cancel" hides the screen: what was typed stays.
class Company : public QDialog
{
    Q_OBJECT
public:
    explicit Company(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showDetails();
    void saveDetails();
    void cancel();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_website = nullptr;
};

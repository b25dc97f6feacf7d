/*
 * Declares the hotel details dialog: five detail boxes plus a taxes frame, filled from storage on
 * opening. Update checks and saves the taxes before the details, and changeEvent calls
 * Database::OpenDatabase each time the window becomes active.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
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
    QGroupBox* buildTaxesFrame();
    void showDetails();
    void showTaxes();
    bool saveTaxes();
    void saveDetails();
    void cancel();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_website = nullptr;
    QLineEdit* m_taxRegNo = nullptr;
    QLineEdit* m_serviceTax = nullptr;
    QLineEdit* m_serviceTaxName = nullptr;
    QLineEdit* m_nightLevy = nullptr;
    QLineEdit* m_nightLevyName = nullptr;
    QComboBox* m_hotelCountry = nullptr;
};

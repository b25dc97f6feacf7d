#pragma once

#include <QDialog>

// frmCharges: the hotel's four standard rates, read only.
class Charges : public QDialog
{
    Q_OBJECT
public:
    explicit Charges(QWidget* parent = nullptr);
};

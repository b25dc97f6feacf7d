#pragma once

#include <QDialog>

// frmStatus: the hotel's rooms by class: total, available and occupied.
class Status : public QDialog
{
    Q_OBJECT
public:
    explicit Status(QWidget* parent = nullptr);
};

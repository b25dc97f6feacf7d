#pragma once

#include <QDialog>

// frmAbout: the program's title, version and description, and a way to the system information.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    static QString versionText(); // "Version 1.1.0"

    void StartSysInfo(); // cmdSysInfo
};

/*
 * Asks for the new hotel's name and the CHIEF password, typed twice, when no database exists.
 * confirm checks the fields in turn and accepts the dialog only when every check passes; details
 * then hands back the trimmed name and the password as typed.
 */
#include "shell/firstrun.h"

#include "toolkit/messages.h"
#include "toolkit/typedtext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kTitle = QStringLiteral("New Database");
}

FirstRun::FirstRun(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFirstRun"));
    setWindowTitle(kTitle);

    auto* intro = new QLabel(QStringLiteral("There is no hotel database yet. Name the hotel and choose the password "
                                            "of the administrator CHIEF."),
        this);
    intro->setWordWrap(true);
    m_hotelName = new QLineEdit(this);
    m_hotelName->setObjectName(QStringLiteral("txtHotelName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation = new QLineEdit(this);
    m_confirmation->setObjectName(QStringLiteral("txtConfirm"));
    m_confirmation->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Hotel name:"), m_hotelName);
    form->addRow(QStringLiteral("CHIEF's password:"), m_password);
    form->addRow(QStringLiteral("Password again:"), m_confirmation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstRun::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

// The password is not trimmed, so leading or trailing spaces stay part of it; a name of spaces
// alone is refused by confirm.
NewDatabaseDetails FirstRun::details() const { return { m_hotelName->text().trimmed(), m_password->text() }; }

void FirstRun::confirm()
{
    // Only the first failing check is reported, and toFix holds the box that needs the user's
    // attention.
    QLineEdit* toFix = nullptr;
    if (m_hotelName->text().trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Enter the hotel's name"), kTitle);
        toFix = m_hotelName;
    } else if (TypedText::refused(
                   { { m_hotelName, QStringLiteral("the hotel's name"), TextRules::kHotelName } }, kTitle)) {
        return;
    } else if (m_password->text().isEmpty()) {
        Messages::inform(QStringLiteral("Enter a password"), kTitle);
        toFix = m_password;
    } else if (m_password->text() != m_confirmation->text()) {
        Messages::inform(QStringLiteral("The two passwords differ"), kTitle);
        // Only the second copy is emptied, so the user retypes it against the password still in
        // its box.
        m_confirmation->clear();
        toFix = m_confirmation;
    }
    if (toFix) {
        toFix->setFocus();
        return;
    }
    // Accepting closes the dialog with a positive result, and it is reached from OK only when
    // every check has passed.
    accept();
}

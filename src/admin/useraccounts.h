#pragma once

#include "data/textrules.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The user accounts of Password_Table: what the login offers and checks. Full names and user
// names may repeat; nothing here makes them unique.
namespace UserAccounts
{

struct Account {
    QString fullName;
    QString userName;
    QString accessType;
};

// The three access types an account can be given.
QStringList accessTypes();
// The accounts that come with the system and can never be removed, by their exact full name.
bool isBuiltIn(const QString& fullName);

// Every account in table order. False, with the reason, when the table cannot be read.
bool all(QVector<Account>* accounts, QString* error = nullptr);

// Adding and removing accounts is CHIEF's.
// Adds the account with its password hashed, and the "Added New User" log row, together.
// The account's full name and user name as the text rules see them; an account holding one they
// refuse is not added.
QVector<TextRules::Field> nameFields(const Account& account);
bool add(const Account& account, const QString& password, QString* error = nullptr);
// Removes every account with that full name. *removed counts them.
bool removeByFullName(const QString& fullName, int* removed = nullptr, QString* error = nullptr);

// What the login checks of one account row: its stored password and its access type.
struct StoredLogin {
    QString storedPassword;
    QString accessType;
};
// Every account row with that user name, in table order, read from the database at this moment
// (never from a copy a screen loaded earlier: another desk may have removed the account or
// changed its password since). False, with the reason, when the table cannot be read.
bool loginRows(const QString& userName, QVector<StoredLogin>* rows, QString* error = nullptr);

enum class PasswordCheck { Matches, Differs, NoAccount, Failed };
// Checks a password against the first account with that user name, as the login does.
PasswordCheck checkPassword(const QString& userName, const QString& typed, QString* error = nullptr);
// Stores the new password, hashed, for every account with that user name, and the
// "User Changed Password" log row, together. Any user logged in changes their own; another's is
// CHIEF's to change.
bool changePassword(const QString& userName, const QString& newPassword, QString* error = nullptr);

} // namespace UserAccounts

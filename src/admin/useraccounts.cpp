/*
 * Reads and changes the rows of Password_Table through the Database helpers. The reads, all,
 * loginRows and checkPassword, each run one SELECT in rowid order. The changes, add,
 * removeByFullName and changePassword, first hash any password and then run one Transaction
 * holding the rights check, the SQL statement and, for add and changePassword, the user log row.
 * Those steps are chained with &&, so the first step that fails stops the rest and leaves its
 * reason in error. A reason is written only when an error pointer is given.
 */
#include "admin/useraccounts.h"

#include "data/database.h"
#include "data/passwords.h"
#include "data/rights.h"
#include "data/session.h"
#include "data/transaction.h"
#include "data/userlog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace UserAccounts
{
namespace
{

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Hashing is the one step that can fail for want of memory; the reason is passed on.
bool hashPassword(const QString& password, QString* hashed, QString* error)
{
    // A std::exception thrown by Passwords::hash is caught and turned into a reason instead of
    // leaving this function.
    try {
        *hashed = Passwords::hash(password);
    } catch (const std::exception& failure) {
        return fail(error, QStringLiteral("the password could not be hashed (%1)").arg(failure.what()));
    }
    // An empty result also counts as a failure, so no account is stored with an empty Pass.
    if (hashed->isEmpty())
        return fail(error, QStringLiteral("the password could not be hashed"));
    return true;
}

// Runs the writes in one transaction; the first failing step's reason is reported.
template <class Steps> bool inTransaction(Steps steps, QString* error)
{
    // commit is reached only when every step returned true; the step that failed has already
    // written its reason.
    Transaction transaction(Database::conn());
    if (!transaction.isActive())
        return fail(error, transaction.beginError());
    if (!steps())
        return false;
    return transaction.commit(error);
}

bool writeLog(const QString& activity, QString* error)
{
    QString reason;
    // The reason is wrapped so the caller can tell the log failed and not the account change.
    if (appendUserLog(activity, &reason))
        return true;
    return fail(error, QStringLiteral("the user log could not be written (%1)").arg(reason));
}

} // namespace

QStringList accessTypes()
{
    return { QString::fromLatin1(Session::kAdministrator), QString::fromLatin1(Session::kFrontOffice),
        QString::fromLatin1(Session::kPersonnel) };
}

bool isBuiltIn(const QString& fullName)
{
    // QString's == compares case by case, so "chief" is not a built-in account.
    return fullName == QLatin1String("CHIEF") || fullName == QLatin1String("Tobrin")
        || fullName == QLatin1String("Kerru");
}

bool all(QVector<Account>* accounts, QString* error)
{
    QSqlQuery query
        = Database::select(QStringLiteral("SELECT FullName, UserName, AccessType FROM Password_Table ORDER BY rowid"));
    if (!query.isActive())
        return fail(error, query.lastError().text());
    accounts->clear();
    while (query.next())
        accounts->append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toString() });
    if (query.lastError().isValid()) { // stopped part-way: no list rather than part of one
        accounts->clear();
        return fail(error, query.lastError().text());
    }
    return true;
}

QVector<TextRules::Field> nameFields(const Account& account)
{
    return { { QStringLiteral("the full name"), account.fullName, TextRules::kName },
        { QStringLiteral("the user name"), account.userName, TextRules::kShort } };
}

bool add(const Account& account, const QString& password, QString* error)
{
    // Only the names are checked by the text rules, and before hashing; the password is not
    // checked here.
    if (const std::optional<TextRules::Fault> fault = TextRules::check(nameFields(account)))
        return fail(error, fault->message);
    QString hashed;
    if (!hashPassword(password, &hashed, error))
        return false;
    return inTransaction(
        [&] {
            return Rights::check(Rights::Holder::Chief, QStringLiteral("add a user"), error)
                && Database::execute(QStringLiteral("INSERT INTO Password_Table VALUES (?, ?, ?, ?)"),
                    { account.fullName, account.userName, hashed, account.accessType }, error)
                && writeLog(QStringLiteral("Added New User"), error);
        },
        error);
}

bool removeByFullName(const QString& fullName, int* removed, QString* error)
{
    int affected = 0;
    const bool done = inTransaction(
        [&] {
            return Rights::check(Rights::Holder::Chief, QStringLiteral("remove a user"), error)
                && Database::execute(
                    QStringLiteral("DELETE FROM Password_Table WHERE FullName = ?"), { fullName }, error, &affected);
        },
        error);
    // The count is reported only when the transaction committed; otherwise it is 0.
    if (removed)
        *removed = done ? affected : 0;
    return done;
}

bool loginRows(const QString& userName, QVector<StoredLogin>* rows, QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT Pass, AccessType FROM Password_Table WHERE UserName = ? ORDER BY rowid"), { userName });
    if (!query.isActive())
        return fail(error, query.lastError().text());
    rows->clear();
    while (query.next())
        rows->append({ query.value(0).toString(), query.value(1).toString() });
    // An unknown user name gives an empty list and still returns true.
    return true;
}

PasswordCheck checkPassword(const QString& userName, const QString& typed, QString* error)
{
    QSqlQuery query = Database::select(
        QStringLiteral("SELECT Pass FROM Password_Table WHERE UserName = ? ORDER BY rowid LIMIT 1"), { userName });
    if (!query.isActive()) {
        fail(error, query.lastError().text());
        return PasswordCheck::Failed;
    }
    // No row means no account; error is left untouched in this case.
    if (!query.next())
        return PasswordCheck::NoAccount;
    // Only the first account by rowid is compared, even when several share the user name.
    return Passwords::matches(query.value(0).toString(), typed) ? PasswordCheck::Matches : PasswordCheck::Differs;
}

bool changePassword(const QString& userName, const QString& newPassword, QString* error)
{
    QString hashed;
    if (!hashPassword(newPassword, &hashed, error))
        return false;
    // Users change their own password; another's is CHIEF's to change.
    const bool own = userName == Session::currentUser();
    return inTransaction(
        [&] {
            return Rights::check(own ? Rights::Holder::LoggedIn : Rights::Holder::Chief,
                       QStringLiteral("change another user's password"), error)
                && Database::execute(QStringLiteral("UPDATE Password_Table SET Pass = ? WHERE UserName = ?"),
                    { hashed, userName }, error)
                && writeLog(QStringLiteral("User Changed Password"), error);
        },
        error);
}

} // namespace UserAccounts

/*
 * Decides which database to use, prepares it and, on request, grants rights on it. Each public
 * lookup parses the arguments again through optionValue. prepareDatabase first takes the
 * administrator password out of the environment, then checks whether the database needs creating.
 * It creates it from environment values or the first-run dialog, then attaches it. grantDesks
 * reports the outcome on the terminal and returns an exit code.
 */
#include "shell/startup.h"

#include "data/database.h"
#include "data/deskrights.h"
#include "data/newdatabase.h"
#include "settings/appsettings.h"
#include "shell/firstrun.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace Startup
{
namespace
{

// --help states where the database file is when --database does not name one.
QString description()
{
    return QStringLiteral("Vantora: front desk and back office of a small hotel\n\n"
                          "Without --database, the hotel database is database/Orvik.mdb beside the program\n"
                          "when it runs from its build folder, and database/Orvik.mdb in the user's data\n"
                          "folder once installed (an installed program never writes beside itself).\n"
                          "Here that is:\n  %1\n\n"
                          "Several desks share one PostgreSQL database: give its address,\n"
                          "postgresql://user@host:port/dbname (?host=/socket/folder for a Unix socket),\n"
                          "with --database, or once per desk as the setting Database. The password\n"
                          "comes from PGPASSWORD or ~/.pgpass, never from the address.")
        .arg(QDir::toNativeSeparators(Database::defaultFilePath()));
}

// The password is read once and taken out of the environment, so that no program started later
// (pg_dump, the calculator, the editor) inherits it.
QByteArray takeAdministratorPassword()
{
    const QByteArray password = qgetenv("VANTORA_ADMIN_PASSWORD");
    qunsetenv("VANTORA_ADMIN_PASSWORD");
    return password;
}

const QCommandLineOption kDatabase(QStringLiteral("database"),
    QStringLiteral("Use this hotel database file, or this PostgreSQL database address, instead of the default one."),
    QStringLiteral("path or address"));
const QCommandLineOption kGrantDesks(QStringLiteral("grant-desks"),
    QStringLiteral("Run as the role owning the server database's tables: give this role the desks' rights on it "
                   "(read and write the hotel's rows, add to its history, change nothing else), then end."),
    QStringLiteral("role"));

// Ends the program on --help, --version or an unknown option, as QCommandLineParser does.
QString optionValue(const QStringList& arguments, const QCommandLineOption& option)
{
    // The parser knows both options on every call, so either lookup accepts the other's option.
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kDatabase);
    parser.addOption(kGrantDesks);
    parser.process(arguments);
    // The value is empty when the option is not given.
    return parser.value(option);
}

} // namespace

QString roleToGrant(const QStringList& arguments) { return optionValue(arguments, kGrantDesks); }

QString databasePath(const QStringList& arguments)
{
    // A --database value comes first, then the desk's setting, then the default file.
    const QString named = optionValue(arguments, kDatabase);
    if (!named.isEmpty())
        return named;
    const QString thisDesk = AppSettings::value(QStringLiteral("Database"));
    return thisDesk.isEmpty() ? Database::defaultFilePath() : thisDesk;
}

QString prepareDatabase(const QString& filePath, bool* cancelled)
{
    *cancelled = false;
    // The password is taken before anything else, so it leaves the environment even when the
    // database already exists.
    const QByteArray fromEnvironment = takeAdministratorPassword();
    QString unreachable;
    const bool blank = needsCreating(filePath, &unreachable);
    // When the database cannot be reached, needsCreating's message goes back as it is.
    if (!unreachable.isEmpty())
        return unreachable;
    if (blank) {
        NewDatabaseDetails details;
        // A password in the environment means creation without the dialog; the hotel name comes
        // from VANTORA_HOTEL_NAME, or is "Vantora Hotel".
        if (!fromEnvironment.isEmpty()) {
            const QByteArray hotel = qgetenv("VANTORA_HOTEL_NAME");
            details = { hotel.isEmpty() ? QStringLiteral("Vantora Hotel") : QString::fromUtf8(hotel),
                QString::fromUtf8(fromEnvironment) };
        } else {
            FirstRun dialog;
            if (dialog.exec() != QDialog::Accepted) {
                *cancelled = true;
                // Cancelling returns empty, as success does, so callers tell the two apart by
                // *cancelled.
                return {};
            }
            details = dialog.details();
        }
        const QString created = createDatabase(filePath, details);
        // If creation fails, its message is returned and attaching is skipped.
        if (!created.isEmpty())
            return created;
    }
    return Database::attach(filePath);
}

int grantDesks(const QString& role)
{
    // Works on the connection from Database::conn(), so the database is attached first.
    const QString failed = DeskRights::grant(Database::conn(), role);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failed));
        // On failure, exit code 2 with the message on stderr.
        return 2;
    }
    std::fprintf(stdout, "The role %s may now use this database as a desk.\n", qPrintable(role));
    return 0;
}

} // namespace Startup

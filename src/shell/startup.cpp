#include "shell/startup.h"

#include "data/database.h"
#include "data/newdatabase.h"
#include "shell/firstrun.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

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
                          "Here that is:\n  %1")
        .arg(QDir::toNativeSeparators(Database::defaultFilePath()));
}

} // namespace

QString databasePath(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("Use this hotel database file instead of the default one."), QStringLiteral("path"));
    parser.addOption(database);
    parser.process(arguments);
    return parser.isSet(database) ? parser.value(database) : Database::defaultFilePath();
}

QString prepareDatabase(const QString& filePath, bool* cancelled)
{
    *cancelled = false;
    if (!QFileInfo::exists(filePath)) {
        NewDatabaseDetails details;
        const QByteArray fromEnvironment = qgetenv("VANTORA_ADMIN_PASSWORD");
        if (!fromEnvironment.isEmpty()) {
            const QByteArray hotel = qgetenv("VANTORA_HOTEL_NAME");
            details = { hotel.isEmpty() ? QStringLiteral("Vantora Hotel") : QString::fromUtf8(hotel),
                QString::fromUtf8(fromEnvironment) };
        } else {
            FirstRun dialog;
            if (dialog.exec() != QDialog::Accepted) {
                *cancelled = true;
                return {};
            }
            details = dialog.details();
        }
        const QString created = createDatabase(filePath, details);
        if (!created.isEmpty())
            return created;
    }
    return Database::attach(filePath);
}

} // namespace Startup

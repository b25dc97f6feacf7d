#include "shell/startup.h"

#include "data/database.h"
#include "data/newdatabase.h"
#include "shell/firstrun.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace Startup
{

QString databasePath(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vantora: front desk and back office of a small hotel"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption database(
        QStringLiteral("database"), QStringLiteral("The hotel database file to use."), QStringLiteral("path"));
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

#include "toolkit/filedialogs.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// What the PDFs Vantora prints to hold: the letters of every word as they were written, so that a
// search finds them, and a font for every guest's name, whatever its script.
class TestPrintedPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void words_searchableAsWritten_data();
    void words_searchableAsWritten();
    void names_setInFontsHoldingTheirScripts_data();
    void names_setInFontsHoldingTheirScripts();

private:
    static void addJobs();
    QString print(const QString& job);
    static QString run(const QString& tool, const QString& pdf);

    QTemporaryDir m_dir;
};

namespace
{

const QString kChinese = QStringLiteral("王小明");
const QString kTamil = QStringLiteral("முருகன் செல்வம்");
const QString kArabic = QStringLiteral("محمد العلي");
const QString kLatin = QStringLiteral("Profit/Loss Office flowers");

QString names() { return QStringLiteral("%1 %2 %3").arg(kChinese, kTamil, kArabic); }

} // namespace

void TestPrintedPdf::initTestCase()
{
    // No printer may be found: every job goes to the PDF file the test names.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath("no-cups.sock")));
    Messages::setTestMode(true);
}

// Every way the desk prints text: invoices and closing reports as fixed-width lines, laid-out
// reports (a <pre> block names a font of its own), receipts and tables.
void TestPrintedPdf::addJobs()
{
    QTest::addColumn<QString>("job");
    for (const char* job : { "invoice", "report", "receipt", "table" })
        QTest::newRow(job) << QString::fromLatin1(job);
}

QString TestPrintedPdf::print(const QString& job)
{
    const QString pdf = m_dir.filePath(job + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    FileDialogs::setNextAnswer(pdf);
    QTextDocument document;
    document.setHtml(QStringLiteral("<h3>%1</h3><p>%2</p><pre>%1\n%2</pre>").arg(kLatin, names()));
    bool printed = false;
    if (job == "invoice")
        printed = Printing::printFixedText(kLatin + QLatin1Char('\n') + names(), job);
    else if (job == "report")
        printed = Printing::printDocument(document, job);
    else if (job == "receipt")
        printed = Printing::printReceipt(document, job);
    else {
        Printing::Table table;
        table.titleLines = { kLatin };
        table.headings = { "Guest", "Amount" };
        table.columnWidths = { 6000, 1000 };
        table.rows = { { kChinese, "1.00" }, { kTamil, "2.00" }, { kArabic, "3.00" } };
        printed = Printing::printTable(table, job);
    }
    return printed ? pdf : QString();
}

// The tool's output on the PDF; a null string when the tool is not installed.
QString TestPrintedPdf::run(const QString& tool, const QString& pdf)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, tool == "pdftotext" ? QStringList { pdf, QStringLiteral("-") } : QStringList { pdf });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestPrintedPdf::words_searchableAsWritten_data() { addJobs(); }

// "fi" and "fl" printed as one ligature sign read back as that sign, and a search for "Profit"
// misses it.
void TestPrintedPdf::words_searchableAsWritten()
{
    QFETCH(QString, job);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = print(job);
    QVERIFY(!pdf.isEmpty());
    const QString text = run(QStringLiteral("pdftotext"), pdf);
    for (const char* word : { "Profit/Loss", "Office", "flowers" })
        QVERIFY2(text.contains(QString::fromLatin1(word)), qPrintable(QStringLiteral("%1 in: %2").arg(word, text)));
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        QVERIFY2(text.contains(kChinese), qPrintable(text));
}

void TestPrintedPdf::names_setInFontsHoldingTheirScripts_data() { addJobs(); }

void TestPrintedPdf::names_setInFontsHoldingTheirScripts()
{
    QFETCH(QString, job);
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("pdffonts (poppler-utils) is not installed");
    const QList<std::pair<const char*, QFontDatabase::WritingSystem>> scripts {
        { "Chinese", QFontDatabase::SimplifiedChinese },
        { "Tamil", QFontDatabase::Tamil },
        { "Arabic", QFontDatabase::Arabic },
    };
    for (const auto& [name, script] : scripts)
        if (QFontDatabase::families(script).isEmpty())
            QSKIP(qPrintable(QStringLiteral("no %1 font is installed (the package recommends fonts-noto-core and "
                                            "fonts-noto-cjk; scripts/install-deps.sh installs them for the tests)")
                                 .arg(QString::fromLatin1(name))));

    const QString pdf = print(job);
    QVERIFY(!pdf.isEmpty());
    // pdffonts names each embedded font by its PostScript name ("NotoSansTamil-Regular"), one a line
    // under a ruled heading, with a subset tag in front ("ABCDEF+") where the writer gives one.
    const QString fonts = run(QStringLiteral("pdffonts"), pdf);
    QStringList embedded;
    const QRegularExpression line(
        QStringLiteral("^(?:[A-Z]{6}\\+)?([^\\s-]\\S*)\\s.*\\byes\\b"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(fonts); it.hasNext();)
        embedded << it.next().captured(1);
    QVERIFY2(!embedded.isEmpty(), qPrintable(QStringLiteral("the PDF embeds no font: ") + fonts));
    for (const auto& [name, script] : scripts) {
        bool held = false;
        for (const QString& family : QFontDatabase::families(script)) {
            const QString postscript = QString(family).remove(QLatin1Char(' '));
            for (const QString& font : embedded)
                held = held || font.startsWith(postscript, Qt::CaseInsensitive);
        }
        QVERIFY2(held, qPrintable(QStringLiteral("no font for %1 among %2").arg(name, embedded.join(", "))));
    }
}

QTEST_MAIN(TestPrintedPdf)
#include "test_printedpdf.moc"

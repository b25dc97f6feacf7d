#include "data/database.h"
#include "testdatabase.h"

#include <QTest>

class TestRecordSet : public QObject
{
    Q_OBJECT
private slots:
    void placeholder()
    {
        TestDatabase db;
        QCOMPARE(Database::rsRoomType()->recordCount(), 4);
    }
};

QTEST_MAIN(TestRecordSet)
#include "test_recordset.moc"

#include "data/card/cardfields.h"
#include "data/card/timebox.h"

#include <QtTest>

using namespace ruvo;

// The pieces of the card base that need no database.
class TestCardBase : public QObject {
    Q_OBJECT

private slots:
    void timeBox_data();
    void timeBox();
    void upperCase_data();
    void upperCase();
};

void TestCardBase::timeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("time"); // invalid: stored as NULL
    QTest::newRow("empty") << "" << QTime();
    QTest::newRow("hours and minutes") << "0930" << QTime(9, 30);
    QTest::newRow("hours only") << "14" << QTime(14, 0);
    QTest::newRow("one minute digit") << "093" << QTime();
    QTest::newRow("one hour digit") << "9" << QTime(9, 0);
    QTest::newRow("out of range") << "2460" << QTime();
    QTest::newRow("midnight") << "0000" << QTime(0, 0);
    QTest::newRow("three digits: one for the hour") << "930" << QTime(9, 30);
    QTest::newRow("typed with the colon") << "9:05" << QTime(9, 5);
    QTest::newRow("impossible hour") << "93:0" << QTime();
    QTest::newRow("hour and colon") << "14:" << QTime(14, 0);
}

void TestCardBase::timeBox()
{
    QFETCH(QString, typed);
    QFETCH(QTime, time);
    TimeBox box;
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.time(), time);
    QCOMPARE(box.value().isNull(), !time.isValid());
    // What the box shows comes back as the same value.
    TimeBox again;
    again.setValue(box.value());
    QCOMPARE(again.time(), time);
}

void TestCardBase::upperCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::newRow("dotted i") << "istanbul" << "İSTANBUL";
    QTest::newRow("dotless i") << "ılgaz" << "ILGAZ";
    QTest::newRow("other letters") << "çğöşü" << "ÇĞÖŞÜ";
    QTest::newRow("digits and signs") << "2024/5-a" << "2024/5-A";
}

void TestCardBase::upperCase()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(BoxKeys::upperCase(text), upper);
}

QTEST_MAIN(TestCardBase)
#include "tst_cardbase.moc"

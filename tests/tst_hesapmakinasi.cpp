#include "data/widgets/hesapmakinasi.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using ruvo::CalculatorEngine;
using Key = CalculatorEngine::Key;

class TestHesapMakinasi : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void pendingLine();
    void dialogKeyboardAndButtons();
};

// Key sequences as characters: the keyboard's own characters, plus
// '±' sign, 'C' clear, 'E' clear entry, '<' backspace.
static void press(CalculatorEngine &e, const QString &keys)
{
    for (QChar c : keys) {
        if (c == QChar(0x00B1))
            e.press(Key::Sign);
        else if (c == 'C')
            e.press(Key::Clear);
        else if (c == 'E')
            e.press(Key::ClearEntry);
        else if (c == '<')
            e.press(Key::Backspace);
        else if (const auto k = CalculatorEngine::keyFor(c))
            e.press(*k);
        else
            QFAIL(qPrintable(QString("no key for ") + c));
    }
}

void TestHesapMakinasi::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("start") << "" << "0";
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("decimal comma") << "1,5" << "1,5";
    QTest::newRow("comma first") << ",5" << "0,5";
    QTest::newRow("dot is the comma") << "2.25" << "2,25";
    QTest::newRow("second comma ignored") << "1,2,3" << "1,23";
    QTest::newRow("trailing zero while typing") << "1,50" << "1,50";
    QTest::newRow("no grouping") << "1234567" << "1234567";
    QTest::newRow("15 digits at most") << "1234567890123456" << "123456789012345";

    QTest::newRow("add") << "2+3=" << "5";
    QTest::newRow("negative result") << "3-5=" << "-2";
    QTest::newRow("left to right") << "2+3*4=" << "20";
    QTest::newRow("running total shown") << "2+3*" << "5";
    QTest::newRow("operator replaced") << "2+*3=" << "6";
    QTest::newRow("repeat equals") << "2+3==" << "8";
    QTest::newRow("missing operand") << "5*=" << "25";
    QTest::newRow("new number after equals") << "2+3=4+1=" << "5";
    QTest::newRow("result continues") << "2+3=*2=" << "10";

    QTest::newRow("0,1+0,2") << "0,1+0,2=" << "0,3";
    QTest::newRow("0,1*3") << "0,1*3=" << "0,3";
    QTest::newRow("1,1*1,1") << "1,1*1,1=" << "1,21";
    QTest::newRow("division") << "10/4=" << "2,5";
    QTest::newRow("one third") << "1/3=" << "0,333333333333333";
    QTest::newRow("two thirds") << "2/3=" << "0,666666666666667";
    QTest::newRow("large") << "999999999999999*10=" << "9,99999999999999E+15";
    QTest::newRow("small") << "1/1000000000/1000=" << "1E-12";

    QTest::newRow("divide by zero") << "5/0=" << "Sıfıra bölünemez";
    QTest::newRow("divide by zero in a chain") << "5/0+" << "Sıfıra bölünemez";
    QTest::newRow("operator after error ignored") << "5/0=+2=" << "2";
    QTest::newRow("number after error starts anew") << "5/0=7+1=" << "8";
    QTest::newRow("C after error") << "5/0=C" << "0";

    QTest::newRow("per cent added") << "200+10%=" << "220";
    QTest::newRow("per cent shown") << "200+10%" << "20";
    QTest::newRow("per cent taken off") << "200-10%=" << "180";
    QTest::newRow("per cent of") << "50*10%=" << "5";
    QTest::newRow("divided by per cent") << "50/10%=" << "500";
    QTest::newRow("per cent alone") << "25%" << "0,25";

    QTest::newRow("sign") << "5±" << "-5";
    QTest::newRow("sign twice") << "5±±" << "5";
    QTest::newRow("digits after sign") << "5±3" << "-53";
    QTest::newRow("sign of zero") << "±" << "0";
    QTest::newRow("sign of a result") << "2+3=±" << "-5";
    QTest::newRow("negated result used") << "2+3=±+1=" << "-4";
    QTest::newRow("negative operand") << "10*2±=" << "-20";

    QTest::newRow("C clears all") << "2+3C4=" << "4";
    QTest::newRow("CE clears the entry") << "2+5E3=" << "5";
    QTest::newRow("backspace") << "123<" << "12";
    QTest::newRow("backspace to zero") << "5<" << "0";
    QTest::newRow("backspace of minus") << "5±<" << "0";
    QTest::newRow("backspace of comma") << "1,<2" << "12";
    QTest::newRow("backspace leaves results") << "2+3=<" << "5";
}

void TestHesapMakinasi::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    CalculatorEngine e;
    press(e, keys);
    QCOMPARE(e.display(), display);
}

void TestHesapMakinasi::pendingLine()
{
    CalculatorEngine e;
    press(e, "200+");
    QCOMPARE(e.pending(), QString("200 +"));
    press(e, "5*");
    QCOMPARE(e.pending(), QString("205 ×"));
    press(e, "2=");
    QCOMPARE(e.pending(), QString());
    QCOMPARE(e.display(), QString("410"));
}

void TestHesapMakinasi::dialogKeyboardAndButtons()
{
    ruvo::Thesapmakinasi dlg;
    QCOMPARE(dlg.windowTitle(), QString("Hesap Makinası"));
    QVERIFY(dlg.isModal());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QTest::keyClicks(&dlg, "12.5*4");
    QCOMPARE(dlg.displayText(), QString("4"));
    QTest::keyClick(&dlg, Qt::Key_Return);
    QCOMPARE(dlg.displayText(), QString("50"));
    QTest::keyClicks(&dlg, "+10%");
    QTest::keyClick(&dlg, Qt::Key_Enter);
    QCOMPARE(dlg.displayText(), QString("55"));

    QTest::keyClick(&dlg, Qt::Key_Backspace); // a result is not edited
    QCOMPARE(dlg.displayText(), QString("55"));
    QTest::mouseClick(dlg.button(Key::Divide), Qt::LeftButton);
    QTest::mouseClick(dlg.button(Key::D0), Qt::LeftButton);
    QTest::mouseClick(dlg.button(Key::Equals), Qt::LeftButton);
    QCOMPARE(dlg.displayText(), QString("Sıfıra bölünemez"));

    // Esc clears first, and closes the dialog once there is nothing to clear.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(dlg.displayText(), QString("0"));
    QVERIFY(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestHesapMakinasi)
#include "tst_hesapmakinasi.moc"

// The conversion between the core's text and Qt's, without a window.
#include <QTest>

#include "gui/qt_text.h"

class QtTextTest : public QObject {
    Q_OBJECT
private slots:
    void TextRoundTripsAsUtf8();
    void ToQtTakesTheViewAndNoMore();
};

void QtTextTest::TextRoundTripsAsUtf8() {
    // The literal is split before "e" because a hex escape takes every hex digit that follows, and
    // "e" is one.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xF0\x9F\x93\xA7\r\nline two";
    const QString shown = ToQt(text);
    QCOMPARE(shown, QStringLiteral("Grüße → 📧\r\nline two"));  // built from UTF-16
    QCOMPARE(FromQt(shown), text);
    QCOMPARE(FromQt(QString()), std::string());
    QVERIFY(ToQt("").isEmpty());
}

void QtTextTest::ToQtTakesTheViewAndNoMore() {
    const std::string_view head = std::string_view("Ping://host").substr(0, 4);
    QCOMPARE(ToQt(head), QString("Ping"));
    // The length 3 keeps the NUL; from the pointer alone the string would be "a".
    const std::string withNul("a\0b", 3);
    QCOMPARE(ToQt(withNul).size(), 3);
    QCOMPARE(FromQt(ToQt(withNul)), withNul);
}

QTEST_GUILESS_MAIN(QtTextTest)
#include "qt_text_test.moc"

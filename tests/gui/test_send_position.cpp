// The one road to the wire: a slider's position, its label and a linked partner.
#include <QtTest>

#include "support/window_fixture.h"

using namespace pelmora;
using namespace pelmora::testing;

// Each slot builds a fresh window, clears what the start has sent, moves a slider and compares the
// recorded bytes as hex. A message is three bytes: ff, the channel, the position; ff0264 puts
// channel 2 at 100. A position set from code sends nothing by itself, so most slots call
// sendPosition after it. That call writes the message and the label, yields, marks the setup
// changed and, for a linked even channel, drives the odd channel after it.
class SendPositionTest : public QObject {
    Q_OBJECT
private slots:
    void unlinkedMove()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        // A user's move runs the panel's own handler, so this slot needs no sendPosition call.
        servoSlider(w, 2)->moveByUser(100);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0264"));
        QCOMPARE(currentValueLabel(w, 2)->text(), QStringLiteral("100"));
        QVERIFY(setupDocument(w).isModified());
    }

    void linkedPartner_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("master");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("partnerLabel");
        QTest::newRow("direct +10") << false << 10 << 100.0 << "ff0064 ff016e" << "110";
        // Inverted mirrors the master within 254 before the offset is added: 254 - 100 + 0 = 154,
        // hex 9a.
        QTest::newRow("inverted 0") << true << 0 << 100.0 << "ff0064 ff019a" << "154";
        // 254 - 127 - 4 = 123, hex 7b.
        QTest::newRow("inverted -4") << true << -4 << 127.0 << "ff007f ff017b" << "123";
        // The partner's slider holds its bound; the wire carries what it holds.
        QTest::newRow("clamped at upper bound") << false << 240 << 20.0 << "ff0014 ff01fe" << "254";
        // 20 - 100 = -80 lies below the range, so the partner stops at 1.
        QTest::newRow("clamped at lower bound") << false << -100 << 20.0 << "ff0014 ff0101" << "1";
    }

    void linkedPartner()
    {
        QFETCH(bool, inverted);
        QFETCH(int, offset);
        QFETCH(double, master);
        QFETCH(QString, wire);
        QFETCH(QString, partnerLabel);

        WindowFixture f;
        MainWindow &w = f.start();
        linkToggle(w, 0)->setOn(true);
        invertToggle(w, 0)->setOn(inverted);
        // Set after both toggles, so that the row's offset is the one in force when the master is
        // sent.
        channels(w).setLinkOffset(0, std::int16_t(offset));
        f.link.clear();
        servoSlider(w, 0)->setPosition(master);
        channels(w).sendPosition(0);
        QCOMPARE(f.link.wire(), wire);
        QCOMPARE(currentValueLabel(w, 0)->text(), QString::number(master));
        QCOMPARE(currentValueLabel(w, 1)->text(), partnerLabel);
        QVERIFY(!servoSlider(w, 1)->isEnabled());
    }

    // What a handler running in each yield finds: the message and the label
    // are done, the setup flag not yet; the partner is free only while it is driven.
    void stepsAroundTheYields()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        linkToggle(w, 0)->setOn(true);
        channels(w).setLinkOffset(0, 10);
        f.link.clear();
        servoSlider(w, 0)->setPosition(100);

        struct Seen {
            QString wire, label;
            bool setupChanged, partnerEnabled;
        };
        QList<Seen> seen;
        const auto look = [&] {
            // The list's size before the append picks the label: the master's on the first look,
            // the partner's on the second.
            seen << Seen{f.link.wire(), currentValueLabel(w, seen.isEmpty() ? 0 : 1)->text(), setupDocument(w).isModified(),
                         servoSlider(w, 1)->isEnabled()};
        };
        // Queued, not called: a direct call would look before sendPosition has begun.
        QMetaObject::invokeMethod(&w, look, Qt::QueuedConnection);
        // Queued from inside the first yield, it runs in the second.
        QMetaObject::invokeMethod(&w, [&] { QMetaObject::invokeMethod(&w, look, Qt::QueuedConnection); },
                                  Qt::QueuedConnection);
        channels(w).sendPosition(0);

        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].wire, QStringLiteral("ff0064"));
        QCOMPARE(seen[0].label, QStringLiteral("100"));
        QVERIFY(!seen[0].setupChanged);
        QCOMPARE(seen[1].wire, QStringLiteral("ff0064 ff016e"));
        QCOMPARE(seen[1].label, QStringLiteral("110"));
        QVERIFY(seen[1].setupChanged);
        QVERIFY(seen[1].partnerEnabled);
        QVERIFY(setupDocument(w).isModified());
        // Once the partner has been driven its slider is locked again, unlike what the second look
        // found.
        QVERIFY(!servoSlider(w, 1)->isEnabled());
    }

    void fractionsRoundHalfToEven()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        f.link.clear();
        // 127.5 lies between 127 and 128 and goes to the even 128, hex 80. Below, 126.5 goes down
        // to 126, hex 7e, where rounding halves up would give 7f.
        servoSlider(w, 3)->setPosition(127.5);
        channels(w).sendPosition(3);
        // The label shows the value unrounded; only the wire rounds.
        QCOMPARE(currentValueLabel(w, 3)->text(), QStringLiteral("127.5"));
        servoSlider(w, 3)->setPosition(126.5);
        channels(w).sendPosition(3);
        QCOMPARE(f.link.wire(), QStringLiteral("ff0380 ff037e"));
        QCOMPARE(currentValueLabel(w, 3)->text(), QStringLiteral("126.5"));
    }

    void labelUsesTheUsersDecimalSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        WindowFixture f;
        MainWindow &w = f.start();
        servoSlider(w, 3)->setPosition(127.5);
        channels(w).sendPosition(3);
        // Put back before the comparison, because a failing QCOMPARE leaves the slot at once and
        // later slots would inherit the German locale.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(currentValueLabel(w, 3)->text(), QStringLiteral("127,5"));
    }

    void oddChannelLinkDrivesNothing()
    {
        WindowFixture f;
        MainWindow &w = f.start();
        // The odd channel's link only a setup file gives.
        PanelSetup links;
        // Makes channel 1 the partner of master 0. Sending channel 1 must not drive its master in
        // return.
        links.link[0] = true;
        // Channel 15 is odd and has no channel after it, so its link must add no second message.
        links.link[15] = true;
        channels(w).applyLinks(links);
        f.link.clear();
        servoSlider(w, 1)->setPosition(90);
        channels(w).sendPosition(1);
        servoSlider(w, 15)->setPosition(91);
        channels(w).sendPosition(15);
        QCOMPARE(f.link.wire(), QStringLiteral("ff015a ff0f5b"));
    }
};

QTEST_MAIN(SendPositionTest)
#include "test_send_position.moc"

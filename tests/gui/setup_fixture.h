#pragma once
// A panel setup file written byte by byte at the format's offsets, apart
// from the program's own encoder, and the panel it describes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <array>
#include <bit>

namespace pelmora::testing {

struct FixturePanel {
    qint16 port = 2;
    // Pair 0-1 is linked and inverted (partner 164 = 254 - 100 + 10), pair
    // 2-3 linked directly with fractions (80.5 = 60.5 + 20); channels 4 and
    // 5 have narrowed limits; channels 6 and 11 are off.
    std::array<double, 16> positions{100, 164, 60.5, 80.5, 220, 40, 90, 126.5, 1, 254, 127, 30, 45, 200, 10, 250};
    std::array<bool, 16> on{true, true, true, true, true, true, false, true,
                            true, true, true, false, true, true, true, true};
    std::array<quint8, 16> lower{1, 1, 1, 1, 200, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<quint8, 16> upper{254, 254, 254, 254, 250, 60, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254};
    std::array<bool, 16> link{true, false, true};
    // Invert 7 is stored although no link of its pair is on.
    std::array<bool, 16> invert{true, false, false, false, false, false, false, true};
    std::array<std::array<quint8, 16>, 20> memories = [] {
        std::array<std::array<quint8, 16>, 20> m;
        for (auto &pose : m)
            pose.fill(127);
        m[0][15] = 200;
        m[1][0] = 201;
        m[19][7] = 9;
        return m;
    }();
    // Texts as stored, in Windows-1252, filled to their records.
    std::array<QByteArray, 16> servoNames = [] {
        std::array<QByteArray, 16> names;
        for (int i = 0; i < 16; ++i)
            names[i] = (i < 10 ? QByteArray("Servo ") : QByteArray("Servo")) + QByteArray::number(i) + ' ';
        names[3] = "Hombro\xE9 ";
        names[4] = "Shoulder";
        names[5] = "Arm ?   ";
        return names;
    }();
    std::array<QByteArray, 20> memoryNames = [] {
        std::array<QByteArray, 20> names;
        for (int m = 0; m < 20; ++m)
            names[m] = ("Memo " + QByteArray::number(m + 1)).leftJustified(12);
        names[4] = "Wave hello  ";
        names[19] = "A very long ";
        return names;
    }();
    // The first three characters of each position's label, as a save stores them.
    std::array<QByteArray, 16> labels{"100", "164", "60.", "80.", "220", "40 ", "90 ", "126",
                                      "1  ", "254", "127", "30 ", "45 ", "200", "10 ", "250"};

    // The file, section by section at its documented offsets.
    QByteArray bytes() const
    {
        QByteArray b(1314, '\0');
        auto int16 = [&b](int at, qint16 v) { qToLittleEndian(v, b.data() + at); };
        auto boolean = [&int16](int at, bool v) { int16(at, v ? qint16(-1) : qint16(0)); };
        auto record = [&b, &int16](int at, const QByteArray &text) {
            int16(at, 8);
            int16(at + 2, qint16(text.size()));
            b.replace(at + 4, text.size(), text);
        };
        int16(0, port);
        for (int i = 0; i < 16; ++i) {
            qToLittleEndian(std::bit_cast<quint64>(positions[i]), b.data() + 2 + 8 * i);
            boolean(130 + 2 * i, on[i]);
            b[162 + 2 * i] = char(lower[i]);
            b[163 + 2 * i] = char(upper[i]);
            boolean(194 + 4 * i, link[i]);
            boolean(196 + 4 * i, invert[i]);
            record(578 + 12 * i, servoNames[i]);
            record(1090 + 14 * i, labels[i]);
            record(1090 + 14 * i + 7, labels[i]);
        }
        for (int m = 0; m < 20; ++m) {
            for (int s = 0; s < 16; ++s)
                b[258 + 16 * m + s] = char(memories[m][s]);
            record(770 + 16 * m, memoryNames[m]);
        }
        return b;
    }
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace pelmora::testing

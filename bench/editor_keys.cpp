// What a key costs in the program editor of the real window, by the length
// of the program: the main thread's processor time for a letter, Return and
// BackSpace typed in a program of 999, 9,999 and 99,999 lines, each key with
// the repaint it brings, in three places: on the line after the last, at the
// start of the first line, and at the end of the middle line. In the last
// two the round's letter makes its line the program's longest, so the
// round's last BackSpace shortens the longest line. The program keeps its
// length: every round types a letter and a line end and takes both back.
//
// Run: QT_QPA_PLATFORM=offscreen ./bench_editor_keys [passes] [rounds per pass]
#include <QApplication>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "machine_load.h"
#include "platform/serial_port_link.h"
#include "real_window.h"
#include "support/large_programs.h"
#include "support/window_parts.h"
#include "thread_times.h"

using namespace pelmora;
using namespace pelmora::testing;
using Clock = std::chrono::steady_clock;

namespace {

// Counts the editor's repaints, so that a key is done once it shows.
class PaintCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The main thread's processor time, in microseconds, for the key and
// everything it sets off up to its repaint. Waiting for the repaint sleeps,
// and sleeping takes no processor time.
double keyCost(ProgramEditor &editor, const PaintCount &paints, Qt::Key key)
{
    const int paintsBefore = paints.count;
    const double before = bench::clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    QTest::keyClick(&editor, key);
    const auto deadline = Clock::now() + std::chrono::milliseconds(200);
    QCoreApplication::processEvents();
    while (paints.count == paintsBefore && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        QCoreApplication::processEvents();
    }
    return (bench::clockSeconds(CLOCK_THREAD_CPUTIME_ID) - before) * 1e6;
}

// A round's keys, in the order typed.
struct RoundKey {
    const char *name;
    Qt::Key key;
};
constexpr std::array<RoundKey, 4> Round{{{"letter", Qt::Key_X},
                                         {"Return", Qt::Key_Return},
                                         {"BackSpace over the line end", Qt::Key_Backspace},
                                         {"BackSpace over the letter", Qt::Key_Backspace}}};
constexpr std::array<int, 3> Lengths{1000, 10000, 100000};

// Where a round is typed, in a program of the given number of servo lines.
struct Place {
    const char *name;
    int (*caret)(int lines);
};
// Every servo line is seven characters and its CR LF.
constexpr int ServoLineLength = 9;
constexpr std::array<Place, 3> Places{{
    {"end", [](int lines) { return lines * ServoLineLength; }},
    {"top", [](int) { return 0; }},
    {"longest line", [](int lines) { return (lines / 2) * ServoLineLength - 2; }},
}};

// Per length, per place, per key of the round, the cost of every key typed.
using Costs = std::array<std::array<std::array<std::vector<double>, Round.size()>, Places.size()>, Lengths.size()>;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10];
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenByDefault();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = QCoreApplication::arguments();
    const int passes = std::max(1, arguments.value(1, QStringLiteral("6")).toInt());
    const int rounds = std::max(1, arguments.value(2, QStringLiteral("50")).toInt());
    bench::printMachineLoad();

    bench::RealWindow<SerialPortLink> real;
    if (!real.start())
        return 1;
    MainWindow &window = *real.window;
    action(window, "editPageAction")->trigger();
    window.show();
    window.windowHandle()->requestActivate();
    ProgramEditor &editor = *programEditor(window);
    PaintCount paints;
    editor.viewport()->installEventFilter(&paints);

    // The lengths take turns, a pass of rounds at each, and so do the places
    // within a length, so that the machine's changing load falls on all alike.
    Costs costs;
    bool keptItsLength = true;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t n = 0; n < Lengths.size(); ++n) {
            const std::size_t length = (n + std::size_t(pass)) % Lengths.size();
            const int lines = Lengths[length] - 1;
            const QString program = programOfLines(lines);
            editor.setText(program);
            const int characters = editor.document()->characterCount();
            for (std::size_t p = 0; p < Places.size(); ++p) {
                const std::size_t place = (p + std::size_t(pass)) % Places.size();
                editor.setSelectionStart(Places[place].caret(lines));
                editor.ensureCursorVisible();
                editor.takeFocus();
                QTest::qWait(200);
                for (int round = 0; round < rounds; ++round) {
                    for (std::size_t key = 0; key < Round.size(); ++key) {
                        costs[length][place][key].push_back(keyCost(editor, paints, Round[key].key));
                        // The letter and the line end both went in.
                        if (key == 1)
                            keptItsLength = keptItsLength && editor.document()->characterCount() == characters + 2;
                    }
                }
                keptItsLength = keptItsLength && editor.text() == program;
            }
        }
    }

    std::printf("main-thread CPU per key in the program editor (platform %s), %d passes of %d rounds, "
                "microseconds\n",
                qPrintable(QGuiApplication::platformName()), passes, rounds);
    std::printf("%-8s %-13s %-28s %8s %8s %8s\n", "lines", "place", "key", "median", "p90", "mean");
    for (std::size_t length = 0; length < Lengths.size(); ++length) {
        for (std::size_t place = 0; place < Places.size(); ++place) {
            for (std::size_t key = 0; key < Round.size(); ++key) {
                const std::vector<double> &us = costs[length][place][key];
                std::printf("%-8d %-13s %-28s %8.1f %8.1f %8.1f\n", Lengths[length], Places[place].name,
                            Round[key].name, median(us), percentile90(us),
                            std::reduce(us.begin(), us.end()) / double(us.size()));
            }
        }
    }
    std::printf("median at 100,000 lines against 1,000:\n");
    for (std::size_t place = 0; place < Places.size(); ++place) {
        for (std::size_t key = 0; key < Round.size(); ++key)
            std::printf("  %-13s %-28s %.2f\n", Places[place].name, Round[key].name,
                        median(costs.back()[place][key]) / median(costs.front()[place][key]));
    }
    std::printf("every key taken and taken back: %s\n", keptItsLength ? "yes" : "NO");
    return keptItsLength ? 0 : 1;
}

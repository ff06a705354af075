// Thousands of random and degenerate parameter sets through the real Start command: the program
// never falls over, reports every failure with one of its own texts, and keeps a picture of only
// white and red.
#include <QRegularExpression>
#include <cmath>
#include <random>
#include <unistd.h>

#include "panel_fixture.h"

namespace {

class StartSweep : public PanelTest {
protected:
    // Clicks Start and returns the error box's text, or an empty string when none came.
    QString StartAndCatch() {
        QString message;
        QObject scope; // the timer dies with this call, whether it fired or not
        QTimer::singleShot(0, &scope, [&message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        gCapturingErrorBox = true;
        panel->Start_Button->click();
        QCoreApplication::processEvents();
        gCapturingErrorBox = false;
        return message;
    }

    std::vector<QLineEdit*> VertexFields() {
        return {panel->EditA1,  panel->EditA2,  panel->EditA3,  panel->EditB1,  panel->EditB2,
                panel->EditB3,  panel->EditC1,  panel->EditC2,  panel->EditC3,  panel->EditD1,
                panel->EditD2,  panel->EditD3,  panel->EditAc1, panel->EditAc2, panel->EditAc3,
                panel->EditBc1, panel->EditBc2, panel->EditBc3, panel->EditCc1, panel->EditCc2,
                panel->EditCc3, panel->EditDc1, panel->EditDc2, panel->EditDc3};
    }
};

// A number of any magnitude, or one of the values that make the geometry degenerate.
QString RandomNumberText(std::mt19937_64& random) {
    static const char* const kSpecial[] = {"0",      "-0",       "1",     "-1",     "90",
                                           "180",    "270",      "360",   "1e300",  "-1e300",
                                           "1e-300", "4.9e-324", "1e308", "1e5120", "-1e5120",
                                           "1e400",  "abc",      "",      "2.5 ",   "1,5"};
    std::uniform_int_distribution<int> pick(0, 9);
    switch (pick(random)) {
    case 0:
        return kSpecial[std::uniform_int_distribution<int>(0, std::size(kSpecial) - 1)(random)];
    case 1: {
        const double exponent = std::uniform_real_distribution<double>(-300, 300)(random);
        const double sign = pick(random) < 5 ? -1 : 1;
        return QString::number(sign * std::pow(10.0, exponent), 'g', 17);
    }
    case 2:
        return QString::number(std::uniform_int_distribution<int>(-10, 10)(random));
    default:
        return QString::number(std::uniform_real_distribution<double>(-20, 20)(random), 'g', 6);
    }
}

TEST_F(StartSweep, RandomParametersNeverBreakTheProgram) {
    const std::uint64_t seed = 20261215;
    std::mt19937_64 random(seed);
    const QRegularExpression refused(QStringLiteral(R"(^.+: ".*" is not a number\.$)"));
    // A text too large for a double names its field under the fault.
    const QRegularExpression overflowed(
        QStringLiteral(R"(^Floating point overflow\.\n[^\n]+: ".*"$)"));
    const QStringList faults = {QStringLiteral("Floating point division by zero."),
                                QStringLiteral("Invalid floating point operation."),
                                QStringLiteral("Floating point overflow.")};
    const std::vector<QLineEdit*> vertices = VertexFields();
    QLineEdit* const others[] = {panel->EditAlfa, panel->EditBeta, panel->EditD, panel->EditX1,
                                 panel->EditX2,   panel->EditY1,   panel->EditY2};
    int failures = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", command " + std::to_string(n));
        const int shape = static_cast<int>(random() % 6);
        for (QLineEdit* field : vertices)
            field->setText(RandomNumberText(random));
        for (QLineEdit* field : others)
            field->setText(RandomNumberText(random));
        if (shape == 0) { // all vertices equal
            for (QLineEdit* field : vertices)
                field->setText(vertices[n % 3]->text());
        } else if (shape == 1) { // the eye on a vertex: at angles 0, 0 it is (d, 0, 0)
            panel->EditAlfa->setText("0");
            panel->EditBeta->setText("0");
            panel->EditD->setText("9");
            vertices[3 * (n % 8)]->setText("9");
            vertices[3 * (n % 8) + 1]->setText("0");
            vertices[3 * (n % 8) + 2]->setText("0");
        } else if (shape == 2) { // an empty or reversed window
            panel->EditX2->setText(n % 2 ? panel->EditX1->text() : "-1e-3");
            panel->EditX1->setText(n % 2 ? panel->EditX1->text() : "1e-3");
        }
        const QString message = StartAndCatch();
        if (!message.isEmpty()) {
            ++failures;
            ASSERT_TRUE(faults.contains(message) || refused.match(message).hasMatch() ||
                        overflowed.match(message).hasMatch())
                << message.toStdString();
        }
        ASSERT_TRUE(OnlyWhiteAndRed());
    }
    // The sweep reaches both outcomes.
    EXPECT_GT(failures, 100);
    EXPECT_LT(failures, 2900);

    // The program is usable afterwards: the initial texts draw the worked box again.
    const char* initial[] = {"0", "0", "-2.5", "5", "0", "-2.5", "5", "5", "-2.5", "0", "5", "-2.5",
                             "0", "0", "2.5",  "5", "0", "2.5",  "5", "5", "2.5",  "0", "5", "2.5"};
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i]->setText(initial[i]);
    const char* view[] = {"20", "30", "9", "-4", "7", "-7", "4"};
    for (std::size_t i = 0; i < std::size(others); ++i)
        others[i]->setText(view[i]);
    EXPECT_TRUE(StartAndCatch().isEmpty());
    EXPECT_TRUE(IsRed(182, 257));
    EXPECT_TRUE(IsRed(464, 280));
}

// Resident memory of this process, in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(StartSweep, TenThousandStartsLeaveMemoryFlat) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine; LeakSanitizer checks "
                    "this build for leaks instead";
#endif
    for (int n = 0; n < 200; ++n)
        ClickStart();
    const long before = ResidentBytes();
    ASSERT_GT(before, 0);
    for (int n = 0; n < 10000; ++n) {
        panel->Start_Button->click();
        if (n % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const long growth = ResidentBytes() - before;
    EXPECT_LT(growth, 1 << 20) << "grew by " << growth << " bytes";
}

} // namespace

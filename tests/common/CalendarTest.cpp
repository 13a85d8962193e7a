// The date picker.
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/frmCalendar.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

namespace {

QString Today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

QLabel* Day(ui::Form& f, int cell) { return f.Ctl<QLabel>(QString("lblDia(%1)").arg(cell)); }
QColor Back(QLabel* l) { return l->palette().color(QPalette::Window); }
QColor Text(QLabel* l) { return l->palette().color(QPalette::WindowText); }

const QColor kYellow(0xFF, 0xFF, 0x00), kWhite(0xFF, 0xFF, 0xFF), kRed(0xFF, 0, 0), kBlue(0, 0, 0xFF);

// The captions of the 42 day cells.
QStringList Cells(ui::Form& f) {
    QStringList out;
    for (int i = 1; i <= 42; ++i) out << Day(f, i)->text();
    return out;
}

}  // namespace

class CalendarTest : public TestEnv {};

TEST_F(CalendarTest, StartsOnTheGivenDateOrTodayAndACancelReturnsIt) {
    struct Case { const char* input; QString expected; };
    const Case cases[] = {
        {"", Today()}, {"no es fecha", Today()}, {"31/02/2024", Today()},
        {"5/3/2024", "05/03/2024"}, {"05-03-24", "05/03/2024"},
    };
    for (const Case& c : cases) {
        ui::Dialogs::Reset();   // no handler: the window is closed as Esc would
        EXPECT_EQ(frmCalendar().Devuelve_Fecha(c.input), c.expected) << c.input;
        EXPECT_EQ(ui::Dialogs::Shown().value(0).kind, "modal");
    }
}

TEST_F(CalendarTest, TheMonthIsLaidOutMondayFirstWithSundaysInRed) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // March 2024 begins on a Friday: day 1 in the fifth cell; the 5th is yellow.
        EXPECT_EQ(f.Ctl<QLabel>("lblAno")->text(), "2024");
        EXPECT_EQ(Cells(f).mid(0, 6), QStringList({"", "", "", "", "1", "2"}));
        EXPECT_EQ(Back(Day(f, 9)), kYellow);
        EXPECT_EQ(Day(f, 9)->text(), "5");
        EXPECT_EQ(Back(f.Ctl<QLabel>("lblMes(3)")), kYellow);
        EXPECT_EQ(Back(f.Ctl<QLabel>("lblMes(4)")), QColor(0xE0, 0xE0, 0xE0));
        for (int cell = 1; cell <= 42; ++cell) {
            if (Day(f, cell)->text().isEmpty()) continue;
            const QDate date(2024, 3, Day(f, cell)->text().toInt());
            EXPECT_EQ(Text(Day(f, cell)), date.dayOfWeek() == 7 ? kRed : kBlue) << cell;
            EXPECT_EQ((cell - 1) % 7 + 1, date.dayOfWeek()) << cell;
        }

        auto& cal = static_cast<FrmCalendar&>(f);
        // September 2024 begins on a Sunday: six empty cells first.
        cal.Pulsa_Mes(9);
        EXPECT_EQ(Cells(f).mid(0, 7), QStringList({"", "", "", "", "", "", "1"}));
        // December 2024 (31 days, begins on a Sunday) reaches the sixth row.
        cal.Pulsa_Mes(12);
        EXPECT_EQ(Day(f, 37)->text(), "31");
        EXPECT_EQ(Day(f, 38)->text(), "");
        // February of a leap year and of another year.
        cal.Pulsa_Mes(2);
        EXPECT_EQ(Cells(f).filter(QRegularExpression("\\d")).size(), 29);
        cal.Pulsa_Flecha(1);
        EXPECT_EQ(f.Ctl<QLabel>("lblAno")->text(), "2025");
        EXPECT_EQ(Cells(f).filter(QRegularExpression("\\d")).size(), 28);
        EXPECT_EQ(cal.Dia(), 5) << "moving the year keeps day and month";
        EXPECT_EQ(cal.Mes(), 2);
    });
    EXPECT_EQ(frmCalendar().Devuelve_Fecha("5/3/2024"), "05/02/2025") << "the shown date, though not chosen";
}

TEST_F(CalendarTest, ChoosingADay) {
    // From the 31st to February: no yellow cell; a click on 14 chooses it.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& cal = static_cast<FrmCalendar&>(f);
        cal.Pulsa_Mes(2);
        for (int cell = 1; cell <= 42; ++cell) EXPECT_EQ(Back(Day(f, cell)), kWhite) << cell;
        int fourteen = 0;
        for (int cell = 1; cell <= 42; ++cell)
            if (Day(f, cell)->text() == "14") fourteen = cell;
        cal.Pulsa_Dia(1);   // an empty cell: nothing happens
        EXPECT_TRUE(f.IsLoaded());
        cal.Pulsa_Dia(fourteen);
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(frmCalendar().Devuelve_Fecha("31/1/2023"), "14/02/2023");

    // Accepting with a day past the month's end gives the month's last day.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        static_cast<FrmCalendar&>(f).Pulsa_Mes(2);
        f.Ctl<QPushButton>("cmdOK")->click();
    });
    EXPECT_EQ(frmCalendar().Devuelve_Fecha("31/1/2024"), "29/02/2024");

    // The today button, whatever month is shown.
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("cmdHoy")->click(); });
    EXPECT_EQ(frmCalendar().Devuelve_Fecha("1/1/1999"), Today());
}

TEST_F(CalendarTest, FijaFechaWritesOnlyAChosenDate) {
    QLineEdit box;
    box.setText("2/6/2022");
    frmCalendar().Fija_Fecha(&box);   // closed without choosing
    EXPECT_EQ(box.text(), "2/6/2022");
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Ctl<QPushButton>("cmdOK")->click(); });
    frmCalendar().Fija_Fecha(&box);
    EXPECT_EQ(box.text(), "02/06/2022");

    // Entra shows the given date, the year always in four digits.
    ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_EQ(f.Ctl<QLabel>("lblAno")->text(), "0999"); });
    frmCalendar().Entra(3, 4, 999);
    EXPECT_EQ(frmCalendar().Fecha_Mostrada(), "03/04/0999");
}

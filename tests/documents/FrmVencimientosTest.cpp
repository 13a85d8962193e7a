// Due dates and collections of the open document: the window opens with the
// summary of the lists, keeps the rows in date order, asks before replacing
// a date, refuses bad entries, and only OK hands the lists back.
#include "common/Basico.h"
#include "common/Basico_Vencimientos.h"
#include "data/Instalacion.h"
#include "documents/frmVencimientos.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "support/BoxKeys.h"

#include <QComboBox>
#include <functional>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Counts days from the current date, so Dia(-1) is yesterday and Dia(0) today, in the same
// dd/MM/yyyy form the window shows.
QString Dia(int offset) { return QDate::currentDate().addDays(offset).toString("dd/MM/yyyy"); }

}  // namespace

// Fixture for a window whose input and output are the global lists in Basico. The helpers reach
// its controls by name, and each test drives the window from inside a handler that runs while it
// is open.
class FrmVencimientosTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        // The lists are global and outlive a test, so they are emptied both here and in TearDown;
        // a leftover entry would change every total.
        Basico::ClearSchedule();
        // Plain text lines in spite of the extension. A failed write stops in SetUp, and the test
        // body is then not run.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "E", "$"}));
    }
    void TearDown() override {
        Basico::ClearSchedule();
        TestEnv::TearDown();
    }
    static QString T(ui::Form& f, const char* name) {
        if (auto* e = f.Ctl<QLineEdit>(name)) return e->text();
        if (auto* c = f.Ctl<QComboBox>(name)) return c->currentText();
        if (auto* l = f.Ctl<QLabel>(name)) return l->text();
        return "<none>";
    }
    // Writes only to line edits and combo boxes; any other name is passed over without an error.
    // On a combo box it sets the typed text and does not pick an item from the list.
    static void Put(ui::Form& f, const char* name, const QString& text) {
        if (auto* e = f.Ctl<QLineEdit>(name)) e->setText(text);
        else if (auto* c = f.Ctl<QComboBox>(name)) c->setEditText(text);
    }
    static ui::Grid* G(ui::Form& f, const char* name) { return f.Ctl<ui::Grid>(name); }
    // Row 0 is already data, so the result has one entry per row, from the top down.
    static QStringList Column(ui::Grid* g, int col) {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // Runs `handler` on the open window.
    static void Open(const QString& word, const QString& total, std::function<void(FrmVencimientos&)> handler) {
        bool ran = false;
        // Queued before Entrar because the handler has to run while that call holds the window
        // open. The cast is unchecked: the next modal form must be this window.
        ui::Dialogs::QueueModal([&](ui::Form& f) {
            ran = true;
            handler(static_cast<FrmVencimientos&>(f));
        });
        frmVencimientos().Entrar(word, total);
        // Without this, a window that never opened would skip every expectation in the handler and
        // the test would still pass.
        ASSERT_TRUE(ran);
    }
    // Does not check that the row was accepted. Where a question is expected, its answer must be
    // queued before the call.
    static void AddDue(FrmVencimientos& f, const QString& date, const QString& amount) {
        Put(f, "txtFVenc", date);
        Put(f, "txtImpVenc", amount);
        f.Introduce_Vencimiento();
    }
};

TEST_F(FrmVencimientosTest, OpensWithTheSummaryOfTheDocument) {
    Open("Cobros", "100.00", [&](FrmVencimientos& f) {
        EXPECT_EQ(f.Caption(), "Cobros y Vencimientos");
        EXPECT_EQ(f.Ctl<QGroupBox>("Frame2")->title(), "Cobros recibidos:");
        EXPECT_EQ(T(f, "lblTotVenc"), "0.00");
        EXPECT_EQ(T(f, "lblTotDoc"), "100.00");
        EXPECT_EQ(T(f, "lblPendiente"), "100.00");
        EXPECT_EQ(T(f, "Label10"), "Pendiente a día de hoy: ");
        // Nothing has fallen due yet, so nothing is pending today although the whole 100.00 is
        // still pending on the document.
        EXPECT_EQ(T(f, "lblPendienteAct"), "0.00");
        EXPECT_EQ(T(f, "txtImpVenc"), "100.00");
        EXPECT_EQ(T(f, "txtFVenc"), "");
        EXPECT_EQ(T(f, "txtFCobro"), Dia(0));
        EXPECT_EQ(T(f, "cmbBanco"), "Caja");
    });
    // The word passed in sets the caption and also the frame title, where "Cobros" gives
    // "recibidos" and "Pagos" gives "realizados".
    Open("Pagos", "10", [&](FrmVencimientos& f) {
        EXPECT_EQ(f.Caption(), "Pagos y Vencimientos");
        EXPECT_EQ(f.Ctl<QGroupBox>("Frame2")->title(), "Pagos realizados:");
    });
}

TEST_F(FrmVencimientosTest, SummaryComparesDueDatesAndCollectionsWithToday) {
    struct Case {
        QList<double> due;          // yesterday, today
        double collected;
        const char* caption;
        const char* now;
        const char* pending;
    };
    // Only dates before today count as due. In the first case 40 fell due yesterday and today's 60
    // is left out, so 40 - 10 = 30. In the second, 50 collected against 40 due is 10 ahead and the
    // caption changes; an exact match keeps the usual caption with 0.00. The last column is the
    // total less the collections, whatever the due dates: 100 - 10 = 90.
    const Case cases[] = {
        {{40, 60}, 10, "Pendiente a día de hoy: ", "30.00", "90.00"},
        {{40}, 50, "Entregas a cuenta: ", "10.00", "50.00"},
        {{40}, 40, "Pendiente a día de hoy: ", "0.00", "60.00"},
    };
    for (const Case& c : cases) {
        Basico::ClearSchedule();
        for (int i = 0; i < c.due.size(); ++i) {
            // Index 0 gives yesterday and index 1 today.
            Basico::Fechas_Vencimientos << Dia(i - 1);
            Basico::Importes_Vencimientos << c.due[i];
        }
        // The count is held apart from the lists, so it is set to match what was appended.
        Basico::Num_Vencimientos = c.due.size();
        // One collection is spread over three parallel lists: date, account and amount at the same
        // position.
        Basico::Fechas_Cobros << Dia(0);
        Basico::Bancos_Cobros << "Caja";
        Basico::Importes_Cobros << c.collected;
        Basico::Num_Cobros = 1;
        Open("Cobros", "100.00", [&](FrmVencimientos& f) {
            EXPECT_EQ(T(f, "Label10"), c.caption);
            EXPECT_EQ(T(f, "lblPendienteAct"), c.now);
            EXPECT_EQ(T(f, "lblPendiente"), c.pending);
        });
    }
}

TEST_F(FrmVencimientosTest, DueDatesStayInDateOrderAndOkHandsThemBack) {
    Open("Cobros", "100.00", [&](FrmVencimientos& f) {
        AddDue(f, "15/03/2026", "30");
        AddDue(f, "1/3/26", "20");
        AddDue(f, "10/03/2026", "10");
        ui::Grid* g = G(f, "Grid1");
        // Entered as 15, 1 and 10 March. Each cell keeps the date as it was typed, while column 0
        // is renumbered to follow the new order.
        EXPECT_EQ(Column(g, 1), QStringList({"1/3/26", "10/03/2026", "15/03/2026"}));
        EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3"}));
        EXPECT_EQ(T(f, "lblTotVenc"), "60.00");
        // 100 less the 60 already scheduled (30 + 20 + 10).
        EXPECT_EQ(T(f, "txtImpVenc"), "40.00") << "the next due date offers what is still uncovered";
        EXPECT_EQ(T(f, "txtFVenc"), "");

        // An equal date (typed another way): No keeps everything, Yes overwrites.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        // 10/3/2026 and 10/03/2026 are compared as dates, so this meets the existing row and
        // brings up the question.
        AddDue(f, "10/3/2026", "99");
        EXPECT_EQ(Column(g, 2), QStringList({"20.00", "10.00", "30.00"}));
        EXPECT_EQ(T(f, "txtImpVenc"), "99") << "the boxes keep what was typed";
        ui::Dialogs::QueueAnswer(ui::vbYes);
        AddDue(f, "10/3/2026", "12");
        EXPECT_EQ(g->Rows(), 3);
        // Overwriting replaces the date text as well as the amount, and the row keeps its place.
        EXPECT_EQ(Column(g, 1), QStringList({"1/3/26", "10/3/2026", "15/03/2026"}));
        EXPECT_EQ(Column(g, 2), QStringList({"20.00", "12.00", "30.00"}));

        // Middle row picked for change (No to deleting), new amount only.
        g->SetRow(1);
        // A click on a row first asks whether to delete it. No loads the row into the boxes for
        // editing.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        f.Click_Grid1();
        EXPECT_EQ(T(f, "txtFVenc"), "10/3/2026");
        Put(f, "txtImpVenc", "5");
        // The date is unchanged and no answer is queued: the picked row is rewritten in place.
        f.Introduce_Vencimiento();
        EXPECT_EQ(Column(g, 2), QStringList({"20.00", "5.00", "30.00"}));

        // Deleting renumbers and changes the summary, not the offered amount.
        const QString offered = T(f, "txtImpVenc");
        g->SetRow(0);
        ui::Dialogs::QueueAnswer(ui::vbYes);
        f.Click_Grid1();
        EXPECT_EQ(Column(g, 0), QStringList({"1", "2"}));
        // Removing the 20.00 row leaves 5 + 30.
        EXPECT_EQ(T(f, "lblTotVenc"), "35.00");
        EXPECT_EQ(T(f, "txtImpVenc"), offered);

        // A collection, and text left unadded in the boxes.
        Put(f, "cmbBanco", "Banco Norte");
        Put(f, "txtImpCobro", "25");
        f.Introduce_Cobro();
        EXPECT_EQ(T(f, "cmbBanco"), "Caja");
        // Only collections lower this figure: 100 - 25. The due dates do not touch it.
        EXPECT_EQ(T(f, "lblPendiente"), "75.00");
        // A date typed but never added must not become a row when OK is pressed; the count of 2
        // checked after closing shows that it did not.
        Put(f, "txtFVenc", "01/01/2027");
        f.Aceptar();
    });
    // Checked with ASSERT because the entries are indexed next. They are read from position 1, not
    // 0.
    ASSERT_EQ(Basico::Num_Vencimientos, 2);
    EXPECT_EQ(Basico::Fechas_Vencimientos[1], "10/3/2026");
    EXPECT_DOUBLE_EQ(Basico::Importes_Vencimientos[1], 5.0);
    EXPECT_EQ(Basico::Fechas_Vencimientos[2], "15/03/2026");
    ASSERT_EQ(Basico::Num_Cobros, 1);
    EXPECT_EQ(Basico::Bancos_Cobros[1], "Banco Norte");
    EXPECT_DOUBLE_EQ(Basico::Importes_Cobros[1], 25.0);

    // Cancel after changes leaves the lists as they were.
    Open("Cobros", "100.00", [&](FrmVencimientos& f) {
        // The new row lives in the grid only, so closing with Cancel leaves the count at 2.
        AddDue(f, "20/03/2026", "7");
        f.Cancelar();
    });
    EXPECT_EQ(Basico::Num_Vencimientos, 2);
}

// Replacing a due date or a collection of the same date, and deleting a row,
// preselect No: Enter on the real box keeps what the grids hold.
TEST_F(FrmVencimientosTest, EnterOnAReplaceOrDeleteQuestionKeepsTheRows) {
    BoxKeys::ResetLoops();
    Open("Cobros", "100.00", [&](FrmVencimientos& f) {
        AddDue(f, "10/03/2026", "30");
        Put(f, "txtFCobro", "11/03/2026");
        Put(f, "txtImpCobro", "25");
        f.Introduce_Cobro();
        // Both rows are entered first; from here on the questions appear as real message boxes
        // that need a key press.
        ui::Dialogs::SetRealBoxes(true);
        QWidget* under = f.Ctl<QLineEdit>("txtImpVenc");

        // The key is arranged before the call, since the box holds up AddDue until it is answered.
        BoxKeys::Press({Qt::Key_Return}, under);
        AddDue(f, "10/03/2026", "99");
        EXPECT_EQ(BoxKeys::LastText(), "Ya existe un vencimiento con dicha fecha, ¿desea remplazarlo?");
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(Column(G(f, "Grid1"), 2), QStringList({"30.00"}));

        BoxKeys::Press({Qt::Key_Return}, under);
        // The account box is not touched, so both collections go into the same account, which the
        // question requires.
        Put(f, "txtFCobro", "11/03/2026");
        Put(f, "txtImpCobro", "40");
        f.Introduce_Cobro();
        EXPECT_EQ(BoxKeys::LastText(), "Ya existe un cobro o pago con dicha fecha, ¿desea remplazarlo?");
        EXPECT_TRUE(BoxKeys::Answered());
        ASSERT_EQ(G(f, "Grid2")->Rows(), 1);
        EXPECT_EQ(G(f, "Grid2")->TextMatrix(0, 3), "25.00");

        BoxKeys::Press({Qt::Key_Return}, under);
        G(f, "Grid1")->SetRow(0);
        f.Click_Grid1();
        EXPECT_EQ(BoxKeys::LastText(), "¿Desea eliminar la fila seleccionada?");
        EXPECT_TRUE(BoxKeys::Answered());
        EXPECT_EQ(G(f, "Grid1")->Rows(), 1);
        // The switch is static and would carry over into later tests.
        ui::Dialogs::SetRealBoxes(false);
        f.Cancelar();
    });
}

// Cash and the rest by card the same day are two collections: one of the
// same day into another account goes in beside the first, and the question
// to replace is asked only for the same day and the same account.
TEST_F(FrmVencimientosTest, ACollectionReplacesOnlyOneOfTheSameDayIntoTheSameAccount) {
    struct Case {
        int day;                 // from today
        const char* account;
        const char* amount;
        // Zero also means that no answer is queued and that the last prompt must be empty.
        int answer;              // 0: no question expected
        QStringList rows;        // day|account|amount after it
    };
    const QString ayer = Dia(-1), hoy = Dia(0);
    // The cases build on each other, each starting from the rows the previous one left. Rows sort
    // by date, and within a day a new account goes after those already there. The replaced Caja
    // row keeps its position, and yesterday's collection moves to the top.
    const Case cases[] = {
        {0, "Caja", "100", 0, {hoy + "|Caja|100.00"}},
        {0, "Banco Norte", "71", 0, {hoy + "|Caja|100.00", hoy + "|Banco Norte|71.00"}},
        {0, "Banco Norte", "5", ui::vbNo, {hoy + "|Caja|100.00", hoy + "|Banco Norte|71.00"}},
        {0, "Caja", "30", ui::vbYes, {hoy + "|Caja|30.00", hoy + "|Banco Norte|71.00"}},
        {-1, "Banco Norte", "10", 0, {ayer + "|Banco Norte|10.00", hoy + "|Caja|30.00", hoy + "|Banco Norte|71.00"}},
    };
    Open("Cobros", "171.00", [&](FrmVencimientos& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(c.day).arg(c.account, c.amount).toStdString());
            // Clears the previous prompt; otherwise a case that expects no question would see the
            // last one asked.
            ui::Dialogs::ClearShown();
            if (c.answer) ui::Dialogs::QueueAnswer(c.answer);
            Put(f, "txtFCobro", Dia(c.day));
            // Set in every case because the box goes back to "Caja" after a collection is added.
            Put(f, "cmbBanco", c.account);
            Put(f, "txtImpCobro", c.amount);
            f.Introduce_Cobro();
            EXPECT_EQ(ui::Dialogs::LastPrompt(),
                      c.answer ? "Ya existe un cobro o pago con dicha fecha, ¿desea remplazarlo?" : "");
            ui::Grid* g = G(f, "Grid2");
            QStringList rows;
            for (int r = 0; r < g->Rows(); ++r)
                rows << g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" + g->TextMatrix(r, 3);
            EXPECT_EQ(rows, c.rows);
        }
        // 171 less 10 + 30 + 71.
        EXPECT_EQ(T(f, "lblPendiente"), "60.00");
        f.Aceptar();
    });
    ASSERT_EQ(Basico::Num_Cobros, 3);
    // Position 3 is the last row in date order, today's 71 into Banco Norte, and not the
    // collection entered last.
    EXPECT_EQ(Basico::Bancos_Cobros[3], "Banco Norte");
    EXPECT_DOUBLE_EQ(Basico::Importes_Cobros[3], 71.0);
}

TEST_F(FrmVencimientosTest, BadEntriesAreRefusedWithTheirMessage) {
    struct Case {
        bool cobro;
        const char* date;
        const char* amount;
        const char* message;
    };
    // Each case spoils one field and keeps the other valid, so the message can only come from that
    // field. "5x" shows that a leading number is not enough, and "1e308" is a readable number
    // refused for its size. A negative amount gets the same message as zero.
    const Case cases[] = {
        {false, "", "5", "La fecha de vencimiento es necesaria."},
        {false, "31/02/2026", "5", "La fecha de vencimiento introducida no es válida."},
        {false, "01/03/2026", "", "El importe de vencimiento es necesario."},
        {false, "01/03/2026", "0", "El importe de vencimiento ha de ser mayor que cero."},
        {false, "01/03/2026", "abc", "El importe de vencimiento: \"abc\" no es una cifra válida. Escriba solo la "
                                     "cifra, con coma o punto para los decimales (por ejemplo 40,50)."},
        {false, "01/03/2026", "5x", "El importe de vencimiento: \"5x\" no es una cifra válida. Escriba solo la "
                                    "cifra, con coma o punto para los decimales (por ejemplo 40,50)."},
        {false, "01/03/2026", "1e308", "El importe de vencimiento: \"1e308\" es demasiado grande para guardarse."},
        {true, "", "5", "La fecha de cobro o pago es necesaria."},
        {true, "01/03/2026", "-2", "El importe de cobro o pago ha de ser mayor que cero."},
    };
    Open("Cobros", "100.00", [&](FrmVencimientos& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            ui::Dialogs::ClearShown();
            if (c.cobro) {
                Put(f, "txtFCobro", c.date);
                Put(f, "txtImpCobro", c.amount);
                f.Introduce_Cobro();
            } else {
                AddDue(f, c.date, c.amount);
            }
            EXPECT_EQ(ui::Dialogs::LastPrompt(), c.message);
            // Row counts cannot be negative, so a sum of 0 means both grids are empty.
            EXPECT_EQ(G(f, "Grid1")->Rows() + G(f, "Grid2")->Rows(), 0);
        }
        // The Spanish forms are the amounts they mean.
        AddDue(f, "01/03/2026", "1.234,56");
        // The comma marks the decimals; in 1.234,56 above, the point only groups thousands, giving
        // 1234.56 and not 1.234.
        AddDue(f, "02/03/2026", "40,50");
        // If an amount was refused, the failure output shows the message the window gave.
        ASSERT_EQ(G(f, "Grid1")->Rows(), 2) << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(G(f, "Grid1")->TextMatrix(0, 2), "1234.56");
        EXPECT_EQ(G(f, "Grid1")->TextMatrix(1, 2), "40.50");
        // An empty grid still asks; either answer leaves it empty.
        ui::Dialogs::ClearShown();
        ui::Dialogs::QueueAnswer(ui::vbNo);
        f.Click_Grid2();
        EXPECT_EQ(ui::Dialogs::LastPrompt(), "¿Desea eliminar la fila seleccionada?");
        EXPECT_EQ(G(f, "Grid2")->Rows(), 0);
    });
}

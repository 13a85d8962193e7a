// The labour lines of a document in the labour-line window, and the
// labour-type picker and locator.
#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "data/Instalacion.h"
#include "documents/Basico_Documento.h"
#include "documents/frmLCon.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "shell/MDIPrinc.h"
#include "support/TestEnv.h"
#include "workshop/frmInsObra.h"
#include "workshop/frmLocMObra.h"
#include "workshop/frmLocMObraUn.h"
#include "workshop/frmObra.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture behind the tests below. A test queues a script with QueueModal and then calls Entrar,
// which runs the window and returns once it has closed; the script therefore has to be queued
// first. Scripts nest: one queued inside another serves the window that the outer script opens
// next. Lines go in and out through the Basico globals, which outlive a test, so SetUp fills them
// and TearDown empties them again.
class LabourLines : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        MDIPrinc().Actualiza_Mod();
        Basico::Perfil_Actual.clear();
        Basico::Usuario_Actual = "Ana";
        // Entry 0 is a blank filler: technicians count from 1, so Num_Tecnicos is 2 for a list of
        // three strings. Lineas_Obra is read the same way, its first line at index 1.
        Basico::Nombres_Tecnicos = {QString(), "Ana", "Luis"};
        Basico::Num_Tecnicos = 2;
        Basico::Vacia_Lineas_Obra();
        Basico::Moneda_Activa = "1";
        // A plain text file in spite of its extension. It sets up two currencies with different
        // decimals: the tests expect 60.75 in currency 1 and 60.750 in currency 2.
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"), {"Euros", "Dolares", " 1 ", " 2 ", "2", "3", "2", "2", "E", "$"}));
        // Both tables are emptied first because the tests count rows exactly: three rates in the
        // combo, three labour types in the lists.
        Sql("DELETE FROM MObra");
        Sql("DELETE FROM Tasas_Imp");
        // Only 21 gets PVentas 1, and 21 is the rate the entry row is expected to start on and to
        // fall back to when a labour type has none.
        for (double t : {21.0, 10.0, 5.2}) Sql("INSERT INTO Tasas_Imp (Tasa1, PVentas) VALUES (?, ?)", {t, t == 21.0 ? 1 : 0});
        // Each of the three types carries one peculiarity: Chapa is the ordinary case, Pintura
        // d'aceite has an apostrophe in its name and a null rate, and Electricidad stores its rate
        // with a decimal comma. Their second prices differ from the first, so a price taken for
        // the wrong currency shows.
        Tipo(1, "Chapa", 30, 36.3, 25.5, "10");
        Tipo(2, "Pintura d'aceite", 40, 48.4, 41, QVariant());
        Tipo(3, "Electricidad", 25.5, 30.855, 20, "5,2");
    }
    void TearDown() override {
        // These functions hand back the same window on every call, so one left open by a failed
        // test would still be open in the next. They are closed before the globals are reset and
        // the base class cleans up.
        frmInsObra().Close();
        frmLocMObraUn().Close();
        frmLocMObra().Close();
        frmObra().Close();
        frmUniversal().Close();
        if (MDIPrinc().IsLoaded()) MDIPrinc().Close();
        Basico::Moneda_Activa = "1";
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        TestEnv::TearDown();
    }
    // Opens and closes the database around a single statement, so no connection of the test's
    // stays open while a window works. The ASSERT leaves only this helper: the calling test is
    // marked as failed but runs on.
    void Sql(const QString& sql, const QVariantList& p = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
        ASSERT_TRUE(base.Execute(sql, p)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    // The second price with tax is worked out at 21 per cent, for example 41 gives 49.61, while
    // the first is passed in. The rate is a QVariant so that a null can be stored. Values are
    // bound as parameters, so an apostrophe in the name needs no escaping.
    void Tipo(int id, const QString& nombre, double p1, double p1i, double p2, const QVariant& tasa) {
        Sql("INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva, ImpVenta) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, nombre, p1, p1i, p2, p2 * 1.21, tasa});
    }
    // Stores a line as if the document already had it. The technician is fixed as Luis while the
    // one logged in is Ana, which lets a test tell a stored line from one typed in the window. The
    // list and its counter have to grow together.
    static void Linea(const QString& nombre, double horas, double precio, double dto, double total, const QString& tasa) {
        Basico::Linea_Obra l{nombre, "Luis", horas, precio, dto, total, tasa};
        Basico::Lineas_Obra.append(l);
        ++Basico::Num_Lineas_Obra;
    }
    // Controls of the labour-line window.
    static QLineEdit* E(ui::Form& f, const char* n) { return f.Ctl<QLineEdit>(n); }
    static QComboBox* Cb(ui::Form& f, const char* n) { return f.Ctl<QComboBox>(n); }
    static ui::Grid* G(ui::Form& f) { return f.Ctl<ui::Grid>("Grid"); }
    // Reads a grid row as eight texts, in the order number, name, technician, hours, price,
    // discount, total and rate. Rows count from 0 here, while Lineas_Obra counts from 1.
    static QStringList Fila(ui::Form& f, int r) {
        QStringList out;
        for (int c = 0; c < 8; ++c) out << G(f)->TextMatrix(r, c);
        return out;
    }
    static void Tecla(ui::Form& f, QWidget* w, int key) {
        // The events go straight to the widget, so this works even when the window is not the
        // active one. Both press and release are sent because a handler may sit on either, and
        // sendEvent returns only after they have been handled.
        w->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // Types a line in the entry row and adds it with Enter in the total box.
    static void Teclea(ui::Form& f, const QString& nombre, const QString& horas, const QString& precio,
                       const QString& dto = QString()) {
        // A name over 30 characters would open the long-name window at this point, so a script for
        // it would have to be queued beforehand.
        Cb(f, "cmbNombre")->setEditText(nombre);
        E(f, "txtUds")->setText(horas);
        E(f, "txtPrecio")->setText(precio);
        E(f, "txtDto")->setText(dto);
        // Setting the texts from code does not work out the total, so it is asked for here. With
        // hours that are no number the total box keeps what it had, and the Enter that follows is
        // what gets the line refused.
        static_cast<FrmInsObra&>(f).Calcula_Total_Linea();
        Tecla(f, E(f, "txtTotal_Linea"), Qt::Key_Return);
    }
    // The line-action window answers with that button.
    static void Accion(int boton) {
        // Queues the answer only; Acciones_Linea has to be called afterwards to open the window.
        // As used below, 1 deletes, 2 modifies, 3 moves up, 4 moves down, 6 inserts an empty line
        // underneath and 7 duplicates.
        ui::Dialogs::QueueModal([boton](ui::Form& g) {
            g.Ctl<QPushButton>(QStringLiteral("cmdAccion%1").arg(boton))->click();
        });
    }
};

TEST_F(LabourLines, EmptyDocumentShowsTheEntryRowAndAcceptsNothing) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Insertar Mano de Obra");
        // The grid keeps one blank row after the last line, so its row count is the number of
        // lines plus one, and 1 means no lines at all.
        EXPECT_EQ(G(f)->Rows(), 1);
        EXPECT_EQ(E(f, "txtTotal")->text(), "0.00");
        EXPECT_EQ(E(f, "txtUds")->text(), "1");
        EXPECT_EQ(Cb(f, "cmbTecnico")->currentText(), "Ana");
        EXPECT_EQ(Cb(f, "cmbTasa")->currentText(), "21");
        EXPECT_EQ(Cb(f, "cmbTasa")->count(), 3);
        EXPECT_EQ(f.Ctl<QLabel>("Label27")->text(), frmImpuestos().Devuelve_Nombre_Impuesto1());
        // Accepting is enough to close here: the entry row has hours and a rate but no name, so no
        // question is raised and no line is stored.
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    EXPECT_TRUE(frmInsObra().Entrar());
    EXPECT_EQ(Basico::Num_Lineas_Obra, 0);
    EXPECT_EQ(frmInsObra().Total_Mano_Obra, 0);
}

TEST_F(LabourLines, LinesShowWithEmptyZerosAndComeBackFromTheGrid) {
    Linea("Chapa", 2, 30, 0, 60, "10");
    // Hours, price and total of zero have to show as blanks and still be read back as 0, while the
    // discount of 5 survives the trip.
    Linea("Revisión", 0, 0, 5, 0, "21");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(G(f)->Rows(), 3);
        EXPECT_EQ(Fila(f, 0), QStringList({"1", "Chapa", "Luis", "2", "30.00", "", "60.00", "10"}));
        EXPECT_EQ(Fila(f, 1), QStringList({"2", "Revisión", "Luis", "", "", "5", "", "21"}));
        EXPECT_EQ(Fila(f, 2), QStringList({"", "", "", "", "", "", "", ""}));
        EXPECT_EQ(E(f, "txtTotal")->text(), "60.00");
        // A line typed and not added is asked about at OK; No leaves it out.
        Cb(f, "cmbNombre")->setEditText("Sin añadir");
        // The answer has to be queued before the click, since the question comes up while the
        // click is being handled.
        ui::Dialogs::QueueAnswer(ui::vbNo);
        f.Ctl<QPushButton>("cmdOk")->click();
    });
    ASSERT_TRUE(frmInsObra().Entrar());
    ASSERT_EQ(Basico::Num_Lineas_Obra, 2);
    // On accepting, the lines are rebuilt from the grid, so these values have been through text
    // and back: the blank hours cell of the second line returns as 0.
    EXPECT_EQ(Basico::Lineas_Obra[2].Nombre, "Revisión");
    EXPECT_EQ(Basico::Lineas_Obra[2].Horas, 0);
    EXPECT_EQ(Basico::Lineas_Obra[2].Dto, 5);
    EXPECT_EQ(Basico::Lineas_Obra[1].Total, 60);
    EXPECT_EQ(frmInsObra().Total_Mano_Obra, 60);
}

// The window's sum shows as the amount boxes and the lines show amounts: to
// the right, with the decimals of the currency in use; the entry row's
// figures stand to the right too.
TEST_F(LabourLines, TheSumShowsAsTheLinesAmountsInEitherCurrency) {
    // The lines are emptied on each pass, or the second currency would show two lines and twice
    // the sum.
    for (const char* moneda : {"1", "2"}) {
        SCOPED_TRACE(moneda);
        Basico::Moneda_Activa = moneda;
        Basico::Vacia_Lineas_Obra();
        // 2 hours at 30.375 make 60.75, an amount that looks different with two decimals and with
        // three.
        Linea("Chapa", 2, 30.375, 0, 60.75, "21");
        ui::Dialogs::QueueModal([moneda](ui::Form& f) {
            const QString esperado = QLatin1String(moneda) == QLatin1String("1") ? "60.75" : "60.750";
            EXPECT_EQ(G(f)->TextMatrix(0, 6), esperado);
            EXPECT_EQ(E(f, "txtTotal")->text(), esperado);
            // The alignment is tested with a bit mask, so a vertical flag set beside AlignRight
            // does not matter.
            for (const char* caja : {"txtTotal", "txtUds", "txtPrecio", "txtDto", "txtTotal_Linea"})
                EXPECT_TRUE(E(f, caja)->alignment() & Qt::AlignRight) << caja;
            f.Close();
        });
        frmInsObra().Entrar();
    }
}

TEST_F(LabourLines, TotalFromPriceAndPriceFromTotal) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmInsObra&>(f);
        // The total is hours by price less the discount: 2 x 30 x 0.90 is 54, and 1,5 x 20 is 30,
        // since a decimal comma is accepted. The order of the cases matters: the last two expect
        // the 25.00 left by the third. In the final one 2 x 1e308 is more than a double can hold.
        const struct { const char* horas; const char* precio; const char* dto; const char* total; } casos[] = {
            {"2", "30", "10", "54.00"}, {"1,5", "20", "", "30.00"}, {"2", "12,50", "0", "25.00"},
            // No amount: nothing is worked out, the total stays.
            {"abc", "30", "", "25.00"}, {"2", "1e308", "", "25.00"}};
        for (const auto& c : casos) {
            E(f, "txtUds")->setText(c.horas);
            E(f, "txtPrecio")->setText(c.precio);
            E(f, "txtDto")->setText(c.dto);
            w.Calcula_Total_Linea();
            EXPECT_EQ(E(f, "txtTotal_Linea")->text(), c.total) << c.horas << " " << c.precio;
        }
        // The other way round: the price is the total divided by the hours and by what the
        // discount leaves, 54 / 2 / 0.90 = 30. The 1 put in the price box beforehand shows that it
        // was replaced.
        E(f, "txtUds")->setText("2");
        E(f, "txtDto")->setText("10");
        E(f, "txtPrecio")->setText("1");
        E(f, "txtTotal_Linea")->setText("54");
        w.Calcula_Precio_Linea();
        EXPECT_EQ(E(f, "txtPrecio")->text(), "30.00");
        // With no hours the division would be by zero, so the price typed has to be left alone.
        for (const char* sin : {"0", ""}) {   // no hours: the price stays
            E(f, "txtUds")->setText(sin);
            E(f, "txtPrecio")->setText("7");
            w.Calcula_Precio_Linea();
            EXPECT_EQ(E(f, "txtPrecio")->text(), "7");
        }
        E(f, "txtUds")->setText("2");
        // A discount of 100 leaves nothing to divide by either, 2 x 0, so the 7 from the loop
        // above stays.
        E(f, "txtDto")->setText("100");
        w.Calcula_Precio_Linea();
        EXPECT_EQ(E(f, "txtPrecio")->text(), "7");
        Tecla(f, E(f, "txtUds"), Qt::Key_Escape);
    });
    // Escape closes the window as a cancel, which Entrar reports as false.
    EXPECT_FALSE(frmInsObra().Entrar());
}

TEST_F(LabourLines, NameOfALabourTypeFillsPriceRateAndTotal) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmInsObra&>(f);
        // Hours are typed by the user and everything else comes from the labour type: 2 x 30 is 60
        // and 2 x 25.50 is 51. The second case also puts an apostrophe through the lookup.
        const struct { const char* nombre; const char* horas; const char* precio; const char* tasa; const char* total; } casos[] = {
            {"Chapa", "2", "30.00", "10", "60.00"},
            {"Pintura d'aceite", "1", "40.00", "21", "40.00"},   // no rate stored: the default
            {"Electricidad", "2", "25.50", "5.2", "51.00"},       // "5,2" stored is the item 5.2
        };
        for (const auto& c : casos) {
            // The rate box goes back to its first item, so that the rate set by the case before
            // cannot pass for the one just looked up.
            Cb(f, "cmbTasa")->setCurrentIndex(0);
            Cb(f, "cmbNombre")->setEditText(c.nombre);
            E(f, "txtUds")->setText(c.horas);
            w.Busca_Mano_Obra();
            EXPECT_EQ(E(f, "txtPrecio")->text(), c.precio) << c.nombre;
            EXPECT_EQ(Cb(f, "cmbTasa")->currentText(), c.tasa) << c.nombre;
            EXPECT_EQ(E(f, "txtTotal_Linea")->text(), c.total) << c.nombre;
        }
        // A name in no labour type changes nothing.
        Cb(f, "cmbNombre")->setEditText("Otra cosa");
        w.Busca_Mano_Obra();
        // These are still the figures of Electricidad, the last case of the loop, so an unknown
        // name clears nothing.
        EXPECT_EQ(E(f, "txtPrecio")->text(), "25.50");
        EXPECT_EQ(Cb(f, "cmbTasa")->currentText(), "5.2");
        f.Close();
    });
    frmInsObra().Entrar();
    // The currency is changed between two openings of the window. Chapa then takes its second
    // price, 25.5 instead of 30, written with three decimals.
    Basico::Moneda_Activa = "2";
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Cb(f, "cmbNombre")->setEditText("Chapa");
        static_cast<FrmInsObra&>(f).Busca_Mano_Obra();
        EXPECT_EQ(E(f, "txtPrecio")->text(), "25.500") << "currency 2: its price and decimals";
        f.Close();
    });
    frmInsObra().Entrar();
}

TEST_F(LabourLines, ThePlusButtonTakesWhatWasTypedWithoutLeavingTheBox) {
    Basico::Moneda_Activa = "1";
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The clicks and keys below depend on real focus changes, which Qt delivers only in an
        // active window.
        f.Widget()->window()->activateWindow();
        QTest::qWaitForWindowActive(f.Widget()->window());
        auto* mas = f.Ctl<QPushButton>("Picture3");
        // Clicked through the window, as the mouse does (the press moves the focus).
        const auto pulsa = [mas] {
            // The centre of the button is converted to window coordinates because the click is
            // sent to the window, which finds the button under that point by itself.
            QWidget* ventana = mas->window();
            QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {},
                              mas->mapTo(ventana, mas->rect().center()));
        };
        // A labour type typed and "+" clicked: looked up first.
        QComboBox* nombre = Cb(f, "cmbNombre");
        nombre->setFocus();
        // The name is typed and nothing else is done, so the price, the rate and the total of this
        // line can come only from the click on the button.
        QTest::keyClicks(nombre, "Chapa");
        pulsa();
        // Hours typed over and "+" clicked: the total worked out first.
        E(f, "txtUds")->setFocus();
        E(f, "txtUds")->setText("2");
        E(f, "txtPrecio")->setFocus();
        QTest::keyClicks(E(f, "txtPrecio"), "15");
        pulsa();
        // Two lines and the blank row at the foot.
        ASSERT_EQ(G(f)->Rows(), 3);
        // The hours are the 1 the entry row starts with; the price of 30.00 and the rate of 10
        // come from the labour type.
        EXPECT_EQ(Fila(f, 0), QStringList({"1", "Chapa", "Ana", "1", "30.00", "", "30.00", "10"}));
        // Columns 3 to 6 only, from hours to total. The total box was never touched: 2 x 15 is
        // worked out by the click, and the sum below becomes 30 + 30.
        EXPECT_EQ(Fila(f, 1).mid(3, 4), QStringList({"2", "15.00", "", "30.00"}));
        EXPECT_EQ(E(f, "txtTotal")->text(), "60.00");
        EXPECT_TRUE(nombre->hasFocus()) << "the next line starts at the name";
        f.Close();
    });
    frmInsObra().Entrar();
}

// The technician box and its list agree from the opening and after each
// line added: Down and Up move on from the name the box shows (from the
// first name when it shows none of the list), and each line goes in with
// the technician on screen.
TEST_F(LabourLines, TheTechnicianArrowsMoveFromTheNameShownAndEachLineKeepsIt) {
    Basico::Nombres_Tecnicos = {QString(), "Ana", "Luis", "Marta"};
    Basico::Num_Tecnicos = 3;
    // The last two cases start from a box whose text is in no entry of the list, empty or
    // Administrador. Down then lands on the first name, Ana, instead of on the one after it.
    const struct {
        const char* usuario;      // the technician logged in
        const char* bajando[2];   // the box after Down, then Down again
        const char* subiendo;     // after Up from there
    } casos[] = {
        {"Ana", {"Luis", "Marta"}, "Luis"},
        {"", {"Ana", "Luis"}, "Ana"},
        {"Administrador", {"Ana", "Luis"}, "Ana"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        Basico::Usuario_Actual = c.usuario;
        Basico::Vacia_Lineas_Obra();
        ui::Dialogs::Reset();
        // A failed ASSERT inside the script leaves only the script, and a script that never ran
        // would fail nothing. The flag is set at its very end, so it proves that all three lines
        // were tried.
        bool probado = false;
        ui::Dialogs::QueueModal([&c, &probado](ui::Form& f) {
            f.Widget()->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()->window()));
            QComboBox* tecnico = Cb(f, "cmbTecnico");
            // Keys go to whichever widget has the focus, not to a named one, so the sequence also
            // depends on the window moving the focus itself.
            auto tecla = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
            // Three lines: Down, Down twice, then Down twice and Up.
            const QStringList esperados{c.bajando[0], c.bajando[1], c.subiendo};
            for (int linea = 0; linea < 3; ++linea) {
                SCOPED_TRACE(linea);
                tecnico->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), tecnico);
                EXPECT_EQ(tecnico->currentText(), c.usuario) << "each line starts on the technician logged in";
                tecla(Qt::Key_Down);
                EXPECT_EQ(tecnico->currentText(), c.bajando[0]);
                // The keys build up line by line. For Ana the first line stops at Luis, the second
                // at Marta, and the third goes to Marta and back up to Luis.
                if (linea >= 1) tecla(Qt::Key_Down);
                if (linea == 2) tecla(Qt::Key_Up);
                EXPECT_EQ(tecnico->currentText(), esperados[linea]);
                // The text and the selected index of an editable combo can drift apart. The arrows
                // move from the index, so both have to name the same technician.
                EXPECT_EQ(tecnico->itemText(tecnico->currentIndex()), tecnico->currentText()) << "box and list agree";
                Cb(f, "cmbNombre")->setFocus();
                QTest::keyClicks(QApplication::focusWidget(), "Chapa");
                // Enter walks through the entry row from the name box, and the fifth one adds the
                // line. A box added to or taken from that path changes the number needed here.
                for (int i = 0; i < 5; ++i) tecla(Qt::Key_Return);
                // After the first line the grid has 2 rows, that line and the blank one.
                ASSERT_EQ(G(f)->Rows(), linea + 2) << "the line went in";
                EXPECT_EQ(G(f)->TextMatrix(linea, 2), esperados[linea]);
            }
            // Adding the third line cleared the name, so F6 accepts without asking about a pending
            // line.
            tecla(Qt::Key_F6);
            probado = true;
        });
        ASSERT_TRUE(frmInsObra().Entrar());
        EXPECT_TRUE(probado);
        ASSERT_EQ(Basico::Num_Lineas_Obra, 3);
        // Lines count from 1 and the list of expected names from 0, hence the shift by one.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(Basico::Lineas_Obra[i].Tecnico, QStringList({c.bajando[0], c.bajando[1], c.subiendo})[i - 1]);
    }
}

// F6 with a line typed in the entry row and not added asks about it: Sí
// adds it first with the figures of the box F6 was pressed in worked out,
// No accepts without it, and a figure the line refuses keeps the window
// open on it. An entry row with no name asks nothing.
TEST_F(LabourLines, AcceptingWithALineTypedAndNotAddedAsksAboutIt) {
    // With the hours box untouched the line goes in with 1 hour, so Chapa totals 30; with 2 typed
    // it totals 60. The figure 2,5,3 has two decimal commas and is no number, so even a yes cannot
    // add it.
    const struct {
        const char* como;
        const char* nombre;
        const char* horas;   // typed in the hours box, F6 pressed there; nullptr: F6 in the name box
        int respuesta;       // 0: no question expected
        bool aceptada;       // the window accepted and closed
        QStringList lineas;  // the labour lines accepted: name, hours, total
    } casos[] = {
        {"a name, Sí", "Chapa", nullptr, ui::vbYes, true, {"Chapa|1|30"}},
        {"hours typed, Sí", "Chapa", "2", ui::vbYes, true, {"Chapa|2|60"}},
        {"hours typed, No", "Chapa", "2", ui::vbNo, true, {}},
        {"hours refused, Sí", "Chapa", "2,5,3", ui::vbYes, false, {}},
        {"no name", "", "2", 0, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        Basico::Vacia_Lineas_Obra();
        ui::Dialogs::Reset();
        // Starts as true so that a script cut short by a failed ASSERT does not count as a window
        // that was accepted.
        bool abierta = true;
        ui::Dialogs::QueueModal([&c, &abierta](ui::Form& f) {
            f.Widget()->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()->window()));
            QComboBox* nombre = Cb(f, "cmbNombre");
            nombre->setFocus();
            QTest::keyClicks(nombre, c.nombre);
            if (c.horas) {
                // Enter in the name box moves on to the hours, which the next check confirms
                // before anything is typed.
                QTest::keyClick(nombre, Qt::Key_Return);
                ASSERT_EQ(QApplication::focusWidget(), E(f, "txtUds"));
                // The box starts with a 1; without selecting it the typed 2 would be added to that
                // figure instead of replacing it.
                E(f, "txtUds")->selectAll();
                QTest::keyClicks(E(f, "txtUds"), c.horas);
            }
            if (c.respuesta) ui::Dialogs::QueueAnswer(c.respuesta);
            // Earlier messages are dropped, so the list read after F6 holds only what that key
            // brought up, in order: the question first, then any refusal.
            ui::Dialogs::ClearShown();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QStringList dichos;
            for (const ui::ShownMessage& m : ui::Dialogs::Shown()) dichos << m.prompt;
            if (c.respuesta)
                EXPECT_TRUE(dichos.value(0).startsWith("Existe un concepto no introducido")) << dichos.join("|").toStdString();
            else
                EXPECT_TRUE(dichos.isEmpty()) << dichos.join("|").toStdString();
            // F6 has been handled by now, so a window still loaded is one that refused to accept.
            // The script has to close it itself, or Entrar would not return.
            abierta = f.IsLoaded();
            if (abierta) {
                EXPECT_TRUE(dichos.value(1).startsWith("Las horas")) << dichos.join("|").toStdString();
                EXPECT_EQ(G(f)->Rows(), 1) << "nothing added";
                EXPECT_EQ(E(f, "txtUds")->text(), QString::fromUtf8(c.horas)) << "the typed figure is kept";
                f.Close();
            }
        });
        frmInsObra().Entrar();
        EXPECT_EQ(!abierta, c.aceptada);
        // The accepted lines are flattened to name, hours and total, so a single comparison covers
        // both their number and their contents.
        QStringList lineas;
        for (int i = 1; i <= Basico::Num_Lineas_Obra; ++i)
            lineas << QString("%1|%2|%3")
                          .arg(Basico::Lineas_Obra[i].Nombre)
                          .arg(Basico::Lineas_Obra[i].Horas)
                          .arg(Basico::Lineas_Obra[i].Total);
        EXPECT_EQ(lineas, c.lineas);
    }
}

TEST_F(LabourLines, LinesAreAddedChangedAndMovedThroughTheEntryRow) {
    Linea("Chapa", 2, 30, 0, 60, "10");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto& w = static_cast<FrmInsObra&>(f);
        // Pintura is only part of a labour type's name, so the line keeps the price typed here.
        Teclea(f, "Pintura", "1", "40");
        // Hours that are no number are refused: the line would store another value.
        ui::Dialogs::ClearShown();
        Teclea(f, "", "xx", "");
        EXPECT_TRUE(ui::Dialogs::LastPrompt().startsWith("Las horas: \"xx\" no es una cifra válida."))
            << ui::Dialogs::LastPrompt().toStdString();
        EXPECT_EQ(G(f)->Rows(), 3) << "nothing added";
        EXPECT_TRUE(E(f, "txtUds")->hasFocus());
        // Zero is a valid figure, unlike xx, so this line goes in with no name and with a 0 in its
        // hours.
        Teclea(f, "", "0", "");
        ASSERT_EQ(G(f)->Rows(), 4);
        EXPECT_EQ(Fila(f, 1), QStringList({"2", "Pintura", "Ana", "1", "40.00", "", "40.00", "21"}))
            << "Enter in the total box takes the price from the total";
        EXPECT_EQ(Fila(f, 2).mid(0, 4), QStringList({"3", "", "Ana", "0"}));
        // 60 from the stored line plus 40 from Pintura; the line of zero hours adds nothing.
        EXPECT_EQ(E(f, "txtTotal")->text(), "100.00");
        EXPECT_EQ(E(f, "txtUds")->text(), "1") << "the entry row is cleared";

        // Modify line 1: the same row is replaced, no row is added.
        Accion(2);
        w.Acciones_Linea(0);
        // Modify copies the line up into the entry row, where the next Enter in the total box puts
        // it back in its own row.
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), "Chapa");
        EXPECT_EQ(Cb(f, "cmbTasa")->currentText(), "10");
        E(f, "txtUds")->setText("3");
        w.Calcula_Total_Linea();
        Tecla(f, E(f, "txtTotal_Linea"), Qt::Key_Return);
        EXPECT_EQ(G(f)->Rows(), 4);
        // The technician is still Luis, taken from the line and not from the user logged in. The
        // total follows the new hours, 3 x 30.
        EXPECT_EQ(Fila(f, 0), QStringList({"1", "Chapa", "Luis", "3", "30.00", "", "90.00", "10"}));

        // Closed without a choice: nothing changes and the next add appends.
        ui::Dialogs::QueueModal([](ui::Form& g) { g.Close(); });
        // Leaving the action window without a choice must not leave a row marked for replacement,
        // or the next line typed would overwrite Pintura.
        w.Acciones_Linea(1);
        Teclea(f, "Lavado", "1", "5");
        EXPECT_EQ(G(f)->Rows(), 5);
        EXPECT_EQ(Fila(f, 1)[1], "Pintura");
        EXPECT_EQ(Fila(f, 3)[1], "Lavado");

        // Up on the first line and down on the last change nothing; up and down move columns 1 to 7.
        Accion(4);
        w.Acciones_Linea(0);
        // Chapa and Pintura change places but the first column stays as it was: the number belongs
        // to the position, not to the line.
        EXPECT_EQ(Fila(f, 0), QStringList({"1", "Pintura", "Ana", "1", "40.00", "", "40.00", "21"}));
        EXPECT_EQ(Fila(f, 1)[1], "Chapa");
        ui::Dialogs::QueueModal([](ui::Form& g) {
            EXPECT_FALSE(g.Ctl<QPushButton>("cmdAccion3")->isEnabled()) << "no line above the first";
            g.Close();
        });
        w.Acciones_Linea(0);
        // Moves Chapa back to the top, so the steps below start from Chapa, Pintura, the nameless
        // line and Lavado, with a sum of 90 + 40 + 0 + 5 = 135.
        Accion(3);
        w.Acciones_Linea(1);
        EXPECT_EQ(Fila(f, 0)[1], "Chapa");

        // Duplicate grows the total; insert leaves an empty line; delete keeps the numbering.
        Accion(7);
        w.Acciones_Linea(0);
        EXPECT_EQ(Fila(f, 0).mid(1), Fila(f, 1).mid(1));
        EXPECT_EQ(Fila(f, 1)[0], "2");
        // The copy of Chapa adds its 90 to the 135.
        EXPECT_EQ(E(f, "txtTotal")->text(), "225.00");
        Accion(6);
        w.Acciones_Linea(0);
        EXPECT_EQ(Fila(f, 1), QStringList({"2", "", "", "", "", "", "", ""}));
        EXPECT_EQ(Fila(f, 2)[0], "3");
        Accion(1);
        // Row 1 is deleted twice. The first time it is the empty line just inserted; the rows
        // below then move up, so the second time it is the copy of Chapa. That takes the sum back
        // from 225 to 135.
        w.Acciones_Linea(1);
        Accion(1);
        w.Acciones_Linea(1);
        EXPECT_EQ(E(f, "txtTotal")->text(), "135.00");
        // Four lines and the blank row, with the numbers running from 1 to 4 without a gap.
        EXPECT_EQ(G(f)->Rows(), 5);
        EXPECT_EQ(Fila(f, 4), QStringList({"", "", "", "", "", "", "", ""}));
        EXPECT_EQ(Fila(f, 3)[0], "4");
        // Accepts with an empty name box, so nothing is asked.
        Tecla(f, E(f, "txtUds"), Qt::Key_F6);
    });
    ASSERT_TRUE(frmInsObra().Entrar());
    QStringList nombres;
    for (long i = 1; i <= Basico::Num_Lineas_Obra; ++i) nombres << Basico::Lineas_Obra[i].Nombre;
    // The nameless line is stored in its place: a line without a name counts as a line once it is
    // in the grid.
    EXPECT_EQ(nombres, QStringList({"Chapa", "Pintura", "", "Lavado"}));
    EXPECT_EQ(Basico::Lineas_Obra[3].Horas, 0);
    EXPECT_EQ(frmInsObra().Total_Mano_Obra, 135);
}

TEST_F(LabourLines, EscapeLeavesTheLinesAsTheyWere) {
    Linea("Chapa", 2, 30, 0, 60, "10");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f, "Pintura", "1", "40");
        // A line is added and the stored one deleted before Escape, so the window has plenty to
        // discard. Those changes live in its grid and reach Lineas_Obra only on accepting.
        Accion(1);
        static_cast<FrmInsObra&>(f).Acciones_Linea(0);
        Tecla(f, E(f, "txtUds"), Qt::Key_Escape);
    });
    EXPECT_FALSE(frmInsObra().Entrar());
    ASSERT_EQ(Basico::Num_Lineas_Obra, 1);
    EXPECT_EQ(Basico::Lineas_Obra[1].Nombre, "Chapa");
}

TEST_F(LabourLines, NamesOverThirtyCharactersGoToTheLongTextWindow) {
    const QString largo = QString(31, 'a');
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        // Exactly 30 characters, the longest name that stays in the box; the 31 of the other
        // string are the shortest that open the window.
        Cb(f, "cmbNombre")->setEditText(QString(30, 'b'));
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed()) << "30 characters open nothing";
        // The script has to be waiting before the text is set, because the long-text window opens
        // and closes inside that setEditText call.
        ui::Dialogs::QueueModal([&](ui::Form& l) {
            EXPECT_EQ(l.Name(), "frmLCon");
            EXPECT_EQ(l.Ctl<QPlainTextEdit>("Text1")->toPlainText(), largo);
            l.Ctl<QPlainTextEdit>("Text1")->setPlainText(largo + " de chapa y pintura");
            static_cast<FrmLCon&>(l).Acepta_Concepto();
        });
        Cb(f, "cmbNombre")->setEditText(largo);
        EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
        // The text that comes back is longer still, and the name box holds it whole.
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), largo + " de chapa y pintura");
        f.Close();
    });
    frmInsObra().Entrar();
}

// The window comes back active when the long-name window or the picker
// closes: the focus stays where the code put it ("Horas" after a long name,
// the line total after a pick), not in the name box as at the opening.
TEST_F(LabourLines, TheFocusStaysWhereTheLongNameWindowAndThePickerLeaveIt) {
    const QString largo = QString("Desmontaje y montaje de la distribucion");
    // Both names are over 30 characters, 39 and 41, so typing the first and picking the second
    // each go through the long-name window.
    Tipo(4, "Revisión de la caja de cambios automatica", 50, 60.5, 41, "21");
    ui::Dialogs::QueueModal([&](ui::Form& f) {
        QWidget* body = f.Widget();
        QWidget* nombre = Cb(f, "cmbNombre");
        // An editable combo gives the focus to the line edit inside it, so a focused child has to
        // count as well as the combo itself.
        EXPECT_TRUE(body->focusWidget() == nombre || nombre->isAncestorOf(body->focusWidget()))
            << "the opening puts the focus in the name box";
        ui::Dialogs::QueueModal([](ui::Form& l) {
            auto* texto = l.Ctl<QPlainTextEdit>("Text1");
            // F6 accepts the long text unchanged.
            QTest::keyClick(texto, Qt::Key_F6);
        });
        Cb(f, "cmbNombre")->setEditText(largo);
        ASSERT_TRUE(ui::Dialogs::ScriptConsumed()) << "the long-name window opened";
        // Getting the focus back is the moment at risk: if the window treated it as a new opening,
        // it would send the cursor to the name box again.
        f.SetFocus();   // the window active again, as the desktop makes it
        QApplication::processEvents();
        ASSERT_EQ(body->focusWidget(), E(f, "txtUds"));
        QTest::keyClicks(body->focusWidget(), "7");
        // The box held a 1, so reading 7 and not 17 means that its contents were replaced by the
        // typing.
        EXPECT_EQ(E(f, "txtUds")->text(), "7") << "the hours typed";
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), largo);

        // A labour type picked with a long name: the long-name window, then the line total.
        ui::Dialogs::QueueModal([](ui::Form& p) {
            // Queued from inside the picker's script, because the long-name window appears only
            // once the picker hands its name back.
            ui::Dialogs::QueueModal([](ui::Form& l) { QTest::keyClick(l.Ctl<QPlainTextEdit>("Text1"), Qt::Key_F6); });
            ui::Grid* g = p.Ctl<ui::Grid>("Grid");
            // Row 0 holds the headings, so the search starts at 1. The row is found by its name
            // and not by a fixed position.
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TextMatrix(r, 1).startsWith("Revisión")) g->SetRow(r);
            static_cast<FrmLocMObraUn&>(p).Devuelve_Mano_Obra();
        });
        f.Ctl<QPushButton>("Command5")->click();
        ASSERT_TRUE(ui::Dialogs::ScriptConsumed());
        f.SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), "Revisión de la caja de cambios automatica");
        // The total box is where Enter adds the line, so a picked type is one key away from going
        // in.
        EXPECT_EQ(body->focusWidget(), E(f, "txtTotal_Linea"));
        f.Close();
    });
    frmInsObra().Entrar();
}

TEST_F(LabourLines, WindowKeepsItsSizeAndIgnoresABadSizeFile) {
    // Both sizes are multiples of 15, the twips in a pixel at 96 dpi, so they survive the
    // conversion to whole pixels and come back exact.
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Widget()->resize(ui::twips(9000), ui::twips(5010)); });
    frmInsObra().Entrar();
    QStringList l;
    ASSERT_TRUE(files::ReadLines(PathOf("frmInsObra.ini"), l));
    // The file holds the width and then the height, in twips, one to a line.
    EXPECT_EQ(l, QStringList({"9000", "5010"}));
    ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_EQ(ui::toTwips(f.Widget()->width()), 9000); });
    frmInsObra().Entrar();
    // A missing width, text that is no number, and a size far too small to use. In none of the
    // three may the window open less than 6000 twips wide.
    for (const QStringList& malo : {QStringList{"", "5000"}, QStringList{"abc", "x"}, QStringList{"15", "15"}}) {
        ASSERT_TRUE(files::WriteLines(PathOf("frmInsObra.ini"), malo));
        ui::Dialogs::QueueModal([](ui::Form& f) { EXPECT_GE(ui::toTwips(f.Widget()->width()), 6000); });
        frmInsObra().Entrar();
    }
}

TEST_F(LabourLines, OneRateOrNoneHidesTheRateBox) {
    // Leaves 21 as the only rate, so there is nothing to choose from.
    Sql("DELETE FROM Tasas_Imp WHERE Tasa1 <> 21");
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_TRUE(Cb(f, "cmbTasa")->isHidden());
        EXPECT_TRUE(f.Ctl<QLabel>("Label27")->isHidden());
        // The rate column is narrowed to nothing and not removed, so column 7 can still be read
        // and the line keeps its rate.
        EXPECT_EQ(G(f)->ColWidth(7), 0);
        Teclea(f, "Chapa", "1", "30");
        EXPECT_EQ(Fila(f, 0)[7], "21") << "the line still carries the rate";
        f.Close();
    });
    frmInsObra().Entrar();
}

// ------------------------------------------------------------------ picker and locator

TEST_F(LabourLines, PickerFindsByPartOfTheNameAndFillsTheEntryRow) {
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // Hours are typed before picking, so that the pick has something to multiply the price by.
        E(f, "txtUds")->setText("2");
        ui::Dialogs::QueueModal([](ui::Form& p) {
            ui::Grid* g = p.Ctl<ui::Grid>("Grid");
            // The heading row and the three labour types.
            ASSERT_EQ(g->Rows(), 4) << "every labour type at opening";
            EXPECT_EQ(g->TextMatrix(0, 2), "PVP");
            EXPECT_EQ(g->TextMatrix(1, 1), "Chapa");
            EXPECT_EQ(g->ColWidth(4), 0);
            EXPECT_EQ(g->Row(), 3) << "the last listed row is current";
            auto* nombre = p.Ctl<QComboBox>("cmbNombre");
            // The fragment comes from the middle of a name and begins with an apostrophe: the
            // search looks anywhere in the name and takes the quote as an ordinary character. It
            // runs on Enter here and from the button further down.
            nombre->setEditText("'ace");
            Tecla(p, nombre, Qt::Key_Return);
            ASSERT_EQ(g->Rows(), 2);
            EXPECT_EQ(g->TextMatrix(1, 1), "Pintura d'aceite");
            nombre->setEditText("ctri");
            p.Ctl<QPushButton>("Command1")->click();
            ASSERT_EQ(g->Rows(), 2);
            // The list shows the price as stored, 25.5; the two decimals appear only in the entry
            // row.
            EXPECT_EQ(g->TextMatrix(1, 2), "25.5");
            Tecla(p, nombre, Qt::Key_F6);
        });
        f.Ctl<QPushButton>("Command5")->click();
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), "Electricidad");
        // Leaving the name box looks the type up again: its price in the line format.
        EXPECT_EQ(E(f, "txtPrecio")->text(), "25.50");
        // 2 hours at 25.50.
        EXPECT_EQ(E(f, "txtTotal_Linea")->text(), "51.00");
        EXPECT_EQ(Cb(f, "cmbTasa")->currentText(), "5.2");
        EXPECT_EQ(G(f)->Rows(), 1) << "the pick adds no line";

        // Hours the line will refuse: the pick fills the price and no total.
        E(f, "txtUds")->setText("2,5,3");
        // The row is picked from a search that finds only Chapa, so the current row needs no
        // setting.
        ui::Dialogs::QueueModal([](ui::Form& p) {
            p.Ctl<QComboBox>("cmbNombre")->setEditText("Chapa");
            static_cast<FrmLocMObraBase&>(p).Localizar();
            Tecla(p, p.Ctl<QComboBox>("cmbNombre"), Qt::Key_F6);
        });
        f.Ctl<QPushButton>("Command5")->click();
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), "Chapa");
        EXPECT_DOUBLE_EQ(Basico::ParseAmount(E(f, "txtPrecio")->text()), 30);
        // The total is emptied, not left as it was: the 51.00 of the pick before would be wrong
        // beside the price of Chapa.
        EXPECT_EQ(E(f, "txtTotal_Linea")->text(), "");
        E(f, "txtUds")->setText("2");

        // Nothing current (an empty list): a warning and nothing written.
        ui::Dialogs::QueueModal([](ui::Form& p) {
            // No name contains zzz, so the list has no row to pick. The window stays open after
            // the warning, and Escape leaves the name box as it was.
            p.Ctl<QComboBox>("cmbNombre")->setEditText("zzz");
            static_cast<FrmLocMObraBase&>(p).Localizar();
            static_cast<FrmLocMObraUn&>(p).Devuelve_Mano_Obra();
            EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de Seleccionar la Mano de Obra a Consultar.");
            Tecla(p, p.Ctl<QComboBox>("cmbNombre"), Qt::Key_Escape);
        });
        f.Ctl<QPushButton>("Command5")->click();
        EXPECT_EQ(Cb(f, "cmbNombre")->currentText(), "Chapa");
        f.Close();
    });
    frmInsObra().Entrar();
    // Confirms that every queued script was used. A window that failed to open would otherwise
    // skip its checks without any failure.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(LabourLines, PickerInTheSecondCurrencyAndOpeningARecord) {
    Basico::Moneda_Activa = "2";
    ui::Dialogs::QueueModal([](ui::Form& f) {
        E(f, "txtUds")->setText("2");
        ui::Dialogs::QueueModal([](ui::Form& p) {
            ui::Grid* g = p.Ctl<ui::Grid>("Grid");
            g->SetRow(1);
            // The price column holds the second price in this currency, 25.5, where currency 1
            // would list 30.
            EXPECT_EQ(g->TextMatrix(1, 2), "25.5");
            // A double-click opens the record window in front, and picks nothing.
            ui::Dialogs::QueueModal([](ui::Form& o) {
                EXPECT_EQ(o.Name(), "frmObra");
                EXPECT_EQ(o.Ctl<QLineEdit>("txtNombre")->text(), "Chapa");
                o.Close();
            });
            // The record window opens and closes inside this signal. The picker is still there
            // afterwards with row 1 current, so the pick that follows takes Chapa.
            emit g->DblClick();
            static_cast<FrmLocMObraUn&>(p).Devuelve_Mano_Obra();
        });
        f.Ctl<QPushButton>("Command5")->click();
        EXPECT_EQ(E(f, "txtPrecio")->text(), "25.500");
        // 2 x 25.5, with the three decimals of currency 2.
        EXPECT_EQ(E(f, "txtTotal_Linea")->text(), "51.000");
        f.Close();
    });
    frmInsObra().Entrar();
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
}

TEST_F(LabourLines, LocatorDeletesWithTheRightAndPrintsWithoutTheIdentifier) {
    MDIPrinc().Muestra();
    QMenuBar* bar = MDIPrinc().MainWindow()->menuBar();
    QAction* item = bar->findChild<QAction*>("mnuLocMObra");
    ASSERT_TRUE(item && item->isEnabled());
    // The locator opened from the menu is not modal, so the code runs on with the window open and
    // works on it directly, without a script.
    item->trigger();
    ASSERT_TRUE(frmLocMObra().IsLoaded());
    ui::Grid* g = frmLocMObra().Lista();
    EXPECT_EQ(g->Rows(), 4);
    // Right after opening no row is chosen.
    frmLocMObra().Ctl<QPushButton>("Command3")->click();
    // The picker starts with its last row current, but here a row has to be chosen first.
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "Ha de Seleccionar la Mano de Obra a Consultar.");

    g->SetRow(1);
    // The single 0 is the eighth of ten digits, and with it deleting is refused. An empty profile,
    // as set in SetUp and again below, lets it through.
    Basico::Perfil_Actual = "1111111011";
    frmLocMObra().Elimina_Mano_Obra();
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "El técnico actual no tiene permiso para eliminar tipos de mano de obra.");
    EXPECT_EQ(g->Rows(), 4);
    Basico::Perfil_Actual.clear();
    // The deletion asks first; on a no the list stays at its heading and three types.
    ui::Dialogs::QueueAnswer(ui::vbNo);
    frmLocMObra().Elimina_Mano_Obra();
    EXPECT_EQ(g->Rows(), 4);
    ui::Dialogs::QueueAnswer(ui::vbYes);
    frmLocMObra().Elimina_Mano_Obra();
    ASSERT_EQ(g->Rows(), 3);
    // Chapa is gone from row 1 and Electricidad follows it, although Pintura d'aceite has the
    // lower identifier: the list runs by name.
    EXPECT_EQ(g->TextMatrix(1, 1), "Electricidad");

    // A printer that is not there: the choice keeps the recorder.
    auto* impresoras = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    impresoras->addItem("Impresora de pruebas");
    impresoras->setCurrentIndex(impresoras->count() - 1);
    auto& rec = print::UseRecorder();
    // Both remaining names contain an i, so the filter hides nothing and the printout has two
    // types to show.
    frmLocMObra().Ctl<QComboBox>("cmbNombre")->setEditText("i");
    frmLocMObra().Localizar();
    frmLocMObra().Imprime_Lista();
    QStringList textos;
    // Texts are trimmed before comparing, so padding around a printed cell does not matter.
    for (const QString& t : rec.Texts()) textos << t.trimmed();
    EXPECT_TRUE(textos.contains("Nombre:")) << "the filter line";
    EXPECT_TRUE(textos.contains("i"));
    EXPECT_TRUE(textos.contains("PVP + Imp."));
    EXPECT_TRUE(textos.contains("Pintura d'aceite"));
    // 2 is the identifier of Pintura d'aceite, whose name has just been found in the printout, so
    // its row was printed without that column.
    EXPECT_FALSE(textos.contains("2")) << "the identifier column is not printed";
    EXPECT_EQ(rec.EndedDocuments(), 1);

    // The record window's locate button opens the same locator.
    frmLocMObra().Close();
    // The locator was closed just before; otherwise finding it loaded at the end would prove
    // nothing about the button.
    frmObra().Entrar();
    frmObra().Ctl<QPushButton>("Command4")->click();
    EXPECT_TRUE(frmLocMObra().IsLoaded());
}

TEST_F(LabourLines, SearchAnswersAtOnceOnThousandsOfTypes) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero("Ventas.mdb"));
    // One transaction for the 5000 inserts, which avoids a commit for each of them and keeps the
    // preparation short.
    ASSERT_TRUE(base.BeginTrans());
    // Identifiers run from 10 to 5009, clear of the three from SetUp. Names are padded to five
    // digits, from Tipo 00010 to Tipo 05009.
    for (int i = 10; i < 5010; ++i)
        base.Execute("INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva) VALUES (?, ?, ?, ?)",
                     {i, QString("Tipo %1").arg(i, 5, 10, QChar('0')), 20.0, 24.2});
    ASSERT_TRUE(base.CommitTrans());
    base.Close();
    frmLocMObra().Entrar();
    frmLocMObra().Ctl<QComboBox>("cmbNombre")->setEditText("Tipo 04");
    QElapsedTimer reloj;
    // The clock starts after the window has opened and filled, so only the search is measured.
    reloj.start();
    frmLocMObra().Localizar();
    const qint64 ms = reloj.elapsed();
    // Tipo 04 matches the names from 04000 to 04999, a thousand of them, plus the heading row.
    EXPECT_EQ(frmLocMObra().Lista()->Rows(), 1001);
    EXPECT_LT(ms, Budget(1000)) << ms << " ms";
    // Puts the time in the test report, so a slowdown can be followed while it is still within the
    // limit.
    RecordProperty("search_ms", int(ms));
}

// ------------------------------------------------------------------ the document editor

TEST_F(LabourLines, DocumentLabourButtonOpensTheWindowAndTakesItsTotal) {
    ASSERT_TRUE(frmUniversal().Abre_Tipo("Reps"));
    auto* boton = frmUniversal().Ctl<QPushButton>("Command3");
    ASSERT_TRUE(boton->isEnabled());
    // The window opens inside the button's click, so its script is queued first.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        Teclea(f, "Chapa", "2", "30");
        Tecla(f, E(f, "txtUds"), Qt::Key_F6);
    });
    boton->click();
    // 2 x 30, passed on to the document's label once the window accepts.
    EXPECT_EQ(frmUniversal().Ctl<QLabel>("lblMObra")->text(), "60.00");
    ASSERT_EQ(Basico::Num_Lineas_Obra, 1);
    // Esc from the label's click changes nothing.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        // The line accepted the first time and the blank row: the window opens again on what the
        // document already has.
        EXPECT_EQ(G(f)->Rows(), 2);
        Teclea(f, "Pintura", "1", "40");
        Tecla(f, E(f, "txtUds"), Qt::Key_Escape);
    });
    frmUniversal().Abre_Mano_Obra();
    // Pintura would have made it 100.00; after the cancel both the label and the stored lines stay
    // as they were.
    EXPECT_EQ(frmUniversal().Ctl<QLabel>("lblMObra")->text(), "60.00");
    EXPECT_EQ(Basico::Num_Lineas_Obra, 1);
}

}  // namespace
